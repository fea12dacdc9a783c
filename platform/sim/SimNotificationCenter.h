#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"

namespace tamsel::sim {

// A notification centre of the simulated Mac. `post` queues one delivery on the main run loop;
// the observers registered for the name at that time, and still registered when their turn
// comes, are called in the order they were added. While recording (a test asks), every posted
// notification is kept in `posted()`.
class SimNotificationCenter final : public platform::NotificationCenter {
public:
    explicit SimNotificationCenter(platform::RunLoop& mainLoop);
    ~SimNotificationCenter() override;

    platform::ObserverToken addObserver(std::string name,
                                        std::function<void(const platform::Notification&)> handler) override;
    void removeObserver(platform::ObserverToken token) override;
    void post(platform::Notification notification) override;

    // The simulated system's own processes (the menu bar, ...) take each notification as it is
    // delivered, before the program's observers; they are not observers and are not counted.
    void setSystemReceiver(std::function<void(const platform::Notification&)> receiver);

    size_t observerCount(const std::string& name) const;
    void record(bool on = true);
    std::vector<platform::Notification> posted() const;

private:
    struct State;
    platform::RunLoop& mainLoop_;
    std::shared_ptr<State> state_;
};

}  // namespace tamsel::sim
