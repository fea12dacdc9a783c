// The pure reads of the window registry and the attribute readers, against a scripted
// accessibility interface that can hand out values the simulated applications never would
// (mistyped attributes, mixed lists, a focused window that is a text).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "app/tracking/AXHelpers.h"
#include "app/tracking/WindowRegistry.h"
#include "core/Text.h"
#include "core/WindowTitle.h"
#include "platform/WindowServer.h"

using namespace tamsel;
using platform::AXAttributeValue;
using platform::AXError;
using platform::AXUIElement;
using platform::AXValue;

namespace {

// Identity is the number alone, and hash() returns that same number, so a window key built from
// one of these elements ends in the id the test chose.
struct ScriptedRef final : AXUIElement::Ref {
    explicit ScriptedRef(uint64_t id) : id(id) {}
    uint64_t id;
    uint64_t hash() const override { return id; }
    bool equals(const Ref& other) const override {
        // A pointer dynamic_cast yields null for another Ref type, so comparing with a foreign
        // element answers false instead of reading an id that is not there.
        const auto* scripted = dynamic_cast<const ScriptedRef*>(&other);
        return scripted && scripted->id == id;
    }
};

// Every element is a number; each call makes a fresh object for it, so equality must go
// through the element's own comparison, as two reads of one window on the system do.
AXUIElement element(uint64_t id) { return AXUIElement(std::make_shared<ScriptedRef>(id)); }
// The cast is unchecked, so the argument must come from element(); an element of another kind or
// an empty one must not be passed.
uint64_t idOf(const AXUIElement& e) { return static_cast<const ScriptedRef*>(e.ref())->id; }

// Answers reads out of maps that a test fills and changes between reads. Whatever the reads under
// test do not need (writing attributes, actions, hit tests, observers) answers with a failure, so
// a test that came to depend on it would notice.
class ScriptedAccessibility final : public platform::Accessibility {
public:
    // Keyed by element id and attribute name. Applications and windows share one id space, because
    // an application's id is its process id; a test with process 40 must therefore not also have a
    // window 40.
    std::map<std::pair<uint64_t, std::string>, platform::AXResult<AXAttributeValue>> attributes;
    // Holds the whole result rather than a plain bool, so that an error can be scripted together
    // with the value true and a reader that looks at the value without the error is caught.
    std::map<uint64_t, platform::AXResult<bool>> positionSettable;
    // Keeps the last time-out set for each element. Nothing here ever waits; the map only proves
    // that the time-out was set.
    std::map<uint64_t, double> timeouts;

    // Replaces whatever was scripted for the attribute, a failure included, so a later call in a
    // test wins over the defaults of addWindow.
    void set(uint64_t id, const std::string& attribute, AXAttributeValue value) {
        attributes[{id, attribute}] = {AXError::success, std::move(value)};
    }
    // The stored value is an empty one; a reader has only the error code to go by.
    void fail(uint64_t id, const std::string& attribute, AXError error) { attributes[{id, attribute}] = {error, {}}; }

    bool isProcessTrusted() const override { return true; }
    bool isProcessTrustedWithOptions(bool) override { return true; }
    AXUIElement createApplication(int32_t pid) override { return element(static_cast<uint64_t>(pid)); }
    AXUIElement createSystemWide() override { return element(0); }
    platform::AXResult<int32_t> pid(const AXUIElement&) const override { return {AXError::failure, 0}; }
    AXError setMessagingTimeout(const AXUIElement& e, double seconds) override {
        timeouts[idOf(e)] = seconds;
        return AXError::success;
    }
    platform::AXResult<AXAttributeValue> copyAttributeValue(const AXUIElement& e, std::string_view attribute) override {
        const auto it = attributes.find({idOf(e), std::string(attribute)});
        // An attribute nobody scripted is unsupported, which differs from noValue and from a
        // time-out. Tests that need one of those must script it with fail().
        if (it == attributes.end()) return {AXError::attributeUnsupported, {}};
        return it->second;
    }
    platform::AXResult<bool> isAttributeSettable(const AXUIElement& e, std::string_view attribute) override {
        const auto it = positionSettable.find(idOf(e));
        // Only the position can be settable. A window without an entry gives a successful answer
        // of false, not an error, so windows are not actionable unless a test says so.
        if (attribute != "AXPosition" || it == positionSettable.end()) return {AXError::success, false};
        return it->second;
    }
    AXError setAttributeValue(const AXUIElement&, std::string_view, const AXAttributeValue&) override {
        return AXError::failure;
    }
    AXError performAction(const AXUIElement&, std::string_view) override { return AXError::failure; }
    platform::AXResult<AXUIElement> copyElementAtPosition(const AXUIElement&, float, float) override {
        return {AXError::failure, {}};
    }
    platform::AXResult<std::shared_ptr<platform::AXObserver>> createObserver(int32_t,
                                                                             platform::AXObserverCallback) override {
        return {AXError::failure, nullptr};
    }
};

// A window with the attributes a plain document window has.
void addWindow(ScriptedAccessibility& ax, uint64_t id, Rect frame, const std::string& title = "Window") {
    ax.set(id, "AXSubrole", AXAttributeValue::text("AXStandardWindow"));
    ax.set(id, "AXPosition", AXAttributeValue::value(AXValue::point(frame.origin)));
    ax.set(id, "AXSize", AXAttributeValue::value(AXValue::size(frame.size)));
    ax.set(id, "AXTitle", AXAttributeValue::text(title));
    ax.set(id, "AXMinimized", AXAttributeValue::boolean(false));
}

// Stores the list under the process id, which is the id createApplication gives the application's
// element. The order of the ids is the order in which the snapshots are expected.
void listWindows(ScriptedAccessibility& ax, int32_t pid, const std::vector<uint64_t>& ids) {
    AXAttributeValue::Array list;
    for (const auto id : ids) list.push_back(AXAttributeValue::element(element(id)));
    ax.set(static_cast<uint64_t>(pid), "AXWindows", AXAttributeValue::array(std::move(list)));
}

std::vector<WindowRegistry::Snapshot> snapshotsOf(const WindowRegistry::ReadResult& result) {
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed read is
    // recorded here and an empty list goes back; callers check the size before indexing.
    EXPECT_TRUE(result.snapshots()) << "failed with " << static_cast<int>(result.error().value_or(AXError::success));
    return result.snapshots() ? *result.snapshots() : std::vector<WindowRegistry::Snapshot>{};
}

}  // namespace

// Each reader gives nullopt for a value of another type just as it does for an error or an absent
// attribute, so callers need not tell these apart.
TEST(AXReaders, ReadOnlyValuesOfTheirType) {
    ScriptedAccessibility ax;
    const auto e = element(7);
    ax.set(7, "text", AXAttributeValue::text("Inbox"));
    ax.set(7, "url", AXAttributeValue::url("file:///tmp/a"));
    ax.set(7, "bool", AXAttributeValue::boolean(true));
    // A number counts as a boolean: zero reads as false, not as nullopt. Text does not convert.
    ax.set(7, "zero", AXAttributeValue::number(0));
    ax.set(7, "point", AXAttributeValue::value(AXValue::point({10, 20})));
    ax.set(7, "size", AXAttributeValue::value(AXValue::size({300, 200})));
    ax.set(7, "rect", AXAttributeValue::value(AXValue::rect({1, 2, 3, 4})));
    ax.fail(7, "hung", AXError::cannotComplete);

    EXPECT_EQ(axString(ax, e, "text"), "Inbox");
    EXPECT_EQ(axString(ax, e, "url"), std::nullopt);
    EXPECT_EQ(axString(ax, e, "bool"), std::nullopt);
    EXPECT_EQ(axString(ax, e, "hung"), std::nullopt);
    EXPECT_EQ(axString(ax, e, "missing"), std::nullopt);

    EXPECT_EQ(axBool(ax, e, "bool"), true);
    EXPECT_EQ(axBool(ax, e, "zero"), false);
    EXPECT_EQ(axBool(ax, e, "text"), std::nullopt);

    EXPECT_EQ(axPoint(ax, e, "point"), (Point{10, 20}));
    EXPECT_EQ(axSize(ax, e, "size"), (Size{300, 200}));
    EXPECT_EQ(axPoint(ax, e, "size"), std::nullopt);
    EXPECT_EQ(axSize(ax, e, "point"), std::nullopt);
    // A rect contains a size, yet it is not taken apart: only a value that is itself a size
    // counts.
    EXPECT_EQ(axSize(ax, e, "rect"), std::nullopt);
    EXPECT_EQ(axPoint(ax, e, "text"), std::nullopt);
    EXPECT_EQ(axPoint(ax, e, "hung"), std::nullopt);
}

// The second member of the result tells whether the attribute could be read, not whether it was a
// list. A caller that needs to know why the list is empty has to look at it.
TEST(AXReaders, ElementsComeOnlyFromAListWithTheReadsErrorCode) {
    ScriptedAccessibility ax;
    const auto e = element(7);
    ax.set(7, "mixed", AXAttributeValue::array({AXAttributeValue::element(element(3)), AXAttributeValue::text("x"),
                                                AXAttributeValue::element(element(1))}));
    ax.set(7, "single", AXAttributeValue::element(element(3)));
    ax.fail(7, "empty", AXError::noValue);

    const auto [mixed, mixedError] = axElements(ax, e, "mixed");
    // The text between the two elements is skipped and the order stays, so 3, "x", 1 gives 3, 1.
    // The size is asserted fatally because the next lines index the list.
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(idOf(mixed[0]), 3u);
    EXPECT_EQ(idOf(mixed[1]), 1u);
    EXPECT_EQ(mixedError, AXError::success);

    // One bare element is not wrapped into a list. The read itself worked, so the result is empty
    // with success.
    const auto [single, singleError] = axElements(ax, e, "single");
    EXPECT_TRUE(single.empty());
    EXPECT_EQ(singleError, AXError::success);

    const auto [empty, emptyError] = axElements(ax, e, "empty");
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(emptyError, AXError::noValue);
}

TEST(AXReaders, WindowKeyIsThePIDAndTheUnsignedHash) {
    EXPECT_EQ(windowKey(512, element(1234)), "512:1234");
    // The largest hash would print as -1 if it passed through a signed type, and the key would no
    // longer match one made from the unsigned value.
    EXPECT_EQ(windowKey(7, element(UINT64_MAX)), "7:18446744073709551615");
}

// Unsupported and noValue mean that the application has no windows, a successful empty result. Any
// other error in the table must come back as that error, so that a caller can tell an application
// that did not answer from one that closed everything.
TEST(WindowReading, AnApplicationWithoutAWindowListHasNoWindowsAndOneThatFailsIsFailed) {
    const struct {
        AXError error;
        bool failed;
    } cases[] = {
        {AXError::attributeUnsupported, false}, {AXError::noValue, false}, {AXError::cannotComplete, true},
        {AXError::apiDisabled, true},           {AXError::failure, true},
    };
    for (const auto& c : cases) {
        ScriptedAccessibility ax;
        ax.fail(40, "AXWindows", c.error);
        const auto result = WindowRegistry::readWindows(ax, 40);
        if (c.failed) {
            EXPECT_EQ(result.error(), c.error);
        } else {
            // Fatal, because the next line dereferences the result.
            ASSERT_TRUE(result.snapshots()) << static_cast<int>(c.error);
            EXPECT_TRUE(result.snapshots()->empty());
        }
    }
}

// The limit is inclusive and applies to both sides: 30 by 30 stays, while 29 by 400 and 400 by
// 29.9 go. A subrole that is not standard or cannot be read removes the window; a size or position
// that cannot be read only removes its frame. Windows 2, 6 and 7 remain.
TEST(WindowReading, OnlyStandardWindowsOfAtLeast30PointsAreListed) {
    ScriptedAccessibility ax;
    addWindow(ax, 1, {0, 0, 29, 400}, "narrow");
    addWindow(ax, 2, {0, 0, 30, 30}, "smallest");
    addWindow(ax, 3, {0, 0, 400, 29.9}, "low");
    addWindow(ax, 4, {0, 0, 500, 400}, "dialog");
    ax.set(4, "AXSubrole", AXAttributeValue::text("AXDialog"));
    addWindow(ax, 5, {0, 0, 500, 400}, "no subrole");
    ax.fail(5, "AXSubrole", AXError::attributeUnsupported);
    addWindow(ax, 6, {0, 0, 500, 400}, "size times out");
    // An unknown size cannot be held against the minimum, so a window that is slow to answer stays
    // listed instead of vanishing.
    ax.fail(6, "AXSize", AXError::cannotComplete);
    addWindow(ax, 7, {0, 0, 500, 400}, "position is a size");
    // The position read succeeds but has the wrong type; without a point there is no frame,
    // although the size is fine.
    ax.set(7, "AXPosition", AXAttributeValue::value(AXValue::size({5, 5})));
    listWindows(ax, 40, {1, 2, 3, 4, 5, 6, 7});

    const auto windows = snapshotsOf(WindowRegistry::readWindows(ax, 40));
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0].title, "smallest");
    EXPECT_EQ(windows[0].frame, (Rect{0, 0, 30, 30}));
    EXPECT_EQ(windows[1].title, "size times out");
    EXPECT_EQ(windows[1].frame, std::nullopt);
    EXPECT_EQ(windows[2].frame, std::nullopt);
    // Every element read got the short time-out first.
    for (const uint64_t id : {40, 1, 2, 3, 4, 5, 6, 7}) EXPECT_EQ(ax.timeouts[id], 0.4) << id;
}

// Window 11 has every field in its usual or a convertible form, 12 has the same fields mistyped or
// failing, and 13 has the focus and a plain path. A bad field falls back to its empty value
// without costing the window or its other fields.
TEST(WindowReading, FieldsOfASnapshot) {
    ScriptedAccessibility ax;
    addWindow(ax, 11, {10, 40, 800, 600}, "Report");
    ax.set(11, "AXMinimized", AXAttributeValue::number(1));
    ax.set(11, "AXDocument", AXAttributeValue::text("file:///Users/me/Q3%20Report.pages"));
    ax.positionSettable[11] = {AXError::success, true};
    addWindow(ax, 12, {10, 40, 800, 600}, "Report");  // same title, other window
    ax.set(12, "AXTitle", AXAttributeValue::number(3));
    ax.set(12, "AXMinimized", AXAttributeValue::text("yes"));
    ax.set(12, "AXDocument", AXAttributeValue::url("file:///Users/me/a.txt"));
    // The error decides even though the value beside it says true, so the window is not
    // actionable.
    ax.positionSettable[12] = {AXError::cannotComplete, true};
    addWindow(ax, 13, {10, 40, 800, 600}, "Report");
    ax.set(13, "AXDocument", AXAttributeValue::text("/Users/me/b.txt"));
    listWindows(ax, 40, {11, 12, 13});
    // This is a new object for number 13, not the one in the window list, so the focus is found
    // only by the elements' own comparison.
    ax.set(40, "AXFocusedWindow", AXAttributeValue::element(element(13)));

    const auto windows = snapshotsOf(WindowRegistry::readWindows(ax, 40));
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0].id, "40:11");
    EXPECT_EQ(windows[0].title, "Report");
    EXPECT_TRUE(windows[0].minimized);
    EXPECT_TRUE(windows[0].actionable);
    EXPECT_FALSE(windows[0].focused);
    // A file URL given as text loses its scheme and has its escapes decoded: %20 becomes a space.
    // A plain path, as in window 13, is taken as it stands.
    EXPECT_EQ(windows[0].documentPath, "/Users/me/Q3 Report.pages");
    EXPECT_EQ(idOf(windows[0].element), 11u);

    EXPECT_EQ(windows[1].id, "40:12");
    EXPECT_EQ(windows[1].title, std::nullopt);
    EXPECT_FALSE(windows[1].minimized);
    EXPECT_FALSE(windows[1].actionable);
    // The document is read as text only; the same address as a URL value is ignored.
    EXPECT_EQ(windows[1].documentPath, std::nullopt);

    EXPECT_TRUE(windows[2].focused);
    EXPECT_EQ(windows[2].documentPath, "/Users/me/b.txt");
}

TEST(WindowReading, AFocusedWindowThatIsNoElementFocusesNothing) {
    ScriptedAccessibility ax;
    addWindow(ax, 11, {10, 40, 800, 600});
    listWindows(ax, 40, {11});
    // The array holds the right window, but it is not searched: the attribute itself has to be an
    // element.
    ax.set(40, "AXFocusedWindow", AXAttributeValue::array({AXAttributeValue::element(element(11))}));
    EXPECT_FALSE(snapshotsOf(WindowRegistry::readWindows(ax, 40)).at(0).focused);
}

namespace {

// Hands out a prepared window list. A list left unset stands for a window server that gives none,
// which differs from an empty one.
class ListedWindowServer final : public platform::WindowServer {
public:
    std::optional<platform::PropertyValue::Array> list;
    uint32_t askedOptions = 0;

    std::optional<platform::PropertyValue::Array> copyWindowInfo(uint32_t options, platform::WindowID) const override {
        // The overridden method is const, so noting the options needs the cast. That is allowed
        // only because the tests create the server as a non-const object.
        const_cast<ListedWindowServer*>(this)->askedOptions = options;
        return list;
    }
    std::vector<platform::DisplayID> activeDisplays() const override { return {}; }
    platform::DisplayID mainDisplayID() const override { return 0; }
    std::optional<std::string> displayUUID(platform::DisplayID) const override { return std::nullopt; }
    std::optional<Rect> displayBounds(platform::DisplayID) const override { return std::nullopt; }
};

// Each field is a property value of any type rather than a number, so a test can put text,
// fractions or an incomplete dictionary where a number or rectangle belongs.
platform::PropertyValue entry(platform::PropertyValue layer, platform::PropertyValue pid, platform::PropertyValue bounds) {
    return platform::PropertyValue::Dictionary{{"kCGWindowLayer", std::move(layer)},
                                               {"kCGWindowOwnerPID", std::move(pid)},
                                               {"kCGWindowBounds", std::move(bounds)}};
}

platform::PropertyValue bounds(Rect r) { return platform::dictionaryFromRect(r); }

}  // namespace

// A whole double such as 0.0 passes as an integer; text, 46.5 and 0.5 do not. An entry that lacks
// its layer is dropped, not taken for layer zero.
TEST(WindowReading, OnscreenListKeepsLayerZeroEntriesWithTheirPlaceInTheWholeList) {
    using platform::PropertyValue;
    ListedWindowServer server;
    server.list = PropertyValue::Array{
        entry(24, 90, bounds({0, 0, 1440, 24})),                        // the menu bar
        entry(0, 40, bounds({10, 40, 800, 600})),                       // 1
        entry(0.0, 41, bounds({0, 0, 100, 100})),                       // 2: a whole double
        entry(0, 42, PropertyValue::Dictionary{{"X", 1}, {"Y", 2}}),    // bounds that do not convert
        entry("0", 43, bounds({0, 0, 100, 100})),                       // layer as text
        entry(0, "44", bounds({0, 0, 100, 100})),                       // owner as text
        PropertyValue::Dictionary{{"kCGWindowOwnerPID", 45}, {"kCGWindowBounds", bounds({0, 0, 9, 9})}},
        entry(0, 46.5, bounds({0, 0, 100, 100})),                       // an owner that is not whole
        entry(0.5, 47, bounds({0, 0, 100, 100})),                       // a layer that is not whole
        entry(0, 40, bounds({900, 40, 300, 300})),                      // 9
    };
    const auto windows = WindowRegistry::onscreenWindows(server);
    EXPECT_EQ(server.askedOptions, 17u);
    // The last number is the index in the full list, counted over dropped entries as well. The
    // second window of process 40 therefore gets 9 and not 2, which keeps the places comparable
    // with everything else on the screen.
    const std::vector<WindowRegistry::OnscreenWindow> expected = {
        {40, {10, 40, 800, 600}, 1}, {41, {0, 0, 100, 100}, 2}, {40, {900, 40, 300, 300}, 9}};
    EXPECT_EQ(windows, expected);
}

TEST(WindowReading, NoListOrOneThatIsNotAllDictionariesGivesNoEntries) {
    ListedWindowServer server;
    EXPECT_TRUE(WindowRegistry::onscreenWindows(server).empty());
    // The first entry is a good one, yet the single number after it voids the whole list.
    server.list = platform::PropertyValue::Array{entry(0, 40, bounds({10, 40, 800, 600})), platform::PropertyValue(3)};
    EXPECT_TRUE(WindowRegistry::onscreenWindows(server).empty());
}

// A read into the snapshots of an earlier one gives what a read into nothing gives, whatever
// the earlier read held at each place: the same window, another one, another process's window
// of the same hash, a snapshot whose id was taken, or nothing; and whatever became of texts
// the accessibility shares between reads.
TEST(WindowReading, AReadIntoEarlierSnapshotsEqualsAFreshRead) {
    // Compares field by field, including the element and its stored hash, so that a value left
    // over from the earlier read shows whichever field it sits in.
    const auto same = [](const WindowRegistry::Snapshot& a, const WindowRegistry::Snapshot& b) {
        return a.id == b.id && a.title == b.title && a.frame == b.frame && a.minimized == b.minimized &&
               a.focused == b.focused && a.actionable == b.actionable && a.documentPath == b.documentPath &&
               a.element == b.element && a.elementHash == b.elementHash && a.answered == b.answered && a.pid == b.pid;
    };
    ScriptedAccessibility ax;
    // Every call makes a new string object, so equal text can come from a different object. Cases
    // that need the very same object copy the attribute value instead.
    const auto shared = [](std::string text) { return AXAttributeValue::text(std::make_shared<const std::string>(text)); };
    for (const uint64_t id : {1, 2, 3, 4}) addWindow(ax, id, {0, 0, 400, 300}, "W" + std::to_string(id));
    ax.set(3, "AXSubrole", AXAttributeValue::text("AXDialog"));
    // Windows 1 and 2 hand out their texts shared, as the simulated Mac does.
    for (const uint64_t id : {1, 2}) {
        ax.set(id, "AXTitle", shared("W" + std::to_string(id)));
        ax.set(id, "AXDocument", shared("file:///tmp/W" + std::to_string(id) + "%20a.txt"));
    }
    using Change = std::function<void()>;
    // The script is shared by all cases and each change stays in force for the later ones, so
    // their order matters: the swap works on the title renamed just before it, and the last case
    // puts the original texts back.
    const struct {
        const char* name;
        int32_t earlierPID;
        std::vector<uint64_t> earlier;
        std::vector<uint64_t> now;
        bool takeIDs;
        Change change = [] {};
    } cases[] = {
        {"same windows", 40, {1, 2, 4}, {1, 2, 4}, false},
        {"same windows, ids taken", 40, {1, 2, 4}, {1, 2, 4}, true},
        {"new order", 40, {1, 2, 4}, {4, 1, 2}, false},
        {"one closed", 40, {1, 2, 4}, {2, 4}, false},
        {"one opened", 40, {1, 2}, {1, 2, 4}, false},
        {"a dialog in between", 40, {1, 2, 4}, {1, 3, 2, 4}, false},
        {"another process", 41, {1, 2, 4}, {1, 2, 4}, false},
        {"nothing before", 40, {}, {1, 2}, false},
        {"shared title renamed", 40, {1, 2, 4}, {1, 2, 4}, false, [&] { ax.set(1, "AXTitle", shared("W1 renamed")); }},
        {"shared titles swapped", 40, {1, 2}, {2, 1}, false, [&] {
             // Each window now hands out the very text the other one did.
             const auto first = ax.attributes.at({1, "AXTitle"});
             ax.attributes[{1, "AXTitle"}] = ax.attributes.at({2, "AXTitle"});
             ax.attributes[{2, "AXTitle"}] = first;
         }},
        {"shared title now owned", 40, {1, 2}, {1, 2}, false, [&] { ax.set(2, "AXTitle", AXAttributeValue::text("W2")); }},
        {"shared title gone", 40, {1, 2}, {1, 2}, false, [&] { ax.fail(1, "AXTitle", AXError::noValue); }},
        {"shared document changed", 40, {1, 2}, {1, 2}, false,
         [&] { ax.set(2, "AXDocument", shared("file:///tmp/Other.txt")); }},
        {"shared document gone", 40, {1, 2}, {1, 2}, false, [&] { ax.fail(1, "AXDocument", AXError::noValue); }},
        {"shared texts back", 40, {1, 2}, {1, 2}, false, [&] {
             for (const uint64_t id : {1, 2}) {
                 ax.set(id, "AXTitle", shared("W" + std::to_string(id)));
                 ax.set(id, "AXDocument", shared("file:///tmp/W" + std::to_string(id) + "%20a.txt"));
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listWindows(ax, c.earlierPID, c.earlier);
        auto earlier = snapshotsOf(WindowRegistry::readWindows(ax, c.earlierPID));
        // Clearing the ids imitates a caller that moved them out of its snapshots; the next read
        // has to build them again, not trust an unchanged window.
        if (c.takeIDs)
            for (auto& snapshot : earlier) snapshot.id.clear();
        c.change();
        listWindows(ax, 40, c.now);
        // Both reads see the same script, the first writing into the earlier snapshots and the
        // second starting from nothing, so any difference between them comes from reuse.
        const auto reused = snapshotsOf(WindowRegistry::readWindows(ax, 40, std::move(earlier)));
        const auto fresh = snapshotsOf(WindowRegistry::readWindows(ax, 40));
        ASSERT_EQ(reused.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_TRUE(same(reused[i], fresh[i])) << i;
            // Agreement alone would not notice an id that is wrong in both, so the fresh one is
            // checked against the key made directly from the element.
            EXPECT_EQ(fresh[i].id, windowKey(40, fresh[i].element));
        }
    }
}

TEST(WindowReading, HugeAndOddTitlesAreKeptCutOnACharacterBoundary) {
    // Each syllable takes three bytes, so the kept part is the largest multiple of three within
    // the limit. With a limit of 100, 100 / 3 * 3 would give 99.
    std::string hangul;
    while (hangul.size() < 2 * WindowTitle::byteLimit) hangul += "\uD55C";
    // One byte for the letter and two for each mark, so whole characters end at odd lengths. The
    // entire string is a single visible character longer than the limit; it is cut between marks
    // at one byte below the limit, not dropped altogether.
    std::string stacked = "a";
    while (stacked.size() < 1'000'000) stacked += "\u0301";
    // Three emoji of four bytes and two joiners of three make 18 bytes. Placed four bytes before
    // the limit, the first emoji alone would just fit, but the joined group counts as one
    // character, so none of it is kept.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    struct Case {
        const char* name;
        std::shared_ptr<const std::string> title;
        std::string kept;
    };
    const Case cases[] = {
        {"fifty million letters", std::make_shared<const std::string>(50'000'000, 'x'), std::string(WindowTitle::byteLimit, 'x')},
        {"syllables across the limit", std::make_shared<const std::string>(hangul),
         hangul.substr(0, WindowTitle::byteLimit / 3 * 3)},
        {"a letter under a million marks", std::make_shared<const std::string>(stacked),
         stacked.substr(0, WindowTitle::byteLimit - 1)},
        {"a joined emoji over the limit goes whole",
         std::make_shared<const std::string>(std::string(WindowTitle::byteLimit - 4, 'x') + family + "tail"),
         std::string(WindowTitle::byteLimit - 4, 'x')},
        {"an override stays as written", std::make_shared<const std::string>("abc\u202Edef"), "abc\u202Edef"},
        {"empty", std::make_shared<const std::string>(), ""},
    };
    // The same title goes through three separate paths, the window read, the menu-bar title and
    // the window server's entry, and all have to cut it at the same place.
    for (const Case& c : cases) {
        // A window's title, read through accessibility.
        ScriptedAccessibility ax;
        addWindow(ax, 11, {10, 40, 800, 600});
        ax.set(11, "AXTitle", AXAttributeValue::text(c.title));
        ax.set(11, "AXDescription", AXAttributeValue::text(c.title));
        listWindows(ax, 40, {11});
        auto windows = snapshotsOf(WindowRegistry::readWindows(ax, 40));
        ASSERT_EQ(windows.size(), 1u) << c.name;
        EXPECT_EQ(windows[0].title, c.kept) << c.name;
        // Read again into the same snapshot, the unchanged title is not cut anew.
        windows = snapshotsOf(WindowRegistry::readWindows(ax, 40, std::move(windows)));
        EXPECT_EQ(windows[0].title, c.kept) << c.name;

        // A menu-bar item's title.
        EXPECT_EQ(axTitle(ax, element(11), "AXDescription"), c.kept) << c.name;

        // The window server's entry of the window.
        platform::PropertyValue::Dictionary listed = *entry(0, 40, bounds({0, 0, 100, 100})).asDictionary();
        // entry() fills in only the layer, the owner and the bounds, so both names are added here.
        // The owner's name must obey the same limit as the window's.
        listed.emplace(platform::WindowKey::name, *c.title);
        listed.emplace(platform::WindowKey::ownerName, *c.title);
        const auto read = platform::readWindowListEntry(listed);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->name, c.kept) << c.name;
        EXPECT_EQ(read->ownerName, c.kept) << c.name;
    }
}
