#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/shell/DockMenuSeam.h"
#include "core/Date.h"
#include "core/DockMenu.h"
#include "platform/Accessibility.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/Queue.h"
#include "platform/WorkGuard.h"

namespace tamsel {

class DiagnosticsCenter;

// Opens an application's Dock menu for a moment through the Dock's accessibility elements,
// reads it into plain values and closes it again, keeping only the application's own groups
// (never the window list the Dock puts first); or opens it and presses one item by its title
// path. Reads are blocking and run on a serial queue of their own; a read is refused while a
// menu of this program tracks. A read running when the reader goes stops at its next step and
// closes the menu, and the reader waits for it. Log lines start "dock menu: " and hold counts
// and timings, never titles. One per program, made by the coordinator's factory.
class DockMenuReader final : public DockMenuReaderSeam {
public:
    DockMenuReader(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ~DockMenuReader() override;
    DockMenuReader(const DockMenuReader&) = delete;
    DockMenuReader& operator=(const DockMenuReader&) = delete;

    // Installs the own-menu observers once; safe to call again.
    void dockMenuTrackOwnMenus() override;
    // A menu of this program tracks, and began less than 60 s ago.
    bool dockMenuOwnMenuOpen() const override;
    // Runs `dockMenuRead` on the queue; `completion` gets its result on the main thread.
    void dockMenuReadOnQueue(const std::string& appPath, const std::set<std::string>& windowTitles,
                             std::function<void(std::optional<std::vector<DockMenuEntry>>)> completion) override;
    // Blocking. None when refused or when no menu could be opened.
    std::optional<std::vector<DockMenuEntry>> dockMenuRead(const std::string& appPath,
                                                           const std::set<std::string>& windowTitles);
    struct Tile {
        platform::AXUIElement element;  // null: none
        int looked = 0;                 // Dock items looked at
    };
    // Blocking: the application's tile, by location first, else by title.
    Tile dockMenuFindTile(const std::string& appPath);
    // The tile's frame (accessibility coordinates) from its position and size; none without
    // a tile or either value.
    std::optional<Rect> dockMenuTileFrame(const std::string& appPath) override;
    // Blocking, up to about one second: the open menu element.
    platform::AXUIElement dockMenuShowMenu(const std::string& appPath);
    std::vector<DockMenuEntry> dockMenuReadTree(const platform::AXUIElement& menu);
    DockMenuEntry dockMenuReadEntry(const platform::AXUIElement& item);
    void dockMenuDismiss(const platform::AXUIElement& menu);
    // Blocking, on the caller's thread: true when the item was pressed.
    bool dockMenuPress(const std::string& appPath, const std::vector<std::string>& titlePath) override;
    void dockMenuLog(std::string message, bool warning);

    static constexpr double messagingTimeout = 0.4;
    static constexpr int maxPolls = 100;
    static constexpr double pollInterval = 0.01;
    static constexpr double ownMenuLimit = 60;

private:
    struct KnownWindows {
        std::set<std::string> titles;  // cut as the Dock's items are
        bool any = false;              // a window is listed, named or not
    };
    // Blocking: the windows of every running instance of the application as the window server
    // lists them and as the application itself does through accessibility. The window server
    // lists the windows of an application that does not answer (hung, or busy after launch), as
    // the Dock does, but names them only to a program that may record the screen.
    KnownWindows applicationWindows(const std::string& appPath);
    platform::AXUIElement firstMenuChild(const platform::AXUIElement& element);
    std::vector<platform::AXUIElement> children(const platform::AXUIElement& element);
    std::optional<std::string> text(const platform::AXUIElement& element, const char* attribute);

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    std::shared_ptr<platform::Queue> dockMenuQueue_;
    mutable std::mutex ownMenuLock_;
    bool ownMenuOpen_ = false;
    Date ownMenuOpenedAt_{-1e12};  // the distant past
    bool ownMenuObserved_ = false;
    std::vector<platform::ObserverToken> observers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    platform::WorkGuard work_;
};

}  // namespace tamsel
