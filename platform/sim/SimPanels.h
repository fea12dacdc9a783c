/*
 * Replaces modal file panels with queued answers, one queue for opening and one for saving. A test
 * queues its answers first; each run then records its options and takes the front answer of its
 * own queue, so the order between open and save panels does not matter.
 */
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/PanelPresenter.h"
#include "platform/sim/Unexpected.h"

namespace tamsel::sim {

// Open and save panels answered by the test's script, in order; an unscripted panel goes to
// `onUnexpected` and counts as cancelled.
class SimPanels final : public platform::PanelPresenter {
public:
    // None answers "Cancel".
    void answerOpen(std::optional<std::vector<std::string>> paths) { openAnswers_.push_back(std::move(paths)); }
    void answerSave(std::optional<std::string> path) { saveAnswers_.push_back(std::move(path)); }

    std::optional<std::vector<std::string>> runOpenPanel(const platform::OpenPanelOptions& options) override {
        // Recorded before an answer is sought, so an unscripted panel is listed too.
        openShown.push_back(options);
        if (openAnswers_.empty()) {
            onUnexpected("open panel");
            return std::nullopt;
        }
        auto answer = std::move(openAnswers_.front());
        openAnswers_.pop_front();
        return answer;
    }

    std::optional<std::string> runSavePanel(const platform::SavePanelOptions& options) override {
        saveShown.push_back(options);
        // An empty queue is not the same as a queued none: the queued none is a scripted cancel
        // and raises no report.
        if (saveAnswers_.empty()) {
            onUnexpected("save panel \"" + options.suggestedName + "\"");
            return std::nullopt;
        }
        auto answer = std::move(saveAnswers_.front());
        saveAnswers_.pop_front();
        return answer;
    }

    std::vector<platform::OpenPanelOptions> openShown;
    std::vector<platform::SavePanelOptions> saveShown;
    UnexpectedHandler onUnexpected = &reportUnexpected;

private:
    std::deque<std::optional<std::vector<std::string>>> openAnswers_;
    std::deque<std::optional<std::string>> saveAnswers_;
};

}  // namespace tamsel::sim
