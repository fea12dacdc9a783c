#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "app/onboarding/WhatsNewController.h"
#include "app/program/Program.h"
#include "app/shell/AppCoordinator.h"
#include "app/shell/OnboardingServicesSeam.h"
#include "app/taskbar/BarPlacement.h"
#include "core/ScreenGeometry.h"
#include "tests/platform/host/QtTestApp.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// Lets another process go on for a moment: the check waits on what the X server and the program
// do, which no clock of its own moves.
void letOthersRun(int milliseconds) { ::poll(nullptr, 0, milliseconds); }

// How long the check waits for what another process does: generous, as the program it watches is
// built with the sanitizers and shares a busy machine.
constexpr auto patience = std::chrono::seconds(60);

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// A process started with `arguments` and `environment`, its standard output and error sent to
// `log`; killed and waited for when it goes.
class Child {
public:
    Child(std::vector<std::string> arguments, std::vector<std::string> environment, const fs::path& log) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const auto argv = pointers(arguments);
        const auto envp = pointers(environment);
        if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
        pid_ = 0;
        return false;
    }

private:
    pid_t pid_ = 0;
};

std::vector<std::string> environmentWithout(std::initializer_list<const char*> names) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (std::none_of(names.begin(), names.end(),
                         [&](const char* name) { return entry.starts_with(std::string(name) + "="); }))
            environment.push_back(entry);
    }
    return environment;
}

// A rectangle of this machine's screen, top-left origin, in pixels.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.width << "×" << b.height << " at (" << b.x << ", " << b.y << ")";
}

// What the X server shows: its framebuffer, as Xvfb keeps it in a file (an XWD picture).
class Framebuffer {
public:
    explicit Framebuffer(const fs::path& file) {
        std::error_code error;
        const auto size = fs::file_size(file, error);
        std::ifstream in(file, std::ios::binary);
        if (error || !in) return;
        bytes_.resize(size);
        in.read(bytes_.data(), static_cast<std::streamsize>(size));
        bytes_.resize(static_cast<size_t>(in.gcount()));
        if (bytes_.size() < 100) return;
        const auto field = [&](int index) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + 4 * index;
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
        };
        const uint32_t headerSize = field(0), bitsPerPixel = field(11), colours = field(19);
        width_ = static_cast<int>(field(4));
        height_ = static_cast<int>(field(5));
        lsbFirst_ = field(7) == 0;
        stride_ = field(12);
        masks_ = {field(14), field(15), field(16)};
        pixels_ = headerSize + 12 * colours;
        if (bitsPerPixel != 32 || pixels_ + size_t(stride_) * size_t(height_) > bytes_.size()) width_ = height_ = 0;
    }

    bool valid() const { return width_ > 0 && height_ > 0; }

    // The pixel's red, green and blue, 0xRRGGBB.
    uint32_t at(int x, int y) const {
        const auto* p =
            reinterpret_cast<const unsigned char*>(bytes_.data()) + pixels_ + size_t(y) * stride_ + 4 * size_t(x);
        const uint32_t value = lsbFirst_
                                   ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                                   : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
        const auto channel = [value](uint32_t mask) {
            if (mask == 0) return 0u;
            return (value & mask) >> std::countr_zero(mask) & 0xFF;
        };
        return channel(masks_[0]) << 16 | channel(masks_[1]) << 8 | channel(masks_[2]);
    }

    // The pixels of `box`, row by row.
    std::vector<uint32_t> of(const Box& box) const {
        std::vector<uint32_t> result;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                result.push_back(x >= 0 && y >= 0 && x < width_ && y < height_ ? at(x, y) : 0xFF00FFu);
        return result;
    }

private:
    std::string bytes_;
    int width_ = 0, height_ = 0;
    bool lsbFirst_ = true;
    uint32_t stride_ = 0;
    std::array<uint32_t, 3> masks_{};
    size_t pixels_ = 0;
};

// Where a window shows a pixel it did not paint: an X server with no compositing manager shows a
// pixel the window left clear (less than half covered) as black, unless the window is cut to
// what it paints. `own` is the window's own picture. None when the screen shows no such pixel.
std::optional<std::string> unpainted(const Framebuffer& screen, const Box& window, const std::vector<uint32_t>& own) {
    const std::vector<uint32_t> shown = screen.of(window);
    size_t black = 0;
    std::optional<std::pair<int, int>> first;
    for (size_t i = 0; i < shown.size() && i < own.size(); ++i) {
        if (own[i] >> 24 >= 128 || shown[i] != 0) continue;
        ++black;
        if (!first) first = {window.x + int(i % size_t(window.width)), window.y + int(i / size_t(window.width))};
    }
    if (!first) return std::nullopt;
    return std::to_string(black) + " pixels it left clear show black, the first at (" + std::to_string(first->first) +
           ", " + std::to_string(first->second) + ")";
}

// An X server of its own, as the README runs the program without a display: Xvfb at the size of
// the built-in scenario's displays, with no compositing manager, no pointer drawn, and its
// framebuffer in a file.
class XServer {
public:
    explicit XServer(const fs::path& folder) : folder_(folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        std::vector<std::string> arguments{"Xvfb",      "-displayfd", std::to_string(ready[1]),
                                           "-screen",   "0",          "4096x1536x24",
                                           "-nolisten", "tcp",        "-nocursor",
                                           "-fbdir",    folder.string()};
        process_ = std::make_unique<Child>(std::move(arguments), environmentWithout({}), folder / "xvfb.log");
        ::close(ready[1]);
        // It writes the display's number once it takes connections.
        std::string number;
        const auto deadline = SteadyClock::now() + patience;
        while (SteadyClock::now() < deadline && number.find('\n') == std::string::npos) {
            pollfd readable{ready[0], POLLIN, 0};
            if (::poll(&readable, 1, 100) <= 0) continue;
            char bytes[16];
            const ssize_t got = ::read(ready[0], bytes, sizeof bytes);
            if (got <= 0) break;
            number.append(bytes, size_t(got));
        }
        ::close(ready[0]);
        if (number.find('\n') != std::string::npos) display_ = ":" + number.substr(0, number.find('\n'));
    }

    const std::string& display() const { return display_; }
    Framebuffer framebuffer() const { return Framebuffer(folder_ / "Xvfb_screen0"); }

private:
    fs::path folder_;
    std::unique_ptr<Child> process_;
    std::string display_;
};

// A client of the X server that acts as the user does (through the XTEST extension: the pointer,
// its buttons and the keys) and looks at the windows that show.
class User {
public:
    struct Window {
        xcb_window_t id;
        Box box;
    };

    explicit User(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        pidAtom_ = atom("_NET_WM_PID");
    }
    ~User() { xcb_disconnect(connection_); }

    bool connected() const { return connection_ && !xcb_connection_has_error(connection_); }

    // The windows of process `pid` that show, bottom to top.
    std::vector<Window> shown(pid_t pid) {
        std::vector<Window> result;
        auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (!tree) return result;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const xcb_window_t id = children[i];
            auto* attributes =
                xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, id), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (!viewable || ownerOf(id) != pid) continue;
            auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, id), nullptr);
            if (!geometry) continue;
            result.push_back({id, {geometry->x, geometry->y, geometry->width, geometry->height}});
            std::free(geometry);
        }
        std::free(tree);
        return result;
    }

    // The window's own pixels, 0xAARRGGBB row by row, where it has a channel of cover (depth 32);
    // none for an opaque window or one that cannot be read.
    std::optional<std::vector<uint32_t>> pictureOf(const Window& window) {
        auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window.id), nullptr);
        const bool covered = geometry && geometry->depth == 32;
        std::free(geometry);
        if (!covered) return std::nullopt;
        auto* image = xcb_get_image_reply(connection_,
                                          xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window.id, 0, 0,
                                                        uint16_t(window.box.width), uint16_t(window.box.height), ~0u),
                                          nullptr);
        std::optional<std::vector<uint32_t>> pixels;
        const size_t count = size_t(window.box.width) * size_t(window.box.height);
        if (image && size_t(xcb_get_image_data_length(image)) >= 4 * count) {
            const uint8_t* data = xcb_get_image_data(image);
            pixels.emplace(count);
            // The server's byte order, least significant first on this machine's.
            for (size_t i = 0; i < count; ++i)
                (*pixels)[i] = uint32_t(data[4 * i]) | uint32_t(data[4 * i + 1]) << 8 |
                               uint32_t(data[4 * i + 2]) << 16 | uint32_t(data[4 * i + 3]) << 24;
        }
        std::free(image);
        return pixels;
    }

    void moveTo(int x, int y) {
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, int16_t(x), int16_t(y), 0);
        sync();
    }
    void click(int x, int y) {
        moveTo(x, y);
        for (const uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE})
            xcb_test_fake_input(connection_, type, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
        sync();
    }
    // `keysym` goes down, or up.
    void key(uint32_t keysym, bool down) {
        const xcb_keycode_t code = keycodeOf(keysym);
        if (code == 0) return;
        xcb_test_fake_input(connection_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, root_, 0, 0,
                            0);
        sync();
    }
    void press(uint32_t keysym) {
        key(keysym, true);
        key(keysym, false);
    }

private:
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }
    pid_t ownerOf(xcb_window_t window) {
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = pid_t(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
        std::free(reply);
        return pid;
    }
    xcb_keycode_t keycodeOf(uint32_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, uint8_t(count)), nullptr);
        if (!mapping) return 0;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
        xcb_keycode_t found = 0;
        for (int i = 0; i < count && !found; ++i)
            if (symbols[i * mapping->keysyms_per_keycode] == keysym) found = xcb_keycode_t(setup->min_keycode + i);
        std::free(mapping);
        return found;
    }
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

constexpr uint32_t escapeKey = 0xff1b, tabKey = 0xff09, leftAltKey = 0xffe9;

// Where the parts of the main bar stand on this machine's screen, as the program lays them out
// with the settings it then keeps in `home` for the next start: a finished first run, What's New
// seen, the weather of a named place shown.
struct Parts {
    std::map<std::string, Box> boxes;
};

Box boxOf(const Rect& screenFrame, double primaryHeight) {
    const Rect r = ScreenGeometry::flip(screenFrame, primaryHeight);
    return {int(std::lround(r.minX())), int(std::lround(r.minY())), int(std::lround(r.width())),
            int(std::lround(r.height()))};
}

Parts laidOut(const fs::path& home) {
    Parts parts;
    Program program(ProgramMac::Presentation::offScreen, home, *sim::Scenario::builtin().scenario);
    sim::SimMac& mac = program.mac.mac();
    auto& defaults = program.mac.platform().defaults->standard();
    defaults.set(AppCoordinator::onboardingCompletedKey, true);
    defaults.set(WhatsNewController::lastSeenVersionKey, appShortVersion(mac.processInfo));
    auto& store = program.delegate.coordinator.store();
    TaskbarSettings settings = store.settings();
    settings.weatherEnabled = true;
    settings.weatherPlace = WeatherPlace{"Seoul", 37.566, 126.978};
    store.setSettings(settings);
    program.launch();
    program.mac.advance(5);
    TaskbarBarSeam* bar = program.delegate.coordinator.bars().primaryBar();
    if (bar) {
        const double primaryHeight = BarPlacement::primaryHeight(mac.screens.screens());
        const auto place = [&](const std::string& name, const HitTarget& target) {
            if (const auto frame = bar->screenFrame(target)) parts.boxes[name] = boxOf(*frame, primaryHeight);
        };
        place("start", HitTarget::plain(HitTarget::Kind::start));
        place("search", HitTarget::plain(HitTarget::Kind::search));
        place("quick settings", HitTarget::plain(HitTarget::Kind::quickSettings));
        place("clock", HitTarget::plain(HitTarget::Kind::clock));
        place("weather", HitTarget::plain(HitTarget::Kind::weather));
        place("hidden icons", HitTarget::plain(HitTarget::Kind::hiddenIcons));
        for (const TaskbarItem& item : bar->items())
            if (item.bundleID == "com.apple.Safari" && item.windows.size() >= 2)
                place("Safari's button", HitTarget::item(item.id));
        parts.boxes["bar"] = boxOf(bar->panelFrame(), primaryHeight);
    }
    program.delegate.applicationWillTerminate();
    return parts;
}

struct Opening {
    const char* name;
    std::function<void(User&)> open;
    std::function<void(User&)> close;
};

// `tamsel` itself, started on an X server with no compositing manager as the README starts it
// without a display: the bar's search field and every popup that is a window of its own show
// only pixels they paint, read back from the server's framebuffer. A clear pixel shows black
// there.
TEST(OnXServer, TheFieldAndEveryPopupShowOnlyWhatTheyPaint) {
    qtTestApp();
    const fs::path root = fs::temp_directory_path() / ("tamsel-on-x-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    struct Cleanup {
        fs::path root;
        ~Cleanup() { fs::remove_all(root); }
    } cleanup{root};

    const fs::path data = root / "Tamsel";
    const Parts parts = laidOut(ProgramMac::homeIn(data));
    for (const char* part :
         {"bar", "start", "search", "quick settings", "clock", "weather", "hidden icons", "Safari's button"})
        ASSERT_TRUE(parts.boxes.count(part)) << "the bar has no " << part;
    const auto centre = [&](const char* part) {
        const Box& b = parts.boxes.at(part);
        return std::pair{b.x + b.width / 2, b.y + b.height / 2};
    };

    XServer server(root);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    auto environment = environmentWithout(
        {"DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TAMSEL_SCENARIO", "WAYLAND_DISPLAY"});
    for (const std::string& variable :
         {"DISPLAY=" + server.display(), "XDG_DATA_HOME=" + root.string(),
          "XDG_RUNTIME_DIR=" + (root / "runtime").string(), std::string("QT_QPA_PLATFORM=xcb")})
        environment.push_back(variable);
    Child tamsel({TAMSEL_PROGRAM}, environment, root / "tamsel.log");
    ASSERT_GT(tamsel.pid(), 0);
    const auto said = [&] {
        std::ifstream in(root / "tamsel.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    User user(server.display());
    ASSERT_TRUE(user.connected());
    // Waits until `holds`, a minute at most.
    const auto waitFor = [&](const std::function<bool()>& holds) {
        const auto deadline = SteadyClock::now() + patience;
        while (!holds()) {
            if (SteadyClock::now() > deadline || !tamsel.running()) return false;
            letOthersRun(50);
        }
        return true;
    };
    const auto shownIDs = [&] {
        std::set<xcb_window_t> ids;
        for (const auto& window : user.shown(tamsel.pid())) ids.insert(window.id);
        return ids;
    };
    const Box bar = parts.boxes.at("bar");
    const auto barShown = [&] {
        const auto windows = user.shown(tamsel.pid());
        return std::any_of(windows.begin(), windows.end(), [&](const User::Window& w) { return w.box == bar; });
    };
    ASSERT_TRUE(waitFor(barShown)) << "the bar never showed\n" << said();
    // The windows that show and are not among `before`, and what the screen shows of them, once
    // neither changed (a popup may slide into place, a field come after its results) or after five
    // seconds: a caret blinks on.
    const auto settled = [&](const std::set<xcb_window_t>& before) {
        const auto look = [&] {
            std::vector<User::Window> windows;
            for (const auto& window : user.shown(tamsel.pid()))
                if (!before.count(window.id)) windows.push_back(window);
            Framebuffer screen = server.framebuffer();
            std::vector<std::vector<uint32_t>> pixels;
            for (const auto& window : windows) pixels.push_back(screen.of(window.box));
            return std::tuple{windows, std::move(screen), pixels};
        };
        auto [windows, screen, pixels] = look();
        for (const auto deadline = SteadyClock::now() + std::chrono::seconds(5); SteadyClock::now() < deadline;) {
            letOthersRun(300);
            auto [nowWindows, nowScreen, nowPixels] = look();
            const bool same = nowPixels == pixels &&
                              std::equal(windows.begin(), windows.end(), nowWindows.begin(), nowWindows.end(),
                                         [](const auto& a, const auto& b) { return a.id == b.id && a.box == b.box; });
            windows = std::move(nowWindows);
            screen = std::move(nowScreen);
            pixels = std::move(nowPixels);
            if (same) break;
        }
        return std::pair{windows, std::move(screen)};
    };

    // Keys reach the simulated Mac once one of its screens is clicked: a click on the desktop
    // of the second display, below its windows.
    const auto desktop = [](User& u) { u.click(1512 + 2500, 1300); };
    desktop(user);
    const auto clickOn = [&](const char* part) {
        return [&, part](User& u) {
            const auto [x, y] = centre(part);
            u.click(x, y);
        };
    };
    const Opening openings[] = {
        {"the Start menu", clickOn("start"), desktop},
        {"the search with its field over the bar",
         [&](User& u) {
             clickOn("search")(u);
             for (const uint32_t letter : {'s', 'a', 'f'}) u.press(letter);
         },
         [](User& u) { u.press(escapeKey); }},
        {"the window list",
         [&](User& u) {
             const auto [x, y] = centre("Safari's button");
             u.moveTo(x - 2, y);
             u.moveTo(x, y);
         },
         desktop},
        {"the switcher",
         [](User& u) {
             u.key(leftAltKey, true);
             u.press(tabKey);
         },
         [](User& u) {
             u.press(escapeKey);
             u.key(leftAltKey, false);
         }},
        {"quick settings", clickOn("quick settings"), desktop},
        {"the calendar", clickOn("clock"), desktop},
        {"the weather", clickOn("weather"), desktop},
        {"the hidden icons", clickOn("hidden icons"), desktop},
    };
    const std::set<xcb_window_t> before = shownIDs();
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.name);
        std::set<xcb_window_t> opened;
        opening.open(user);
        const bool shown = waitFor([&] {
            opened.clear();
            for (const auto& window : user.shown(tamsel.pid()))
                if (!before.count(window.id)) opened.insert(window.id);
            return !opened.empty();
        });
        ASSERT_TRUE(shown) << opening.name << " never showed\n" << said();
        // A fault that is there to stay: a window the program has not painted yet on a busy
        // machine is looked at again.
        std::vector<std::string> faults;
        for (const auto deadline = SteadyClock::now() + std::chrono::seconds(15);;) {
            const auto [windows, screen] = settled(before);
            ASSERT_TRUE(screen.valid());
            faults.clear();
            for (const auto& window : windows) {
                opened.insert(window.id);
                const auto own = user.pictureOf(window);
                if (!own) continue;
                std::ostringstream where;
                where << "the window " << window.box << ": ";
                if (const auto fault = unpainted(screen, window.box, *own)) faults.push_back(where.str() + *fault);
            }
            if (faults.empty() || SteadyClock::now() > deadline) break;
            letOthersRun(500);
        }
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
        opening.close(user);
        EXPECT_TRUE(waitFor([&] {
            const std::set<xcb_window_t> now = shownIDs();
            return std::none_of(opened.begin(), opened.end(), [&](xcb_window_t id) { return now.count(id) > 0; });
        })) << opening.name
            << " did not close";
    }
    EXPECT_TRUE(tamsel.running()) << said();
}

}  // namespace
}  // namespace tamsel
