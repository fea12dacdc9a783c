/*
 * Turns the unpinned menu-bar items and the companion applications into grid entries, and drives
 * the panel that shows them. A change in the settings store or the item reader is passed on as
 * `contentChanged`; the entries are built anew at each call to `entries`, so a listener has to ask
 * again. Opening asks for a fresh read, measures and places the panel, and only then starts the
 * click-away watch that leads back to `close`.
 */
#include "app/tray/HiddenIconsPopup.h"

#include "app/shell/SettingsStore.h"
#include "app/tracking/LaunchHelpers.h"
#include "app/tray/MenuBarExtras.h"
#include "core/ScreenGeometry.h"
#include "core/TrayExtras.h"
#include "platform/RunLoop.h"

namespace tamsel {

HiddenIconsPopup::HiddenIconsPopup(const platform::Platform& platform, SettingsStore& store, MenuBarExtras& extras,
                                   const MakeSurface& makeSurface)
    : platform_(platform), store_(store), extras_(extras), icons_(*platform.icons) {
    model.onSelect = [this](const HiddenIconsModel::Entry& entry) {
        // This `onSelect` is the popup's own, not the model's, and is looked up at the click, so
        // it may be set after construction.
        if (onSelect) onSelect(entry.id, entry.kind == HiddenIconsModel::Entry::Kind::tamselApp);
    };
    // `surface_` is still null while `makeSurface` runs, so the maker must not call `isVisible`,
    // `show` or `close`.
    surface_ = makeSurface(*this);
    surface_->menuForRightClick = [this] { return contextMenuForHovered(); };
    storeChanged_ = store_.published.connect([this] { contentChanged.emit(); });
    extrasChanged_ = extras_.published.connect([this] { contentChanged.emit(); });
}

HiddenIconsPopup::~HiddenIconsPopup() = default;

const TaskbarSettings& HiddenIconsPopup::settings() const { return store_.settings(); }

bool HiddenIconsPopup::isVisible() const { return surface_->isVisible(); }

std::vector<HiddenIconsModel::Entry> HiddenIconsPopup::entries(const TaskbarSettings& settings,
                                                               const MenuBarExtras& extras) {
    using Entry = HiddenIconsModel::Entry;
    std::vector<Entry> result;
    for (const MenuBarExtra& extra : extras.extras()) {
        if (!TrayExtras::isShown(extra.identifier, extra.bundleID, settings) || TrayExtras::isPinned(extra.id, settings))
            continue;
        const MenuBarExtraImage image = extras.image(extra);
        result.push_back({extra.id, Entry::Kind::extra, extra.name, image.image, image.isTemplate});
    }
    for (const auto& [bundleID, name] : installedCompanionApps(platform_))
        result.push_back({bundleID, Entry::Kind::tamselApp, name, icons_.icon(findApplication(platform_, bundleID)), false});
    return result;
}

void HiddenIconsPopup::show(TaskbarBarSeam& bar) {
    if (surface_->isVisible()) {
        close();
        return;
    }
    // The read finishes later, so the size measured next is that of the items known now; new ones
    // arrive through `contentChanged`.
    extras_.refresh(true);
    const Size size = surface_->fittingSize();
    const Rect anchor = bar.screenFrame(HitTarget::plain(HitTarget::Kind::hiddenIcons)).value_or(bar.panelFrame());
    surface_->setFrame(ScreenGeometry::popupFrame(size, anchor, PopupAlignment::center(), settings().edge,
                                                  bar.panelFrame(), bar.display().screen.visibleFrame, gap, margin));
    surface_->orderFrontRegardless();
    clickAway_.start([this] { close(); });
}

void HiddenIconsPopup::close() {
    clickAway_.stop();
    // Otherwise a right click after the next opening could get the menu of an entry hovered
    // earlier.
    model.hoveredID.set(std::nullopt);
    surface_->orderOut();
}

std::optional<platform::Menu> HiddenIconsPopup::contextMenuForHovered() const {
    const auto& hovered = model.hoveredID.get();
    if (!hovered || !menuForEntry) return std::nullopt;
    return menuForEntry(*hovered);
}

}  // namespace tamsel
