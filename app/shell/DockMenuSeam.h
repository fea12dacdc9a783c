#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/shell/InertNotice.h"
#include "core/DockMenu.h"
#include "core/Geometry.h"

namespace tamsel {

// How the coordinator reads and presses applications' Dock menus (the reader of the tray's
// subsystem), and covers the Dock meanwhile.
class DockMenuReaderSeam {
public:
    virtual ~DockMenuReaderSeam() = default;
    // Starts following this program's own menus; only the first call does anything.
    virtual void dockMenuTrackOwnMenus() = 0;
    // A menu of this program tracks, begun less than 60 s ago.
    virtual bool dockMenuOwnMenuOpen() const = 0;
    // The frame (accessibility coordinates) of the application's Dock tile; none without one.
    virtual std::optional<Rect> dockMenuTileFrame(const std::string& appPath) = 0;
    // Reads the menu off the main thread; `completion` gets the kept entries, or none when the
    // read failed, on the main thread. A reader that goes first stops the read and answers
    // nothing.
    virtual void dockMenuReadOnQueue(const std::string& appPath, const std::set<std::string>& windowTitles,
                                     std::function<void(std::optional<std::vector<DockMenuEntry>>)> completion) = 0;
    // Opens the menu and presses the item at the title path; blocks; true when pressed.
    virtual bool dockMenuPress(const std::string& appPath, const std::vector<std::string>& titlePath) = 0;
};

// The picture laid over the Dock while its menu is open.
class DockMenuCoverSeam {
public:
    virtual ~DockMenuCoverSeam() = default;
    // Takes a hold for the tile's frame (accessibility coordinates); `done` runs once the cover
    // shows, or at once when there is none.
    virtual void acquire(const Rect& tileFrame, std::function<void()> done) = 0;
    // Gives a hold back; at none the cover goes `delay` seconds later.
    virtual void release(double delay) = 0;
};

class InertDockMenuReader : public DockMenuReaderSeam {
public:
    explicit InertDockMenuReader(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "dock menus") {}
    void dockMenuTrackOwnMenus() override {}
    bool dockMenuOwnMenuOpen() const override { return false; }
    std::optional<Rect> dockMenuTileFrame(const std::string&) override { return std::nullopt; }
    void dockMenuReadOnQueue(const std::string&, const std::set<std::string>&,
                             std::function<void(std::optional<std::vector<DockMenuEntry>>)> completion) override {
        notice_();
        completion(std::nullopt);
    }
    bool dockMenuPress(const std::string&, const std::vector<std::string>&) override {
        notice_();
        return false;
    }

private:
    InertNotice notice_;
};

class InertDockMenuCover : public DockMenuCoverSeam {
public:
    void acquire(const Rect&, std::function<void()> done) override { done(); }
    void release(double) override {}
};

}  // namespace tamsel
