#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/AlertPresenter.h"
#include "platform/RunLoop.h"
#include "platform/sim/Unexpected.h"

namespace tamsel::sim {

// Alerts answered by the test's script, in order. Each alert shown (error alerts too, as an
// alert with the description as its message and one "OK" button) takes the next scripted
// answer; one without a script goes to `onUnexpected` and is dismissed. The main loop is in
// `modalPanel` mode while a script runs.
class SimAlerts final : public platform::AlertPresenter {
public:
    using Script = std::function<platform::AlertResponse(const platform::Alert&)>;

    explicit SimAlerts(platform::RunLoop& loop) : loop_(loop) {}

    void script(Script answer) { scripts_.push_back(std::move(answer)); }
    void answer(size_t button, bool suppressionChecked = false, std::string text = {}) {
        script([=](const platform::Alert&) { return platform::AlertResponse{button, suppressionChecked, text}; });
    }
    size_t pendingScripts() const { return scripts_.size(); }

    platform::AlertResponse runModal(const platform::Alert& alert) override {
        shown.push_back(alert);
        if (scripts_.empty()) {
            onUnexpected("alert \"" + alert.messageText + "\"");
            return dismissal(alert);
        }
        auto answer = std::move(scripts_.front());
        scripts_.pop_front();
        platform::RunLoopModeScope modal(loop_, platform::RunLoopMode::modalPanel);
        return answer(alert);
    }

    void presentError(std::string_view localizedDescription) override {
        platform::Alert alert;
        alert.style = platform::AlertStyle::critical;
        alert.messageText = std::string(localizedDescription);
        alert.buttons = {"OK"};
        errors.emplace_back(localizedDescription);
        runModal(alert);
    }

    std::vector<platform::Alert> shown;
    std::vector<std::string> errors;
    UnexpectedHandler onUnexpected = &reportUnexpected;

private:
    // What Escape answers: the "Cancel" button, else the default one.
    static platform::AlertResponse dismissal(const platform::Alert& alert) {
        platform::AlertResponse response;
        for (size_t i = 0; i < alert.buttons.size(); ++i)
            if (alert.buttons[i] == "Cancel") response.button = i;
        return response;
    }

    platform::RunLoop& loop_;
    std::deque<Script> scripts_;
};

}  // namespace tamsel::sim
