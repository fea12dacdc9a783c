/*
 * Simulates the network status by keeping one path and one Wi-Fi signal value that a test sets and
 * the program reads. The network object and its monitors share a single State, so a monitor can
 * outlive the object that made it. A path change is stored under the mutex and then handed to the
 * queue of each registered monitor, where the handler runs. Starting a monitor registers it, and
 * cancelling or destroying it takes it off the list.
 */
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/NetworkStatus.h"

namespace tamsel::sim {

// The network path and the Wi-Fi interface. A started monitor gets the current path on its
// queue at once and each change after. Knobs: offline, Wi-Fi or wired, no Wi-Fi interface
// (`setRSSI(none)`). Safe from any thread.
class SimNetwork final : public platform::NetworkStatus {
public:
    SimNetwork() : state_(std::make_shared<State>()) {}

    std::unique_ptr<platform::PathMonitor> makePathMonitor() override { return std::make_unique<Monitor>(state_); }
    std::optional<int> wifiRSSI() override {
        std::lock_guard lock(state_->mutex);
        return state_->rssi;
    }

    void setPath(platform::NetworkPath path) {
        std::vector<std::shared_ptr<Running>> running;
        {
            std::lock_guard lock(state_->mutex);
            state_->path = path;
            running = state_->running;
        }
        // The list was copied so that no lock is held while calling into the queues.
        for (const auto& r : running) r->deliver(path);
    }
    void setRSSI(std::optional<int> rssi) {
        std::lock_guard lock(state_->mutex);
        state_->rssi = rssi;
    }
    platform::NetworkPath path() const {
        std::lock_guard lock(state_->mutex);
        return state_->path;
    }
    size_t runningMonitors() const {
        std::lock_guard lock(state_->mutex);
        return state_->running.size();
    }

private:
    struct Running {
        std::shared_ptr<platform::Queue> queue;
        std::function<void(const platform::NetworkPath&)> handler;
        void deliver(platform::NetworkPath path) {
            // The task carries its own copies of handler and path, so it does not depend on this
            // entry staying registered.
            queue->async([handler = handler, path] { handler(path); });
        }
    };
    struct State {
        mutable std::mutex mutex;
        platform::NetworkPath path;  // offline
        std::optional<int> rssi;
        std::vector<std::shared_ptr<Running>> running;
    };
    class Monitor final : public platform::PathMonitor {
    public:
        explicit Monitor(std::shared_ptr<State> state) : state_(std::move(state)) {}
        ~Monitor() override { cancel(); }
        void start(std::shared_ptr<platform::Queue> queue,
                   std::function<void(const platform::NetworkPath&)> handler) override {
            if (running_) return;
            running_ = std::make_shared<Running>(Running{std::move(queue), std::move(handler)});
            platform::NetworkPath now;
            {
                std::lock_guard lock(state_->mutex);
                // Registering and reading the path under one lock means a concurrent setPath
                // either is already in now or finds this monitor in the list, so no change is
                // missed.
                state_->running.push_back(running_);
                now = state_->path;
            }
            running_->deliver(now);
        }
        void cancel() override {
            // The destructor calls this again after an explicit cancel, so a second call must do
            // nothing.
            if (!running_) return;
            std::lock_guard lock(state_->mutex);
            std::erase(state_->running, running_);
            running_.reset();
        }

    private:
        std::shared_ptr<State> state_;
        std::shared_ptr<Running> running_;
    };

    std::shared_ptr<State> state_;
};

}  // namespace tamsel::sim
