#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QTimer>

namespace tamsel {

namespace sim {
class VirtualRunLoop;
}

// Moves the simulated Mac's clock with real time, and sleeps in between: after each turn its
// timer is armed for the next work item or timer due on the main run loop (not at all when
// nothing waits), and work scheduled meanwhile from anywhere wakes it earlier. Before Qt
// delivers an event the clock catches up with real time without running anything, so that
// what the program schedules in answer counts from the right time. A turn that comes late (a
// modal dialog, a suspended process) runs what fell due once, without replaying every repeat
// of a timer.
class ClockDriver : public QObject {
public:
    // How far past the planned wake-up a late turn still steps the clock through in order.
    static constexpr double maxCatchUp = 0.5;

    // `advance` moves the clock on by the seconds given, running what falls due and the
    // background work that waits; `realSeconds` reads a monotonic real clock.
    ClockDriver(sim::VirtualRunLoop& loop, std::function<void(double seconds)> advance,
                std::function<double()> realSeconds);
    ~ClockDriver() override;
    ClockDriver(const ClockDriver&) = delete;
    ClockDriver& operator=(const ClockDriver&) = delete;

    // Arms the first turn at once and starts following Qt's events.
    void start();
    void stop();

    // One turn: catches the clock up with real time running what falls due, then arms the
    // timer for what is due next.
    void turn();
    // Moves the clock up to real time without running anything.
    void catchUp();

    // The real seconds until the armed turn; none while it sleeps until woken.
    std::optional<double> armedIn() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arm();

    sim::VirtualRunLoop& loop_;
    std::function<void(double)> advance_;
    std::function<double()> realSeconds_;
    QTimer timer_;
    // The real time the clock stands at.
    double clockAt_ = 0;
    // The real time the armed turn is for; none while it sleeps until woken.
    std::optional<double> wakeAt_;
    bool running_ = false;
    int turning_ = 0;
};

}  // namespace tamsel
