#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tamsel {

// A list of callbacks. connect() returns a handle; dropping or resetting a ScopedConnection
// disconnects. Emitting copies the callbacks first, so a callback may connect or disconnect.
template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    class ScopedConnection {
    public:
        ScopedConnection() = default;
        ScopedConnection(std::weak_ptr<std::vector<std::pair<uint64_t, std::shared_ptr<Slot>>>> slots, uint64_t id)
            : slots_(std::move(slots)), id_(id) {}
        ScopedConnection(ScopedConnection&& other) noexcept { *this = std::move(other); }
        ScopedConnection& operator=(ScopedConnection&& other) noexcept {
            if (this != &other) {
                disconnect();
                slots_ = std::move(other.slots_);
                id_ = std::exchange(other.id_, 0);
            }
            return *this;
        }
        ScopedConnection(const ScopedConnection&) = delete;
        ScopedConnection& operator=(const ScopedConnection&) = delete;
        ~ScopedConnection() { disconnect(); }

        void disconnect() {
            if (auto slots = slots_.lock()) {
                std::erase_if(*slots, [&](const auto& entry) { return entry.first == id_; });
            }
            slots_.reset();
            id_ = 0;
        }
        bool connected() const { return id_ != 0 && !slots_.expired(); }

    private:
        std::weak_ptr<std::vector<std::pair<uint64_t, std::shared_ptr<Slot>>>> slots_;
        uint64_t id_ = 0;
    };

    [[nodiscard]] ScopedConnection connect(Slot slot) {
        const uint64_t id = ++lastID_;
        slots_->emplace_back(id, std::make_shared<Slot>(std::move(slot)));
        return ScopedConnection(slots_, id);
    }

    void emit(Args... args) const {
        const auto snapshot = *slots_;
        for (const auto& [id, slot] : snapshot) (*slot)(args...);
    }

    size_t connectionCount() const { return slots_->size(); }

private:
    std::shared_ptr<std::vector<std::pair<uint64_t, std::shared_ptr<Slot>>>> slots_ =
        std::make_shared<std::vector<std::pair<uint64_t, std::shared_ptr<Slot>>>>();
    uint64_t lastID_ = 0;
};

// A published property: views and coordinators observe `changed`, which fires after a set
// that changes the value.
template <class T>
class Published {
public:
    Published() = default;
    explicit Published(T initial) : value_(std::move(initial)) {}

    const T& get() const { return value_; }
    const T& operator*() const { return value_; }
    const T* operator->() const { return &value_; }

    // Returns whether the value changed.
    bool set(T value) {
        if (value_ == value) return false;
        value_ = std::move(value);
        changed.emit(value_);
        return true;
    }

    // Publishes `value` as `set` does and leaves in it what this one no longer holds: the value
    // it replaced, else the caller's own. A caller that fills its values in place thus gets
    // their storage back instead of freeing it here.
    bool exchange(T& value) {
        if (value_ == value) return false;
        using std::swap;
        swap(value_, value);
        changed.emit(value_);
        return true;
    }

    Signal<const T&> changed;

private:
    T value_{};
};

}  // namespace tamsel
