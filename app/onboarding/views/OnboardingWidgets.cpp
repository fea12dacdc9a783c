/*
 * Builds and paints the shared parts of the onboarding windows: coloured labels, window dressing,
 * symbols and a segmented picker. Colours are resolved through color for the scheme in force at
 * the call, so a label keeps the ink it was made with, while the picker and its segments look
 * theirs up at each paint. The picker measures its titles once, fixes its size and lays out its
 * segments; a button group then keeps the choice, and clicks reach the owner through onChoose.
 */
#include "app/onboarding/views/OnboardingWidgets.h"

#include <cmath>

#include "app/settings/SettingsLook.h"
#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/QtMeasure.h"
#include "app/taskbar/SymbolRegistry.h"
#include "platform/Appearance.h"
#include "platform/host/QtSurfaceLook.h"
#include "platform/Screens.h"
#include "platform/WindowShadow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace tamsel::OnboardingWidgets {

QColor color(SettingsColor color, const platform::Platform& platform) {
    return DrawingPainter::qColor(
        SettingsLook::color(color, platform.appearance->colorScheme(), *platform.appearance));
}

QFont font(double size, FontSpec::Weight weight) { return QtMeasure::systemFont({size, weight, false, false}); }

QLabel* label(const std::string& text, double size, SettingsColor ink, const platform::Platform& platform,
              QWidget* parent, FontSpec::Weight weight, bool wraps) {
    auto* result = new QLabel(QString::fromStdString(text), parent);
    result->setFont(font(size, weight));
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, color(ink, platform));
    result->setPalette(palette);
    // Keeps Qt from guessing that a text with tags in it is rich text and rendering it as such.
    result->setTextFormat(Qt::PlainText);
    result->setWordWrap(wraps);
    return result;
}

void paintWindow(QWidget* window, const platform::Platform& platform) {
    host::dressSurface(*window, host::systemPalette(platform.appearance, platform.appearance->colorScheme()));
    window->setAutoFillBackground(true);
    window->setProperty(titledWindowProperty, true);
    window->setProperty(platform::windowHasShadowProperty, true);
}

void makeDefault(QPushButton& button) {
    button.setDefault(true);
    button.setAutoDefault(true);
}

// Centres in the main screen's visible area, then flips y with the first screen's height, since
// AppKit measures from that screen's bottom edge whichever screen is used. With a first screen 900
// high, a visible area of 1440 by 875 at the origin and a window of 600 by 400, x is 420, y rounds
// from 237.5 to 238, and Qt's top is 900 - 238 - 400 = 262.
void centre(QWidget* window, QSize size, const platform::Platform& platform) {
    const auto screens = platform.screens->screens();
    const double primaryHeight = screens.empty() ? 0 : screens.front().frame.height();
    const auto screen = platform.screens->mainScreen();
    const Rect area = screen ? screen->visibleFrame : Rect{0, 0, double(size.width()), double(size.height())};
    const double x = std::round(area.midX() - size.width() / 2.0);
    const double y = std::round(area.midY() - size.height() / 2.0);
    // AppKit's bottom-left frame to Qt's top-left one.
    window->setGeometry(static_cast<int>(x), static_cast<int>(primaryHeight - y - size.height()), size.width(),
                        size.height());
}

SymbolView::SymbolView(std::string name, double size, QColor color, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), color_(color) {
    // The square is a quarter larger than the symbol's font size and rounded up: 13 gives 16.25,
    // so 17.
    const int side = static_cast<int>(std::ceil(size * 1.25));
    setFixedSize(side, side);
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolRegistry::shared().draw(painter, name_, QRectF(rect()), FontSpec{size_}, color_);
}

namespace {

// One segment of a picker: its title centred, wrapped within it; the chosen one on a raised plate.
class Segment final : public QAbstractButton {
public:
    Segment(const std::string& title, double fontSize, const platform::Platform& platform, QWidget* parent)
        : QAbstractButton(parent), platform_(platform) {
        setText(QString::fromStdString(title));
        // Qualified because inside this class plain `font` finds QWidget::font, which is what
        // paintEvent uses to read this value back.
        setFont(OnboardingWidgets::font(fontSize));
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
    }

    // The picker measures wrapped titles with the same padding; if the two differed, a title could
    // need more lines than the track has room for.
    QRectF textFrame() const {
        return QRectF(rect()).adjusted(SegmentedPicker::segmentPadding, 0, -SegmentedPicker::segmentPadding, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto scheme = platform_.appearance->colorScheme();
        // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp and
        // inside the widget.
        const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (isChecked()) {
            QPainterPath path;
            path.addRoundedRect(plate, 5, 5);
            // In the dark scheme the plate is a translucent white over the track and has no
            // outline; otherwise it is the system's control background with a separator line
            // around it.
            if (scheme == platform::ColorScheme::dark) {
                painter.fillPath(path, QColor(255, 255, 255, 36));
            } else {
                painter.fillPath(path, DrawingPainter::qColor(platform_.appearance->semanticColor(
                                           platform::SemanticColor::controlBackground, scheme)));
                painter.setPen(QPen(DrawingPainter::qColor(platform_.appearance->semanticColor(
                                        platform::SemanticColor::separator, scheme)),
                                    1));
                painter.drawPath(path);
            }
        } else if (isDown()) {
            QColor pressed = color(SettingsColor::label, platform_);
            pressed.setAlphaF(0.08);
            QPainterPath path;
            path.addRoundedRect(plate, 5, 5);
            painter.fillPath(path, pressed);
        }
        if (hasFocus()) {
            QPainterPath ring;
            ring.addRoundedRect(plate, 5, 5);
            painter.setPen(QPen(color(SettingsColor::accent, platform_), 2));
            painter.drawPath(ring);
        }
        // The title comes last so that neither plate nor focus ring covers it.
        painter.setPen(color(SettingsColor::label, platform_));
        painter.setFont(font());
        painter.drawText(textFrame(), Qt::AlignCenter | Qt::TextWordWrap, text());
    }

private:
    platform::Platform platform_;
};

}  // namespace

// A `selected` beyond the options leaves every segment unchosen. The size is fixed at the end, so
// other titles or another width need a new picker.
SegmentedPicker::SegmentedPicker(const std::string& title, int width, const std::vector<PickerOption>& options,
                                 size_t selected, double fontSize, const platform::Platform& platform, QWidget* parent)
    : QWidget(parent), platform_(platform), group_(new QButtonGroup(this)) {
    auto* caption = label(title, 13, SettingsColor::label, platform, this);
    const QSize captionSize = caption->sizeHint();
    caption->setGeometry(0, 0, width, captionSize.height());

    // The segments share the track equally; the tallest title sets the track's height.
    constexpr double inset = 2, minimumHeight = 24, verticalPadding = 4;
    // At least 1, so an empty option list does not divide by zero.
    const double count = std::max<double>(1, static_cast<double>(options.size()));
    const double segmentWidth = (width - 2 * inset) / count;
    const QFontMetricsF metrics(OnboardingWidgets::font(fontSize));
    double textHeight = metrics.height();
    // The height of 1000 is just ample room: width alone decides where a title wraps, and the
    // tallest result counts.
    for (const auto& option : options)
        textHeight = std::max(textHeight, metrics
                                              .boundingRect(QRectF(0, 0, segmentWidth - 2 * segmentPadding, 1000),
                                                            Qt::AlignCenter | Qt::TextWordWrap,
                                                            QString::fromStdString(option.title))
                                              .height());
    const double trackTop = captionSize.height() + 6;
    // Text 16 high gives 16 + 8 + 4 = 28; text of 12 or less stays at the minimum of 24.
    const double trackHeight = std::ceil(std::max(minimumHeight, textHeight + 2 * verticalPadding + 2 * inset));
    track_ = QRectF(0, trackTop, width, trackHeight);
    for (size_t i = 0; i < options.size(); ++i) {
        auto* segment = new Segment(options[i].title, fontSize, platform, this);
        segment->setChecked(i == selected);
        // Both edges are rounded, not the width, so neighbours meet without gap or overlap. With a
        // width of 300 and three options a segment is 98.67 wide, the edges fall on 2, 101, 199
        // and 298, and the widths are 99, 98 and 99.
        const int left = static_cast<int>(std::lround(inset + segmentWidth * static_cast<double>(i)));
        const int right = static_cast<int>(std::lround(inset + segmentWidth * static_cast<double>(i + 1)));
        segment->setGeometry(left, static_cast<int>(trackTop + inset), right - left,
                             static_cast<int>(trackHeight - 2 * inset));
        // The id is the option's index; paintEvent and onChoose both rely on that. The group is
        // exclusive by default, so choosing one segment releases the other.
        group_->addButton(segment, static_cast<int>(i));
    }
    setFixedSize(width, static_cast<int>(std::ceil(trackTop + trackHeight)));
    QObject::connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        // The dividers beside the chosen segment go.
        update();
        // Clicking the segment already chosen also arrives here, so onChoose may be told the same
        // index again.
        if (id >= 0 && onChoose) onChoose(static_cast<size_t>(id));
    });
}

// Draws the track and dividers; the segments are child widgets and paint themselves on top.
void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = color(SettingsColor::label, platform_);
    fill.setAlphaF(0.08);
    QPainterPath path;
    path.addRoundedRect(track_, 7, 7);
    painter.fillPath(path, fill);
    // A divider between two segments neither of which is chosen.
    const auto buttons = group_->buttons();
    QColor divider = color(SettingsColor::secondaryLabel, platform_);
    divider.setAlphaF(divider.alphaF() * 0.4);
    painter.setPen(QPen(divider, 1));
    // Each pass looks at the pair i - 1 and i. Of three segments, choosing the middle one leaves
    // no divider, and choosing the first leaves only the one between the second and third.
    for (int i = 1; i < buttons.size(); ++i) {
        const QAbstractButton* before = group_->button(i - 1);
        const QAbstractButton* after = group_->button(i);
        if (!before || !after || before->isChecked() || after->isChecked()) continue;
        const double x = after->geometry().left();
        painter.drawLine(QPointF(x, track_.top() + 6), QPointF(x, track_.bottom() - 6));
    }
}

}  // namespace tamsel::OnboardingWidgets
