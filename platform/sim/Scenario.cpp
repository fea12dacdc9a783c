/*
 * Turns the JSON text of a scenario into a Scenario, or into one message saying what is wrong and
 * where. Scenario::parse hands the parsed root to read, which goes through the sections, mostly
 * with a reader for each; the readers walk the tree through Node and throw Problem at the first
 * fault. Sections are read in a fixed order, since later ones are checked against earlier ones:
 * windows need the number of Spaces, running applications the installed ones, processes the
 * running ones. Unknown keys are refused except in free-form property data, so a mistyped key does
 * not pass as an absent one.
 */
#include "platform/sim/Scenario.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>
#include <stdexcept>

#include "core/Date.h"
#include "core/Json.h"
#include "core/Text.h"
#include "platform/sim/StatusItemGlyph.h"

namespace tamsel::sim {

namespace {

// The included file supplies the initialiser itself, so its content must be an expression that
// converts to const char*, such as one or several adjacent string literals; the semicolon follows
// after the include.
const char* const builtinJson =
#include "BuiltinScenario.inc"
    ;

// A reading failure: where it happened and what is wrong. Thrown only inside this file.
struct Problem : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// One JSON value with its path in the file, for messages.
class Node {
public:
    // Keeps a reference to the value, not a copy, so the Json tree must outlive each Node made
    // from it. parse holds the root until read has returned, and the readers copy what they keep.
    Node(const Json& value, std::string path) : value_(value), path_(std::move(path)) {}

    // Does not return, which lets readers such as readPolicy end in a fail without a return after
    // it. The root has an empty path, so its message stands alone; deeper down it looks like
    // running[0].windows[1]: missing "frame".
    [[noreturn]] void fail(const std::string& what) const {
        throw Problem(path_.empty() ? what : path_ + ": " + what);
    }

    const std::string& path() const { return path_; }
    // For callers that must look at the kind of a value before choosing how to read it, as
    // toProperty and the reading of Dock tiles do.
    const Json& json() const { return value_; }

    // An object whose keys are all among `known`.
    const Node& object(std::initializer_list<std::string_view> known) const {
        // The kind is checked first, so that a list or a text is reported as such and not as an
        // unknown key.
        if (!value_.is_object()) fail("must be an object");
        for (const auto& [key, v] : value_.items())
            if (std::find(known.begin(), known.end(), key) == known.end()) fail("unknown key " + inQuotes(key));
        return *this;
    }

    // A key set to null counts as absent, so a file can write null to get the default; only
    // readRunning tells the two apart, for mainWindow. The contains test comes first because the
    // lookup after it needs the key to exist.
    bool has(std::string_view key) const { return value_.contains(key) && !value_[std::string(key)].is_null(); }

    // Needs the key to be there; callers ask has or require first. The path grows with each step,
    // from running to running[0] to running[0].windows, and the root's empty path adds no leading
    // dot.
    Node at(std::string_view key) const {
        std::string p = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
        return Node(value_.at(std::string(key)), std::move(p));
    }

    // The nodes refer to the Json tree and not to the Node they were taken from. That is why loops
    // can run over n.at(key).array() in one expression, although the node in the middle is gone
    // before the first round.
    std::vector<Node> array() const {
        if (!value_.is_array()) fail("must be a list");
        std::vector<Node> items;
        for (size_t i = 0; i < value_.size(); ++i) items.emplace_back(value_[i], path_ + "[" + std::to_string(i) + "]");
        return items;
    }

    // This form is for keys already known to be present, by has or require; the one with a
    // fallback makes that test itself. A wrong type fails in both, so a fallback does not hide a
    // text given where a number belongs.
    double number(std::string_view key) const {
        const auto v = JsonRead::number(value_.at(std::string(key)));
        if (!v) fail(inQuotes(key) + " must be a number");
        return *v;
    }
    double number(std::string_view key, double fallback) const { return has(key) ? number(key) : fallback; }

    // Gives the full 64-bit range. Narrower limits are the caller's to check before it casts, as
    // readWindow does for the layer.
    int64_t integer(std::string_view key) const {
        const auto v = JsonRead::integer(value_.at(std::string(key)));
        if (!v) fail(inQuotes(key) + " must be a whole number");
        return *v;
    }

    bool flag(std::string_view key, bool fallback) const {
        if (!has(key)) return fallback;
        const auto v = JsonRead::flag(value_.at(std::string(key)));
        if (!v) fail(inQuotes(key) + " must be true or false");
        return *v;
    }

    std::string text(std::string_view key) const {
        const auto v = JsonRead::text(value_.at(std::string(key)));
        if (!v) fail(inQuotes(key) + " must be a text");
        return *v;
    }
    std::string text(std::string_view key, std::string fallback) const { return has(key) ? text(key) : fallback; }
    // Keeps an absent text apart from an empty one, which the form with a fallback cannot do when
    // its fallback is empty.
    std::optional<std::string> optionalText(std::string_view key) const {
        return has(key) ? std::optional<std::string>(text(key)) : std::nullopt;
    }

    // An absent list and an empty one both come back empty; a caller for whom the difference
    // matters asks has first, as readBehaviour does. A wrong item fails through its own node, so
    // the message carries its index.
    std::vector<std::string> texts(std::string_view key) const {
        std::vector<std::string> result;
        if (!has(key)) return result;
        for (const auto& item : at(key).array()) {
            if (!item.json().is_string()) item.fail("must be a text");
            result.push_back(item.json().get<std::string>());
        }
        return result;
    }

    // A null counts as missing too, since has decides.
    void require(std::string_view key) const {
        if (!has(key)) fail("missing " + inQuotes(key));
    }

private:
    const Json& value_;
    std::string path_;
};

// Coordinates and sizes beyond this are no desktop's: they only overflow whoever draws them.
constexpr double coordinateLimit = 1e6;

// Both ends are allowed: 1000000 passes and 1000000.5 fails. Widths and heights come through here
// as well, and their readers add that they must not be negative.
double coordinate(const Node& n, std::string_view key) {
    n.require(key);
    const double v = n.number(key);
    if (std::abs(v) > coordinateLimit) n.fail(inQuotes(key) + " must lie within ±1000000");
    return v;
}

// All four numbers are required, and a width or height of 0 is accepted. A caller with stricter
// needs, such as readDisplay, checks the result again.
Rect readRect(const Node& n) {
    n.object({"x", "y", "width", "height"});
    const Rect r(coordinate(n, "x"), coordinate(n, "y"), coordinate(n, "width"), coordinate(n, "height"));
    if (r.size.width < 0 || r.size.height < 0) n.fail("width and height must not be negative");
    return r;
}

Size readSize(const Node& n) {
    n.object({"width", "height"});
    const Size s{coordinate(n, "width"), coordinate(n, "height")};
    if (s.width < 0 || s.height < 0) n.fail("width and height must not be negative");
    return s;
}

Point readPoint(const Node& n) {
    n.object({"x", "y"});
    return {coordinate(n, "x"), coordinate(n, "y")};
}

// The fallback stands in for an absent key only; a misspelt policy fails. A running application
// passes its installed policy here, so that one holds unless the entry overrides it.
platform::ActivationPolicy readPolicy(const Node& n, std::string_view key, platform::ActivationPolicy fallback) {
    if (!n.has(key)) return fallback;
    const auto t = n.text(key);
    if (t == "regular") return platform::ActivationPolicy::regular;
    if (t == "accessory") return platform::ActivationPolicy::accessory;
    if (t == "prohibited") return platform::ActivationPolicy::prohibited;
    n.fail(inQuotes(key) + " must be \"regular\", \"accessory\" or \"prohibited\", not " + inQuotes(t));
}

// The behaviour keys shared by installed and running applications; absent keys keep `base`.
const std::vector<std::string_view> behaviourKeys = {
    "activation", "activationDelay", "refusesHide", "ignoresQuit", "refusesForceQuit", "observerFails",
    "refusedNotifications", "dockMenu", "dockMenuItems"};

// An item of an application's own Dock menu; an item without a title is a separator.
SimDockMenuItem readDockMenuItem(const Node& n) {
    n.object({"title", "enabled", "checked", "children"});
    SimDockMenuItem item;
    item.title = n.text("title", "");
    item.enabled = n.flag("enabled", true);
    item.checked = n.flag("checked", false);
    // Children are items of the same form, so submenus nest as deep as the file nests them, and
    // the path follows along, as in dockMenuItems[0].children[2].
    if (n.has("children"))
        for (const auto& child : n.at("children").array()) item.children.push_back(readDockMenuItem(child));
    return item;
}

// Takes the starting behaviour by value and changes only what the entry names. For a running
// application that start is its installation's behaviour: with an activationDelay of 2 there and
// only refusesHide here, the delay stays 2. Unknown keys are left to the callers, so a new key
// must go into behaviourKeys as well, or both callers will refuse it.
AppBehaviour readBehaviour(const Node& n, AppBehaviour b) {
    if (n.has("activation")) {
        const auto t = n.text("activation");
        if (t == "immediate") b.activation = Activation::immediate;
        else if (t == "delayed") b.activation = Activation::delayed;
        else if (t == "allWindowsOnly") b.activation = Activation::allWindowsOnly;
        else if (t == "reopenOnly") b.activation = Activation::reopenOnly;
        else if (t == "never") b.activation = Activation::never;
        else
            n.fail("\"activation\" must be \"immediate\", \"delayed\", \"allWindowsOnly\", \"reopenOnly\" or "
                   "\"never\", not " + inQuotes(t));
    }
    b.activationDelay = n.number("activationDelay", b.activationDelay);
    if (b.activationDelay < 0) n.fail("\"activationDelay\" must not be negative");
    b.refusesHide = n.flag("refusesHide", b.refusesHide);
    b.ignoresQuit = n.flag("ignoresQuit", b.ignoresQuit);
    b.refusesForceQuit = n.flag("refusesForceQuit", b.refusesForceQuit);
    b.observerFails = n.flag("observerFails", b.observerFails);
    // Replaces the inherited names instead of adding to them, so an empty list in a running
    // application's entry takes back the refusals of its installation. The set drops repeated
    // names.
    if (n.has("refusedNotifications")) {
        const auto names = n.texts("refusedNotifications");
        b.refusedNotifications = std::set<std::string>(names.begin(), names.end());
    }
    if (n.has("dockMenu")) {
        const auto t = n.text("dockMenu");
        if (t == "opens") b.dockMenu = DockMenuOpening::opens;
        else if (t == "never") b.dockMenu = DockMenuOpening::never;
        else if (t == "refused") b.dockMenu = DockMenuOpening::refused;
        else n.fail("\"dockMenu\" must be \"opens\", \"never\" or \"refused\", not " + inQuotes(t));
    }
    if (n.has("dockMenuItems")) {
        // Without the clear, the entry's items would be appended behind the inherited ones rather
        // than take their place.
        b.dockMenuItems.clear();
        for (const auto& item : n.at("dockMenuItems").array()) b.dockMenuItems.push_back(readDockMenuItem(item));
    }
    return b;
}

// The number of Spaces and the active one must be final before a window is read: its space is
// checked against the first and falls back to the second. Of the keys, only the frame is required.
SimWindow readWindow(const Node& n, int spaces, int activeSpace) {
    n.object({"title", "frame", "minimized", "fullScreen", "subrole", "layer", "alpha", "space", "document", "axHash",
              "movable", "resizable", "minSize", "maxSize", "refusesMinimize", "closeButton", "refusesClose",
              "sizeReadable", "titleButtonCenter", "toolbarButtons"});
    n.require("frame");
    SimWindow w;
    w.title = n.text("title", "");
    w.frame = readRect(n.at("frame"));
    w.minimized = n.flag("minimized", false);
    w.fullScreen = n.flag("fullScreen", false);
    w.subrole = n.text("subrole", w.subrole);
    if (n.has("layer")) {
        const auto layer = n.integer("layer");
        // Checked while still 64 bits wide, since the cast below would turn 4294967296 into 0 and
        // pass it off as an ordinary level.
        if (layer < std::numeric_limits<int32_t>::min() || layer > std::numeric_limits<int32_t>::max())
            n.fail("\"layer\" must be a 32-bit window level");
        w.layer = static_cast<int>(layer);
    }
    w.alpha = n.number("alpha", 1);
    if (w.alpha < 0 || w.alpha > 1) n.fail("\"alpha\" must lie between 0 and 1");
    w.space = activeSpace;
    if (n.has("space")) {
        const auto space = n.integer("space");
        // With 3 Spaces the file may say 0 to 3, and 4 fails, so no window ends up on a Space the
        // scenario does not have.
        if (space < 0 || space > spaces) n.fail("\"space\" must be 0 (every Space) or 1 to " + std::to_string(spaces));
        w.space = static_cast<int>(space);
    }
    w.document = n.optionalText("document");
    if (n.has("axHash")) {
        const auto hash = n.integer("axHash");
        // The value is read as a signed number, so the largest hash a file can give is
        // 9223372036854775807. A negative one would wrap to a huge value in the cast.
        if (hash < 0) n.fail("\"axHash\" must not be negative");
        w.axHash = static_cast<uint64_t>(hash);
    }
    w.movable = n.flag("movable", true);
    w.resizable = n.flag("resizable", true);
    if (n.has("minSize")) w.minSize = readSize(n.at("minSize"));
    if (n.has("maxSize")) w.maxSize = readSize(n.at("maxSize"));
    // Compared only when both are given. One side that does not fit is enough to fail: a minSize
    // of 400 by 100 against a maxSize of 300 by 500 is refused because of the widths.
    if (w.minSize && w.maxSize && (w.minSize->width > w.maxSize->width || w.minSize->height > w.maxSize->height))
        n.fail("\"minSize\" must not exceed \"maxSize\"");
    w.refusesMinimize = n.flag("refusesMinimize", false);
    w.hasCloseButton = n.flag("closeButton", true);
    w.refusesClose = n.flag("refusesClose", false);
    w.sizeReadable = n.flag("sizeReadable", true);
    w.titleButtonCenter = n.number("titleButtonCenter", w.titleButtonCenter);
    if (n.has("toolbarButtons")) {
        const auto count = n.integer("toolbarButtons");
        if (count < 0 || count > 8) n.fail("\"toolbarButtons\" must lie between 0 and 8");
        w.toolbarButtons = static_cast<int>(count);
    }
    return w;
}

// Only the frame is required. The texts stay optional, so an item without a title can be told from
// one whose title is empty.
SimMenuBarExtra readMenuBarExtra(const Node& n) {
    n.object({"identifier", "description", "title", "help", "frame", "colourful", "glyph", "refusesPress"});
    n.require("frame");
    SimMenuBarExtra e;
    e.identifier = n.optionalText("identifier");
    e.description = n.optionalText("description");
    e.title = n.optionalText("title");
    e.help = n.optionalText("help");
    e.frame = readRect(n.at("frame"));
    e.colourful = n.flag("colourful", false);
    e.glyph = n.optionalText("glyph");
    // Tested while reading, so a name that isStatusItemGlyph does not know is reported with the
    // path of its item.
    if (e.glyph && !isStatusItemGlyph(*e.glyph)) n.fail("\"glyph\" names no glyph of a menu-bar item");
    e.refusesPress = n.flag("refusesPress", false);
    return e;
}

// Shared by running applications and by the windows of a launch, so both follow the same rules.
// The file's order is kept, and mainWindow counts in it.
std::vector<SimWindow> readWindows(const Node& n, std::string_view key, int spaces, int activeSpace) {
    std::vector<SimWindow> result;
    if (!n.has(key)) return result;
    for (const auto& item : n.at(key).array()) result.push_back(readWindow(item, spaces, activeSpace));
    return result;
}

// Copies a JSON value of any kind but null, going down into lists and objects. Key names are not
// checked, as this serves the free-form parts: power sources, window entries and Dock tiles. A
// null at any depth fails with the path of that very spot.
platform::PropertyValue toProperty(const Node& n) {
    const Json& j = n.json();
    if (j.is_boolean()) return j.get<bool>();
    // Whole numbers are taken before the is_number test, which holds for them as well and would
    // turn 42 into the double 42.0. One that does not fit int64_t fails instead of being rounded.
    if (j.is_number_integer()) {
        const auto i = JsonRead::integer(j);
        if (!i) n.fail("number out of range");
        return *i;
    }
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) return j.get<std::string>();
    if (j.is_array()) {
        platform::PropertyValue::Array a;
        for (const auto& item : n.array()) a.push_back(toProperty(item));
        return a;
    }
    if (j.is_object()) {
        platform::PropertyValue::Dictionary d;
        // Goes through at, not through the value in hand, so that the nested node carries its
        // path.
        for (const auto& [key, v] : j.items()) d[key] = toProperty(n.at(key));
        return d;
    }
    n.fail("null has no place in a window entry");
}

// The tile the Dock keeps for an application: its file URL, its name and the bundle identifier
// of the application installed there.
platform::PropertyValue persistentDockTile(const std::string& path, const std::vector<InstalledApp>& installed) {
    // For /Applications/Notes.app this gives Notes.app, which the next line cuts to Notes. A path
    // without a slash is taken whole: rfind returns npos, and adding 1 wraps it to 0.
    std::string label = path.substr(path.rfind('/') + 1);
    // The length test leaves a name that is nothing but .app as it is, where cutting would leave
    // no label at all.
    if (label.size() > 4 && label.ends_with(".app")) label.resize(label.size() - 4);
    std::string url = Text::fileURL(path);
    // A bundle is a folder, so its URL is to end in a slash; one is added only when the URL has
    // none yet.
    if (!url.ends_with("/")) url += "/";
    platform::PropertyValue::Dictionary data{
        {"file-label", label},
        {"file-data", platform::PropertyValue::Dictionary{{"_CFURLString", url}, {"_CFURLStringType", int64_t{15}}}}};
    // Matched by the exact path. The tile of an application that the scenario does not install has
    // no bundle identifier.
    for (const auto& app : installed)
        if (app.path == path) data["bundle-identifier"] = app.bundleID;
    return platform::PropertyValue::Dictionary{{"tile-type", std::string("file-tile")}, {"tile-data", data}};
}

// Limits for a display as the file gives it, before read flips the frames. The reach applies to
// the edges, and at 32000 they stay below 32767, the largest signed 16-bit number.
constexpr double minDisplaySide = 200;
constexpr double maxDisplaySide = 16384;
constexpr double maxDisplayReach = 32000;

SimDisplay readDisplay(const Node& n) {
    n.object({"id", "uuid", "name", "frame", "scale", "menuBarHeight", "screenNumber"});
    n.require("id");
    n.require("frame");
    SimDisplay d;
    const auto id = n.integer("id");
    // Compared at 64 bits, so 4294967296 fails here and does not become 0 in the cast.
    if (id <= 0 || id > 0xFFFFFFFF) n.fail("\"id\" must be a display number from 1 to 4294967295");
    d.id = static_cast<platform::DisplayID>(id);
    d.uuid = n.optionalText("uuid");
    d.name = n.text("name", "Display " + std::to_string(id));
    // Kept as a node of its own so that the failures below name the frame, as in
    // displays[1].frame, and not the display as a whole.
    const Node frame = n.at("frame");
    d.frame = readRect(frame);
    // Each display is a window of this machine, whose window system counts in 16 bits.
    for (const auto& [key, size] : {std::pair{"width", d.frame.width()}, std::pair{"height", d.frame.height()}})
        if (size < minDisplaySide || size > maxDisplaySide)
            frame.fail(inQuotes(key) + " of a display must be " + std::to_string(int(minDisplaySide)) + " to " +
                       std::to_string(int(maxDisplaySide)));
    // All four edges are tested, not only the origin: a display at x 20000 that is 16000 wide ends
    // at 36000 and is refused.
    if (std::abs(d.frame.minX()) > maxDisplayReach || std::abs(d.frame.maxX()) > maxDisplayReach ||
        std::abs(d.frame.minY()) > maxDisplayReach || std::abs(d.frame.maxY()) > maxDisplayReach)
        frame.fail("a display must lie within " + std::to_string(int(maxDisplayReach)) + " points of the origin");
    d.scale = n.number("scale", 2);
    if (d.scale <= 0) n.fail("\"scale\" must be positive");
    d.menuBarHeight = n.number("menuBarHeight", 24);
    // A height of 0 passes, and so does one that covers the whole display. The upper bound keeps
    // the Dock's room, worked out in read as the display's height less this one, from going
    // negative.
    if (d.menuBarHeight < 0 || d.menuBarHeight > d.frame.height()) n.fail("\"menuBarHeight\" must fit the display");
    d.hasScreenNumber = n.flag("screenNumber", true);
    return d;
}

InstalledApp readInstalled(const Node& n, int spaces, int activeSpace) {
    // The list is put together at run time from this reader's own keys and behaviourKeys.
    // Node::object takes an initializer_list and cannot be given it, so the same check is written
    // out below.
    std::vector<std::string_view> keys = {"bundleID", "name", "path", "version", "build", "policy", "documentTypes", "launch"};
    keys.insert(keys.end(), behaviourKeys.begin(), behaviourKeys.end());
    if (!n.json().is_object()) n.fail("must be an object");
    for (const auto& [key, v] : n.json().items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) n.fail("unknown key " + inQuotes(key));
    n.require("bundleID");
    n.require("path");
    InstalledApp a;
    a.bundleID = n.text("bundleID");
    if (a.bundleID.empty()) n.fail("\"bundleID\" must not be empty");
    a.path = n.text("path");
    // The default name below rests on both conditions: there is a slash to find and an .app to cut
    // off.
    if (!a.path.starts_with("/") || !a.path.ends_with(".app")) n.fail("\"path\" must be an absolute path ending in .app");
    const auto slash = a.path.rfind('/');
    // The 5 stands for the slash and .app. /Applications/Notes.app has 23 characters and its last
    // slash at index 13, which leaves 23 - 13 - 5 = 5 characters from index 14: Notes.
    a.name = n.text("name", a.path.substr(slash + 1, a.path.size() - slash - 5));
    a.version = n.text("version", a.version);
    a.build = n.text("build", a.build);
    a.policy = readPolicy(n, "policy", a.policy);
    if (n.has("documentTypes")) {
        for (const auto& t : n.at("documentTypes").array()) {
            t.object({"name", "role", "contentTypes", "extensions"});
            DocumentType type;
            type.name = t.text("name", "");
            type.role = t.text("role", type.role);
            // The roles are matched exactly, capitals included. A type without a role keeps the
            // default of DocumentType, which goes through the same test.
            if (type.role != "Editor" && type.role != "Viewer" && type.role != "None" && type.role != "Shell")
                t.fail("\"role\" must be \"Editor\", \"Viewer\", \"Shell\" or \"None\"");
            type.contentTypes = t.texts("contentTypes");
            type.extensions = t.texts("extensions");
            a.documentTypes.push_back(std::move(type));
        }
    }
    // Without this object the launch members keep the defaults of InstalledApp; inside it, an
    // absent delay is 0.
    if (n.has("launch")) {
        const Node launch = n.at("launch");
        launch.object({"delay", "error", "windows"});
        a.launchDelay = launch.number("delay", 0);
        if (a.launchDelay < 0) launch.fail("\"delay\" must not be negative");
        a.launchError = launch.optionalText("error");
        a.launchWindows = readWindows(launch, "windows", spaces, activeSpace);
    }
    a.behaviour = readBehaviour(n, {});
    return a;
}

// Fills an application from its own entry first, then from the installed application with the same
// bundle identifier, then from defaults. read must therefore have finished the installed list. A
// bundle identifier that is not installed is no error: the middle step then falls away.
Scenario::Running readRunning(const Node& n, const Scenario& s) {
    std::vector<std::string_view> keys = {"pid", "bundleID", "name", "path", "policy", "hidden", "launchDate",
                                          "hung", "windows", "mainWindow", "menuBarExtras", "dockBadge"};
    keys.insert(keys.end(), behaviourKeys.begin(), behaviourKeys.end());
    if (!n.json().is_object()) n.fail("must be an object");
    for (const auto& [key, v] : n.json().items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) n.fail("unknown key " + inQuotes(key));
    n.require("pid");
    Scenario::Running r;
    const auto pid = n.integer("pid");
    if (pid <= 0 || pid > std::numeric_limits<int32_t>::max())
        n.fail("\"pid\" must be a process id from 1 to " + std::to_string(std::numeric_limits<int32_t>::max()));
    r.app.pid = static_cast<int32_t>(pid);
    r.app.bundleID = n.optionalText("bundleID");
    const InstalledApp* installed = nullptr;
    // read has refused repeated bundle identifiers, so at most one application matches. The
    // pointer leads into s.installed, which stays unchanged during this call.
    if (r.app.bundleID)
        for (const auto& a : s.installed)
            if (a.bundleID == *r.app.bundleID) installed = &a;
    r.app.name = n.optionalText("name");
    r.app.bundlePath = n.optionalText("path");
    if (installed) {
        if (!r.app.name) r.app.name = installed->name;
        if (!r.app.bundlePath) r.app.bundlePath = installed->path;
    }
    r.app.policy = readPolicy(n, "policy", installed ? installed->policy : platform::ActivationPolicy::regular);
    r.app.hidden = n.flag("hidden", false);
    if (n.has("launchDate")) {
        const auto date = Date::parseIso8601(n.text("launchDate"));
        if (!date) n.fail("\"launchDate\" must be an ISO 8601 date such as \"2025-01-06T08:30:00Z\"");
        r.app.launchDate = date;
    }
    // Infinity is an end that no finite time reaches, so the file needs only a flag and no
    // duration.
    if (n.flag("hung", false)) r.app.hungUntil = std::numeric_limits<double>::infinity();
    r.app.dockBadge = n.optionalText("dockBadge");
    r.app.behaviour = readBehaviour(n, installed ? installed->behaviour : AppBehaviour{});
    r.windows = readWindows(n, "windows", s.spaces, s.activeSpace);
    if (n.has("menuBarExtras")) {
        // Created before the loop so that an empty list differs from an absent key: the first
        // gives a list without items, the second leaves the optional empty.
        r.app.menuBarExtras.emplace();
        for (const auto& item : n.at("menuBarExtras").array()) r.app.menuBarExtras->push_back(readMenuBarExtra(item));
    }
    // Without the key the first window is the main one, if there is any. A number picks a window
    // by its index from 0, so with two windows 1 passes and 2 fails. An explicit null has to be
    // asked of the JSON itself further down, as has treats it like an absent key.
    r.mainWindow = r.windows.empty() ? std::nullopt : std::optional<size_t>(0);
    if (n.has("mainWindow")) {
        const auto index = n.integer("mainWindow");
        if (index < 0 || static_cast<size_t>(index) >= r.windows.size())
            n.fail("\"mainWindow\" must be the index of one of its windows");
        r.mainWindow = static_cast<size_t>(index);
    } else if (n.json().contains("mainWindow")) {
        r.mainWindow.reset();  // null: no main window
    }
    return r;
}

Scenario::Document readDocument(const Node& n) {
    n.object({"path", "contentTypes", "lastUsed"});
    n.require("path");
    Scenario::Document d;
    d.path = n.text("path");
    // A path beginning with ~/ is kept as written; nothing is expanded here. Refusing a slash at
    // the end also rules out / and ~/ on their own.
    if (!(d.path.starts_with("/") || d.path.starts_with("~/")) || d.path.ends_with("/"))
        n.fail("\"path\" must be a file's absolute path or start with \"~/\"");
    d.contentTypes = n.texts("contentTypes");
    if (n.has("lastUsed")) {
        d.lastUsed = Date::parseIso8601(n.text("lastUsed"));
        // Without this test a mistyped date would look just like an absent one, as both leave
        // lastUsed empty.
        if (!d.lastUsed) n.fail("\"lastUsed\" must be an ISO 8601 date such as \"2025-01-06T08:30:00Z\"");
    }
    return d;
}

constexpr double maxLoad = 1024;         // processors a process keeps busy
constexpr double maxByteRate = 1e12;     // bytes per second
constexpr double maxSeconds = 1e9;

// Callers pass 0 or the member's present value as the fallback; the latter leaves a default in
// place when the key is absent. The largest count a file can give is that of int64_t.
uint64_t readCount(const Node& n, std::string_view key, uint64_t fallback) {
    if (!n.has(key)) return fallback;
    const auto v = n.integer(key);
    if (v < 0) n.fail(inQuotes(key) + " must not be negative");
    return static_cast<uint64_t>(v);
}

// A rate or a share that no machine exceeds, so the counters built from it stay exact.
double readRate(const Node& n, std::string_view key, double most) {
    // An absent key gives 0, and both ends of the range are allowed, so a load of 1024 passes. The
    // cast in the message makes the limit read 1000000000000 and not 1000000000000.000000, as
    // to_string writes a double.
    const double v = n.number(key, 0);
    if (v < 0 || v > most) n.fail(inQuotes(key) + " must lie between 0 and " + std::to_string(static_cast<long long>(most)));
    return v;
}

// An entry describes a process of its own or adds to the running application with the same pid.
// read therefore calls this after the running list is complete.
SimProcess readProcess(const Node& n, const Scenario& s) {
    n.object({"pid", "parentPID", "uid", "name", "path", "load", "memory", "goneAfterListing", "noPath", "noName",
              "invalidUTF8", "ignoresTerm", "signalRefused", "goneBeforeSignal", "reusedAfter"});
    n.require("pid");
    SimProcess p;
    const auto pid = n.integer("pid");
    // 0 is accepted here, while readRunning starts at 1.
    if (pid < 0 || pid > std::numeric_limits<int32_t>::max())
        n.fail("\"pid\" must be a process id from 0 to " + std::to_string(std::numeric_limits<int32_t>::max()));
    p.pid = static_cast<int32_t>(pid);
    if (n.has("parentPID")) {
        const auto parent = n.integer("parentPID");
        if (parent < 0 || parent > std::numeric_limits<int32_t>::max())
            n.fail("\"parentPID\" must be a process id from 0 to " + std::to_string(std::numeric_limits<int32_t>::max()));
        p.parentPID = static_cast<int32_t>(parent);
    }
    if (n.has("uid")) {
        const auto uid = n.integer("uid");
        if (uid < 0 || uid > std::numeric_limits<uint32_t>::max())
            n.fail("\"uid\" must be a user id from 0 to " + std::to_string(std::numeric_limits<uint32_t>::max()));
        p.uid = static_cast<uint32_t>(uid);
    }
    p.name = n.optionalText("name");
    p.path = n.optionalText("path");
    if (p.path && !p.path->starts_with("/")) n.fail("\"path\" must be an absolute path");
    // The entry of a running application may leave out both name and path. An entry for pid 500
    // with neither of them and no application of that pid is refused.
    const bool isApp =
        std::any_of(s.running.begin(), s.running.end(), [&](const Scenario::Running& r) { return r.app.pid == p.pid; });
    if (!isApp && !p.name && !p.path) n.fail("needs \"name\" or \"path\" (only a running application's process has its own)");
    // Asked only when the key is there, so an absent load or memory leaves the member as
    // SimProcess sets it; the readers would put a 0 there.
    if (n.has("load")) p.load = readRate(n, "load", maxLoad);
    if (n.has("memory")) p.memory = readCount(n, "memory", 0);
    p.goneAfterListing = n.flag("goneAfterListing", false);
    p.noPath = n.flag("noPath", false);
    p.noName = n.flag("noName", false);
    p.invalidUTF8 = n.flag("invalidUTF8", false);
    p.ignoresTerm = n.flag("ignoresTerm", false);
    p.signalRefused = n.flag("signalRefused", false);
    p.goneBeforeSignal = n.flag("goneBeforeSignal", false);
    // A time in seconds and no rate, but the same range check serves, with maxSeconds as its upper
    // end.
    if (n.has("reusedAfter")) p.reusedAfter = readRate(n, "reusedAfter", maxSeconds);
    return p;
}

SimMachine readMachine(const Node& n) {
    n.object({"processors", "memory", "pressure", "pressureUnavailable", "interfaces", "disks"});
    SimMachine m;
    if (n.has("processors")) {
        const auto processors = n.integer("processors");
        if (processors < 1 || processors > 1024) n.fail("\"processors\" must be 1 to 1024");
        m.processors = static_cast<int>(processors);
    }
    if (n.has("memory")) {
        const Node memory = n.at("memory");
        memory.object({"physical", "wired", "compressed", "purgeable"});
        // Each figure is its own fallback, so a file that gives only physical leaves wired,
        // compressed and purgeable at the defaults of SimMachine.
        m.physicalMemory = readCount(memory, "physical", m.physicalMemory);
        m.wiredMemory = readCount(memory, "wired", m.wiredMemory);
        m.compressedMemory = readCount(memory, "compressed", m.compressedMemory);
        m.purgeableMemory = readCount(memory, "purgeable", m.purgeableMemory);
    }
    if (n.has("pressure")) {
        const auto level = n.integer("pressure");
        // Only the range is checked: any number that fits is passed on, whether or not it names a
        // known level.
        if (level < 0 || level > std::numeric_limits<int32_t>::max())
            n.fail("\"pressure\" must be a kernel level number from 0 to " +
                   std::to_string(std::numeric_limits<int32_t>::max()));
        m.pressure = static_cast<int>(level);
    }
    m.pressureUnavailable = n.flag("pressureUnavailable", false);
    std::set<std::string> names;
    if (n.has("interfaces")) {
        for (const auto& item : n.at("interfaces").array()) {
            item.object({"name", "receiveRate", "sendRate", "received", "sent"});
            item.require("name");
            SimInterface i;
            i.name = item.text("name");
            if (i.name.empty()) item.fail("\"name\" must not be empty");
            // insert tells whether the name was new, so one call both checks and remembers it. The
            // failure goes through the second entry, whose index the message then shows.
            if (!names.insert(i.name).second) item.fail("interface " + inQuotes(i.name) + " is listed twice");
            i.receiveRate = readRate(item, "receiveRate", maxByteRate);
            i.sendRate = readRate(item, "sendRate", maxByteRate);
            i.received = readCount(item, "received", 0);
            i.sent = readCount(item, "sent", 0);
            m.interfaces.push_back(std::move(i));
        }
    }
    if (n.has("disks")) {
        for (const auto& item : n.at("disks").array()) {
            item.object({"name", "readRate", "writeRate", "read", "written", "malformed"});
            item.require("name");
            SimDisk d;
            d.name = item.text("name");
            d.readRate = readRate(item, "readRate", maxByteRate);
            d.writeRate = readRate(item, "writeRate", maxByteRate);
            d.read = readCount(item, "read", 0);
            d.written = readCount(item, "written", 0);
            d.malformed = item.flag("malformed", false);
            m.disks.push_back(std::move(d));
        }
    }
    return m;
}

Scenario::InputSources readInputSources(const Node& n) {
    n.object({"current", "sources", "listUnavailable"});
    Scenario::InputSources result;
    std::set<std::string> ids;
    if (n.has("sources")) {
        for (const auto& item : n.at("sources").array()) {
            item.object({"id", "languages", "name", "type"});
            platform::InputSource source;
            source.id = item.optionalText("id");
            source.languages = item.texts("languages");
            source.localizedName = item.optionalText("name");
            source.type = item.optionalText("type");
            // An id is optional, and sources without one do not clash with each other, as only
            // given ids enter the set.
            if (source.id && !ids.insert(*source.id).second) item.fail("id " + inQuotes(*source.id) + " is listed twice");
            result.sources.push_back(std::move(source));
        }
    }
    result.current = n.optionalText("current");
    // Done after the sources are read, so the order of the keys in the file does not matter. A
    // source without an id cannot be the current one, and with no sources listed any current
    // fails.
    if (result.current && !ids.count(*result.current)) n.fail("\"current\" must be the id of a listed source");
    result.listUnavailable = n.flag("listUnavailable", false);
    return result;
}

Scenario::Audio readAudio(const Node& n) {
    n.object({"devices", "defaultOutput"});
    Scenario::Audio result;
    std::set<int64_t> ids;
    if (n.has("devices")) {
        for (const auto& item : n.at("devices").array()) {
            item.object({"id", "volume", "muted", "hasVolume", "hasMute", "volumeSettable", "present"});
            item.require("id");
            const auto id = item.integer("id");
            // The set holds the id at 64 bits, and the cast to AudioObjectID further down happens
            // only once it is known to fit.
            if (id < 2 || id > UINT32_MAX) item.fail("\"id\" must be 2 to 4294967295");
            if (!ids.insert(id).second) item.fail("device id " + std::to_string(id) + " is used twice");
            SimAudio::Device d;
            // Read and checked even when hasVolume is false, and then dropped: a volume of 0.4
            // with hasVolume false ends as nullopt, which differs from a volume of 0. hasMute does
            // the same for muted, except that muted is then not read at all.
            const double volume = item.number("volume", 1.0);
            if (volume < 0 || volume > 1) item.fail("\"volume\" must be 0 to 1");
            d.volume = item.flag("hasVolume", true) ? std::optional<float>(float(volume)) : std::nullopt;
            d.muted = item.flag("hasMute", true) ? std::optional<bool>(item.flag("muted", false)) : std::nullopt;
            d.volumeSettable = item.flag("volumeSettable", true);
            d.present = item.flag("present", true);
            result.devices.push_back({platform::AudioObjectID(id), d});
        }
    }
    if (n.has("defaultOutput")) {
        const auto id = n.integer("defaultOutput");
        // Being listed is enough: a device whose present is false can still be named here.
        if (!ids.count(id)) n.fail("\"defaultOutput\" must be the id of a listed device");
        result.defaultOutput = platform::AudioObjectID(id);
    }
    return result;
}

Scenario::Network readNetwork(const Node& n) {
    n.object({"satisfied", "interface", "rssi"});
    Scenario::Network result;
    result.path.satisfied = n.flag("satisfied", true);
    // An empty network object thus means a satisfied path over Wi-Fi. The kind "other" is accepted
    // but sets neither of the two flags.
    const auto kind = n.text("interface", "wifi");
    if (kind == "wifi") result.path.usesWifi = true;
    else if (kind == "wired") result.path.usesWiredEthernet = true;
    else if (kind != "other") n.fail("\"interface\" must be \"wifi\", \"wired\" or \"other\", not " + inQuotes(kind));
    if (n.has("rssi")) result.rssi = static_cast<int>(n.integer("rssi"));
    return result;
}

// Requires both numbers, so callers that find either key come here and half a coordinate fails.
// Unknown keys are not checked, because the callers keep further keys in the same object and have
// tested them already.
platform::Coordinate readCoordinate(const Node& n) {
    n.require("latitude");
    n.require("longitude");
    const platform::Coordinate c{n.number("latitude"), n.number("longitude")};
    if (std::abs(c.latitude) > 90) n.fail("\"latitude\" must be -90 to 90");
    if (std::abs(c.longitude) > 180) n.fail("\"longitude\" must be -180 to 180");
    return c;
}

Scenario::Weather readWeather(const Node& n) {
    n.object({"current", "daily", "hourly", "error", "delay", "silent", "attribution", "location", "places",
              "geocodeDelay", "geocodeError", "forecastBase", "geocodingBase"});
    Scenario::Weather w;
    // A reference into w, so what is set on script is returned with it.
    auto& script = w.script;
    if (n.has("current")) {
        const Node c = n.at("current");
        c.object({"celsius", "symbol", "condition"});
        c.require("celsius");
        script.current = {c.number("celsius"), c.text("symbol", "cloud.fill"), c.text("condition", "")};
    }
    // Days and hours keep the order of the file; nothing sorts them. A day may leave out "in",
    // which is then 0, while an hour must give it.
    if (n.has("daily"))
        for (const auto& d : n.at("daily").array()) {
            d.object({"in", "high", "low"});
            d.require("high");
            d.require("low");
            script.daily.push_back({d.number("in", 0), d.number("high"), d.number("low")});
        }
    if (n.has("hourly"))
        for (const auto& h : n.at("hourly").array()) {
            h.object({"in", "celsius", "symbol"});
            h.require("in");
            h.require("celsius");
            script.hourly.push_back({h.number("in"), h.number("celsius"), h.text("symbol", "cloud.fill")});
        }
    // Only the first field comes from the file; the second is the same fixed text for each
    // scripted error.
    if (n.has("error")) script.error = platform::WeatherError{n.text("error"), "scripted"};
    script.delay = n.number("delay", 0.5);
    if (script.delay < 0) n.fail("\"delay\" must not be negative");
    script.silent = n.flag("silent", false);
    if (n.has("attribution")) {
        const Node a = n.at("attribution");
        a.object({"markLight", "markDark", "legalPage"});
        script.attribution = platform::WeatherAttribution{a.optionalText("markLight"), a.optionalText("markDark"),
                                                          a.optionalText("legalPage")};
    }
    if (n.has("location")) {
        const Node l = n.at("location");
        l.object({"latitude", "longitude", "answer", "delay", "lastFix"});
        if (l.has("latitude") || l.has("longitude")) w.fix = readCoordinate(l);
        // The default depends on the fix: with coordinates the answer is "once", without them
        // "never". A location with just a latitude and a longitude therefore answers, and an empty
        // one does not.
        const auto answer = l.text("answer", w.fix ? "once" : "never");
        if (answer == "once") w.answer = SimLocation::Answer::once;
        else if (answer == "twice") w.answer = SimLocation::Answer::twice;
        else if (answer == "error") w.answer = SimLocation::Answer::error;
        else if (answer == "never") w.answer = SimLocation::Answer::never;
        else l.fail("\"answer\" must be \"once\", \"twice\", \"error\" or \"never\", not " + inQuotes(answer));
        w.answerDelay = l.number("delay", w.answerDelay);
        if (w.answerDelay < 0) l.fail("\"delay\" must not be negative");
        if (l.has("lastFix")) {
            // Independent of the fix above: it needs a date and coordinates of its own, and can be
            // given together with the answer "never".
            const Node f = l.at("lastFix");
            f.object({"latitude", "longitude", "date"});
            f.require("date");
            const auto date = Date::parseIso8601(f.text("date"));
            if (!date) f.fail("\"date\" must be an ISO 8601 date");
            w.lastFix = platform::LocationFix{readCoordinate(f), *date};
        }
    }
    if (n.has("places"))
        for (const auto& p : n.at("places").array()) {
            p.object({"text", "locality", "name", "latitude", "longitude"});
            p.require("text");
            platform::Placemark place{p.optionalText("locality"), p.optionalText("name"), std::nullopt};
            // Coordinates are optional for a place, and without them the placemark has no
            // location.
            if (p.has("latitude") || p.has("longitude")) place.location = readCoordinate(p);
            // Entries with the same text gather under one key in the order of the file, so listing
            // Springfield twice gives that text two placemarks.
            w.places[p.text("text")].push_back(std::move(place));
        }
    w.geocodeDelay = n.number("geocodeDelay", 0);
    if (w.geocodeDelay < 0) n.fail("\"geocodeDelay\" must not be negative");
    if (n.has("geocodeError")) w.geocodeError = n.text("geocodeError");
    // Both addresses go through one test, and an absent key leaves its member as it was.
    for (const char* key : {"forecastBase", "geocodingBase"}) {
        if (!n.has(key)) continue;
        const auto base = n.text(key);
        // rfind with position 0 can only match at the very start, so this asks whether the text
        // starts with the scheme. Capitals are not accepted.
        if (base.rfind("http://", 0) != 0 && base.rfind("https://", 0) != 0)
            n.fail(inQuotes(key) + " must be an http or https address");
        (std::string_view(key) == "forecastBase" ? w.forecastBase : w.geocodingBase) = base;
    }
    return w;
}

// The document is the only required key, and a null there counts as missing.
SimHttp::Answer readReleaseFeed(const Node& n) {
    n.object({"status", "document", "delay"});
    n.require("document");
    SimHttp::Answer answer;
    if (n.has("status")) answer.status = static_cast<int>(n.integer("status"));
    // A text is served as it stands, so a feed can also be something that is not JSON.
    const auto& document = n.at("document").json();
    // An object or a list is written back out as JSON text, while a text gives its characters
    // without the quotes that surround them in the file.
    answer.body = document.is_string() ? document.get<std::string>() : document.dump();
    answer.delay = n.number("delay", answer.delay);
    if (answer.delay < 0) n.fail("\"delay\" must not be negative");
    return answer;
}

Scenario::Power readPower(const Node& n) {
    n.object({"available", "sources", "providing"});
    Scenario::Power result;
    result.available = n.flag("available", true);
    result.providing = n.text("providing", result.providing);
    if (n.has("sources"))
        for (const auto& item : n.at("sources").array()) {
            // toProperty would take a number or a text just as well, so the kind is settled here.
            // The keys inside a source are free.
            if (!item.json().is_object()) item.fail("must be an object");
            result.sources.push_back(toProperty(item));
        }
    return result;
}

// The order of the steps is this function's own; the order of keys in the file has no influence on
// it. Only displays is required, and an absent section leaves the scenario's defaults in place.
Scenario read(const Json& root) {
    const Node n(root, "");
    n.object({"displays", "dock", "menuBarAutohides", "spaces", "activeSpace", "permissions", "pointer", "installed",
              "defaultBrowser", "running", "frontmost", "windowEntries", "windowNamesWithheld", "documents",
              "processes", "machine", "inputSources", "audio", "network", "power", "weather", "releaseFeed"});
    Scenario s;

    n.require("displays");
    std::set<platform::DisplayID> ids;
    for (const auto& item : n.at("displays").array()) {
        SimDisplay d = readDisplay(item);
        if (!ids.insert(d.id).second) item.fail("display id " + std::to_string(d.id) + " is used twice");
        s.displays.push_back(std::move(d));
    }
    if (s.displays.empty()) n.at("displays").fail("at least one display is needed");
    // Tests the frame as the file gives it, before the flip below. The check above must come
    // first, as front needs a list that is not empty.
    if (s.displays.front().frame.origin != Point{0, 0})
        n.at("displays").array().front().at("frame").fail("the primary display must start at (0, 0)");
    // One height, that of the first display, serves for all of them, so they keep their places
    // relative to each other. Only display frames are flipped here; those of windows and menu-bar
    // items and the pointer stay as the file gives them.
    const double primaryHeight = s.displays.front().frame.height();
    for (auto& d : s.displays) d.frame = d.frame.flipped(primaryHeight);

    if (n.has("dock")) {
        const Node dock = n.at("dock");
        // persistentApps is merely allowed as a key at this point. It is read further down,
        // because its tiles look up bundle identifiers in the installed list.
        dock.object({"orientation", "autohide", "thickness", "autohideDelay", "persistentApps"});
        const auto o = dock.text("orientation", "bottom");
        if (o == "bottom") s.dock.orientation = DockOrientation::bottom;
        else if (o == "left") s.dock.orientation = DockOrientation::left;
        else if (o == "right") s.dock.orientation = DockOrientation::right;
        else dock.fail("\"orientation\" must be \"bottom\", \"left\" or \"right\", not " + inQuotes(o));
        s.dock.autohide = dock.flag("autohide", false);
        if (dock.has("autohideDelay")) {
            // Stored only when given, so an absent delay stays apart from a delay of 0.
            s.dockAutohideDelay = dock.number("autohideDelay");
            if (*s.dockAutohideDelay < 0) dock.fail("\"autohideDelay\" must not be negative");
        }

        s.dock.thickness = dock.number("thickness", s.dock.thickness);
        if (s.dock.thickness < 0) dock.fail("\"thickness\" must not be negative");
        // The Dock stands on the primary display and leaves room for the windows above it.
        const SimDisplay& primary = s.displays.front();
        // On a display of 1440 by 900 with a menu bar of 24, a Dock at the bottom has 900 - 24 =
        // 876 of room and one at a side 1440.
        const double room = s.dock.orientation == DockOrientation::bottom
                                ? primary.frame.height() - primary.menuBarHeight
                                : primary.frame.width();
        // Equal is refused too: with 876 of room, 875 passes and 876 fails. A thickness that the
        // file leaves out is tested as well, with its default.
        if (s.dock.thickness >= room)
            dock.fail("\"thickness\" must be less than the " + std::string(s.dock.orientation == DockOrientation::bottom
                                                                        ? "height below the menu bar"
                                                                        : "width") +
                      " of the primary display (" + std::to_string(static_cast<int>(room)) + ")");
    }
    s.menuBarAutohides = n.flag("menuBarAutohides", false);

    // Must come before installed and running, whose windows are checked against the number of
    // Spaces and the active one.
    if (n.has("spaces")) {
        const auto spaces = n.integer("spaces");
        if (spaces < 1 || spaces > 16) n.fail("\"spaces\" must be 1 to 16");
        s.spaces = static_cast<int>(spaces);
    }
    if (n.has("activeSpace")) {
        const auto active = n.integer("activeSpace");
        // Counts from 1, as 0 has a meaning for windows only. When the file gives no spaces, the
        // default number is the limit.
        if (active < 1 || active > s.spaces) n.fail("\"activeSpace\" must be 1 to " + std::to_string(s.spaces));
        s.activeSpace = static_cast<int>(active);
    }
    if (n.has("permissions")) {
        const Node p = n.at("permissions");
        p.object({"accessibility", "screenCapture"});
        // Within the object, an absent accessibility means granted and an absent screenCapture
        // means not granted.
        s.accessibilityTrusted = p.flag("accessibility", true);
        s.screenCaptureAllowed = p.flag("screenCapture", false);
    }
    if (n.has("pointer")) s.pointer = readPoint(n.at("pointer"));

    if (n.has("installed")) {
        std::set<std::string> seen;
        for (const auto& item : n.at("installed").array()) {
            InstalledApp a = readInstalled(item, s.spaces, s.activeSpace);
            // Bundle identifiers must be unique, since running applications and the default
            // browser are matched to their installation by them.
            if (!seen.insert(a.bundleID).second) item.fail("bundle id " + inQuotes(a.bundleID) + " is installed twice");
            s.installed.push_back(std::move(a));
        }
    }
    if (n.has("dock") && n.at("dock").has("persistentApps"))
        for (const auto& tile : n.at("dock").at("persistentApps").array()) {
            // An application's path stands for the tile the Dock writes for it.
            if (tile.json().is_string()) s.dockPersistentApps.push_back(persistentDockTile(tile.json().get<std::string>(), s.installed));
            else if (tile.json().is_object()) s.dockPersistentApps.push_back(toProperty(tile));
            else tile.fail("must be an application's path or a tile object");
        }
    if (n.has("defaultBrowser")) {
        s.defaultBrowser = n.text("defaultBrowser");
        // Needs the installed list to be complete; an empty or absent list refuses any default
        // browser.
        if (std::none_of(s.installed.begin(), s.installed.end(), [&](const auto& a) { return a.bundleID == *s.defaultBrowser; }))
            n.fail("\"defaultBrowser\" " + inQuotes(*s.defaultBrowser) + " is not installed");
    }

    if (n.has("running")) {
        std::set<int32_t> pids;
        for (const auto& item : n.at("running").array()) {
            // Gets the scenario as built so far, for its installed applications and its Spaces.
            auto r = readRunning(item, s);
            if (!pids.insert(r.app.pid).second) item.fail("pid " + std::to_string(r.app.pid) + " is used twice");
            s.running.push_back(std::move(r));
        }
    }
    if (n.has("frontmost")) {
        const auto pid = n.integer("frontmost");
        // The pid is compared at 64 bits and narrowed only after it has matched, so a number out
        // of range simply finds nothing.
        const auto it = std::find_if(s.running.begin(), s.running.end(), [&](const auto& r) { return r.app.pid == pid; });
        if (it == s.running.end()) n.fail("\"frontmost\" must be the pid of a running application");
        // fail does not return, so the iterator is known to point at an application here.
        if (it->app.hidden) n.fail("\"frontmost\" cannot be a hidden application");
        s.frontmost = static_cast<int32_t>(pid);
    }
    if (n.has("windowEntries")) {
        for (const auto& item : n.at("windowEntries").array()) {
            // toProperty also accepts other kinds of value, and the next line takes a dictionary
            // from its result without another test, so this check has to come first.
            if (!item.json().is_object()) item.fail("must be an object");
            s.windowEntries.push_back({*toProperty(item).asDictionary()});
        }
    }
    s.windowNamesWithheld = n.flag("windowNamesWithheld", false);
    if (n.has("documents")) {
        std::set<std::string> paths;
        for (const auto& item : n.at("documents").array()) {
            auto d = readDocument(item);
            // Paths are compared as written, so a path with ~/ and its absolute form count as two.
            if (!paths.insert(d.path).second) item.fail("path " + inQuotes(d.path) + " is listed twice");
            s.documents.push_back(std::move(d));
        }
    }
    if (n.has("processes")) {
        // A set of its own: a pid may stand once in running and once in processes, where the entry
        // adds to the application, but not twice in either list.
        std::set<int32_t> pids;
        for (const auto& item : n.at("processes").array()) {
            auto p = readProcess(item, s);
            if (!pids.insert(p.pid).second) item.fail("pid " + std::to_string(p.pid) + " is used twice");
            s.processes.push_back(std::move(p));
        }
    }
    // The sections from here on depend on nothing read before. Their order only decides which
    // fault is reported when several have one.
    if (n.has("machine")) s.machine = readMachine(n.at("machine"));
    if (n.has("inputSources")) s.inputSources = readInputSources(n.at("inputSources"));
    if (n.has("audio")) s.audio = readAudio(n.at("audio"));
    if (n.has("network")) s.network = readNetwork(n.at("network"));
    if (n.has("power")) s.power = readPower(n.at("power"));
    if (n.has("weather")) s.weather = readWeather(n.at("weather"));
    if (n.has("releaseFeed")) s.releaseFeed = readReleaseFeed(n.at("releaseFeed"));
    return s;
}

}  // namespace

// Gives a scenario or an error. The scenario is set only once read has returned, so a failure
// midway leaves no half-filled one, and only the first fault is reported.
ParsedScenario Scenario::parse(std::string_view json) {
    ParsedScenario result;
    auto root = JsonText::parse(json);
    if (!root.value) {
        result.error = std::move(root.error);
        return result;
    }
    try {
        result.scenario = read(*root.value);
    } catch (const Problem& p) {
        result.error = p.what();
    } catch (const Json::exception& e) {
        // Failures raised by the JSON library itself end here, with its own message and without
        // the path that Node::fail puts in front.
        result.error = e.what();
    }
    return result;
}

// The length is found by looking for the terminating zero, and the text stays in place for the
// whole run, so the view can be kept.
std::string_view Scenario::builtinText() { return builtinJson; }

// Parsed anew at each call and held to the same checks as any other text, so a fault in the
// built-in scenario comes back in the error as well.
ParsedScenario Scenario::builtin() { return parse(builtinText()); }

}  // namespace tamsel::sim
