/*
 * Provides the common ground for tests of stored settings: simulated applications, small JSON and
 * pin helpers, and a settings store whose writes are noted. Writes by the store pass through
 * RecordingDefaults to the simulated defaults, while the fixture's own `defaults` reaches those
 * directly. A test can therefore seed or inspect values without adding to the recording. makeStore
 * then separates the keys written during loading from later ones.
 */
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "core/Json.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {

// Installs an application on the simulated Mac: known to the workspace, its bundle on disk.
inline void install(sim::SimMac& mac, const std::string& bundleID, const std::string& path) {
    sim::InstalledApp app;
    app.bundleID = bundleID;
    app.path = path;
    app.name = mac.files.displayName(path);
    mac.desktop.install(app);
    // The bundle carries the same identifier the workspace knows, so looking the application up
    // either way agrees.
    mac.files.addBundle({path, {{"CFBundleIdentifier", bundleID}}});
}

// The standard domain of the simulated Mac, with the keys written (set or removed) in order.
class RecordingDefaults final : public platform::UserDefaultsSystem {
public:
    // standard_ keeps a reference to `writes`, which is declared earlier and therefore exists by
    // the time it is bound.
    explicit RecordingDefaults(sim::SimDefaults& inner) : inner_(inner), standard_(inner.standard(), writes) {}

    platform::UserDefaults& standard() override { return standard_; }
    // Other domains are handed out as they are, so writes to them are not noted.
    platform::UserDefaults& domain(std::string_view name) override { return inner_.domain(name); }

    std::vector<std::string> writes;

    // Counts sets and removals alike, including a set that stores the value already there.
    size_t writesOf(const std::string& key) const { return static_cast<size_t>(std::count(writes.begin(), writes.end(), key)); }

private:
    struct Domain final : platform::UserDefaults {
        Domain(platform::UserDefaults& inner, std::vector<std::string>& writes) : inner(inner), writes(writes) {}
        std::optional<platform::PropertyValue> object(std::string_view key) const override { return inner.object(key); }
        void set(std::string_view key, platform::PropertyValue value) override {
            writes.emplace_back(key);
            inner.set(key, std::move(value));
        }
        void remove(std::string_view key) override {
            writes.emplace_back(key);
            inner.remove(key);
        }
        bool synchronize() override { return inner.synchronize(); }

        platform::UserDefaults& inner;
        std::vector<std::string>& writes;
    };

    sim::SimDefaults& inner_;
    Domain standard_;
};

// JSON stored as data under a key, as the store writes it.
inline platform::PropertyValue jsonData(const std::string& text) {
    // Copies the bytes without parsing, so a test can also store text that is not valid JSON.
    return platform::PropertyValue::Data(text.begin(), text.end());
}

// Gives nothing when no data can be read under the key; otherwise the result is whatever decoding
// the bytes yields.
inline std::optional<OrderedJson> storedJson(const platform::UserDefaults& defaults, const std::string& key) {
    const auto data = defaults.data(key);
    if (!data.value) return std::nullopt;
    return DefaultsJson::decode(std::string(data.value->begin(), data.value->end()));
}

// Builds a pin only, without installing anything. The identifier doubles as the name: "a.b" gets
// the path /Applications/a.b.app.
inline PinnedApp app(const std::string& bundleID) {
    return {bundleID, "/Applications/" + bundleID + ".app", bundleID};
}

inline std::vector<std::string> idsOf(const std::vector<PinnedApp>& apps) {
    std::vector<std::string> ids;
    for (const auto& a : apps) ids.push_back(a.bundleID);
    return ids;
}

// The simulated Mac of the built-in scenario, and a store made on demand.
struct StoreTest : SimFixture {
    StoreTest() : SimFixture(*sim::Scenario::builtin().scenario) {}

    RecordingDefaults recording{mac.defaults};
    DiagnosticsCenter diagnostics{mac.platform()};
    platform::UserDefaults& defaults = mac.defaults.standard();
    // Read through a callback when the store asks for it, so set it before makeStore if loading
    // should see it.
    std::vector<PinnedApp> dock;
    std::vector<SettingsStore::Change> changes;
    // The keys the last load wrote; `recording.writes` then holds what came after.
    std::vector<std::string> loadWrites;

    platform::Platform platform() {
        auto p = mac.platform();
        p.defaults = &recording;
        return p;
    }

    // The store's callbacks capture this fixture, so the store must not outlive it.
    std::unique_ptr<SettingsStore> makeStore() {
        recording.writes.clear();
        auto store = std::make_unique<SettingsStore>(platform(), diagnostics, [this] { return dock; });
        // Attached after the constructor has loaded the settings, so `changes` holds only what is
        // reported later.
        store->onChange = [this](const SettingsStore::Change& change) { changes.push_back(change); };
        // Moves the keys out and leaves the recording empty in one step.
        loadWrites = std::exchange(recording.writes, {});
        return store;
    }
};

}  // namespace tamsel::test
