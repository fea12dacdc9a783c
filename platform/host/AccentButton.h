#pragma once

#include <QPushButton>

#include "core/SurfacePalette.h"
#include "platform/Appearance.h"

namespace tamsel::host {

// A push button of the system's own windows (alerts, open and save panels): the default one is
// filled with the accent and titled in white, as the Mac draws it; the others are the style's.
// As on the Mac, the keys answer the window, not a focused button, so it never takes the focus.
class AccentButton final : public QPushButton {
public:
    AccentButton(const QString& title, QColor fill, QWidget* parent);

    // The default button's face: the accent over the window's ground, deepened where white
    // would not read on it.
    static QColor fill(const platform::Appearance* appearance, const SurfacePalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

}  // namespace tamsel::host
