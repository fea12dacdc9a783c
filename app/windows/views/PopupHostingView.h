#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/Menu.h"
#include "platform/MenuPresenter.h"
#include "platform/Platform.h"

#include <QWidget>

namespace tamsel {

// The content view of a popup panel, shared by every popup: it shows the popup's root view
// filling it and adds what the root view does not do itself. A middle-button release is handed
// to `onMiddleClick`, a right-button press shows the menu `menuForRightClick` gives at the
// pointer, in whatever window the view stands (through the platform's presenter, which returns
// once the menu has closed, chosen or not), and then calls `onMenuClosed`. Without a hook, or
// without a menu, the event goes on to the root view as usual. Clicks act at once although the
// popups' panels never take the activation: their panels show without activating. Hooks that
// reach the owner hold it weakly. Main thread.
class PopupHosting : public QWidget {
public:
    explicit PopupHosting(const platform::Platform& platform, QWidget* parent = nullptr);

    std::function<void()> onMiddleClick;
    std::function<std::optional<platform::Menu>()> menuForRightClick;
    std::function<void()> onMenuClosed;

protected:
    // Takes the root view's presses before the root view does.
    void adopt(QWidget* root);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::MenuPresenter& menus_;
    const platform::Screens* screens_ = nullptr;
    QWidget* root_ = nullptr;
};

// The hosting view over one popup's root view type; the root view is made with the arguments
// given and lives as the view's only child.
template <class Root>
class PopupHostingView final : public PopupHosting {
public:
    template <class... Args>
    explicit PopupHostingView(const platform::Platform& platform, Args&&... args) : PopupHosting(platform) {
        root_ = new Root(std::forward<Args>(args)..., this);
        adopt(root_);
    }
    Root& root() { return *root_; }

private:
    Root* root_ = nullptr;
};

}  // namespace tamsel
