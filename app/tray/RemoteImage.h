#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Signal.h"
#include "platform/Http.h"

namespace tamsel {

// An image loaded from a web address through the platform's HTTP, for a view that shows a
// stand-in while it loads and when it fails. The address asked for last is loaded once and its
// bytes kept, so a popup opened again shows the image at once; another address replaces it. One
// that failed stays failed, however often the view asks while it redraws, until its owner
// forgets the failure (a popup, as it opens again). Turning the bytes into pixels is the
// view's. Main thread.
class RemoteImage {
public:
    enum class Phase { none, loading, loaded, failed };

    static constexpr double timeout = 30;
    static constexpr size_t maxBytes = 1u << 20;

    // Without HTTP every load fails.
    explicit RemoteImage(platform::Http* http) : http_(http) {}
    RemoteImage(const RemoteImage&) = delete;
    RemoteImage& operator=(const RemoteImage&) = delete;

    // Starts loading `address` unless it is loading, loaded or failed already. `changed` is
    // emitted when the load ends, never within this call.
    void load(const std::string& address);
    // A failed address is loaded again when next asked for.
    void forgetFailure() {
        if (phase_ == Phase::failed) phase_ = Phase::none;
    }

    Phase phase() const { return phase_; }
    const std::string& address() const { return address_; }
    // The image file as it came; none unless loaded.
    const std::shared_ptr<const std::string>& bytes() const { return bytes_; }

    Signal<> changed;

private:
    platform::Http* http_;
    std::string address_;
    Phase phase_ = Phase::none;
    std::shared_ptr<const std::string> bytes_;
    // Answers for an address asked for before are dropped.
    uint64_t generation_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
