#pragma once

#include <string>

#include "app/settings/SettingsPageContent.h"
#include "app/taskbar/FontSpec.h"
#include "platform/Platform.h"

#include <QWidget>

class QLabel;

namespace tamsel::OnboardingWidgets {

// Set on the first-run and What's New windows, so pictures of the screen find them.
inline constexpr const char* titledWindowProperty = "tamselTitledWindow";

// The window's colours and fonts: the system's, in the scheme it is drawn in.
QColor color(SettingsColor color, const platform::Platform& platform);
QFont font(double size, FontSpec::Weight weight = FontSpec::Weight::regular);
QLabel* label(const std::string& text, double size, SettingsColor color, const platform::Platform& platform,
              QWidget* parent, FontSpec::Weight weight = FontSpec::Weight::regular, bool wraps = false);
// Window background and label colours for the whole window; marks it as a titled window.
void paintWindow(QWidget* window, const platform::Platform& platform);
// Places a window of `size` centred on the main display's visible frame (Qt's top-left space).
void centre(QWidget* window, QSize size, const platform::Platform& platform);

// A symbol of the symbol registry in a colour, `size` points.
class SymbolView final : public QWidget {
public:
    SymbolView(std::string name, double size, QColor color, QWidget* parent);
    const std::string& name() const { return name_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string name_;
    double size_;
    QColor color_;
};

}  // namespace tamsel::OnboardingWidgets
