#pragma once

#include <QColor>
#include <QDialog>

#include <functional>

#include "core/SurfacePalette.h"
#include "platform/Appearance.h"

class QPaintEvent;

namespace tamsel::host {

// A modal window of the system's own (an alert, an open or save panel): frameless and rounded,
// in the system's palette of the appearance's scheme, with the window server's shadow and edge
// around it.
class SystemDialog : public QDialog {
public:
    static constexpr double cornerRadius = 10;

    explicit SystemDialog(const platform::Appearance* appearance);

    // Told when the window is answered or closed, while it still shows.
    std::function<void()> onAnswer;
    void done(int result) override;

protected:
    // The palette it is dressed in.
    const SurfacePalette& surfacePalette() const { return palette_; }
    // The face of its default button.
    QColor accentFill() const { return accent_; }

    void paintEvent(QPaintEvent* event) override;

private:
    SurfacePalette palette_;
    QColor accent_;
};

}  // namespace tamsel::host
