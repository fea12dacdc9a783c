/*
 * Turns the window server's untyped list of dictionaries into WindowListEntry values, and converts
 * rectangles to and from their dictionary form. onScreenWindowList fetches a list and hands it to
 * readWindowList, which passes each dictionary to readWindowListEntry; there an EntryReader
 * collects the wanted values in one walk and then checks them key by key. A failure is contained
 * at its own level: a malformed entry is left out, while an element that is no dictionary voids
 * the whole list. No state is kept between calls.
 */
#include "platform/WindowServer.h"

#include <iterator>
#include <limits>
#include <string_view>

#include "core/WindowTitle.h"

namespace tamsel::platform {

namespace {

// Reads the keys of one entry; `malformed` turns true at the first value of the wrong kind.
// The keys an entry is read for. A window list holds an entry per window, so the entry is
// walked once instead of looked up by key (each lookup would make a string of its key).
// Views, so that a key of another length is told apart without comparing its letters.
constexpr std::string_view entryKeys[] = {WindowKey::number,   WindowKey::layer,     WindowKey::bounds, WindowKey::alpha,
                                          WindowKey::ownerPID, WindowKey::ownerName, WindowKey::name};

// Reads the keys of one entry; `malformed` turns true at the first value of the wrong kind.
struct EntryReader {
    // Keeps pointers into `entry` and copies no value, so the dictionary must outlive the reader
    // and stay unchanged meanwhile.
    explicit EntryReader(const PropertyValue::Dictionary& entry) {
        for (const auto& [key, value] : entry)
            for (size_t i = 0; i < std::size(entryKeys); ++i)
                if (std::string_view(key) == entryKeys[i]) members[i] = &value;
    }

    // Parallel to `entryKeys`: the same index means the same key, and null means the entry lacks
    // it.
    const PropertyValue* members[std::size(entryKeys)] = {};
    // Shared by all the reads and never reset, so one reader serves one entry.
    bool malformed = false;

    const PropertyValue* member(const char* key) const {
        for (size_t i = 0; i < std::size(entryKeys); ++i)
            if (entryKeys[i] == key) return members[i];
        // A key missing from `entryKeys` looks just like one the entry lacks, so a newly read key
        // must be added to that table too.
        return nullptr;
    }
    template <class Int>
    std::optional<Int> whole(const char* key) {
        const auto* value = member(key);
        const auto number = value ? value->asInteger() : std::nullopt;
        // The range is checked before the cast, which would otherwise wrap: a window number of -1
        // or 4294967296 does not fit the 32-bit WindowID and marks the entry malformed. An absent
        // key leaves the flag alone.
        if (value && (!number || *number < std::numeric_limits<Int>::min() || *number > std::numeric_limits<Int>::max()))
            malformed = true;
        if (!number || malformed) return std::nullopt;
        return static_cast<Int>(*number);
    }
    std::optional<double> real(const char* key) {
        const auto* value = member(key);
        auto number = value ? value->asDouble() : std::nullopt;
        if (value && !number) malformed = true;
        return number;
    }
    std::optional<std::string> text(const char* key) {
        const auto* value = member(key);
        auto string = value ? value->asString() : std::nullopt;
        if (value && !string) malformed = true;
        return string;
    }
    // A title another application chose, cut as the shell keeps titles, the rest not copied.
    std::optional<std::string> title(const char* key) {
        const auto* value = member(key);
        const auto* string = value ? value->get<std::string>() : nullptr;
        if (value && !string) malformed = true;
        if (!string) return std::nullopt;
        return WindowTitle::bounded(*string);
    }
    std::optional<Rect> rect(const char* key) {
        const auto* value = member(key);
        const auto* dictionary = value ? value->asDictionary() : nullptr;
        auto converted = dictionary ? rectFromDictionary(*dictionary) : std::nullopt;
        // A dictionary that lacks one of the four numbers counts as a wrong value too, not as
        // absent bounds.
        if (value && !converted) malformed = true;
        return converted;
    }
};

}  // namespace

std::optional<WindowListEntry> readWindowListEntry(const PropertyValue::Dictionary& entry) {
    EntryReader reader{entry};
    const auto pid = reader.whole<int32_t>(WindowKey::ownerPID);
    const auto layer = reader.whole<int>(WindowKey::layer);
    const auto bounds = reader.rect(WindowKey::bounds);
    WindowListEntry read;
    read.number = reader.whole<WindowID>(WindowKey::number);
    read.alpha = reader.real(WindowKey::alpha);
    read.ownerName = reader.title(WindowKey::ownerName);
    read.name = reader.title(WindowKey::name);
    // Tested only after every read, since any of them may set the flag. An entry without a name
    // passes with `name` empty, but one whose name is a number is refused.
    if (reader.malformed || !pid || !layer || !bounds) return std::nullopt;
    read.ownerPID = *pid;
    read.layer = *layer;
    read.bounds = *bounds;
    return read;
}

std::optional<std::vector<WindowListEntry>> readWindowList(const PropertyValue::Array& list) {
    std::vector<WindowListEntry> entries;
    entries.reserve(list.size());
    for (size_t position = 0; position < list.size(); ++position) {
        const auto* dictionary = list[position].asDictionary();
        if (!dictionary) return std::nullopt;
        if (auto entry = readWindowListEntry(*dictionary)) {
            // The index in the full list, not in `entries`: if the second of three entries is
            // malformed, the two kept have positions 0 and 2.
            entry->position = position;
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

std::shared_ptr<const PropertyValue::Array> WindowServer::copySharedWindowInfo(uint32_t options,
                                                                               WindowID relativeToWindow) const {
    auto list = copyWindowInfo(options, relativeToWindow);
    if (!list) return nullptr;
    // Each answer becomes a new array, so a reader that compares addresses, as WindowListReader
    // does, takes it for a changed list.
    return std::make_shared<const PropertyValue::Array>(std::move(*list));
}

std::optional<std::vector<WindowListEntry>> onScreenWindowList(const WindowServer& windowServer) {
    const auto list = windowServer.copySharedWindowInfo(
        WindowListOption::onScreenOnly | WindowListOption::excludeDesktopElements, nullWindowID);
    if (!list) return std::nullopt;
    return readWindowList(*list);
}

std::optional<Rect> rectFromDictionary(const PropertyValue::Dictionary& dictionary) {
    const auto number = [&](const char* key) -> std::optional<double> {
        const auto it = dictionary.find(key);
        if (it == dictionary.end()) return std::nullopt;
        return it->second.asDouble();
    };
    // Whole numbers are accepted as well, since asDouble converts them; other keys are ignored.
    const auto x = number("X"), y = number("Y"), width = number("Width"), height = number("Height");
    if (!x || !y || !width || !height) return std::nullopt;
    return Rect(*x, *y, *width, *height);
}

PropertyValue::Dictionary dictionaryFromRect(const Rect& rect) {
    PropertyValue::Dictionary dictionary;
    // These keys must stay the ones rectFromDictionary looks up, so that a rectangle can be read
    // back.
    dictionary.emplace("X", rect.origin.x);
    dictionary.emplace("Y", rect.origin.y);
    dictionary.emplace("Width", rect.size.width);
    dictionary.emplace("Height", rect.size.height);
    return dictionary;
}

}  // namespace tamsel::platform
