#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/RunLoop.h"
#include "platform/host/HandOver.h"

class QObject;

namespace tamsel::host {

// The main run loop on Qt's event loop. Make it on the main thread once the application object
// exists. Delays and timers count in real time; a timer with a tolerance is a coarse Qt timer.
// A timer whose mode is not running when it comes due fires once when the mode returns.
class QtRunLoop final : public platform::RunLoop {
public:
    QtRunLoop();
    ~QtRunLoop() override;

    void submit(std::shared_ptr<platform::WorkItem> item) override;
    void submitAfter(double seconds, std::shared_ptr<platform::WorkItem> item) override;
    void addTimer(std::shared_ptr<platform::Timer> timer, platform::RunLoopMode mode) override;
    platform::RunLoopMode currentMode() const override { return modes_.back(); }
    void enterMode(platform::RunLoopMode mode) override;
    void exitMode() override;
    bool isMainThread() const override;

private:
    struct Owed {
        std::shared_ptr<platform::Timer> timer;
        platform::RunLoopMode mode;
    };
    bool runs(platform::RunLoopMode mode) const;
    QObject* context_;
    // Work from any thread comes through here.
    HandOver handOver_;
    std::vector<platform::RunLoopMode> modes_{platform::RunLoopMode::defaultMode};
    std::vector<Owed> owed_;
};

}  // namespace tamsel::host
