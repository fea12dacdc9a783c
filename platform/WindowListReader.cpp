#include "platform/WindowListReader.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace tamsel::platform {

namespace {
bool byAddress(const std::pair<const PropertyValue::Dictionary*, size_t>& a,
               const std::pair<const PropertyValue::Dictionary*, size_t>& b) {
    const std::less<const PropertyValue::Dictionary*> before;
    return before(a.first, b.first) || (a.first == b.first && a.second < b.second);
}
}  // namespace

const std::vector<WindowListEntry>* WindowListReader::read(const WindowServer& windowServer) {
    return read(windowServer.copySharedWindowInfo(WindowListOption::onScreenOnly | WindowListOption::excludeDesktopElements,
                                                  nullWindowID));
}

const std::vector<WindowListEntry>* WindowListReader::read(std::shared_ptr<const PropertyValue::Array> list) {
    if (list == list_) return readable_ ? &entries_ : nullptr;
    ++changes_;
    if (list && readable_ && list->size() == slots_.size() && (readInPlace(*list) || readMoved(*list))) {
        list_ = std::move(list);
        return &entries_;
    }
    std::vector<Slot> slots = std::move(spareSlots_);
    std::vector<WindowListEntry> entries = std::move(spareEntries_);
    slots.clear();
    entries.clear();
    const bool readable = list && [&] {
        slots.reserve(list->size());
        entries.reserve(list->size());
        // The new list mostly keeps the old one's entries in their order: each is looked for at
        // the old place in step first, and the old list is indexed only when that fails.
        bool indexed = false;
        size_t next = 0;
        const auto old = [&](size_t i) { return i < slots_.size() ? slots_[i].dictionary : nullptr; };
        for (size_t position = 0; position < list->size(); ++position) {
            const auto* dictionary = (*list)[position].asDictionary();
            // A list of anything but dictionaries is no window list at all.
            if (!dictionary) return false;
            std::optional<size_t> known;
            if (old(next) == dictionary) {
                known = next;
            } else if (old(next + 1) == dictionary) {
                known = next + 1;  // the old entry in step left the list
            } else if (!slots_.empty()) {
                const auto* following = position + 1 < list->size() ? (*list)[position + 1].asDictionary() : nullptr;
                if (following && following == old(next + 1)) {
                    ++next;  // a new entry in place of the old one in step
                } else if (!following || following != old(next)) {
                    if (!indexed) {
                        // Sorted by address, an entry listed twice at its first place first.
                        index_.clear();
                        index_.reserve(slots_.size());
                        for (size_t i = 0; i < slots_.size(); ++i) index_.emplace_back(slots_[i].dictionary, i);
                        std::sort(index_.begin(), index_.end(), byAddress);
                        indexed = true;
                    }
                    const auto it =
                        std::lower_bound(index_.begin(), index_.end(), std::pair(dictionary, size_t{0}), byAddress);
                    if (it != index_.end() && it->first == dictionary) known = it->second;
                }
            }
            Slot slot{dictionary, refused};
            // An entry listed twice is read again the second time: the first took the old one.
            if (known && slots_[*known].entry != taken) {
                if (const int32_t e = slots_[*known].entry; e != refused) {
                    entries.push_back(std::move(entries_[static_cast<size_t>(e)]));
                    entries.back().position = position;
                    slot.entry = static_cast<int32_t>(entries.size() - 1);
                }
                slots_[*known].entry = taken;
                next = *known + 1;
            } else if (auto entry = readWindowListEntry(*dictionary)) {
                entry->position = position;
                entries.push_back(std::move(*entry));
                slot.entry = static_cast<int32_t>(entries.size() - 1);
            }
            slots.push_back(slot);
        }
        return true;
    }();
    list_ = std::move(list);
    readable_ = readable;
    if (readable) {
        std::swap(slots_, slots);
        std::swap(entries_, entries);
    } else {
        slots_.clear();
        entries_.clear();
    }
    // What is left is the older buffers (or those of a list that could not be read).
    spareSlots_ = std::move(slots);
    spareEntries_ = std::move(entries);
    return readable ? &entries_ : nullptr;
}

// A list as long as the last one in which a few entries were replaced where they stood, each
// read as well-formed or not as the one it replaces (a title or a frame changed): only those
// entries are read, in place. Anything else leaves the reader as it was and answers false.
bool WindowListReader::readInPlace(const PropertyValue::Array& list) {
    std::vector<size_t> differing;
    // A new order moves many entries, which the full read takes over without reading them again.
    const size_t most = std::max<size_t>(8, list.size() / 64);
    const size_t count = list.size();
    for (size_t position = 0; position < count; ++position) {
        // Most entries are the very ones of the last list: they are passed over in a tight loop.
        while (position < count && list[position].asDictionary() == slots_[position].dictionary) ++position;
        if (position == count) break;
        if (!list[position].asDictionary()) return false;
        if (differing.size() == most) return false;
        differing.push_back(position);
    }
    std::vector<std::pair<size_t, std::optional<WindowListEntry>>> replaced;
    replaced.reserve(differing.size());
    for (const size_t position : differing) {
        auto entry = readWindowListEntry(*list[position].asDictionary());
        if (entry.has_value() != (slots_[position].entry != refused)) return false;
        replaced.emplace_back(position, std::move(entry));
    }
    for (auto& [position, entry] : replaced) {
        Slot& slot = slots_[position];
        slot.dictionary = list[position].asDictionary();
        if (!entry) continue;
        entry->position = position;
        entries_[static_cast<size_t>(slot.entry)] = std::move(*entry);
    }
    return true;
}

// A list as long as the last one in which one entry moved to another place and the others kept
// their order (a window raised or lowered): the entries between the two places shift by one
// where they stand and none is read. Anything else leaves the reader as it was and answers false.
bool WindowListReader::readMoved(const PropertyValue::Array& list) {
    const size_t count = list.size();
    const auto same = [&](size_t position, size_t old) { return list[position].asDictionary() == slots_[old].dictionary; };
    size_t first = 0;
    while (first < count && same(first, first)) ++first;
    if (first == count) return false;
    size_t last = count - 1;
    while (last > first && same(last, last)) --last;
    // Raised: the entry at `last` came to `first`; else lowered, the one at `first` went to `last`.
    const bool raised = same(first, last);
    if (raised) {
        for (size_t position = first + 1; position <= last; ++position)
            if (!same(position, position - 1)) return false;
    } else {
        if (!same(last, first)) return false;
        for (size_t position = first; position < last; ++position)
            if (!same(position, position + 1)) return false;
    }
    // The entries of the places between, in `entries_` from `low` to `high`.
    int32_t low = refused, high = refused;
    for (size_t position = first; position <= last; ++position) {
        if (const int32_t e = slots_[position].entry; e != refused) {
            if (low == refused) low = e;
            high = e + 1;
        }
    }
    const auto begin = slots_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = slots_.begin() + static_cast<std::ptrdiff_t>(last) + 1;
    const bool entryMoved = (raised ? end[-1] : *begin).entry != refused;
    if (raised) std::rotate(begin, end - 1, end);
    else std::rotate(begin, begin + 1, end);
    // Each entry is moved once, not swapped along.
    if (entryMoved && high - low > 1) {
        const auto from = entries_.begin() + low, to = entries_.begin() + high;
        if (raised) {
            WindowListEntry moved = std::move(to[-1]);
            std::move_backward(from, to - 1, to);
            *from = std::move(moved);
        } else {
            WindowListEntry moved = std::move(*from);
            std::move(from + 1, to, from);
            to[-1] = std::move(moved);
        }
    }
    int32_t next = low;
    for (size_t position = first; position <= last; ++position) {
        Slot& slot = slots_[position];
        if (slot.entry == refused) continue;
        slot.entry = next++;
        entries_[static_cast<size_t>(slot.entry)].position = position;
    }
    return true;
}

}  // namespace tamsel::platform
