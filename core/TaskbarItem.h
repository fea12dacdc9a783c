#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/WindowRecord.h"

namespace tamsel {

// The windows of one button. Copies share one list, so that handing a button on (to the bar's
// lists, to its view) does not copy its windows and two lists of the same origin compare at
// once; any access that may change the list first makes it this copy's own.
class WindowList {
public:
    using value_type = WindowRecord;
    using size_type = size_t;
    using const_iterator = std::vector<WindowRecord>::const_iterator;
    using iterator = std::vector<WindowRecord>::iterator;

    WindowList() = default;
    WindowList(std::vector<WindowRecord> windows);
    WindowList(std::initializer_list<WindowRecord> windows) : WindowList(std::vector<WindowRecord>(windows)) {}
    WindowList& operator=(std::vector<WindowRecord> windows) { return *this = WindowList(std::move(windows)); }
    WindowList& operator=(std::initializer_list<WindowRecord> windows) { return *this = WindowList(windows); }

    const std::vector<WindowRecord>& get() const;
    operator const std::vector<WindowRecord>&() const { return get(); }

    const_iterator begin() const { return get().begin(); }
    const_iterator end() const { return get().end(); }
    size_t size() const { return list_ ? list_->windows.size() : 0; }
    bool empty() const { return size() == 0; }
    const WindowRecord& operator[](size_t index) const { return get()[index]; }
    const WindowRecord& at(size_t index) const { return get().at(index); }
    const WindowRecord& front() const { return get().front(); }
    const WindowRecord& back() const { return get().back(); }

    iterator begin() { return edit().begin(); }
    iterator end() { return edit().end(); }
    WindowRecord& operator[](size_t index) { return edit()[index]; }
    WindowRecord& front() { return edit().front(); }
    WindowRecord& back() { return edit().back(); }

    // The list to change, this copy's own.
    std::vector<WindowRecord>& edit();
    void push_back(WindowRecord window) { edit().push_back(std::move(window)); }
    void reserve(size_t count) { edit().reserve(count); }
    void assign(size_t count, const WindowRecord& window) { edit().assign(count, window); }
    void clear() { list_.reset(); }

    // Whether both hold the very same list, not only equal windows.
    bool sharesWith(const WindowList& other) const { return list_ == other.list_; }

    // The lists below keep the revision of each window when given one, parallel to the windows
    // (see `TaskbarInput::windowRevisions`; empty where unknown): two windows of the same nonzero
    // revision hold equal records, which then need not be compared or copied.

    // A list of copies of these windows.
    static WindowList of(std::span<const WindowRecord* const> windows, std::span<const uint64_t> revisions = {});
    // Whether this list holds windows equal to these, in this order.
    bool holds(std::span<const WindowRecord* const> windows, std::span<const uint64_t> revisions = {}) const;

    // A list of these windows to follow this one. It takes over the storage of the list this
    // one followed once no copy holds that any more, and keeps this one for the next: a long
    // list that changes in one window then neither allocates nor frees for every window, and
    // copies only the windows that changed since.
    WindowList followedBy(std::span<const WindowRecord* const> windows,
                          std::span<const uint64_t> revisions = {}) const;

    friend bool operator==(const WindowList& a, const WindowList& b) { return a.sharesWith(b) || a.get() == b.get(); }

private:
    struct Block {
        std::vector<WindowRecord> windows;
        // Per window, its revision (0 where unknown); empty when none was given or the windows
        // were edited since.
        std::vector<uint64_t> revisions;
        // The list this one followed, held only for its storage; never read.
        std::shared_ptr<Block> before;
    };
    std::shared_ptr<Block> list_;
};

// The value behind one taskbar button: a running application with its windows on the bar,
// one window, or a launcher.
struct TaskbarItem {
    enum class Kind { app, window, launcher };

    std::string id;
    Kind kind = Kind::app;
    std::string appKey;
    std::optional<std::string> bundleID;
    std::optional<int32_t> processID;
    std::string appName;
    std::optional<std::string> appPath;
    std::string title;
    WindowList windows;
    bool isPinned = false;
    bool isRunning = false;
    bool isActive = false;

    // All twelve fields; the bars compare each rebuilt list with the previous one by it.
    friend bool operator==(const TaskbarItem&, const TaskbarItem&) = default;

    bool isLauncher() const { return kind == Kind::launcher; }

    // "app:" + application key: the id of an application's button and its order key.
    static std::string appItemID(std::string_view appKey);
    // "win:" + window id.
    static std::string windowItemID(std::string_view windowID);
    // "ql:" + bundle identifier: a quick-launch button.
    static std::string launcherItemID(std::string_view bundleID);
};

}  // namespace tamsel
