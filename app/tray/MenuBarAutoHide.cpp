#include "app/tray/MenuBarAutoHide.h"

#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

namespace tamsel {

namespace {

platform::UserDefaults& globalDomain(const MenuBarContext& context) {
    return context.platform.defaults->domain(platform::DefaultsDomain::global);
}

// The live value as stored; none when absent or no flag.
std::optional<bool> liveHiding(const MenuBarContext& context) {
    return globalDomain(context).boolValue(menuBarHidingKey).value;
}

const char* flagText(bool value) { return value ? "true" : "false"; }

}  // namespace

std::optional<bool> menuBarReadOriginal(const MenuBarContext& context) {
    return context.platform.defaults->standard().boolValue(menuBarOriginalKey).value;
}

void menuBarWriteAutoHide(const MenuBarContext& context, bool hide) {
    if (liveHiding(context).value_or(false) == hide) return;
    auto& global = globalDomain(context);
    global.set(menuBarHidingKey, hide);
    global.synchronize();
    context.platform.distributedNotifications->post({platform::NotificationName::menuBarHidingChanged, "", {}});
}

void menuBarSetAutoHide(const MenuBarContext& context, bool hide) {
    auto& defaults = context.platform.defaults->standard();
    defaults.set(menuBarDesiredKey, hide);
    if (!menuBarReadOriginal(context)) defaults.set(menuBarOriginalKey, liveHiding(context).value_or(false));
    menuBarWriteAutoHide(context, hide);
    context.diagnostics.info(std::string("menu bar auto-hide ") + flagText(hide));
}

void menuBarReapplyAtLaunch(const MenuBarContext& context) {
    const auto wish = context.platform.defaults->standard().boolValue(menuBarDesiredKey).value;
    if (!wish || liveHiding(context).value_or(false) == *wish) return;
    menuBarSetAutoHide(context, *wish);
    context.diagnostics.info(std::string("menu bar applied again at launch: ") + flagText(*wish));
}

void menuBarRestore(const MenuBarContext& context, bool keepDesired) {
    auto& defaults = context.platform.defaults->standard();
    if (!keepDesired) defaults.remove(menuBarDesiredKey);
    const auto original = menuBarReadOriginal(context);
    if (!original) return;
    menuBarWriteAutoHide(context, *original);
    defaults.remove(menuBarOriginalKey);
    context.diagnostics.info("menu bar restored");
}

bool menuBarDiffersFromOriginal(const MenuBarContext& context) {
    const auto original = menuBarReadOriginal(context);
    return original && liveHiding(context).value_or(false) != *original;
}

}  // namespace tamsel
