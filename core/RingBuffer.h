#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace tamsel {

// The last `capacity` values of a series, oldest first: the histories behind the graphs.
template <class T>
class RingBuffer {
public:
    explicit RingBuffer(int capacity) : capacity_(std::max(capacity, 1)) {}

    int capacity() const { return capacity_; }
    const std::vector<T>& values() const { return values_; }

    void append(T value) {
        values_.push_back(std::move(value));
        if (values_.size() > static_cast<size_t>(capacity_)) {
            values_.erase(values_.begin(), values_.end() - capacity_);
        }
    }

    friend bool operator==(const RingBuffer&, const RingBuffer&) = default;

private:
    int capacity_;
    std::vector<T> values_;
};

}  // namespace tamsel
