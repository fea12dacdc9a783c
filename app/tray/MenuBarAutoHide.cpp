/*
 * Switches the system's menu-bar hiding flag and keeps two values in the program's own defaults:
 * the user's wish and the flag as it was before. Setting saves the earlier value before it writes;
 * restoring writes that value back and then drops it, so the next setting saves afresh. An absent
 * live flag counts as false throughout.
 */
#include "app/tray/MenuBarAutoHide.h"

#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

namespace tamsel {

namespace {

platform::UserDefaults& menuBarGlobalDomain(const MenuBarContext& context) {
    return context.platform.defaults->domain(platform::DefaultsDomain::global);
}

// The live value as stored; none when absent or no flag.
std::optional<bool> liveMenuBarHiding(const MenuBarContext& context) {
    return menuBarGlobalDomain(context).boolValue(menuBarHidingKey).value;
}

const char* menuBarFlagText(bool value) { return value ? "true" : "false"; }

}  // namespace

std::optional<bool> menuBarReadOriginal(const MenuBarContext& context) {
    return context.platform.defaults->standard().boolValue(menuBarOriginalKey).value;
}

void menuBarWriteAutoHide(const MenuBarContext& context, bool hide) {
    // With no flag stored, asking for false writes nothing and leaves the key absent.
    if (liveMenuBarHiding(context).value_or(false) == hide) return;
    auto& global = menuBarGlobalDomain(context);
    global.set(menuBarHidingKey, hide);
    // Flushed before the post, so that a listener reading the flag when told finds the new value.
    global.synchronize();
    context.platform.distributedNotifications->post({platform::NotificationName::menuBarHidingChanged, "", {}});
}

void menuBarSetAutoHide(const MenuBarContext& context, bool hide) {
    auto& defaults = context.platform.defaults->standard();
    defaults.set(menuBarDesiredKey, hide);
    // Has to precede the write, which would otherwise be saved as the earlier value. The test is
    // for presence, so a saved false is kept too: from false, setting true and then false leaves
    // false saved.
    if (!menuBarReadOriginal(context)) defaults.set(menuBarOriginalKey, liveMenuBarHiding(context).value_or(false));
    menuBarWriteAutoHide(context, hide);
    context.diagnostics.info(std::string("menu bar auto-hide ") + menuBarFlagText(hide));
}

void menuBarReapplyAtLaunch(const MenuBarContext& context) {
    const auto wish = context.platform.defaults->standard().boolValue(menuBarDesiredKey).value;
    if (!wish || liveMenuBarHiding(context).value_or(false) == *wish) return;
    // After a restore that kept the wish no earlier value is stored, so this call saves the
    // present one again.
    menuBarSetAutoHide(context, *wish);
    context.diagnostics.info(std::string("menu bar applied again at launch: ") + menuBarFlagText(*wish));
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
    return original && liveMenuBarHiding(context).value_or(false) != *original;
}

}  // namespace tamsel
