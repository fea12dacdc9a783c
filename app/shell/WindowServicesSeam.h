#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/shell/BarFactory.h"
#include "app/shell/InertNotice.h"
#include "app/tracking/PreviewService.h"
#include "core/Geometry.h"
#include "core/TaskbarItem.h"
#include "core/WindowAdjustment.h"
#include "platform/Accessibility.h"
#include "platform/Menu.h"

namespace tamsel {

// How the coordinator reaches the window list, the switcher, the window menu and the
// show-desktop toggle. The real services implement these interfaces; the inert stand-ins of
// those not built yet keep the flags they are given and do nothing else.

class ShowDesktopSeam {
public:
    virtual ~ShowDesktopSeam() = default;
    virtual bool isShowingDesktop() const = 0;
    virtual void show() = 0;
    virtual void restore() = 0;
    virtual void appDidActivate(int32_t pid) = 0;

    // The bar's button, the shortcut and minimize-all without trust all flip it the same way.
    void toggle() {
        if (isShowingDesktop())
            restore();
        else
            show();
    }
};

// Right clicks on other applications' title bars.
class TitleBarMenuWatcherSeam {
public:
    virtual ~TitleBarMenuWatcherSeam() = default;
    bool isEnabled = false;
    std::function<std::set<std::string>()> excludedApps;
    std::function<bool()> isBusy;
    std::function<void(const platform::AXUIElement& window, int32_t pid, Point point)> onMenu;
    // Installs or removes the event tap for `isEnabled`, given the flag before.
    virtual void start(bool wasEnabled) = 0;
};

// Keyboard move and size of a window.
class WindowAdjusterSeam {
public:
    using Mode = WindowAdjustment::Mode;
    virtual ~WindowAdjusterSeam() = default;
    std::function<void(const platform::AXUIElement& window)> onEnd;
    virtual bool isAdjusting() const = 0;
    virtual void begin(const platform::AXUIElement& window, Mode mode) = 0;
    // Without `commit` the frame from before is written back.
    virtual void end(bool commit, bool stopTap) = 0;
};

// Letter mnemonics of the window menu.
class WindowMenuKeysSeam {
public:
    virtual ~WindowMenuKeysSeam() = default;
    // The menu's delegate calls: the top-level items of the menu that opens, and its closing.
    virtual void menuWillOpen(const std::vector<platform::MenuItem>& items) = 0;
    virtual void menuDidClose() = 0;
};

// One window offered by the switcher.
struct SwitcherItem {
    std::string id;
    int32_t pid = 0;
    std::string title;
    std::string appName;
    bool minimized = false;
    bool isPrivate = false;
};

// The keyboard window switcher.
class WindowSwitcherSeam {
public:
    virtual ~WindowSwitcherSeam() = default;
    bool isEnabled = false;
    bool replacesCommandTab = false;
    std::function<std::vector<SwitcherItem>()> buildItems;
    std::function<bool()> wantsThumbnails;
    // The images of the windows, by id; `completion` may run within the call.
    std::function<void(const std::vector<std::string>& windowIDs, std::function<void(PreviewService::Images)> completion)>
        loadThumbnails;
    std::function<void(const std::string& windowID)> onCommit;
    // Re-creates or removes the event tap for the current flags.
    virtual void start() = 0;
};

// What the window-list popup of a taskbar button shows and where its choices go: the
// coordinator fills it before each show, the popup's views draw it and write only
// `hoveredWindowID`.
struct WindowListModel {
    enum class Mode { tooltip, list, thumbnails };
    enum class ThumbnailHint { none, needsPermission, needsNewerMacOS };
    // In `thumbnails` mode the first windows show as cards with their pictures, the rest as rows.
    static constexpr int maxCards = 6;

    std::optional<TaskbarItem> item;
    Mode mode = Mode::list;
    ThumbnailHint hint = ThumbnailHint::none;
    // By window id.
    PreviewService::Images thumbnails;
    // Windows whose image must not be shown.
    std::set<std::string> privateWindowIDs;
    std::function<void(const std::string& windowID)> onSelect;
    std::function<void(const std::string& windowID)> onClose;
    std::function<void(ThumbnailHint hint)> onHint;
    std::function<std::optional<platform::Menu>(const std::string& windowID)> windowMenu;
    // The row or card under the pointer.
    std::optional<std::string> hoveredWindowID;
};

// The window-list popup of a taskbar button.
class WindowListControllerSeam {
public:
    virtual ~WindowListControllerSeam() = default;
    // Fills the model for the item about to show.
    std::function<void(const TaskbarItem& item)> prepare;
    // The bars that live now; a bar the popup stood against that is not among them is gone.
    std::function<std::vector<TaskbarBarSeam*>()> liveBars;

    virtual WindowListModel& model() = 0;
    virtual std::optional<std::string> visibleItemID() const = 0;
    // The pointer rests on a button: a popup showing in hover mode switches at once, else the
    // item shows after a moment.
    virtual void hover(const TaskbarItem& item, TaskbarBarSeam& bar, const Rect& anchor) = 0;
    // Drops the show that `hover` has pending.
    virtual void cancelPendingShow() = 0;
    // Opens the popup for the item against the bar, anchored at a screen frame; in click mode
    // it stays until dismissed.
    virtual void show(const TaskbarItem& item, TaskbarBarSeam& bar, bool clickMode, const Rect& anchor) = 0;
    // The rebuilt button of the shown item: none or another id hides the popup, an equal one
    // changes nothing, a changed one is taken and placed again.
    virtual void refresh(const std::optional<TaskbarItem>& item) = 0;
    // Sizes the popup to its content and puts it against its button.
    virtual void place() = 0;
    virtual void hide() = 0;
};

class InertWindowSwitcher : public WindowSwitcherSeam {
public:
    explicit InertWindowSwitcher(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "window switcher") {}
    void start() override {
        if (isEnabled) notice_();
    }

private:
    InertNotice notice_;
};

class InertWindowListController : public WindowListControllerSeam {
public:
    explicit InertWindowListController(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "window list") {}
    WindowListModel& model() override { return model_; }
    std::optional<std::string> visibleItemID() const override { return std::nullopt; }
    void hover(const TaskbarItem&, TaskbarBarSeam&, const Rect&) override {}
    void cancelPendingShow() override {}
    void show(const TaskbarItem&, TaskbarBarSeam&, bool, const Rect&) override { notice_(); }
    void refresh(const std::optional<TaskbarItem>&) override {}  // never shown
    void place() override {}
    void hide() override {}

private:
    InertNotice notice_;
    WindowListModel model_;
};

}  // namespace tamsel
