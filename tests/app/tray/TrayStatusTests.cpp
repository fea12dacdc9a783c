/*
 * Tests the tray's view of input source, volume, network and battery against a simulated Mac.
 * start() reads the values and installs listeners; after that, changes arrive through
 * notifications, which settle() lets through, or through a poll every pollInterval seconds. Signal
 * strength and unannounced battery changes depend on that poll. Going the other way, setVolume(),
 * setMuted() and cycleInputSource() act on the simulated devices, whose recorded writes and
 * selections the tests read. The tables mostly probe limits: clamping, rounding, lost devices and
 * incomplete data.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/tray/TrayStatus.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;
using test::SimTest;

namespace {

using Battery = TrayStatus::Battery;
using NetworkState = TrayStatus::NetworkState;
namespace Key = platform::PowerSourceKey;

// Takes the dictionary by value and marks it as an internal battery, so each case lists just the
// keys it is about.
platform::PropertyValue::Dictionary internalBattery(platform::PropertyValue::Dictionary keys) {
    keys[Key::type] = Key::internalBattery;
    return keys;
}

// The display name is derived from the id, so "ru" is shown as "ru name". Pass std::nullopt as the
// type for a source that does not state one.
platform::InputSource source(const std::string& id, const std::string& language,
                             std::optional<std::string> type = platform::InputSourceType::keyboardLayout) {
    return {id, {language}, id + " name", std::move(type)};
}

struct TrayStatusTest : SimTest {
    TrayStatus status{mac.platform()};

    // A Mac with one output device at `volume` and nothing else.
    void output(float volume, bool muted = false, bool settable = true) {
        // The fields are volume, muted, whether the volume can be set, and whether the device is
        // present. An empty volume or mute means the device lacks that property.
        mac.audio.addDevice(40, {volume, muted, settable, true});
        mac.audio.setDefaultOutput(40);
    }
    std::vector<double> volumeWrites() const {
        std::vector<double> values;
        for (const auto& w : mac.audio.writes)
            if (w.address == platform::AudioProperty::volume) values.push_back(w.value);
        return values;
    }
    // Counts each write that is not a volume write as a mute write, which holds as long as the
    // status writes nothing else to a device.
    size_t muteWrites() const { return mac.audio.writes.size() - volumeWrites().size(); }
};

}  // namespace

TEST(TrayStatusBuiltIn, StartsWithTheScenarioValuesAndInstallsEverythingOnce) {
    auto parsed = sim::Scenario::builtin();
    ASSERT_TRUE(parsed.scenario) << parsed.error;
    sim::SimMac mac(*parsed.scenario);
    TrayStatus status(mac.platform());
    // Before start() the getters give defaults: the mark "A" and a network of unknown kind.
    EXPECT_EQ(status.inputMark(), "A");
    EXPECT_EQ(status.network(), NetworkState::other());

    int published = 0;
    auto connection = status.published.connect([&] { ++published; });
    status.start();
    // The network is not read at start: the monitor's first update brings it.
    EXPECT_EQ(status.network(), NetworkState::other());
    test::settle(mac);
    EXPECT_GT(published, 0);

    EXPECT_EQ(status.inputMark(), "\uAC00");
    EXPECT_EQ(status.inputName(), "2-Set Korean");
    EXPECT_TRUE(status.hasOutput());
    EXPECT_DOUBLE_EQ(status.volume(), 0.375);
    EXPECT_FALSE(status.muted());
    EXPECT_TRUE(status.volumeSettable());
    EXPECT_EQ(status.network(), NetworkState::wifi(2));
    EXPECT_EQ(status.battery(), (Battery{80, true, true}));
    EXPECT_EQ(status.networkText(), "Wi-Fi");
    EXPECT_EQ(status.batteryText(), "80% \u00B7 Charging");
    // 37.5 rounds up.
    EXPECT_EQ(status.helpText(), "Wi-Fi, Volume 38%, 80% \u00B7 Charging");
    EXPECT_EQ(status.networkQueueLabel(), mac.processInfo.mainBundle().identifier().value_or("") + ".network");

    // Device 73 is the scenario's output. Counts are taken before the second start() so that any
    // doubled listener shows up as a difference.
    const size_t deviceListeners = mac.audio.listenerCount(73);
    const size_t systemListeners = mac.audio.listenerCount(platform::AudioProperty::systemObject);
    EXPECT_EQ(deviceListeners, 2u);
    status.start();
    // Reading the volume again must also leave the listeners as they are.
    status.refreshVolume();
    EXPECT_EQ(mac.audio.listenerCount(73), deviceListeners);
    EXPECT_EQ(mac.audio.listenerCount(platform::AudioProperty::systemObject), systemListeners);
    EXPECT_EQ(mac.network.runningMonitors(), 1u);
    EXPECT_EQ(mac.power.changeSources(), 1u);

    status.stop();
    EXPECT_EQ(mac.network.runningMonitors(), 0u);
}

TEST_F(TrayStatusTest, WifiBarsFollowTheSignalOnThePoll) {
    // The flags are connected, Wi-Fi and wired, in that order.
    mac.network.setPath({true, true, false});
    status.start();
    settle();
    // No Wi-Fi interface to ask: full strength.
    EXPECT_EQ(status.network(), NetworkState::wifi(3));

    const struct {
        int rssi;
        int bars;
    } cases[] = {{0, 3}, {12, 3}, {-55, 3}, {-56, 2}, {-67, 2}, {-68, 1}, {-80, 1}, {-81, 0}, {-100, 0}};
    // The cases stand on both sides of each limit: -55 and up gives 3 bars, -67 and up 2, -80 and
    // up 1, and anything weaker 0. Readings of 0 or more count as full strength.
    for (const auto& c : cases) {
        mac.network.setRSSI(c.rssi);
        // A new signal strength is not announced, so it takes a whole poll interval to be sure it
        // was read.
        advance(TrayStatus::pollInterval);
        EXPECT_EQ(status.network(), NetworkState::wifi(c.bars)) << c.rssi << " dBm";
    }
}

TEST_F(TrayStatusTest, PathChangesReachTheNetworkState) {
    status.start();
    settle();
    EXPECT_EQ(status.network(), NetworkState::offline());
    EXPECT_EQ(status.networkText(), "Not connected");

    // The order of the checks shows here: without a connection the Wi-Fi flag is ignored, and with
    // both Wi-Fi and wired set, Wi-Fi wins.
    const struct {
        platform::NetworkPath path;
        NetworkState state;
        const char* text;
    } cases[] = {
        {{true, false, true}, NetworkState::wired(), "Ethernet"},
        {{true, false, false}, NetworkState::other(), "Connected"},
        {{false, true, false}, NetworkState::offline(), "Not connected"},
        {{true, true, true}, NetworkState::wifi(3), "Wi-Fi"},
    };
    for (const auto& c : cases) {
        mac.network.setPath(c.path);
        settle();
        EXPECT_EQ(status.network(), c.state) << c.text;
        EXPECT_EQ(status.networkText(), c.text);
    }
}

TEST_F(TrayStatusTest, HelpTextWithoutBatteryHasTwoParts) {
    output(1.0f);
    mac.network.setPath({true, false, true});
    status.start();
    settle();
    EXPECT_FALSE(status.battery());
    EXPECT_FALSE(status.batteryText());
    EXPECT_EQ(status.helpText(), "Ethernet, Volume 100%");
    // The mute flag does not show.
    status.setMuted(true);
    EXPECT_TRUE(status.muted());
    EXPECT_EQ(status.helpText(), "Ethernet, Volume 100%");
}

TEST_F(TrayStatusTest, SetVolumeClampsAndUnmutesOnlyForAnAudibleValue) {
    output(0.5f, true);
    status.start();
    ASSERT_TRUE(status.muted());

    // Held at 1.0, and being above zero it also lifts the mute.
    status.setVolume(1.5);
    EXPECT_EQ(volumeWrites(), std::vector<double>{1.0});
    EXPECT_FALSE(status.muted());

    status.setMuted(true);
    // Taken after the mute above, so that the next two steps can be measured against it.
    const size_t mutes = muteWrites();
    // Held at 0.0. Silence is no reason to unmute, so no mute write may follow and the muted state
    // stays.
    status.setVolume(-0.2);
    EXPECT_EQ(volumeWrites().back(), 0.0);
    EXPECT_EQ(muteWrites(), mutes);
    EXPECT_TRUE(status.muted());
    EXPECT_DOUBLE_EQ(status.volume(), 0.0);

    status.setVolume(0.4);
    // Compared as float because the device holds a float, and 0.4f widened to double is not equal
    // to 0.4.
    EXPECT_FLOAT_EQ(static_cast<float>(volumeWrites().back()), 0.4f);
    EXPECT_EQ(muteWrites(), mutes + 1);
    EXPECT_FALSE(status.muted());
    EXPECT_FLOAT_EQ(static_cast<float>(status.volume()), 0.4f);
}

TEST_F(TrayStatusTest, VolumeReadsOfDevicesWithoutPropertiesOrOutput) {
    // No output at all: nothing is written.
    status.start();
    EXPECT_FALSE(status.hasOutput());
    // Both setters have to do nothing without a device; writes is checked after the two calls.
    status.setVolume(0.5);
    status.setMuted(true);
    EXPECT_TRUE(mac.audio.writes.empty());

    // A volume set on the device: read, not settable.
    mac.audio.addDevice(41, {0.25f, false, false, true});
    // The default output changes after start(), so the status learns of it through its listener on
    // the system object.
    mac.audio.setDefaultOutput(41);
    settle();
    EXPECT_TRUE(status.hasOutput());
    EXPECT_DOUBLE_EQ(status.volume(), 0.25);
    EXPECT_FALSE(status.volumeSettable());

    // No volume and no mute property: full volume, never muted, not settable.
    mac.audio.addDevice(42, {std::nullopt, std::nullopt, true, true});
    mac.audio.setDefaultOutput(42);
    settle();
    EXPECT_DOUBLE_EQ(status.volume(), 1.0);
    EXPECT_FALSE(status.muted());
    EXPECT_FALSE(status.volumeSettable());
}

TEST_F(TrayStatusTest, AVanishedDeviceKeepsTheLastVolumeAndItsListeners) {
    output(0.6f);
    status.start();
    mac.audio.setVolumeExternally(40, 0.7f);
    settle();
    EXPECT_FLOAT_EQ(static_cast<float>(status.volume()), 0.7f);

    // The device goes away while it is still the default output. The volume and whether it can be
    // set keep their last values; hasOutput() alone changes.
    mac.audio.setPresent(40, false);
    settle();
    EXPECT_FALSE(status.hasOutput());
    EXPECT_FLOAT_EQ(static_cast<float>(status.volume()), 0.7f);
    EXPECT_TRUE(status.volumeSettable());

    mac.audio.setPresent(40, true);
    settle();
    EXPECT_TRUE(status.hasOutput());
    // Still two after the return. Adding listeners again for a device that already has them would
    // make four, and each change would then be handled twice.
    EXPECT_EQ(mac.audio.listenerCount(40), 2u);
}

TEST_F(TrayStatusTest, CyclingSelectsTheNextSelectableSource) {
    using Sources = std::vector<platform::InputSource>;
    // The middle source is an input mode and not a layout; both kinds can be selected.
    const Sources three = {source("abc", "en"), source("ko", "ko", platform::InputSourceType::keyboardInputMode),
                           source("ru", "ru")};
    const struct {
        const char* name;
        Sources sources;
        std::optional<std::string> current;
        // Empty when cycling must select nothing at all.
        std::optional<std::string> selected;
    } cases[] = {
        {"the next one", three, "abc", "ko"},
        {"from the last to the first", three, "ru", "abc"},
        {"one source is selected again", {source("abc", "en")}, "abc", "abc"},
        {"sources of other types are skipped",
         {source("abc", "en"), source("pal", "en", "TISTypeCharacterPalette"), source("none", "en", std::nullopt),
          source("ru", "ru")},
         "abc", "ru"},
        {"no selectable source", {source("pal", "en", "TISTypeCharacterPalette")}, "pal", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Selections pile up on a Mac, so each case needs its own.
        sim::SimMac fresh;
        fresh.inputSources.sources = c.sources;
        fresh.inputSources.current = c.current;
        TrayStatus cycling(fresh.platform());
        cycling.start();
        cycling.cycleInputSource();
        EXPECT_EQ(fresh.inputSources.selections,
                  c.selected ? std::vector<std::string>{*c.selected} : std::vector<std::string>{});
    }
}

TEST_F(TrayStatusTest, CyclingWithoutACurrentSourceOrAListKeepsWhatItHad) {
    mac.inputSources.sources = {source("abc", "en"), source("ru", "ru")};
    status.start();
    EXPECT_EQ(status.inputMark(), "A");  // no current source yet
    EXPECT_EQ(status.inputName(), "");

    // With no current source there is nothing to step on from, so cycling begins at the first one,
    // "abc".
    status.cycleInputSource();
    EXPECT_EQ(mac.inputSources.selections, std::vector<std::string>{"abc"});
    status.cycleInputSource();
    // The mark follows the language of the source, here the Cyrillic letter for "ru", while the
    // name is the source's own.
    EXPECT_EQ(status.inputMark(), "\u042F");
    EXPECT_EQ(status.inputName(), "ru name");

    // A change made elsewhere arrives through the distributed notification.
    mac.inputSources.select(mac.inputSources.sources[0]);
    settle();
    EXPECT_EQ(status.inputMark(), "A");

    mac.inputSources.listUnavailable = true;
    status.cycleInputSource();
    // The three are "abc" and "ru" from cycling and "abc" from the test's own select(). Cycling
    // without a list added none.
    EXPECT_EQ(mac.inputSources.selections.size(), 3u);
    EXPECT_EQ(status.inputMark(), "A");
}

TEST_F(TrayStatusTest, BatteryFromThePowerSourceDescriptions) {
    using Dictionary = platform::PropertyValue::Dictionary;
    // The percentage is current * 100 / max, rounded down and held to 100 at most: 2 of 3 gives
    // 66, and 120 of 100 gives 100. A max of 0 gives 0 instead of a division by zero. In a Battery
    // the two flags after the percentage are charging and plugged in; when both are set, the text
    // says charging.
    const struct {
        const char* name;
        std::vector<platform::PropertyValue> sources;
        std::optional<Battery> battery;
        std::optional<std::string> text;
    } cases[] = {
        {"no sources", {}, std::nullopt, std::nullopt},
        {"no internal battery", {Dictionary{{Key::type, "UPS"}, {Key::currentCapacity, 50}}}, std::nullopt, std::nullopt},
        {"not a dictionary first", {platform::PropertyValue("odd"), internalBattery({{Key::currentCapacity, 30}})},
         Battery{30, false, false}, "30% \u00B7 On battery"},
        {"max capacity 0", {internalBattery({{Key::currentCapacity, 50}, {Key::maxCapacity, 0}})}, Battery{0, false, false},
         "0% \u00B7 On battery"},
        {"current above max", {internalBattery({{Key::currentCapacity, 120}, {Key::maxCapacity, 100}})},
         Battery{100, false, false}, "100% \u00B7 On battery"},
        {"missing max counts as 100", {internalBattery({{Key::currentCapacity, 57}})}, Battery{57, false, false},
         "57% \u00B7 On battery"},
        {"rounded down", {internalBattery({{Key::currentCapacity, 2}, {Key::maxCapacity, 3}})}, Battery{66, false, false},
         "66% \u00B7 On battery"},
        {"plugged in",
         {internalBattery({{Key::currentCapacity, 100}, {Key::powerSourceState, Key::acPower}})},
         Battery{100, false, true}, "100% \u00B7 Plugged in"},
        {"charging on the adapter",
         {internalBattery({{Key::currentCapacity, 40}, {Key::isCharging, true}, {Key::powerSourceState, Key::acPower}})},
         Battery{40, true, true}, "40% \u00B7 Charging"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mac.power.sources = c.sources;
        // Read directly, without start(), so the cases need neither listeners nor the poll.
        status.refreshBattery();
        EXPECT_EQ(status.battery(), c.battery);
        EXPECT_EQ(status.batteryText(), c.text);
    }

    // The sources of the last case still list a battery, so the empty result comes from the power
    // service being unavailable.
    mac.power.available = false;
    status.refreshBattery();
    EXPECT_FALSE(status.battery());
}

TEST_F(TrayStatusTest, BatteryChangesArriveByTheChangeSourceAndThePoll) {
    mac.power.sources = {internalBattery({{Key::currentCapacity, 50}})};
    status.start();
    EXPECT_EQ(status.battery(), (Battery{50, false, false}));

    mac.power.sources = {internalBattery({{Key::currentCapacity, 49}})};
    // Changing the sources alone tells nobody; this call is what announces it.
    mac.power.changed();
    settle();
    EXPECT_EQ(status.battery()->percent, 49);

    // A change the system did not announce shows on the next poll.
    mac.power.sources = {internalBattery({{Key::currentCapacity, 48}})};
    // One second before the poll is due the old value must still stand, which shows that the next
    // value comes from the poll and not from a notification.
    advance(TrayStatus::pollInterval - 1);
    EXPECT_EQ(status.battery()->percent, 49);
    advance(1);
    EXPECT_EQ(status.battery()->percent, 48);
}

TEST(TrayStatusLifetime, HandlersOfAGoneStatusDoNothing) {
    sim::SimMac mac;
    mac.audio.addDevice(40, {});
    mac.audio.setDefaultOutput(40);
    {
        // Destroyed at the end of the block without a call to stop(), so the destructor alone has
        // to detach the listeners and the poll.
        TrayStatus status(mac.platform());
        status.start();
    }
    // Each of these sets off one kind of handler: audio, power and network. The wait after them
    // covers two rounds of the poll.
    mac.audio.setVolumeExternally(40, 0.2f);
    mac.power.changed();
    mac.network.setPath({true, true, false});
    test::advance(mac, TrayStatus::pollInterval * 2);
    // There is no value left to compare. The test is about getting here without a handler reaching
    // into the destroyed status.
    SUCCEED();
}
