/*
 * Queues posted notifications on the main loop and hands them to observers matched by exact name.
 * A post captures only a weak reference to the shared State, and the delivery turns it into a
 * strong one for as long as it runs. The State mutex guards the observers, the system receiver and
 * the recording, and it is released before a handler is called, so handlers may call back into the
 * centre.
 */
#include "platform/sim/SimNotificationCenter.h"

namespace tamsel::sim {

struct SimNotificationCenter::State {
    struct Observer {
        std::string name;
        // Shared so that deliver can hold the function while it runs, even if the handler removes
        // its own observer.
        std::shared_ptr<std::function<void(const platform::Notification&)>> handler;
    };
    std::mutex mutex;
    std::map<platform::ObserverToken, Observer> observers;  // tokens grow, so map order is add order
    platform::ObserverToken lastToken = 0;
    bool recording = false;
    std::vector<platform::Notification> posted;
    std::shared_ptr<std::function<void(const platform::Notification&)>> system;

    void deliver(const platform::Notification& notification) {
        std::vector<platform::ObserverToken> tokens;
        std::shared_ptr<std::function<void(const platform::Notification&)>> receiver;
        {
            std::lock_guard lock(mutex);
            receiver = system;
        }
        // Runs before the tokens are gathered, so an observer the receiver adds for this name
        // still hears this notification.
        if (receiver) (*receiver)(notification);
        {
            std::lock_guard lock(mutex);
            for (const auto& [token, observer] : observers)
                if (observer.name == notification.name) tokens.push_back(token);
        }
        // Only tokens were gathered, and each is looked up again right before its call; an
        // observer added by a handler in this loop waits for the next notification.
        for (auto token : tokens) {
            std::shared_ptr<std::function<void(const platform::Notification&)>> handler;
            {
                std::lock_guard lock(mutex);
                const auto it = observers.find(token);
                if (it == observers.end()) continue;  // removed by an earlier observer
                handler = it->second.handler;
            }
            (*handler)(notification);
        }
    }
};

SimNotificationCenter::SimNotificationCenter(platform::RunLoop& mainLoop)
    : mainLoop_(mainLoop), state_(std::make_shared<State>()) {}

SimNotificationCenter::~SimNotificationCenter() = default;

platform::ObserverToken SimNotificationCenter::addObserver(
    std::string name, std::function<void(const platform::Notification&)> handler) {
    std::lock_guard lock(state_->mutex);
    const auto token = ++state_->lastToken;
    state_->observers.emplace(
        token, State::Observer{std::move(name), std::make_shared<std::function<void(const platform::Notification&)>>(
                                                    std::move(handler))});
    return token;
}

void SimNotificationCenter::removeObserver(platform::ObserverToken token) {
    std::lock_guard lock(state_->mutex);
    state_->observers.erase(token);
}

void SimNotificationCenter::post(platform::Notification notification) {
    {
        std::lock_guard lock(state_->mutex);
        // Kept at posting time, so posted() shows it before the main loop has delivered it.
        if (state_->recording) state_->posted.push_back(notification);
    }
    std::weak_ptr<State> weak = state_;
    mainLoop_.post([weak, notification = std::move(notification)] {
        // If the centre is gone by then, the delivery is dropped.
        if (auto state = weak.lock()) state->deliver(notification);
    });
}

void SimNotificationCenter::setSystemReceiver(std::function<void(const platform::Notification&)> receiver) {
    std::lock_guard lock(state_->mutex);
    // An empty function is stored as null, which is what deliver tests before calling.
    state_->system = receiver ? std::make_shared<std::function<void(const platform::Notification&)>>(std::move(receiver))
                              : nullptr;
}

size_t SimNotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard lock(state_->mutex);
    size_t count = 0;
    for (const auto& [token, observer] : state_->observers) count += observer.name == name;
    return count;
}

void SimNotificationCenter::record(bool on) {
    std::lock_guard lock(state_->mutex);
    // Turning it off keeps what was recorded so far.
    state_->recording = on;
}

std::vector<platform::Notification> SimNotificationCenter::posted() const {
    std::lock_guard lock(state_->mutex);
    return state_->posted;
}

}  // namespace tamsel::sim
