/*
 * Builds the running program's services and joins each to the views it shows. The resource meter,
 * the menu-bar item reader and the tray's sources are made on first request and kept by the
 * factory; the coordinator's handles and the bars work on those same objects. Making the weather,
 * the badges or the search model also hooks it to the tray's sources, in whatever order the
 * requests come. Many view makers keep a pointer to the factory and references to the store, so
 * both must outlive the services handed out.
 */
#include "app/program/ProgramServiceFactory.h"

#include "app/arrangement/EdgeSnapWatcher.h"
#include "app/shell/support/MemoryTrim.h"
#include "app/taskmanager/TaskManagerController.h"
#include "app/tray/CalendarPopup.h"
#include "app/tray/HiddenIconsPopup.h"
#include "app/tray/DockMenuCover.h"
#include "app/tray/MenuBarFollower.h"
#include "app/tray/views/CalendarPanel.h"
#include "app/tray/views/DockCoverWindowView.h"
#include "app/tray/views/HiddenIconsPanel.h"
#include "app/start/SearchController.h"
#include "app/start/SearchModel.h"
#include "app/start/StartMenuController.h"
#include "app/start/views/SearchPanels.h"
#include "app/start/views/StartMenuPanel.h"
#include "app/tray/PowerActions.h"
#include "app/tray/QuickSettingsPopup.h"
#include "app/tray/views/QuickSettingsPanel.h"
#include "app/tray/views/WeatherPanel.h"
#include "app/tray/WeatherPopup.h"
#include "app/windows/WindowListController.h"
#include "app/windows/WindowSwitcher.h"

#include "app/arrangement/views/SnapPreviewPanel.h"
#include "app/onboarding/UpdateChecker.h"
#include "app/onboarding/views/OnboardingWindow.h"
#include "app/onboarding/views/WhatsNewWindow.h"
#include "app/settings/views/SettingsWindow.h"
#include "app/shell/AppLanguage.h"
#include "core/Localization.h"
#include "platform/UserDefaults.h"
#include "app/taskbar/TaskbarBarFactory.h"
#include "app/taskmanager/views/TaskManagerWindow.h"
#include "app/windows/views/WindowListPanel.h"
#include "app/windows/views/WindowSwitcherPanel.h"

namespace tamsel {

namespace {

// The coordinator's side of the shared meter: it switches the meter and hears each sample.
class ResourceMeterHandle final : public ResourceMeterSeam {
public:
    // Takes the meter's single update hook and passes each call on to this handle's own onUpdate,
    // which may be unset. Keep one handle at a time: a second would take the hook over, and the
    // end of either one clears it.
    explicit ResourceMeterHandle(ResourceMeter& meter) : meter_(meter) {
        meter_.onUpdate = [this] {
            if (onUpdate) onUpdate();
        };
    }
    // The meter belongs to the factory and outlives this handle, while its hook captures this
    // object; left in place, the next sample would call into a destroyed handle.
    ~ResourceMeterHandle() override { meter_.onUpdate = nullptr; }
    ResourceMeterHandle(const ResourceMeterHandle&) = delete;
    ResourceMeterHandle& operator=(const ResourceMeterHandle&) = delete;

    bool isActive() const override { return meter_.isActive(); }
    void setActive(bool active) override { meter_.setActive(active); }
    std::optional<double> cpu() const override { return meter_.cpu(); }
    std::optional<double> memory() const override { return meter_.memory(); }

private:
    ResourceMeter& meter_;
};

// The coordinator's side of the shared menu-bar item reader.
class MenuBarExtrasHandle final : public MenuBarExtrasSeam {
public:
    // The reader is given the address of the capture access, so that object must live at least as
    // long as this handle.
    MenuBarExtrasHandle(MenuBarExtras& extras, const ScreenCaptureAccess& access) : extras_(extras) {
        extras_.setCaptureAccess(&access);
    }
    // Takes the address back, since the reader lives on in the factory after the handle is gone.
    // As with the meter, a second handle alive at the same time would lose its access here.
    ~MenuBarExtrasHandle() override { extras_.setCaptureAccess(nullptr); }
    MenuBarExtrasHandle(const MenuBarExtrasHandle&) = delete;
    MenuBarExtrasHandle& operator=(const MenuBarExtrasHandle&) = delete;

    bool isRunning() const override { return extras_.isRunning(); }
    void start() override { extras_.start(); }
    void stop() override { extras_.stop(); }
    void press(const std::string& id) override { extras_.press(id); }
    bool lists(const std::string& id) const override { return extras_.lists(id); }
    std::optional<std::string> extraName(const std::string& id) const override { return extras_.extraName(id); }

private:
    MenuBarExtras& extras_;
};

}  // namespace

// Asking for the tray here also makes the meter, the tray status and the menu-bar item reader if
// nothing has asked for them yet. The bars get a pointer to the factory's own tray sources, so the
// factory must outlive them.
std::unique_ptr<BarFactory> ProgramServiceFactory::makeBarFactory() {
    return std::make_unique<TaskbarBarFactory>(platform, tracking().permission(), &tray());
}

std::unique_ptr<ResourceMeterSeam> ProgramServiceFactory::makeResourceMeter() {
    return std::make_unique<ResourceMeterHandle>(resourceMeter());
}

ResourceMeter& ProgramServiceFactory::resourceMeter() {
    if (!meter_) meter_ = std::make_unique<ResourceMeter>(platform);
    return *meter_;
}

// Each popup gets a maker for its panel rather than a finished panel. For Popup::weather, the
// popup is built over the shared weather of this store, and its maker later wraps that popup in a
// WeatherPanel. A kind not matched here falls through to the base factory.
std::unique_ptr<TrayPopupSeam> ProgramServiceFactory::makePopup(Popup popup, SettingsStore& store) {
    if (popup == Popup::hiddenIcons)
        return std::make_unique<HiddenIconsPopup>(platform, store, menuBarExtras(), [this, &store](HiddenIconsPopup& shown) {
            return std::make_unique<HiddenIconsPanel>(platform, store, shown);
        });
    if (popup == Popup::quickSettings)
        return std::make_unique<QuickSettingsPopup>(platform, store, trayStatus(), [this, &store] {
            return std::make_unique<QuickSettingsPanel>(platform, store, trayStatus());
        });
    if (popup == Popup::calendar)
        return std::make_unique<CalendarPopup>(platform, store, [this, &store](CalendarPopup& shown) {
            return std::make_unique<CalendarPanel>(platform, store, shown);
        });
    if (popup == Popup::weather)
        return std::make_unique<WeatherPopup>(platform, store, taskbarWeather(store), [this, &store](WeatherPopup& shown) {
            return std::make_unique<WeatherPanel>(platform, store, shown);
        });
    return ServiceFactory::makePopup(popup, store);
}

// The base makes the coordinator's handle; the tray is then pointed at the same shared weather, so
// bars and coordinator read one report.
std::unique_ptr<TaskbarWeatherSeam> ProgramServiceFactory::makeWeather(SettingsStore& store) {
    auto handle = ServiceFactory::makeWeather(store);
    // Called for its effect: it makes the sources if they do not exist yet, as when the weather is
    // requested before the bars. Without it the next line could go through a null pointer.
    tray();
    tray_->followWeather(taskbarWeather(store));
    return handle;
}

// Works like makeWeather: the base's handle goes to the coordinator, and the tray, made first if
// need be, follows the shared badge reader.
std::unique_ptr<StartableSeam> ProgramServiceFactory::makeDockBadges() {
    auto handle = ServiceFactory::makeDockBadges();
    tray();
    tray_->followBadges(dockBadges());
    return handle;
}

std::unique_ptr<MenuBarFollowerSeam> ProgramServiceFactory::makeMenuBarFollower() {
    return std::make_unique<MenuBarFollower>(platform);
}

MenuBarExtras& ProgramServiceFactory::menuBarExtras() {
    if (!extras_) extras_ = std::make_unique<MenuBarExtras>(platform, diagnostics);
    return *extras_;
}

std::unique_ptr<MenuBarExtrasSeam> ProgramServiceFactory::makeMenuBarExtras(const ScreenCaptureAccess& access) {
    return std::make_unique<MenuBarExtrasHandle>(menuBarExtras(), access);
}

// The cover's view is made at once, unlike the panels that come from makers, so the platform's
// screens must already be set.
std::unique_ptr<DockMenuCoverSeam> ProgramServiceFactory::makeDockMenuCover(const ScreenCaptureAccess& access) {
    return std::make_unique<DockMenuCover>(platform, access, std::make_unique<DockCoverWindowView>(*platform.screens));
}

// Builds the sources over the shared meter and tray status, and joins the item reader once.
// Weather, badges and search join later from their own make methods. In the header tray_ is
// declared after the meter and the reader, so it is destroyed before them; keep that order.
TraySources& ProgramServiceFactory::tray() {
    if (!tray_) {
        tray_ = std::make_unique<ProgramTraySources>(resourceMeter(), trayStatus());
        tray_->followExtras(menuBarExtras());
    }
    return *tray_;
}

std::unique_ptr<WindowListControllerSeam> ProgramServiceFactory::makeWindowList(SettingsStore& store) {
    return std::make_unique<WindowListController>(platform, store, [this, &store](WindowListModel& model) {
        return std::make_unique<WindowListPanel>(platform, store, model);
    });
}

std::unique_ptr<WindowSwitcherSeam> ProgramServiceFactory::makeWindowSwitcher(SettingsStore& store) {
    return std::make_unique<WindowSwitcher>(platform, diagnostics, [this, &store](WindowSwitcherModel& model) {
        return std::make_unique<WindowSwitcherPanel>(platform, store, model);
    });
}

// The trim is captured by reference and called when the controller asks for it, so it must outlive
// the controller, as the store must.
std::unique_ptr<TaskManagerControllerSeam> ProgramServiceFactory::makeTaskManager(SettingsStore& store, MemoryTrim& trim) {
    return std::make_unique<TaskManagerController>(
        platform, diagnostics, [&trim] { trim.trimMemorySoon(); },
        [this, &store](TaskManagerModel& model) { return TaskManagerWindow::make(model, store, platform); });
}

std::unique_ptr<EdgeSnapWatcherSeam> ProgramServiceFactory::makeEdgeSnapWatcher() {
    return std::make_unique<EdgeSnapWatcher>(platform, [this] { return std::make_unique<SnapPreviewPanel>(platform); });
}

std::unique_ptr<SearchModelSeam> ProgramServiceFactory::makeSearchModel(SettingsStore& store) {
    auto made = ServiceFactory::makeSearchModel(store);
    // The tray follows the open state only of a SearchModel; for another implementation of the
    // interface the cast gives null and the model is returned without being joined to the tray.
    if (auto* model = dynamic_cast<SearchModel*>(made.get())) {
        tray();
        tray_->followSearch(model->isActive);
    }
    return made;
}

// The menu needs the concrete SearchModel, not just its interface. Any other model goes to the
// base factory, so a model from makeSearchModel that is a SearchModel gets the full menu on its
// panel.
std::unique_ptr<StartMenuControllerSeam> ProgramServiceFactory::makeStartMenu(SettingsStore& store,
                                                                              SearchModelSeam& searchModel,
                                                                              MemoryTrim& trim) {
    auto* search = dynamic_cast<SearchModel*>(&searchModel);
    if (!search) return ServiceFactory::makeStartMenu(store, searchModel, trim);
    auto menu = std::make_unique<StartMenuController>(
        platform, store, *search, tracking().catalog(), [&trim] { trim.trimMemorySoon(); },
        [this, &store](StartMenuModel& model) {
            return std::make_unique<StartMenuPanel>(platform, store, tracking().catalog(), icons(), model);
        });
    // The menu's model only names the action; carrying it out needs the platform and the
    // diagnostics, which this hook takes from the factory when it is called.
    menu->model().performPowerAction = [this](PowerAction action) { performPowerAction(platform, diagnostics, action); };
    return menu;
}

// Makes the same choice as makeStartMenu, on the same model object, so the Start menu and the
// taskbar's search share one search state.
std::unique_ptr<SearchControllerSeam> ProgramServiceFactory::makeSearch(SettingsStore& store, SearchModelSeam& model) {
    auto* search = dynamic_cast<SearchModel*>(&model);
    if (!search) return ServiceFactory::makeSearch(store, model);
    return std::make_unique<SearchController>(platform, store, *search, tracking().catalog(),
                                              [this, &store](SearchModel& shown) {
                                                  return std::make_unique<SearchPanels>(platform, store, shown);
                                              });
}

std::unique_ptr<SettingsWindowSeam> ProgramServiceFactory::makeSettingsWindow() {
    // What shows this run is what was picked at start, whatever was stored since.
    LanguageEnvironment language = AppLanguage::launchEnvironment(platform);
    // Replaces the whole list with the one language being shown, before the environment is moved
    // into the window's context.
    language.runLocalizations = {Localization::shared().language()};
    return std::make_unique<SettingsWindow>(SettingsContext{platform, diagnostics, std::move(language)});
}

std::unique_ptr<UpdateCheckerSeam> ProgramServiceFactory::makeUpdateChecker() {
    return std::make_unique<UpdateChecker>(platform, diagnostics);
}

std::unique_ptr<WhatsNewControllerSeam> ProgramServiceFactory::makeWhatsNew() {
    // This maker captures its own copy of the platform instead of the factory. The copy still
    // holds pointers, so the services behind them must be alive when the window is made.
    return std::make_unique<WhatsNewController>(platform, diagnostics, Localization::shared().language(),
                                                [platform = platform] { return std::make_unique<WhatsNewWindow>(platform); });
}

std::unique_ptr<OnboardingWindowSeam> ProgramServiceFactory::makeOnboardingWindow() {
    return std::make_unique<OnboardingWindow>(platform, diagnostics);
}

}  // namespace tamsel
