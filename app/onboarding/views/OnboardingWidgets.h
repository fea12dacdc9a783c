#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/settings/SettingsPageContent.h"
#include "app/taskbar/FontSpec.h"
#include "platform/Platform.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace tamsel::OnboardingWidgets {

// Set on the first-run and What's New windows, so pictures of the screen find them.
inline constexpr const char* titledWindowProperty = "tamselTitledWindow";

// The window's colours and fonts: the system's, in the scheme it is drawn in.
QColor color(SettingsColor color, const platform::Platform& platform);
QFont font(double size, FontSpec::Weight weight = FontSpec::Weight::regular);
QLabel* label(const std::string& text, double size, SettingsColor color, const platform::Platform& platform,
              QWidget* parent, FontSpec::Weight weight = FontSpec::Weight::regular, bool wraps = false);
// Window background and label colours for the whole window; marks it as a titled window with the
// window server's shadow.
void paintWindow(QWidget* window, const platform::Platform& platform);
// Makes the button the window's default one (it answers Return).
void makeDefault(QPushButton& button);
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

// A segmented picker `width` points wide: its label over a row of equal segments, one exclusive
// segment per option. A title longer than its segment wraps within it, so every title stays whole.
class SegmentedPicker final : public QWidget {
public:
    SegmentedPicker(const std::string& title, int width, const std::vector<PickerOption>& options, size_t selected,
                    double fontSize, const platform::Platform& platform, QWidget* parent);
    // Told the index of the segment the user chose.
    std::function<void(size_t)> onChoose;
    static constexpr double segmentPadding = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::Platform platform_;
    QButtonGroup* group_;
    QRectF track_;
};

}  // namespace tamsel::OnboardingWidgets
