/*
 * Checks how a simulated Mac reports input sources, audio, network path and power. Scenario JSON
 * is parsed and loaded into a SimMac; the tests then read and write through the interfaces that
 * platform() hands out, while members such as mac.audio and mac.network play the outside world and
 * change state behind them. Notifications are deferred: audio, input-source and power callbacks
 * wait for mac.loop, path updates for mac.queues, so a test has to run the right one before it
 * looks at what was recorded. The last test stops at the parser and compares its error texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimMac.h"

using namespace tamsel;
using platform::AudioProperty::defaultOutputDevice;
using platform::AudioProperty::mute;
using platform::AudioProperty::systemObject;
using platform::AudioProperty::volume;

namespace {

// Wraps the given members in a scenario with one display. `extra` must be bare `"key": value` text
// without outer braces or a leading comma. A parse failure is recorded but does not stop the test,
// which goes on with a default Scenario, so the first failure reported is the one to read.
sim::Scenario statusScenario(const std::string& extra) {
    // The comma is added only when something follows, because JSON allows none before the closing
    // brace.
    const std::string json = R"({"displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}])" +
                             (extra.empty() ? std::string() : ", " + extra) + "}";
    auto parsed = sim::Scenario::parse(json);
    EXPECT_TRUE(parsed.scenario) << parsed.error;
    return parsed.scenario.value_or(sim::Scenario{});
}

}  // namespace

TEST(SimSystemStatus, BuiltInMacHasKoreanAndABCWifiVolumeAndAChargingBattery) {
    auto parsed = sim::Scenario::builtin();
    ASSERT_TRUE(parsed.scenario) << parsed.error;
    sim::SimMac mac(*parsed.scenario);
    auto p = mac.platform();

    const auto current = p.inputSources->currentKeyboardSource();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->languages, std::vector<std::string>{"ko"});
    const auto list = p.inputSources->selectCapableKeyboardSources();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->front().localizedName, "ABC");

    const auto device = p.audio->readUInt32(systemObject, defaultOutputDevice);
    ASSERT_TRUE(device && *device != 0);
    // The fallback of -1 lies outside the volume range, so a missing volume fails the comparison
    // instead of dereferencing an empty optional.
    EXPECT_FLOAT_EQ(p.audio->readFloat32(*device, volume).value_or(-1), 0.375f);
    // The optional itself is compared, so a missing mute property fails here and cannot pass for
    // "not muted".
    EXPECT_EQ(p.audio->readUInt32(*device, mute), 0u);

    EXPECT_EQ(p.network->wifiRSSI(), -60);
    // Declared before the monitor and so destroyed after it: the callback holds this vector by
    // reference.
    std::vector<platform::NetworkPath> updates;
    auto monitor = p.network->makePathMonitor();
    monitor->start(p.queues->makeSerialQueue("app.network", platform::QualityOfService::utility),
                   [&](const platform::NetworkPath& path) { updates.push_back(path); });
    mac.queues.runAll();
    ASSERT_EQ(updates.size(), 1u);  // the first update comes at start
    EXPECT_TRUE(updates[0].satisfied && updates[0].usesWifi && !updates[0].usesWiredEthernet);

    const auto info = p.power->copyInfo();
    ASSERT_TRUE(info);
    const auto sources = p.power->copyList(*info);
    ASSERT_TRUE(sources && sources->asArray() && sources->asArray()->size() == 1);
    const auto battery = p.power->description(*info, sources->asArray()->front());
    ASSERT_TRUE(battery && battery->asDictionary());
    const auto& d = *battery->asDictionary();
    EXPECT_EQ(d.at("Type").asString(), "InternalBattery");
    EXPECT_EQ(d.at("Current Capacity").asInteger(), 80);
    EXPECT_EQ(d.at("Is Charging").asBool(), true);
    EXPECT_EQ(d.at("Power Source State").asString(), "AC Power");
}

TEST(SimSystemStatus, WithoutTheKeysTheMacHasNothingToReport) {
    // Two ways to the same bare state: a SimMac that was never given a scenario, and one loaded
    // with a display and nothing else.
    for (const bool fromScenario : {false, true}) {
        SCOPED_TRACE(fromScenario ? "empty scenario" : "default Mac");
        sim::SimMac mac;
        if (fromScenario) mac.load(statusScenario(""));
        auto p = mac.platform();
        EXPECT_FALSE(p.inputSources->currentKeyboardSource());
        // The fallback holds one element, so an unavailable list would give size 1 and fail. Only
        // a list that exists and is empty passes.
        EXPECT_EQ(p.inputSources->selectCapableKeyboardSources().value_or(std::vector<platform::InputSource>{{}}).size(), 0u);
        // Having no output device reads as the value 0, not as a missing property; an empty
        // optional would not equal 0u.
        EXPECT_EQ(p.audio->readUInt32(systemObject, defaultOutputDevice), 0u);
        EXPECT_FALSE(p.network->wifiRSSI());
        EXPECT_FALSE(mac.network.path().satisfied);
        const auto info = p.power->copyInfo();
        // A Mac without power sources still answers with an info object and an empty list, unlike
        // one whose power information is unavailable.
        ASSERT_TRUE(info);
        EXPECT_TRUE(p.power->copyList(*info)->asArray()->empty());
    }
}

TEST(SimSystemStatus, SelectingASourcePostsTheChangeOnTheDistributedCentre) {
    // Source "b" has nothing but an id, and without "current" no source starts out selected.
    sim::SimMac mac(statusScenario(R"("inputSources": {"sources": [
        {"id": "a", "languages": ["en"], "type": "TISTypeKeyboardLayout"}, {"id": "b"}]})"));
    auto p = mac.platform();
    EXPECT_FALSE(p.inputSources->currentKeyboardSource());  // none current yet
    int changes = 0;
    p.distributedNotifications->addObserver(platform::NotificationName::selectedInputSourceChanged,
                                            [&](const platform::Notification&) { ++changes; });
    const auto list = *p.inputSources->selectCapableKeyboardSources();
    EXPECT_FALSE(list[1].type);  // a missing property stays missing
    ASSERT_TRUE(p.inputSources->select(list[1]));
    EXPECT_EQ(changes, 0);  // delivered on a later turn
    mac.loop.runUntilIdle();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.inputSources->currentKeyboardSource()->id, "b");

    // An unavailable list gives no value at all, which callers must tell apart from an empty one.
    mac.inputSources.listUnavailable = true;
    EXPECT_FALSE(p.inputSources->selectCapableKeyboardSources());
}

TEST(SimSystemStatus, AudioPropertiesFollowTheDevice) {
    sim::SimMac mac(statusScenario(R"("audio": {"defaultOutput": 10, "devices": [
        {"id": 10, "volume": 0.5, "muted": true},
        {"id": 11, "hasVolume": false, "hasMute": false},
        {"id": 12, "volumeSettable": false}]})"));
    auto& audio = *mac.platform().audio;

    // Expected answers for one device. `settable` also decides whether the write succeeds, and
    // `hasVolume` whether a read gives a value.
    struct Case {
        const char* name;
        platform::AudioObjectID device;
        bool hasVolume, hasMute, settable;
    };
    // Devices 10 and 12 leave out some keys and still have volume and mute, so those properties
    // are present by default. Device 99 is in no list and answers false to every question instead
    // of failing.
    for (const auto& c : std::vector<Case>{{"ordinary, muted", 10, true, true, true},
                                           {"no volume or mute property", 11, false, false, false},
                                           {"volume not settable", 12, true, true, false},
                                           {"unknown device", 99, false, false, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(audio.hasProperty(c.device, volume), c.hasVolume);
        EXPECT_EQ(audio.hasProperty(c.device, mute), c.hasMute);
        EXPECT_EQ(audio.isPropertySettable(c.device, volume), c.settable);
        EXPECT_EQ(audio.readFloat32(c.device, volume).has_value(), c.hasVolume);
        EXPECT_EQ(audio.writeFloat32(c.device, volume, 0.25f) == platform::AudioStatus::ok, c.settable);
    }
    // Device 10 took the 0.25 written in the loop and is still muted: setting the volume does not
    // touch the mute.
    EXPECT_EQ(audio.readUInt32(10, mute), 1u);
    EXPECT_FLOAT_EQ(*audio.readFloat32(10, volume), 0.25f);
    EXPECT_FLOAT_EQ(*audio.readFloat32(12, volume), 1.0f);  // the refused write left it
    EXPECT_EQ(audio.writeUInt32(10, mute, 0), platform::AudioStatus::ok);
    EXPECT_EQ(audio.readUInt32(10, mute), 0u);
    // Five writes were tried, four volumes and one mute. The refused ones on 11, 12 and 99 are not
    // recorded, which leaves the volume and the mute of device 10.
    EXPECT_EQ(mac.audio.writes.size(), 2u);
}

TEST(SimSystemStatus, AudioListenersRunOnTheMainLoopWhenTheDeviceSwitchesVanishesOrChanges) {
    sim::SimMac mac(statusScenario(R"("audio": {"defaultOutput": 10, "devices": [{"id": 10}, {"id": 11}]})"));
    auto& audio = *mac.platform().audio;
    std::vector<std::string> calls;
    audio.addListener(systemObject, defaultOutputDevice, [&] { calls.push_back("default"); });
    audio.addListener(10, volume, [&] { calls.push_back("volume"); });
    audio.addListener(10, mute, [&] { calls.push_back("mute"); });

    // A change from outside and a write by the program both notify, and the listeners run in the
    // order of the changes.
    mac.audio.setVolumeExternally(10, 0.3f);
    audio.writeUInt32(10, mute, 1);
    EXPECT_TRUE(calls.empty());
    mac.loop.runUntilIdle();
    EXPECT_EQ(calls, (std::vector<std::string>{"volume", "mute"}));

    calls.clear();
    // Removing the default device notifies the listener on the system object, but not the volume
    // and mute listeners of the device itself. Device 11 is still present, yet it does not take
    // over: the default becomes 0.
    mac.audio.setPresent(10, false);
    mac.loop.runUntilIdle();
    EXPECT_EQ(calls, std::vector<std::string>{"default"});
    EXPECT_EQ(audio.readUInt32(systemObject, defaultOutputDevice), 0u);  // no output
    EXPECT_EQ(audio.writeFloat32(10, volume, 1.0f), platform::AudioStatus::badObject);

    mac.audio.setPresent(10, true);  // it returns with its values and its listeners
    EXPECT_EQ(audio.readUInt32(systemObject, defaultOutputDevice), 10u);
    EXPECT_FLOAT_EQ(*audio.readFloat32(10, volume), 0.3f);
    EXPECT_EQ(mac.audio.listenerCount(10), 2u);

    // The new default can be read at once; only the listeners wait for the loop.
    mac.audio.setDefaultOutput(11);
    EXPECT_EQ(audio.readUInt32(systemObject, defaultOutputDevice), 11u);
}

TEST(SimSystemStatus, PathMonitorReportsOnItsQueueUntilCancelled) {
    sim::SimMac mac(statusScenario(R"("network": {"interface": "wired"})"));
    auto p = mac.platform();
    EXPECT_FALSE(p.network->wifiRSSI());  // no Wi-Fi interface
    std::vector<std::string> seen;
    auto monitor = p.network->makePathMonitor();
    monitor->start(p.queues->makeSerialQueue("app.network", platform::QualityOfService::utility),
                   [&](const platform::NetworkPath& path) {
                       // The prefix puts the thread into the recorded text, so the comparison
                       // below also fails if an update arrives on the main thread.
                       seen.push_back(std::string(mac.loop.isMainThread() ? "main " : "") +
                                      (!path.satisfied ? "offline" : path.usesWifi ? "wifi" : path.usesWiredEthernet ? "wired" : "other"));
                   });
    // The path changes while the first update is still queued. Each update keeps the path it was
    // made for, so "wired" is still delivered before "offline" instead of being replaced by it.
    mac.network.setPath({false, false, false});
    EXPECT_TRUE(seen.empty());  // nothing before the queue runs
    mac.queues.runAll();
    EXPECT_EQ(seen, (std::vector<std::string>{"wired", "offline"}));

    monitor->cancel();
    // With the monitor cancelled this change reaches nobody, and the count stays at two.
    mac.network.setPath({true, true, false});
    mac.queues.runAll();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(mac.network.runningMonitors(), 0u);
}

TEST(SimSystemStatus, PowerSourceDescriptionsKeepWhatTheScenarioGave) {
    // The odd values are deliberate: a charge of 120 against a maximum of 0 must come through
    // unclamped, so code that computes a percentage has to cope with both.
    sim::SimMac mac(statusScenario(R"("power": {"providing": "Battery Power", "sources": [
        {"Type": "UPS"},
        {"Type": "InternalBattery", "Current Capacity": 120, "Max Capacity": 0}]})"));
    auto& power = *mac.platform().power;
    const auto info = power.copyInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(power.providingSourceType(*info), "Battery Power");
    const auto listed = power.copyList(*info);
    ASSERT_TRUE(listed && listed->asArray());
    const auto& list = *listed->asArray();
    ASSERT_EQ(list.size(), 2u);
    // Copies the dictionary, so the checks below do not depend on how long the returned
    // description lives.
    const auto battery = *power.description(*info, list[1])->asDictionary();
    EXPECT_EQ(battery.at("Max Capacity").asInteger(), 0);
    EXPECT_EQ(battery.at("Current Capacity").asInteger(), 120);
    // A key the scenario left out stays absent instead of reading as false.
    EXPECT_FALSE(battery.count("Is Charging"));

    int changes = 0;
    ASSERT_TRUE(power.addChangeSource([&] { ++changes; }));
    mac.power.changed();
    mac.loop.runUntilIdle();
    EXPECT_EQ(changes, 1);

    mac.power.available = false;  // no power-source information at all
    EXPECT_FALSE(power.copyInfo());
    // Even an info object obtained earlier gives no list once power information is gone.
    EXPECT_FALSE(power.copyList(*info));
}

TEST(SimSystemStatus, ScenarioRefusesBadStatusValues) {
    struct Case {
        const char* name;
        const char* json;
        const char* error;
    };
    // Each error is compared whole, including the path to the bad value. Indexes count from zero,
    // so the repeated id is reported at sources[1], the second entry.
    for (const auto& c : std::vector<Case>{
             {"current not listed", R"("inputSources": {"current": "x"})", "inputSources: \"current\" must be the id of a listed source"},
             {"source twice", R"("inputSources": {"sources": [{"id": "a"}, {"id": "a"}]})", "inputSources.sources[1]: id \"a\" is listed twice"},
             {"default not listed", R"("audio": {"defaultOutput": 5})", "audio: \"defaultOutput\" must be the id of a listed device"},
             {"volume out of range", R"("audio": {"devices": [{"id": 5, "volume": 1.5}]})", "audio.devices[0]: \"volume\" must be 0 to 1"},
             {"unknown interface", R"("network": {"interface": "cellular"})", "network: \"interface\" must be \"wifi\", \"wired\" or \"other\", not \"cellular\""},
             {"source not a dictionary", R"("power": {"sources": [3]})", "power.sources[0]: must be an object"},
         }) {
        SCOPED_TRACE(c.name);
        // Built by hand because statusScenario expects its JSON to parse and would record a
        // failure for each of these cases.
        const std::string json = R"({"displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}], )" +
                                 std::string(c.json) + "}";
        EXPECT_EQ(sim::Scenario::parse(json).error, c.error);
    }
}
