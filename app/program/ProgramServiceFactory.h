#pragma once

#include <memory>

#include "app/program/ProgramTraySources.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/taskmanager/ResourceMeter.h"
#include "app/tray/MenuBarExtras.h"

namespace tamsel {

// The services of the running program: the base's, and what needs the screen or samples the
// machine.
class ProgramServiceFactory : public ServiceFactory {
public:
    using ServiceFactory::ServiceFactory;

    // The taskbars and the clock they share; the bars show the tray's sources.
    std::unique_ptr<BarFactory> makeBarFactory() override;
    // The coordinator's handle on the one resource meter.
    std::unique_ptr<ResourceMeterSeam> makeResourceMeter() override;
    // The window list's popup on its panel.
    std::unique_ptr<WindowListControllerSeam> makeWindowList(SettingsStore& store) override;
    // The keyboard window switcher on its panel.
    std::unique_ptr<WindowSwitcherSeam> makeWindowSwitcher(SettingsStore& store) override;
    // The Task Manager window's controller.
    std::unique_ptr<TaskManagerControllerSeam> makeTaskManager(SettingsStore& store, MemoryTrim& trim) override;
    // Edge snapping with its preview panel.
    std::unique_ptr<EdgeSnapWatcherSeam> makeEdgeSnapWatcher() override;
    // The search model, whose open state the bars' search control follows.
    std::unique_ptr<SearchModelSeam> makeSearchModel(SettingsStore& store) override;
    // The Start menu on its panel, over the one search model.
    std::unique_ptr<StartMenuControllerSeam> makeStartMenu(SettingsStore& store, SearchModelSeam& searchModel,
                                                           MemoryTrim& trim) override;
    // Keeps top bars clear of the revealed menu bar.
    std::unique_ptr<MenuBarFollowerSeam> makeMenuBarFollower() override;
    // The calendar popup, the hidden-icons popup over the one menu-bar item reader, the
    // quick-settings popup over the one tray status and the weather popup over the one weather,
    // each on its panel.
    std::unique_ptr<TrayPopupSeam> makePopup(Popup popup, SettingsStore& store) override;
    // The coordinator's handle on the one menu-bar item reader.
    std::unique_ptr<MenuBarExtrasSeam> makeMenuBarExtras(const ScreenCaptureAccess& access) override;
    // The cover over the Dock in a window of its own.
    std::unique_ptr<DockMenuCoverSeam> makeDockMenuCover(const ScreenCaptureAccess& access) override;
    // The coordinator's handle on the one Dock badge reader, whose badges the bars show.
    std::unique_ptr<StartableSeam> makeDockBadges() override;
    // The coordinator's handle on the one weather, whose report the bars show.
    std::unique_ptr<TaskbarWeatherSeam> makeWeather(SettingsStore& store) override;
    // The taskbar's search on its two panels.
    std::unique_ptr<SearchControllerSeam> makeSearch(SettingsStore& store, SearchModelSeam& model) override;
    // The settings window, made empty; its view is built over the coordinator on the first show.
    std::unique_ptr<SettingsWindowSeam> makeSettingsWindow() override;
    // The release-feed check with its alerts.
    std::unique_ptr<UpdateCheckerSeam> makeUpdateChecker() override;
    // What's New in its window.
    std::unique_ptr<WhatsNewControllerSeam> makeWhatsNew() override;
    // The first-run wizard in its window.
    std::unique_ptr<OnboardingWindowSeam> makeOnboardingWindow() override;

    // The one resource meter, made on first use and kept while the factory lives, so it
    // outlives the handles and the bars that read it.
    ResourceMeter& resourceMeter();
    // The one menu-bar item reader, made on first use and kept while the factory lives.
    MenuBarExtras& menuBarExtras();
    TraySources& tray();

private:
    std::unique_ptr<ResourceMeter> meter_;
    std::unique_ptr<MenuBarExtras> extras_;
    std::unique_ptr<ProgramTraySources> tray_;
};

}  // namespace tamsel
