#pragma once

#include "platform/MenuPresenter.h"
#include "platform/RunLoop.h"

class QMenu;
class QWidget;

namespace tamsel::host {

// Menu models shown as Qt menus. Screen points come in bottom-left coordinates and are
// flipped with the primary screen's height.
class QtMenus final : public platform::MenuPresenter {
public:
    explicit QtMenus(platform::RunLoop& mainLoop) : mainLoop_(mainLoop) {}

    void popUp(const platform::Menu& menu, Point location) override;
    void cancelTracking() override;
    Size size(const platform::Menu& menu) const override;

    // The Qt menu of a model; triggering an item stores it in `*chosen` (its handler runs only
    // after the menu has closed). Items point into `menu`, which must outlive the Qt menu.
    static QMenu* build(const platform::Menu& menu, const platform::MenuItem** chosen, QWidget* parent = nullptr);

private:
    platform::RunLoop& mainLoop_;
    QMenu* open_ = nullptr;
};

}  // namespace tamsel::host
