#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/PropertyValue.h"
#include "platform/WindowServer.h"

namespace tamsel::platform {

// Reads the on-screen window list as `onScreenWindowList` does, keeping what it read. The
// window server hands out the very same list while nothing changed, and lists a window that did
// not change with the same shared dictionary as before: the same list is not read again, and of
// a new list only the entries that were not in the last one are. The reader keeps the last list,
// so no other dictionary can take the address of one it knows. Not thread-safe: one reader per
// thread or queue.
class WindowListReader {
public:
    // The well-formed entries of the on-screen list without desktop elements, front to back;
    // null when the window server gives no answer or no list. Valid until the next read.
    const std::vector<WindowListEntry>* read(const WindowServer& windowServer);
    // The same for a list in hand (null: no answer).
    const std::vector<WindowListEntry>* read(std::shared_ptr<const PropertyValue::Array> list);

    // Counts the reads whose answer was not the very same as the one before (a list or none).
    uint64_t changes() const { return changes_; }

private:
    bool readInPlace(const PropertyValue::Array& list);
    bool readMoved(const PropertyValue::Array& list);

    // One entry of the last list: its dictionary and its place in `entries_`.
    struct Slot {
        const PropertyValue::Dictionary* dictionary = nullptr;
        int32_t entry = refused;
    };
    static constexpr int32_t refused = -1;
    static constexpr int32_t taken = -2;

    // The last answer, readable or not (null: none).
    std::shared_ptr<const PropertyValue::Array> list_;
    bool readable_ = false;
    std::vector<Slot> slots_;
    std::vector<WindowListEntry> entries_;
    // The buffers of the read before, kept for the next read: a long list is not allocated anew
    // for each change.
    std::vector<Slot> spareSlots_;
    std::vector<WindowListEntry> spareEntries_;
    // The last list's entries by address, made when a new order is read; kept for its storage.
    std::vector<std::pair<const PropertyValue::Dictionary*, size_t>> index_;
    uint64_t changes_ = 0;
};

}  // namespace tamsel::platform
