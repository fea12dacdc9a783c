#pragma once

#include <QWidget>

#include "app/taskbar/MaterialBackdrop.h"
#include "app/taskbar/ThemeStyle.h"
#include "platform/Appearance.h"

namespace tamsel {

// The bar background or the popup background of a style. It asks the platform whether Reduce
// Transparency is on each time it paints; nothing observes the option. Its material shows the
// backdrop `materials` give behind it, or the material's tint alone without them.
class BackgroundView : public QWidget {
public:
    enum class Kind { bar, popup };

    BackgroundView(Kind kind, const platform::Appearance& appearance, platform::Materials* materials = nullptr,
                   QWidget* parent = nullptr);

    void setStyle(const ThemeStyle& style);
    const ThemeStyle& style() const { return style_; }
    // The layers the next paint draws.
    std::vector<BackgroundLayer> layers() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    const platform::Appearance& appearance_;
    ThemeStyle style_;
    MaterialBackdrop backdrop_;
};

}  // namespace tamsel
