/*
 * Remembers which windows were placed where for each set of connected displays, and writes and
 * reads that memory as JSON. A layout is found by its sorted, duplicate-free display ids, so each
 * lookup normalizes its ids with key() first. record puts the changed layout in front and cuts the
 * list at its end. There are two ways out to JSON: toJson builds a tree, while encodeFile writes
 * the text directly through FileWriter, and the two have to agree on members and their order.
 */
#include "core/DisplayLayoutMemory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/Json.h"

namespace tamsel {

// Normalizes the ids whatever order the caller has them in; find, record and forget compare them
// with a normalized key and would miss the layout otherwise.
DisplayLayout::DisplayLayout(const std::vector<std::string>& displayIDs, Date savedAt,
                             std::vector<RememberedWindow> windows)
    : displayIDs(DisplayLayoutMemory::key(displayIDs)), savedAt(savedAt), windows(std::move(windows)) {}

// {"b", "a", "b"} becomes {"a", "b"}. Sorting comes first because std::unique removes only
// neighbouring duplicates.
std::vector<std::string> DisplayLayoutMemory::key(const std::vector<std::string>& displayIDs) {
    std::vector<std::string> key = displayIDs;
    std::sort(key.begin(), key.end());
    key.erase(std::unique(key.begin(), key.end()), key.end());
    return key;
}

std::optional<DisplayLayout> DisplayLayoutMemory::layout(const std::vector<std::string>& displayIDs) const {
    if (const DisplayLayout* found = find(displayIDs)) return *found;
    return std::nullopt;
}

// The pointer refers into `layouts` and is valid until that vector is changed.
const DisplayLayout* DisplayLayoutMemory::find(const std::vector<std::string>& displayIDs) const {
    const auto k = key(displayIDs);
    for (const auto& l : layouts)
        if (l.displayIDs == k) return &l;
    return nullptr;
}

bool DisplayLayoutMemory::record(const std::vector<RememberedWindow>& windows,
                                 const std::vector<std::string>& displayIDs, Date now) {
    // The explicit copy is a temporary, which selects the overload below; passing `windows` itself
    // would call this function again without end.
    return record(std::vector<RememberedWindow>(windows), displayIDs, now);
}

bool DisplayLayoutMemory::record(std::vector<RememberedWindow>&& windows, const std::vector<std::string>& displayIDs,
                                 Date now) {
    const auto k = key(displayIDs);
    const auto found = std::find_if(layouts.begin(), layouts.end(), [&](const DisplayLayout& l) { return l.displayIDs == k; });
    if (found != layouts.end()) {
        // Unchanged windows leave the layout's place and its savedAt as they were, and false tells
        // the caller that nothing changed.
        if (found->windows == windows) return false;
        layouts.erase(found);
    }
    // Inserted in front, so the list runs from the latest change to the oldest and the cut below
    // drops the layouts left unchanged the longest.
    layouts.insert(layouts.begin(), DisplayLayout(k, now, std::move(windows)));
    if (layouts.size() > maxLayouts) layouts.resize(maxLayouts);
    return true;
}

void DisplayLayoutMemory::forget(const std::vector<std::string>& displayIDs) {
    const auto k = key(displayIDs);
    std::erase_if(layouts, [&](const DisplayLayout& l) { return l.displayIDs == k; });
}

DisplayLayoutMemory DisplayLayoutMemory::withoutTitles() const {
    DisplayLayoutMemory copy = *this;
    // Works on the copy, so the titles stay in this object.
    for (auto& l : copy.layouts)
        for (auto& w : l.windows) w.placement.titleHint.reset();
    return copy;
}

Json DisplayLayoutMemory::toJson() const {
    Json list = Json::array();
    for (const auto& l : layouts) {
        Json windows = Json::array();
        for (const auto& w : l.windows) {
            Json placement = w.placement.toJson();
            // Window titles stay out of the JSON; writeWindow leaves them out as well.
            placement.erase("titleHint");
            windows.push_back(Json{{"windowID", w.windowID}, {"placement", std::move(placement)}});
        }
        list.push_back(Json{{"displayIDs", l.displayIDs},
                            {"savedAt", CollectionJson::date(l.savedAt)},
                            {"windows", std::move(windows)}});
    }
    return Json{{"layouts", std::move(list)}};
}

namespace {

// Writes JSON as the collection files' encoding prints it: two spaces per level, members in
// key order, numbers and strings as the JSON library writes them.
class FileWriter {
public:
    // Keeps a reference to the string, which must outlive the writer.
    explicit FileWriter(std::string& out) : out_(out) {}

    // The name is written without escaping, so it must not contain quotes, backslashes or control
    // characters.
    void key(int indent, std::string_view name) {
        out_.append(static_cast<size_t>(indent), ' ');
        out_ += '"';
        out_ += name;
        out_ += "\": ";
    }
    void text(std::string_view value) {
        // Plain printable ASCII is written as it is; anything else the library escapes or
        // replaces in its own way.
        const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
        });
        if (plain) {
            out_ += '"';
            out_ += value;
            out_ += '"';
        } else {
            out_ += CollectionJson::encode(Json(std::string(value)));
        }
    }
    void flag(bool value) { out_ += value ? "true" : "false"; }
    void number(double value) {
        // JSON has no infinity or NaN; the library writes null for them too.
        if (!std::isfinite(value)) {
            out_ += "null";
            return;
        }
        std::array<char, 64> buffer;
        // The library's own routine for doubles, so the digits match its output: 100 is written as
        // 100.0. It adds no terminator, hence the length taken from the returned end.
        const char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        out_.append(buffer.data(), static_cast<size_t>(end - buffer.data()));
    }
    // The member `name` of an object whose members are indented by `indent`; every member but
    // the object's first follows a comma.
    void member(int indent, std::string_view name, bool first = false) {
        if (!first) out_ += ",\n";
        key(indent, name);
    }
    void raw(std::string_view text) { out_ += text; }
    // Writes no comma after the bracket; whoever writes the next member or element puts it in
    // front.
    void close(int indent, char bracket) {
        out_ += '\n';
        out_.append(static_cast<size_t>(indent), ' ');
        out_ += bracket;
    }

private:
    std::string& out_;
};

// One remembered window, an element of a layout's "windows" at depth 4.
void writeWindow(FileWriter& w, const RememberedWindow& window) {
    const WindowPlacement& p = window.placement;
    // Members are written in key order by hand, here and in the nested objects. A new one belongs
    // at its sorted place, or the text no longer matches what the library prints.
    w.raw("        {\n");
    w.member(10, "placement", true);
    w.raw("{\n");
    w.member(12, "appName", true);
    w.text(p.appName);
    // Absent optional members are skipped. Neither of the two comes first in its object, so the
    // commas stay right without them.
    if (p.appPath) {
        w.member(12, "appPath");
        w.text(*p.appPath);
    }
    w.member(12, "bundleID");
    w.text(p.bundleID);
    if (p.display) {
        w.member(12, "display");
        w.raw("{\n");
        w.member(14, "id", true);
        w.text(p.display->id);
        w.member(14, "isMain");
        w.flag(p.display->isMain);
        w.member(14, "name");
        w.text(p.display->name);
        w.close(12, '}');
    }
    w.member(12, "frame");
    w.raw("{\n");
    const std::pair<std::string_view, double> sides[] = {
        {"height", p.frame.height}, {"width", p.frame.width}, {"x", p.frame.x}, {"y", p.frame.y}};
    bool first = true;
    for (const auto& [name, value] : sides) {
        // exchange returns true for the first side and false from then on, so "height" gets no
        // comma before it.
        w.member(14, name, std::exchange(first, false));
        w.number(value);
    }
    w.close(12, '}');
    w.member(12, "minimized");
    w.flag(p.minimized);
    w.close(10, '}');
    w.member(10, "windowID");
    w.text(window.windowID);
    w.close(8, '}');
}

}  // namespace

// The text is indented to stand as the value of "windows" inside encodeFile's output: the elements
// at 8 spaces, the closing bracket at 6. The opening bracket has no indent because it follows the
// key on the same line.
std::string DisplayLayoutMemory::encodeWindows(const std::vector<RememberedWindow>& windows) {
    std::string out;
    if (windows.empty()) return "[]";
    // About what one window takes, so the text is seldom moved while it grows.
    out.reserve(windows.size() * 560);
    FileWriter w(out);
    w.raw("[\n");
    for (size_t i = 0; i < windows.size(); ++i) {
        if (i) w.raw(",\n");
        writeWindow(w, windows[i]);
    }
    w.close(6, ']');
    return out;
}

std::string DisplayLayoutMemory::encodeFile() const {
    std::vector<std::string> texts;
    texts.reserve(layouts.size());
    for (const auto& l : layouts) texts.push_back(encodeWindows(l.windows));
    size_t next = 0;
    // Hands out the texts by counting calls, which relies on the overload below asking once per
    // layout, in list order. `texts` owns the strings behind the returned views and lives until
    // that call has finished.
    return encodeFile([&](const DisplayLayout&) -> std::string_view { return texts[next++]; });
}

std::string DisplayLayoutMemory::encodeFile(const std::function<std::string_view(const DisplayLayout&)>& windowsText) const {
    std::vector<std::string_view> windows;
    windows.reserve(layouts.size());
    size_t size = 64;
    for (const auto& l : layouts) {
        // All views are collected before anything is written, so each must stay valid until the
        // function returns; a callback can't reuse one buffer for several layouts.
        windows.push_back(windowsText(l));
        // A rough allowance for the fixed lines and for each id. It sizes the reservation, and a
        // low estimate costs only a reallocation.
        size += windows.back().size() + 128 + 48 * l.displayIDs.size();
    }
    std::string out;
    out.reserve(size);
    FileWriter w(out);
    w.raw("{\n");
    w.key(2, "layouts");
    if (layouts.empty()) {
        w.raw("[]");
    } else {
        w.raw("[\n");
        for (size_t i = 0; i < layouts.size(); ++i) {
            const DisplayLayout& l = layouts[i];
            if (i) w.raw(",\n");
            w.raw("    {\n");
            w.member(6, "displayIDs", true);
            if (l.displayIDs.empty()) {
                w.raw("[]");
            } else {
                w.raw("[\n");
                for (size_t d = 0; d < l.displayIDs.size(); ++d) {
                    if (d) w.raw(",\n");
                    w.raw("        ");
                    w.text(l.displayIDs[d]);
                }
                w.close(6, ']');
            }
            w.member(6, "savedAt");
            w.text(l.savedAt.iso8601());
            w.member(6, "windows");
            // Inserted unchanged, so the callback has to supply complete JSON in the form
            // encodeWindows gives.
            w.raw(windows[i]);
            w.close(4, '}');
        }
        w.close(2, ']');
    }
    // The text ends with the closing brace, without a line break after it.
    w.close(0, '}');
    return out;
}

namespace {

std::optional<RememberedWindow> windowFromJson(const Json& json) {
    const Json* id = JsonRead::member(json, "windowID");
    const Json* placement = JsonRead::member(json, "placement");
    if (!id || !placement) return std::nullopt;
    auto idText = JsonRead::text(*id);
    auto decoded = WindowPlacement::fromJson(*placement);
    // A window is kept only when both its id and its placement decode.
    if (!idText || !decoded) return std::nullopt;
    return RememberedWindow{std::move(*idText), std::move(*decoded)};
}

std::optional<DisplayLayout> layoutFromJson(const Json& json) {
    const Json* ids = JsonRead::member(json, "displayIDs");
    const Json* savedAt = JsonRead::member(json, "savedAt");
    const Json* windows = JsonRead::member(json, "windows");
    if (!ids || !savedAt || !windows) return std::nullopt;
    const auto displayIDs = JsonRead::list(*ids, JsonRead::text<Json>);
    const auto date = CollectionJson::date(*savedAt);
    auto remembered = JsonRead::list(*windows, windowFromJson);
    if (!displayIDs || !date || !remembered) return std::nullopt;
    // Built through the constructor, so ids that stand unsorted or repeated in the JSON are
    // normalized again.
    return DisplayLayout(*displayIDs, *date, std::move(*remembered));
}

}  // namespace

std::optional<DisplayLayoutMemory> DisplayLayoutMemory::fromJson(const Json& json) {
    const Json* layouts = JsonRead::member(json, "layouts");
    auto list = layouts ? JsonRead::list(*layouts, layoutFromJson) : std::nullopt;
    if (!list) return std::nullopt;
    DisplayLayoutMemory memory;
    // Layouts keep the order they have in the JSON, which record takes as latest first. The list
    // isn't cut to maxLayouts here; record does that the next time it stores a layout.
    memory.layouts = std::move(*list);
    return memory;
}

}  // namespace tamsel
