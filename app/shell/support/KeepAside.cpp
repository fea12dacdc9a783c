/*
 * Preserves unreadable data under a free name that SetAside::name picks by probing the store. A
 * defaults value is copied, so the original stays until the caller overwrites it, whereas a file
 * is moved and its path becomes free. Both log the outcome as a warning.
 */
#include "app/shell/support/KeepAside.h"

#include "app/shell/support/DiagnosticsCenter.h"

namespace tamsel::KeepAside {

namespace {
std::string fileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

bool defaultsValue(platform::UserDefaults& defaults, const std::string& key, DiagnosticsCenter& diagnostics) {
    const auto stored = defaults.object(key);
    // With nothing stored there is nothing to lose, so this counts as success.
    if (!stored) return true;
    const auto aside = SetAside::name(key, [&](const std::string& name) { return defaults.object(name).has_value(); });
    if (!aside) {
        diagnostics.warning("unreadable value of " + key + " could not be kept aside: every name is taken");
        return false;
    }
    defaults.set(*aside, *stored);
    diagnostics.warning("unreadable value of " + key + " kept as " + *aside);
    return true;
}

void file(platform::FileSystem& files, const std::string& path, DiagnosticsCenter& diagnostics) {
    // A second call for a file that was already moved ends here, without another warning.
    if (!files.exists(path)) return;
    const std::string name = fileName(path);
    // The probe gets full candidate paths, so the new name lies beside the original; the warnings
    // show just the last path component.
    const auto aside = SetAside::name(path, [&](const std::string& candidate) { return files.occupied(candidate); });
    if (!aside) {
        diagnostics.warning("unreadable " + name + " could not be kept aside: every name is taken");
        return;
    }
    if (const auto moved = files.moveItem(path, *aside); !moved) {
        diagnostics.warning("unreadable " + name + " could not be kept aside: " + moved.error);
        return;
    }
    diagnostics.warning("unreadable " + name + " kept as " + fileName(*aside));
}

}  // namespace tamsel::KeepAside
