#pragma once

#include <memory>

#include "app/shell/SettingsStore.h"
#include "app/start/StartMenuModel.h"
#include "app/start/StartMenuSurface.h"
#include "app/start/views/StartMenuRoot.h"
#include "app/windows/views/PopupHostingView.h"
#include "platform/Platform.h"

class QParallelAnimationGroup;
class QPropertyAnimation;

namespace tamsel {

class TamselPanel;

// The Start menu's panel on this machine: a non-activating panel at the pop-up-menu level on
// every desktop, which may become key, with the root view in a popup hosting view. The opening
// slide runs on Qt's animation clock: the panel's opacity and geometry together, easing out.
class StartMenuPanel final : public StartMenuSurface {
public:
    static constexpr int popUpMenuLevel = 101;

    // The store, the catalogue and the icons outlive the panel.
    StartMenuPanel(const platform::Platform& platform, SettingsStore& store, AppCatalog& catalog, IconCache& icons,
                   StartMenuModel& model);
    ~StartMenuPanel() override;

    bool isVisible() const override;
    Size fittingSize() override;
    void showAt(const Rect& frame) override;
    void slideIn(const Rect& from, const Rect& frame, double duration) override;
    void orderOut() override;

    TamselPanel& panel() { return *panel_; }
    StartMenuRoot& root() { return hosting_->root(); }
    // The opening slide: the panel's opacity and geometry together.
    QParallelAnimationGroup& slide() { return *slide_; }

private:
    double primaryHeight() const;
    void stopSlide();

    platform::Platform platform_;
    std::unique_ptr<TamselPanel> panel_;
    PopupHostingView<StartMenuRoot>* hosting_ = nullptr;
    QParallelAnimationGroup* slide_ = nullptr;
    QPropertyAnimation* fade_ = nullptr;
    QPropertyAnimation* move_ = nullptr;
    Rect slideTarget_;
};

}  // namespace tamsel
