#pragma once

#include <memory>
#include <utility>

namespace tamsel {

// A closure that runs `body` only while its owner's `alive` token lives: what the owner hands
// to services and the run loop may outlive it and then does nothing.
template <class F>
auto weakly(const std::shared_ptr<int>& alive, F body) {
    return [token = std::weak_ptr<int>(alive), body = std::move(body)](auto&&... args) {
        if (!token.expired()) body(std::forward<decltype(args)>(args)...);
    };
}

// The same for a closure with an answer: `neutral` once the owner is gone.
template <class R, class F>
auto weaklyOr(const std::shared_ptr<int>& alive, R neutral, F body) {
    return [token = std::weak_ptr<int>(alive), neutral = std::move(neutral), body = std::move(body)](
               auto&&... args) -> R {
        if (token.expired()) return neutral;
        return body(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace tamsel
