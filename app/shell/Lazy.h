#pragma once

#include <functional>
#include <memory>

namespace tamsel {

// An object made on first use and kept from then on; `onMade` wires it once, right after it
// was made.
template <class T>
class Lazy {
public:
    explicit Lazy(std::function<std::unique_ptr<T>()> make) : make_(std::move(make)) {}

    std::function<void(T&)> onMade;

    T& get() {
        if (!value_) {
            value_ = make_();
            if (onMade) onMade(*value_);
        }
        return *value_;
    }
    // Null until the first `get`.
    T* ifMade() const { return value_.get(); }

private:
    std::function<std::unique_ptr<T>()> make_;
    std::unique_ptr<T> value_;
};

}  // namespace tamsel
