#include "app/shell/support/KeepAside.h"

#include "app/shell/support/DiagnosticsCenter.h"

namespace tamsel::KeepAside {

namespace {
std::string fileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void defaultsValue(platform::UserDefaults& defaults, const std::string& key, DiagnosticsCenter& diagnostics) {
    const auto stored = defaults.object(key);
    if (!stored) return;
    defaults.set(key + suffix, *stored);
    diagnostics.warning("unreadable value of " + key + " kept as " + key + suffix);
}

void file(platform::FileSystem& files, const std::string& path, DiagnosticsCenter& diagnostics) {
    if (!files.exists(path)) return;
    const std::string name = fileName(path);
    if (const auto moved = files.moveItem(path, path + suffix); !moved) {
        diagnostics.warning("unreadable " + name + " could not be kept aside: " + moved.error);
        return;
    }
    diagnostics.warning("unreadable " + name + " kept as " + name + suffix);
}

}  // namespace tamsel::KeepAside
