/*
 * Adapts a seam interface to the functions that change the system Dock and the menu bar's hiding.
 * The constructor builds one context for each of the two, and the overrides hand the matching
 * context on. Nothing about the Dock is cached here: its live, saved and chosen states are read
 * from the defaults at the time of the call, so an answer can change between two calls.
 */
#pragma once

#include <functional>

#include "app/shell/TrayServicesSeam.h"
#include "app/tray/DockManager.h"
#include "app/tray/MenuBarAutoHide.h"
#include "platform/UserDefaults.h"

namespace tamsel {

// The coordinator's hold on the system Dock and the menu bar's hiding, through the Dock's
// functions and the menu-bar functions. `taskbarEdge` gives the edge of the current settings.
class DockControl final : public DockControlSeam {
public:
    // Both contexts are given the same diagnostics centre; the Dock's holds it by reference, so
    // the centre must outlive this object.
    DockControl(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                std::function<TaskbarEdge()> taskbarEdge)
        : dock_{platform, diagnostics, std::move(taskbarEdge)}, menuBar_{platform, diagnostics} {}

    void dockReapplyAtLaunch() override { DockManager::dockReapplyAtLaunch(dock_); }
    void menuBarReapplyAtLaunch() override { tamsel::menuBarReapplyAtLaunch(menuBar_); }
    void dockFollowTaskbarEdge(TaskbarEdge edge) override { DockManager::dockFollowTaskbarEdge(dock_, edge); }
    void dockRestore(bool keepDesired) override { DockManager::dockRestore(dock_, keepDesired); }
    std::optional<DockChoice> dockCurrentChoice() const override { return DockManager::dockCurrentChoice(dock_); }
    std::optional<bool> menuBarReadOriginal() const override { return tamsel::menuBarReadOriginal(menuBar_); }
    void menuBarWriteAutoHide(bool hidden) override { tamsel::menuBarWriteAutoHide(menuBar_, hidden); }
    // Drops the saved value without writing the menu bar's setting, so the live hiding stays as it
    // is.
    void menuBarForgetOriginal() override { menuBar_.platform.defaults->standard().remove(menuBarOriginalKey); }
    // False when no readable state is saved, as there is then nothing to compare with. With "left"
    // saved and "bottom" live it is true.
    bool dockDiffersFromOriginal() const override {
        const auto saved = DockManager::dockSavedState(dock_);
        return saved && *saved != DockManager::dockRead(dock_);
    }
    bool menuBarDiffersFromOriginal() const override { return tamsel::menuBarDiffersFromOriginal(menuBar_); }
    std::vector<PinnedApp> dockPinnedApps() const override { return DockManager::dockPinnedApps(dock_); }
    void dockSetChoice(DockChoice choice) override { DockManager::dockSetChoice(dock_, choice); }
    void dockSetMinimizeEffect(MinimizeEffect effect) override { DockManager::dockSetMinimizeEffect(dock_, effect); }
    DockManager::State dockRead() const override { return DockManager::dockRead(dock_); }
    // Reads the program's own defaults, not the Dock's. The view passed to the decoder points into
    // `data`, which lives until the return.
    std::optional<DockManager::State> defaultsDecodeDockState(const std::string& key) const override {
        const auto data = dock_.platform.defaults->standard().data(key).value;
        if (!data) return std::nullopt;
        return DockManager::State::decode(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    }
    void menuBarSetAutoHide(bool hidden) override { tamsel::menuBarSetAutoHide(menuBar_, hidden); }
    void menuBarRestore(bool keepDesired) override { tamsel::menuBarRestore(menuBar_, keepDesired); }

    const DockManager::Context& dock() const { return dock_; }
    const MenuBarContext& menuBar() const { return menuBar_; }

private:
    DockManager::Context dock_;
    MenuBarContext menuBar_;
};

}  // namespace tamsel
