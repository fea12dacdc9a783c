#pragma once

#include "app/settings/SettingsPages.h"
#include "app/shell/SettingsWindowSeam.h"
#include "core/Geometry.h"

#include <QWidget>

namespace tamsel {

class SettingsView;

// The settings window: made on the first show with its view, of the view's fixed size and
// centred on the main display's visible frame; closing only hides it, and a later show brings
// it back where it was, its page refreshed. Frames are in AppKit's bottom-left coordinates.
class SettingsWindow final : public QWidget, public SettingsWindowSeam {
public:
    explicit SettingsWindow(SettingsContext context);

    void show(const std::string& title, SettingsNavigation& navigation, AppCoordinator& coordinator) override;
    bool isOpen() const override { return QWidget::isVisible(); }

    // None before the first show.
    SettingsView* view() const { return view_; }
    Rect frame() const;

private:
    double primaryHeight() const;

    SettingsContext context_;
    SettingsView* view_ = nullptr;
};

}  // namespace tamsel
