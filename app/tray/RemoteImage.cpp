/*
 * Loads one image's bytes over HTTP and tracks the phase, telling listeners through `changed` when
 * a reply settles it. Each load takes a new generation number, which ties a reply to its request.
 */
#include "app/tray/RemoteImage.h"

#include <utility>

namespace tamsel {

void RemoteImage::load(const std::string& address) {
    // The same address is not fetched again, even after a failure.
    if (address == address_ && phase_ != Phase::none) return;
    address_ = address;
    bytes_.reset();
    const uint64_t generation = ++generation_;
    phase_ = Phase::loading;
    auto finish = [this, token = std::weak_ptr<int>(alive_), generation](platform::HttpResult result) {
        // The token is tested first, since `generation_` may be read only while the object lives.
        // A reply to a superseded address is dropped.
        if (token.expired() || generation != generation_) return;
        if (result.isHttp() && result.status == 200 && !result.body.empty()) {
            bytes_ = std::make_shared<const std::string>(std::move(result.body));
            phase_ = Phase::loaded;
        } else {
            phase_ = Phase::failed;
        }
        changed.emit();
    };
    if (!http_) {
        phase_ = Phase::failed;
        return;
    }
    platform::HttpRequest request;
    request.url = address;
    request.timeout = timeout;
    request.maxBodyBytes = maxBytes;
    http_->get(std::move(request), std::move(finish));
}

}  // namespace tamsel
