#include "core/DockMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <rapidjson/reader.h>

#include "core/Json.h"
#include "core/Text.h"

namespace tamsel {

DockMenuEntry DockMenuEntry::separator() {
    DockMenuEntry entry;
    entry.enabled = false;
    entry.isSeparator = true;
    return entry;
}

namespace DockMenu {

namespace {

// A last group of one entry whose submenu holds 2 to 4 items without submenus of their own:
// the Dock's "Options".
bool isOptionsGroup(const std::vector<DockMenuEntry>& group) {
    if (group.size() != 1) return false;
    const auto& children = group.front().children;
    if (children.size() < 2 || children.size() > 4) return false;
    for (const auto& child : children)
        if (!child.children.empty()) return false;
    return true;
}

std::vector<DockMenuEntry> joined(const std::vector<std::vector<DockMenuEntry>>& groups) {
    std::vector<DockMenuEntry> result;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (i > 0) result.push_back(DockMenuEntry::separator());
        result.insert(result.end(), groups[i].begin(), groups[i].end());
    }
    return result;
}

Json entryJson(const DockMenuEntry& e) {
    Json children = Json::array();
    for (const auto& child : e.children) children.push_back(entryJson(child));
    return Json{{"title", e.title},
                {"enabled", e.enabled},
                {"checked", e.checked},
                {"isSeparator", e.isSeparator},
                {"children", std::move(children)}};
}

// Reads the stored cache straight from the parser's events into records, in one pass and
// without a tree. It answers as reading the whole document would: a member given twice counts
// with its last value, unknown members are passed over, and the text may nest no deeper than
// any JSON the program reads (256 levels). A handler for RapidJSON's reader, which lexes many
// times faster than the tree's library on a cache of hundreds of records.
class DockCacheReader final {
public:
    // Without any escaped character in the text, no lone surrogate need be looked for.
    explicit DockCacheReader(bool escapedCharacters) : escapedCharacters_(escapedCharacters) {}

    std::optional<std::map<std::string, DockCacheRecord>> takeCache() {
        if (!finished_ || !badPaths_.empty()) return std::nullopt;
        return std::move(cache_);
    }

    bool Null() { return scalar(Scalar::other); }
    bool Bool(bool value) {
        flag_ = value;
        return scalar(Scalar::flag);
    }
    bool Int(int value) { return number(value); }
    bool Uint(unsigned value) { return number(value); }
    bool Int64(int64_t value) { return number(static_cast<double>(value)); }
    bool Uint64(uint64_t value) { return number(static_cast<double>(value)); }
    bool Double(double value) {
        number_ = value;
        return scalar(std::isfinite(value) ? Scalar::number : Scalar::other);
    }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }  // numbers are never read as text
    bool String(const char* text, rapidjson::SizeType length, bool) {
        text_ = {text, length};
        return (!escapedCharacters_ || wellFormed(text_)) && scalar(Scalar::text);
    }

    bool Key(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view name{text, length};
        if (escapedCharacters_ && !wellFormed(name)) return false;
        if (skipping_ > 0) return true;
        Frame& top = frames_.back();
        if (top.kind == Kind::cache) path_.assign(name);
        else top.member = memberNamed(name);
        return true;
    }

    bool StartObject() {
        if (++depth_ > dockCacheNestingLimit) return false;
        if (skipping_ > 0) {
            ++skipping_;
            return true;
        }
        if (frames_.empty()) {
            frames_.push_back({Kind::cache});
            return true;
        }
        Frame& top = frames_.back();
        switch (top.kind) {
            case Kind::cache:
                record_ = {};
                recordState_ = {};
                frames_.push_back({Kind::record});
                return true;
            case Kind::list:
                if (entries_.size() >= maxEntryDepth) return skipBadList();
                entries_.emplace_back();
                frames_.push_back({Kind::entry});
                return true;
            case Kind::record:
            case Kind::entry:
                return skipMemberValue();
        }
        return false;
    }

    bool StartArray() {
        if (++depth_ > dockCacheNestingLimit) return false;
        if (skipping_ > 0) {
            ++skipping_;
            return true;
        }
        if (frames_.empty()) return false;  // the cache is one object
        Frame& top = frames_.back();
        switch (top.kind) {
            case Kind::cache:
                markBadRecord();
                return skip();
            case Kind::list:
                return skipBadList();
            case Kind::record:
            case Kind::entry:
                if (top.member != Member::entries && top.member != Member::children) return skipMemberValue();
                lists_.emplace_back();
                frames_.push_back({Kind::list});
                return true;
        }
        return false;
    }

    bool EndObject(rapidjson::SizeType) { return leave(); }
    bool EndArray(rapidjson::SizeType) { return leave(); }

private:
    enum class Kind : unsigned char { cache, record, list, entry };
    enum class Member : unsigned char { other, entries, at, version, title, enabled, checked, isSeparator, children };
    enum class Scalar : unsigned char { other, flag, number, text };
    // Each required member: never given, last given a value of its kind, or last given another.
    enum class Slot : unsigned char { missing, good, bad };

    struct Frame {
        Kind kind;
        Member member = Member::other;
        bool bad = false;  // a list with an element that does not read
    };
    struct RecordState {
        Slot entries = Slot::missing, at = Slot::missing, version = Slot::missing;
    };
    struct EntryState {
        DockMenuEntry entry;
        Slot title = Slot::missing, enabled = Slot::missing, checked = Slot::missing,
             isSeparator = Slot::missing, children = Slot::missing;
    };

    // Deeper submenus than any menu has.
    static constexpr std::size_t maxEntryDepth = 33;
    static constexpr int dockCacheNestingLimit = 256;

    static Member memberNamed(std::string_view name) {
        if (name == "title") return Member::title;
        if (name == "enabled") return Member::enabled;
        if (name == "checked") return Member::checked;
        if (name == "isSeparator") return Member::isSeparator;
        if (name == "children") return Member::children;
        if (name == "entries") return Member::entries;
        if (name == "at") return Member::at;
        if (name == "version") return Member::version;
        return Member::other;
    }

    static Slot slotFor(bool good) { return good ? Slot::good : Slot::bad; }

    // The reader lets an escaped lone low surrogate (\uDC00) through as its three bytes; the
    // raw text is checked already, so those bytes can come from nowhere else.
    static bool wellFormed(std::string_view text) {
        for (size_t at = text.find('\xED'); at != std::string_view::npos; at = text.find('\xED', at + 1))
            if (at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0xA0) return false;
        return true;
    }

    bool number(double value) {
        number_ = value;
        return scalar(Scalar::number);
    }

    bool scalar(Scalar kind) {
        if (skipping_ > 0) return true;
        if (frames_.empty()) return false;  // the cache is one object
        Frame& top = frames_.back();
        switch (top.kind) {
            case Kind::cache:
                markBadRecord();
                return true;
            case Kind::list:
                top.bad = true;
                return true;
            case Kind::record:
                switch (top.member) {
                    case Member::entries: recordState_.entries = Slot::bad; break;
                    case Member::at:
                        recordState_.at = slotFor(kind == Scalar::number);
                        if (kind == Scalar::number) record_.at = Date{number_};
                        break;
                    case Member::version:
                        recordState_.version = slotFor(kind == Scalar::text);
                        if (kind == Scalar::text) record_.version.assign(text_);
                        break;
                    default: break;
                }
                return true;
            case Kind::entry: {
                EntryState& e = entries_.back();
                const bool isFlag = kind == Scalar::flag;
                switch (top.member) {
                    case Member::title:
                        e.title = slotFor(kind == Scalar::text);
                        if (kind == Scalar::text) e.entry.title.assign(text_);
                        break;
                    case Member::enabled:
                        e.enabled = slotFor(isFlag);
                        if (isFlag) e.entry.enabled = flag_;
                        break;
                    case Member::checked:
                        e.checked = slotFor(isFlag);
                        if (isFlag) e.entry.checked = flag_;
                        break;
                    case Member::isSeparator:
                        e.isSeparator = slotFor(isFlag);
                        if (isFlag) e.entry.isSeparator = flag_;
                        break;
                    case Member::children: e.children = Slot::bad; break;
                    default: break;
                }
                return true;
            }
        }
        return false;
    }

    bool leave() {
        --depth_;
        if (skipping_ > 0) {
            --skipping_;
            return true;
        }
        const Frame done = frames_.back();
        frames_.pop_back();
        switch (done.kind) {
            case Kind::cache: finished_ = true; return true;
            case Kind::record: {
                const RecordState& s = recordState_;
                if (s.entries == Slot::good && s.at == Slot::good && s.version == Slot::good) {
                    if (!badPaths_.empty()) badPaths_.erase(path_);
                    cache_.insert_or_assign(path_, std::move(record_));
                } else {
                    markBadRecord();
                }
                return true;
            }
            case Kind::list: {
                auto list = std::move(lists_.back());
                lists_.pop_back();
                const Slot slot = slotFor(!done.bad);
                if (frames_.back().kind == Kind::record) {
                    recordState_.entries = slot;
                    if (!done.bad) record_.entries = std::move(list);
                } else {
                    EntryState& parent = entries_.back();
                    parent.children = slot;
                    if (!done.bad) parent.entry.children = std::move(list);
                }
                return true;
            }
            case Kind::entry: {
                EntryState& e = entries_.back();
                const bool good = e.title == Slot::good && e.enabled == Slot::good && e.checked == Slot::good &&
                                  e.isSeparator == Slot::good && e.children == Slot::good;
                if (good) lists_.back().push_back(std::move(e.entry));
                else frames_.back().bad = true;
                entries_.pop_back();
                return true;
            }
        }
        return false;
    }

    void markBadRecord() {
        cache_.erase(path_);
        badPaths_.insert(path_);
    }

    // A container where a member of another kind is required leaves that member unreadable;
    // one under an unknown member is passed over.
    bool skipMemberValue() {
        Frame& top = frames_.back();
        if (top.kind == Kind::record) {
            if (top.member == Member::entries) recordState_.entries = Slot::bad;
            else if (top.member == Member::at) recordState_.at = Slot::bad;
            else if (top.member == Member::version) recordState_.version = Slot::bad;
        } else {
            EntryState& e = entries_.back();
            if (top.member == Member::title) e.title = Slot::bad;
            else if (top.member == Member::enabled) e.enabled = Slot::bad;
            else if (top.member == Member::checked) e.checked = Slot::bad;
            else if (top.member == Member::isSeparator) e.isSeparator = Slot::bad;
            else if (top.member == Member::children) e.children = Slot::bad;
        }
        return skip();
    }
    bool skipBadList() {
        frames_.back().bad = true;
        return skip();
    }
    bool skip() {
        skipping_ = 1;
        return true;
    }

    const bool escapedCharacters_;
    std::vector<Frame> frames_;
    int depth_ = 0;
    int skipping_ = 0;  // levels of a container being passed over
    bool finished_ = false;

    std::map<std::string, DockCacheRecord> cache_;
    std::set<std::string> badPaths_;  // a later record of the same path may still replace one
    std::string path_;
    DockCacheRecord record_;
    RecordState recordState_;
    std::vector<std::vector<DockMenuEntry>> lists_;
    std::vector<EntryState> entries_;

    bool flag_ = false;
    double number_ = 0;
    std::string_view text_;
};

}  // namespace

std::vector<std::vector<DockMenuEntry>> splitGroups(const std::vector<DockMenuEntry>& entries) {
    std::vector<std::vector<DockMenuEntry>> groups(1);
    for (const auto& entry : entries) {
        if (!entry.isSeparator) groups.back().push_back(entry);
        else if (!groups.back().empty()) groups.emplace_back();
    }
    std::erase_if(groups, [](const auto& group) { return group.empty(); });
    return groups;
}

bool titledLikeWindow(std::string_view title, const std::set<std::string>& windowTitles) {
    if (windowTitles.empty()) return false;
    // A match by containment must start and end where whole characters do.
    const auto within = [](const std::string& hay, const std::vector<size_t>& bounds, const std::string& needle) {
        for (size_t start : bounds) {
            if (hay.compare(start, needle.size(), needle) != 0) continue;
            if (std::binary_search(bounds.begin(), bounds.end(), start + needle.size())) return true;
        }
        return false;
    };
    const std::string mine = Text::nfc(title);
    // The boundaries count the characters too; made once, as a title may be thousands long.
    const std::vector<size_t> myBounds = Text::graphemeBoundaries(mine);
    const bool longEnough = myBounds.size() > 4;  // the text's start is a boundary too
    for (const auto& windowTitle : windowTitles) {
        const std::string theirs = Text::nfc(windowTitle);
        if (mine == theirs) return true;
        if (!longEnough) continue;
        const std::vector<size_t> theirBounds = Text::graphemeBoundaries(theirs);
        if (theirBounds.size() <= 4) continue;
        if (within(mine, myBounds, theirs) || within(theirs, theirBounds, mine)) return true;
    }
    return false;
}

std::vector<DockMenuEntry> keptEntries(const std::vector<DockMenuEntry>& entries,
                                       const std::set<std::string>& windowTitles, bool unnamedWindows) {
    auto groups = splitGroups(entries);
    if (groups.size() >= 2) groups.pop_back();
    if (groups.size() >= 2 && isOptionsGroup(groups.back())) groups.pop_back();
    // The Dock lists the windows first, up to a separator: that group goes whole, also with no
    // items of the application's own after it, and nothing else goes for a window's title.
    // Windows that no one could name may be listed there too.
    if (!groups.empty()) {
        const auto& first = groups.front();
        const bool windowList = unnamedWindows || std::any_of(first.begin(), first.end(), [&](const DockMenuEntry& e) {
            return titledLikeWindow(e.title, windowTitles);
        });
        if (windowList) groups.erase(groups.begin());
    }
    return joined(groups);
}

std::optional<std::map<std::string, DockCacheRecord>> decodeCache(std::string_view stored) {
    // A leading byte order mark is passed over, as by every other JSON the program reads.
    if (stored.starts_with("\xEF\xBB\xBF")) stored.remove_prefix(3);
    // A NUL byte ends the text, as it does for the tree's library.
    stored = stored.substr(0, stored.find('\0'));
    if (!Text::isWellFormedUTF8(stored)) return std::nullopt;
    DockCacheReader handler(stored.find("\\u") != std::string_view::npos);
    // Read in place: texts are unescaped where they stand, each then copied once into its record.
    std::string buffer(stored);
    rapidjson::InsituStringStream text(buffer.data());
    rapidjson::Reader reader;
    constexpr unsigned flags = rapidjson::kParseInsituFlag | rapidjson::kParseFullPrecisionFlag;
    if (reader.Parse<flags>(text, handler).IsError()) return std::nullopt;
    return handler.takeCache();
}

std::string encodeCache(const std::map<std::string, DockCacheRecord>& cache) {
    Json object = Json::object();
    for (const auto& [path, record] : cache) {
        Json entries = Json::array();
        for (const auto& e : record.entries) entries.push_back(entryJson(e));
        object[path] = Json{{"entries", std::move(entries)},
                            {"at", record.at.secondsSinceReferenceDate},
                            {"version", record.version}};
    }
    return object.dump();
}

}  // namespace DockMenu

}  // namespace tamsel
