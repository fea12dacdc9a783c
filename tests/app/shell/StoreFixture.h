#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "core/Json.h"
#include "platform/Workspace.h"
#include "platform/sim/SimMac.h"

namespace tamsel::test {

// Installed applications and the default browser: the part of the workspace that first-start
// defaults ask about. Bundles are put into the simulated file system.
class InstalledApps final : public platform::Workspace {
public:
    explicit InstalledApps(sim::SimFileSystem& files) : files_(files) {}

    void install(const std::string& bundleID, const std::string& path) {
        files_.addBundle({path, {{"CFBundleIdentifier", bundleID}}});
        paths_[bundleID] = path;
    }
    std::optional<std::string> browser;

    std::vector<std::shared_ptr<platform::RunningApplication>> runningApplications() const override { return {}; }
    std::shared_ptr<platform::RunningApplication> frontmostApplication() const override { return nullptr; }
    std::shared_ptr<platform::RunningApplication> runningApplication(int32_t) const override { return nullptr; }
    std::optional<std::string> urlForApplication(const std::string& bundleID) const override {
        const auto it = paths_.find(bundleID);
        return it == paths_.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<std::string> urlForApplicationToOpen(const std::string& url) const override {
        return url.starts_with("https://") ? browser : std::nullopt;
    }
    void openApplication(const std::string&, const platform::OpenConfiguration&, platform::OpenCompletion) override {}
    void open(const std::vector<std::string>&, const std::string&, const platform::OpenConfiguration&,
              platform::OpenCompletion) override {}
    bool openURL(const std::string&) override { return false; }
    void activateFileViewerSelecting(const std::vector<std::string>&) override {}

private:
    sim::SimFileSystem& files_;
    std::map<std::string, std::string> paths_;
};

// The standard domain of the simulated Mac, with the keys written (set or removed) in order.
class RecordingDefaults final : public platform::UserDefaultsSystem {
public:
    explicit RecordingDefaults(sim::SimDefaults& inner) : inner_(inner), standard_(inner.standard(), writes) {}

    platform::UserDefaults& standard() override { return standard_; }
    platform::UserDefaults& domain(std::string_view name) override { return inner_.domain(name); }

    std::vector<std::string> writes;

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
    return platform::PropertyValue::Data(text.begin(), text.end());
}

inline std::optional<OrderedJson> storedJson(const platform::UserDefaults& defaults, const std::string& key) {
    const auto data = defaults.data(key);
    if (!data.value) return std::nullopt;
    return DefaultsJson::decode(std::string(data.value->begin(), data.value->end()));
}

inline PinnedApp app(const std::string& bundleID) {
    return {bundleID, "/Applications/" + bundleID + ".app", bundleID};
}

inline std::vector<std::string> idsOf(const std::vector<PinnedApp>& apps) {
    std::vector<std::string> ids;
    for (const auto& a : apps) ids.push_back(a.bundleID);
    return ids;
}

// A simulated Mac with a few installed applications, and a store made on demand.
struct StoreTest {
    sim::SimMac mac;
    InstalledApps installed{mac.files};
    RecordingDefaults recording{mac.defaults};
    DiagnosticsCenter diagnostics{mac.platform()};
    platform::UserDefaults& defaults = mac.defaults.standard();
    std::vector<PinnedApp> dock;
    std::vector<SettingsStore::Change> changes;
    // The keys the last load wrote; `recording.writes` then holds what came after.
    std::vector<std::string> loadWrites;

    StoreTest() {
        installed.install("com.apple.finder", "/System/Library/CoreServices/Finder.app");
        installed.install("com.apple.Safari", "/Applications/Safari.app");
        installed.install("com.apple.mail", "/System/Applications/Mail.app");
        installed.browser = "/Applications/Safari.app";
    }

    platform::Platform platform() {
        auto p = mac.platform();
        p.workspace = &installed;
        p.defaults = &recording;
        return p;
    }

    std::unique_ptr<SettingsStore> makeStore() {
        recording.writes.clear();
        auto store = std::make_unique<SettingsStore>(platform(), diagnostics, [this] { return dock; });
        store->onChange = [this](const SettingsStore::Change& change) { changes.push_back(change); };
        loadWrites = std::exchange(recording.writes, {});
        return store;
    }
};

}  // namespace tamsel::test
