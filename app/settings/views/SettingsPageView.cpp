/*
 * Turns a page's description, a tree of SettingsControl values grouped in cards, into Qt widgets.
 * SettingsPageView::rebuild asks the page for its content and stacks one SettingsSectionView per
 * card; the section makes its widgets through controlWidget, measures them and places them by the
 * frames SettingsSection::layout returns. Rows, columns, grids and permission rows call
 * controlWidget again for their children. Widgets hold copies of the page's callbacks, and a
 * callback may make the page emit changed and so start a rebuild while its widget is still
 * delivering the signal. For that reason rebuild lets old widgets go instead of deleting them on
 * the spot, and carries the keyboard focus over by hand.
 */
#include "app/settings/views/SettingsPageView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/settings/SettingsLook.h"
#include "app/settings/SettingsMetrics.h"
#include "app/settings/SettingsSection.h"
#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/DrawingView.h"
#include "app/taskbar/QtMeasure.h"
#include "app/taskbar/SymbolRegistry.h"
#include "app/taskbar/ViewMenus.h"
#include "platform/Appearance.h"
#include "platform/host/QtText.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace tamsel {

namespace {

QString pageText(const std::string& text) { return QString::fromStdString(text); }

// Resolved for the scheme in force at the call. Widgets that store the result keep that colour
// until the page is rebuilt, whereas a section's own background is looked up at each paint.
QColor pageColor(SettingsColor color, const platform::Platform& platform) {
    const auto scheme = platform.appearance->colorScheme();
    return DrawingPainter::qColor(SettingsLook::color(color, scheme, *platform.appearance));
}

// Text in a colour the page names, readable on the card and on the window.
QColor pageTextColor(SettingsColor color, const platform::Platform& platform) {
    return DrawingPainter::qColor(
        SettingsLook::textColor(color, platform.appearance->colorScheme(), *platform.appearance));
}

QFont pageFont(double size, FontSpec::Weight weight = FontSpec::Weight::regular) {
    return QtMeasure::systemFont({size, weight, false, false});
}

QLabel* pageLabel(const std::string& text, double size, SettingsColor color, bool wraps,
                  const platform::Platform& platform, QWidget* parent) {
    auto* label = new QLabel(pageText(text), parent);
    label->setFont(pageFont(size));
    QPalette palette = label->palette();
    const QColor ink = pageTextColor(color, platform);
    // Set group by group because setColor without a group would also set the Disabled one, which
    // gets its own fainter ink below.
    palette.setColor(QPalette::Active, QPalette::WindowText, ink);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, ink);
    // A dimmed control's text fades with it.
    QColor dimmed = ink;
    // Scales the ink's own opacity instead of setting one, so a colour that is already translucent
    // stays fainter than a solid one: 0.5 becomes 0.2, 1 becomes 0.4.
    dimmed.setAlphaF(ink.alphaF() * 0.4);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, dimmed);
    label->setPalette(palette);
    // Wrapping also makes the label report hasHeightForWidth, and that is how the rows, columns
    // and controlSize below recognise a wrapping text.
    label->setWordWrap(wraps);
    // A QLabel guesses by default whether its text is rich text. Names come from the user and from
    // applications, so one such as "<b>Work</b>" has to appear as it is written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A status symbol of the symbol registry in a colour.
class SettingsSymbolView final : public QWidget {
public:
    SettingsSymbolView(std::string name, QColor color, QWidget* parent)
        : QWidget(parent), name_(std::move(name)), color_(color) {
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolRegistry::shared().draw(painter, name_, QRectF(rect()), FontSpec{15}, color_);
    }

private:
    std::string name_;
    QColor color_;
};

// A borderless button showing a symbol, dimmed while disabled.
class SettingsSymbolButton final : public QAbstractButton {
public:
    SettingsSymbolButton(std::string name, QColor color, QWidget* parent)
        : QAbstractButton(parent), name_(std::move(name)), color_(color) {
        setFixedSize(20, 20);
        setCursor(Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ink = color_;
        // Disabled is tested first, so a disabled button looks dimmed whatever its pressed state.
        // Otherwise a pressed one is darkened, 140 meaning its brightness divided by 1.4.
        if (!isEnabled()) ink.setAlphaF(ink.alphaF() * 0.3);
        else if (isDown()) ink = ink.darker(140);
        // The inset of 2 on each side leaves a 16 by 16 area for the symbol in the 20 by 20
        // button, whose whole square still takes the click.
        SymbolRegistry::shared().draw(painter, name_, QRectF(rect()).adjusted(2, 2, -2, -2), FontSpec{13}, ink);
    }

private:
    std::string name_;
    QColor color_;
};

// An image of the platform (an application's icon, a symbol) drawn into its frame.
class SettingsImageView final : public QWidget {
public:
    SettingsImageView(platform::Image image, QWidget* parent) : QWidget(parent) {
        setFixedSize(settingsImageSide, settingsImageSide);
        // The image is wrapped in a drawing of one item, with the widget, the drawing and the item
        // all 18 by 18. Painting can then go through DrawingPainter like any other drawing, and
        // nothing is scaled between the three.
        drawing_.size = {settingsImageSide, settingsImageSide};
        ImageItem item;
        item.frame = Rect(0, 0, settingsImageSide, settingsImageSide);
        item.image = std::move(image);
        drawing_.items.push_back(std::move(item));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        DrawingPainter::paint(painter, drawing_, SymbolRegistry::shared());
    }

private:
    static constexpr int settingsImageSide = 18;
    Drawing drawing_;
};

// A display in miniature: its outline, and the window's frame filled in the accent colour.
class SettingsPlacePreview final : public QWidget {
public:
    SettingsPlacePreview(Size size, Rect window, const platform::Platform& platform, QWidget* parent)
        : QWidget(parent), window_(window), accent_(pageColor(SettingsColor::accent, platform)),
          outline_(pageColor(SettingsColor::secondaryLabel, platform)) {
        setFixedSize(static_cast<int>(size.width), static_cast<int>(size.height));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor line = outline_;
        line.setAlphaF(line.alphaF() * 0.5f);
        painter.setPen(QPen(line, 1));
        painter.setBrush(Qt::NoBrush);
        // A line of width 1 is centred on its path, so half of it would fall outside the widget.
        // Moved in by 0.5, the outline covers exactly the outermost row and column of the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        QColor fill = accent_;
        fill.setAlphaF(0.35f);
        painter.setPen(QPen(accent_, 1));
        painter.setBrush(fill);
        // The window's rectangle is used as it stands, so it must already be in the preview's
        // coordinates and not in those of the real display.
        const QRectF frame = DrawingPainter::qRect(window_);
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }

private:
    Rect window_;
    QColor accent_;
    QColor outline_;
};

// The menu of a menu button: its items, separators between them.
QMenu* menuOf(const SettingsControl& control, QWidget* button) {
    // The button is the menu's parent and so deletes it: setMenu on a QPushButton or QToolButton
    // does not take ownership.
    auto* menu = new QMenu(button);
    // A menu is a window of its own: it takes the page's palette only when told to.
    menu->setAttribute(Qt::WA_WindowPropagation);
    // Only one level is read. An item's own children are not looked at, so submenus cannot be
    // described this way.
    for (const auto& item : control.children) {
        if (item.kind == SettingsControl::Kind::separator) {
            menu->addSeparator();
            continue;
        }
        // An application's name, say, read as it stands.
        QAction* action = menu->addAction(host::menuLabel(item.label));
        action->setEnabled(item.enabled);
        // The callback is copied, since the description it comes from is replaced at the next
        // rebuild while this menu may still be closing. The button as context ends the connection
        // with it.
        QObject::connect(action, &QAction::triggered, button, [press = item.onPress] {
            if (press) press();
        });
    }
    return menu;
}

// A pull-down button: its title centred in the part left of the menu's arrow, so the two never
// touch.
class SettingsPullDownButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override {
        // Widens the hint by the same space that paintEvent takes from the right of the title, so
        // a title of natural width is not cut off by the shift.
        const QSize hint = QPushButton::sizeHint();
        return menu() ? QSize(hint.width() + arrowSpace(), hint.height()) : hint;
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!menu()) {
            QPushButton::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // The bevel is drawn while the option still carries HasMenu, which is what makes the style
        // draw the arrow. The title is drawn separately after it.
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        option.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        // With contents from 4 to 95 and an arrow space of 12, the title is centred between 4 and
        // 83.
        option.rect.setRight(option.rect.right() - arrowSpace());
        // The arrow's room has been taken off by hand. With the flag left on, the style could set
        // it aside a second time while laying out the title.
        option.features &= ~QStyleOptionButton::HasMenu;
        painter.drawControl(QStyle::CE_PushButtonLabel, option);
    }

private:
    int arrowSpace() const { return style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this); }
};

// A symbol as a borderless button that opens its menu, or without a symbol a pull-down button
// titled by its label.
QWidget* menuButtonWidget(const SettingsControl& control, const platform::Platform& platform, QWidget* parent) {
    if (control.symbol.empty()) {
        auto* button = new SettingsPullDownButton(pageText(control.label), parent);
        button->setFont(pageFont(13));
        button->setAccessibleName(pageText(control.label));
        // Without items no menu is attached, and a click runs the control's own action. With a
        // menu attached, a press opens the menu and onPress is not used.
        if (control.children.empty()) {
            QObject::connect(button, &QPushButton::clicked, button, [action = control.onPress] {
                if (action) action();
            });
            return button;
        }
        button->setMenu(menuOf(control, button));
        return button;
    }
    auto* button = new QToolButton(parent);
    // Opens the menu on the press itself. The style sheet below hides the small arrow that a tool
    // button with a menu would otherwise show beside the symbol.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAccessibleName(QString::fromStdString(control.label));
    button->setAutoRaise(true);
    button->setStyleSheet("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }");
    QPixmap glyph(36, 36);
    // 36 pixels at a ratio of 2 make a glyph of 18 by 18 logical units, which keeps it sharp on a
    // high-density display. Drawing coordinates are the logical ones, hence the 18 by 18 rectangle
    // below.
    glyph.setDevicePixelRatio(2);
    glyph.fill(Qt::transparent);
    {
        // The enclosing braces end this painter before the pixmap is copied into the icon. A
        // pixmap should not be handed on while a painter is still active on it.
        QPainter painter(&glyph);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolRegistry::shared().draw(painter, control.symbol, QRectF(0, 0, 18, 18), FontSpec{15},
                                      QBrush(pageColor(control.symbolColor, platform)));
    }
    button->setIcon(QIcon(glyph));
    button->setIconSize(QSize(18, 18));
    if (control.children.empty()) {
        // Without items it is a plain borderless button.
        button->setPopupMode(QToolButton::DelayedPopup);
        QObject::connect(button, &QToolButton::clicked, button, [action = control.onPress] {
            if (action) action();
        });
        return button;
    }
    button->setMenu(menuOf(control, button));
    return button;
}

// Declared ahead of its definition because the containers below build their children through it,
// while it reaches those containers through controlWidgetOf.
QWidget* controlWidget(const SettingsControl& control, double width, const platform::Platform& platform,
                       QWidget* parent);

// Shapes on a canvas, scaled about the centre of the control's frame.
class SettingsDrawingView final : public QWidget {
public:
    SettingsDrawingView(const SettingsControl& control, const platform::Platform& platform, QWidget* parent)
        : QWidget(parent), shapes_(control.shapes), canvas_(control.canvas), scale_(control.scale) {
        // A control without a size of its own gets the scaled canvas: 100 wide at a scale of 0.5
        // gives 50. Rounding up keeps a fractional edge from being cut off.
        const double w = control.width > 0 ? control.width : canvas_.width * scale_;
        const double h = control.height > 0 ? control.height : canvas_.height * scale_;
        setFixedSize(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
        for (const auto& shape : shapes_) {
            // Both colour lists run parallel to shapes_ by index. The stroke is stored even for a
            // shape without an outline, so that the indices keep matching.
            fills_.push_back(pageColor(shape.fill, platform));
            strokes_.push_back(pageColor(shape.stroke, platform));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The painter applies these steps to a point in reverse order: the canvas centre moves to
        // the origin, is scaled, then moves to the widget's centre. In a widget 60 wide with a
        // canvas of 100 at 0.5, x = 100 lands at (100 - 50) * 0.5 + 30 = 55.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(scale_, scale_);
        painter.translate(-canvas_.width / 2, -canvas_.height / 2);
        for (size_t i = 0; i < shapes_.size(); ++i) {
            const SettingsShape& shape = shapes_[i];
            const QRectF frame(shape.frame.minX(), shape.frame.minY(), shape.frame.width(), shape.frame.height());
            QPainterPath path;
            path.addRoundedRect(frame, shape.cornerRadius, shape.cornerRadius);
            QColor fill = fills_[i];
            fill.setAlphaF(static_cast<float>(fill.alphaF() * shape.fillOpacity));
            painter.fillPath(path, fill);
            // Zero has to mean no outline here, since Qt draws a pen of width 0 as a line one
            // pixel wide. Other widths are scaled with the canvas: 2 at a scale of 0.5 is drawn 1
            // wide.
            if (shape.lineWidth > 0) {
                QColor stroke = strokes_[i];
                stroke.setAlphaF(static_cast<float>(stroke.alphaF() * shape.strokeOpacity));
                QPen pen(stroke);
                pen.setWidthF(shape.lineWidth);
                painter.strokePath(path, pen);
            }
        }
    }

private:
    std::vector<SettingsShape> shapes_;
    std::vector<QColor> fills_;
    std::vector<QColor> strokes_;
    Size canvas_;
    double scale_;
};

// A drawing at its own size that, given an action, is pressed as one plain button; assistive
// technologies see that button, selected when the control is on.
class SettingsPictureView final : public DrawingView {
public:
    // A disabled control gets no action at all. Mouse presses then do nothing, and assistive
    // technologies are told of a graphic and not of a button.
    SettingsPictureView(const SettingsControl& control, QWidget* parent)
        : DrawingView(parent), action_(control.enabled ? control.onPress : nullptr), selected_(control.on) {
        // Comes first because Qt keeps the accessible interface it makes for an object. One asked
        // for before the factory was installed would stay a plain widget's.
        installAccessibility();
        setDrawing(control.drawing);
        // Read after setDrawing, so that the hint can be that of the drawing just set. The fixed
        // size is also what controlSize goes by.
        setFixedSize(sizeHint());
        if (!control.drawing.accessibilityLabel.empty())
            setAccessibleName(QString::fromStdString(control.drawing.accessibilityLabel));
    }

    bool isButton() const { return static_cast<bool>(action_); }
    bool isSelected() const { return selected_; }
    void press() const {
        if (action_) action_();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A click needs the left button to go down on the picture and come up inside it. Dragging
        // off before letting go cancels it.
        const bool clicked = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        // Cleared before the action runs, because the action may rebuild the page. After press()
        // this handler touches no member.
        pressed_ = false;
        if (clicked) press();
    }

private:
    static void installAccessibility();

    std::function<void()> action_;
    bool selected_ = false;
    bool pressed_ = false;
};

// Presents a picture to assistive technologies. The role is fixed when the interface is made,
// which suffices because the view's action does not change after construction. The selected state
// is read from the view each time it is asked for, and the press action is offered only when there
// is something to run.
class SettingsPictureAccessible final : public QAccessibleWidget {
public:
    explicit SettingsPictureAccessible(SettingsPictureView* view)
        : QAccessibleWidget(view, view->isButton() ? QAccessible::Button : QAccessible::Graphic) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selected = picture()->isSelected();
        return state;
    }
    QStringList actionNames() const override {
        return picture()->isButton() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        // Runs the same press() as the mouse does, so both ways have the same effect. Other action
        // names are ignored.
        if (name == pressAction()) picture()->press();
    }

private:
    // The cast holds because the factory below creates this interface only for a
    // SettingsPictureView.
    const SettingsPictureView* picture() const { return static_cast<const SettingsPictureView*>(widget()); }
};

void SettingsPictureView::installAccessibility() {
    // Factories are registered for the whole process, so the static's initialiser installs this
    // one once, with the first picture. Installing it per view would pile up copies that Qt has to
    // ask in turn.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            // The view declares no Q_OBJECT and so has no class name of its own to compare, which
            // is why the type is tested by dynamic_cast. Null leaves the object to Qt's other
            // factories.
            if (auto* view = dynamic_cast<SettingsPictureView*>(object)) return new SettingsPictureAccessible(view);
            return nullptr;
        });
        return true;
    }();
    (void)installed;
}

QWidget* gridWidget(const SettingsControl& control, double width, const platform::Platform& platform,
                    QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(static_cast<int>(control.spacing));
    grid->setVerticalSpacing(static_cast<int>(control.rowSpacing));
    // The count and width of the columns come from the room in the body. The children are then
    // built for one column's width, not for the whole grid.
    const auto columns =
        SettingsSection::gridColumns(width, control.columnMinimum, control.columnMaximum, control.spacing);
    // Gives the columns their width even where no child stands in them, so a grid with few
    // children keeps the same column positions as a full one.
    for (size_t c = 0; c < columns.count; ++c)
        grid->setColumnMinimumWidth(static_cast<int>(c), static_cast<int>(std::floor(columns.width)));
    for (size_t i = 0; i < control.children.size(); ++i) {
        QWidget* child = controlWidget(control.children[i], columns.width, platform, box);
        // Children fill the grid row by row: with 4 columns, index 5 goes to row 1, column 1. The
        // division relies on there being at least one column.
        grid->addWidget(child, static_cast<int>(i / columns.count), static_cast<int>(i % columns.count),
                        Qt::AlignTop | Qt::AlignHCenter);
    }
    // The gaps are one fewer than the columns: 4 columns of 150 with a spacing of 14 come to 600 +
    // 42 = 642. Fixing the width lets controlSize take the grid as it is.
    box->setFixedWidth(static_cast<int>(
        std::floor(static_cast<double>(columns.count) * columns.width +
                   static_cast<double>(columns.count - 1) * control.spacing)));
    return box;
}

// The style outlines check boxes and radio buttons a shade darker than the window colour, which
// vanishes on a dark card: in the dark scheme they outline from a mid grey.
void outlineVisibly(QWidget* control, const platform::Platform& platform) {
    if (platform.appearance->colorScheme() != platform::ColorScheme::dark) return;
    QPalette palette = control->palette();
    // The grey goes into the Window role because that is the colour the style derives the outline
    // from. The palette starts from the control's own, so its other colours stay.
    palette.setColor(QPalette::Window, QColor(150, 150, 150));
    control->setPalette(palette);
}

// A pop-up button that leaves the scroll wheel to the page, as the Mac's does: scrolling past it
// never changes the choice, nor gives it the focus.
class SettingsPopUpButton final : public QComboBox {
public:
    // A combo box normally accepts focus from the wheel as well. StrongFocus leaves only the Tab
    // key and clicking.
    explicit SettingsPopUpButton(QWidget* parent) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    // An ignored wheel event travels on to the parent widget, which lets the page scroll.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

QWidget* pickerWidget(const SettingsControl& control, const platform::Platform& platform, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The label has to stay a direct child of the box, as alignPickers looks for it there and
    // nowhere deeper.
    if (!control.labelHidden) layout->addWidget(pageLabel(control.label, 13, SettingsColor::label, false, platform, box));
    auto* combo = new SettingsPopUpButton(box);
    combo->setFont(pageFont(13));
    combo->setAccessibleName(pageText(control.label));
    for (const auto& option : control.options) combo->addItem(pageText(option.title));
    // Set after the options are added, because adding the first item to an empty combo box selects
    // it. With no selection, -1 leaves the box blank instead of showing the first option as
    // chosen.
    combo->setCurrentIndex(control.selected ? static_cast<int>(*control.selected) : -1);
    layout->addWidget(combo, 1);
    if (control.width > 0) box->setFixedWidth(static_cast<int>(control.width));
    // activated is sent for the user's choices only, so setting the index from code does not call
    // back. It is also sent when the option already shown is chosen again.
    QObject::connect(combo, &QComboBox::activated, combo, [action = control.onChoose](int index) {
        if (action && index >= 0) action(static_cast<size_t>(index));
    });
    return box;
}

QWidget* radioWidget(const SettingsControl& control, const platform::Platform& platform, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Each radio button sits in a widget of its own with its detail text, and Qt makes radio
    // buttons exclusive by themselves only among siblings. The group is what links them.
    auto* group = new QButtonGroup(box);
    for (size_t i = 0; i < control.options.size(); ++i) {
        const auto& option = control.options[i];
        auto* stack = new QWidget(box);
        auto* lines = new QVBoxLayout(stack);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(1);
        auto* radio = new QRadioButton(pageText(option.title), stack);
        radio->setFont(pageFont(13));
        // An empty selection equals no index, so all the buttons then start unchecked.
        radio->setChecked(control.selected == i);
        outlineVisibly(radio, platform);
        // The option's index serves as the button's id, and idClicked hands it back to onChoose.
        group->addButton(radio, static_cast<int>(i));
        lines->addWidget(radio);
        if (option.detail) {
            auto* detail = pageLabel(*option.detail, SettingsMetrics::footnoteFontSize, SettingsColor::secondaryLabel,
                                     true, platform, stack);
            // Under the title, past the radio button.
            detail->setContentsMargins(22, 0, 0, 0);
            lines->addWidget(detail);
        }
        layout->addWidget(stack);
    }
    QObject::connect(group, &QButtonGroup::idClicked, group, [action = control.onChoose](int id) {
        if (action && id >= 0) action(static_cast<size_t>(id));
    });
    return box;
}

// The label, then an up arrow over a down arrow; each arrow is dimmed at its end of the range.
QWidget* stepperWidget(const SettingsControl& control, const platform::Platform& platform, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(pageLabel(control.label, 13, SettingsColor::label, false, platform, box));
    auto* arrows = new QWidget(box);
    auto* column = new QVBoxLayout(arrows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Makes one arrow and fixes the value it will ask for when it is built. The next step is
    // counted from the new value only once the page has been rebuilt with it.
    auto arrow = [&](Qt::ArrowType type, int64_t to, bool usable) {
        auto* button = new QToolButton(arrows);
        button->setArrowType(type);
        button->setFixedSize(18, 11);
        button->setEnabled(usable);
        button->setAccessibleName(pageText(control.label) + (type == Qt::UpArrow ? " up" : " down"));
        QObject::connect(button, &QToolButton::clicked, button, [action = control.onStep, to] {
            if (action) action(to);
        });
        column->addWidget(button);
    };
    // With a range of 1 to 5 and a value of 5, the up arrow would ask for 6 and is disabled, while
    // the down arrow asks for 4.
    arrow(Qt::UpArrow, control.value + 1, control.value < control.maximum);
    arrow(Qt::DownArrow, control.value - 1, control.value > control.minimum);
    layout->addWidget(arrows);
    layout->addStretch(1);
    return box;
}

// A segment of a segmented picker: its title with the picker's own margins, narrower than a push
// button's, so a picker of a fixed width keeps its label whole.
class SettingsSegment final : public QPushButton {
public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override {
        constexpr int margin = 8;
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        // Margin and frame count on both sides: a title 40 wide with a frame of 2 asks for 40 + 2
        // * (8 + 2) = 60. The height stays that of a push button.
        return {fontMetrics().horizontalAdvance(text()) + 2 * (margin + frame), QPushButton::sizeHint().height()};
    }
    // The same as the hint, so that a layout does not squeeze a segment below the width of its
    // title.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// A time field that leaves the scroll wheel to the page, as the Mac's does: scrolling past it
// never changes the time.
class SettingsTimeEdit final : public QTimeEdit {
public:
    // Spin boxes, like combo boxes, accept focus from the wheel by default; this keeps Tab and
    // clicking.
    SettingsTimeEdit(QTime time, QWidget* parent) : QTimeEdit(time, parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

// The label, then the segments side by side, the selected one checked.
QWidget* segmentedWidget(const SettingsControl& control, const platform::Platform& platform, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (!control.labelHidden) layout->addWidget(pageLabel(control.label, 13, SettingsColor::label, false, platform, box));
    auto* segments = new QWidget(box);
    auto* row = new QHBoxLayout(segments);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(segments);
    for (size_t i = 0; i < control.options.size(); ++i) {
        auto* segment = new SettingsSegment(pageText(control.options[i].title), segments);
        segment->setFont(pageFont(13));
        // Has to come before setChecked, which does nothing on a button that is not checkable.
        segment->setCheckable(true);
        segment->setChecked(control.selected == i);
        group->addButton(segment, static_cast<int>(i));
        // Equal stretch shares spare width evenly among the segments.
        row->addWidget(segment, 1);
    }
    layout->addWidget(segments, 1);
    if (control.width > 0) box->setFixedWidth(static_cast<int>(control.width));
    QObject::connect(group, &QButtonGroup::idClicked, group, [action = control.onChoose](int id) {
        if (action && id >= 0) action(static_cast<size_t>(id));
    });
    return box;
}

QWidget* permissionWidget(const SettingsControl& control, double width, const platform::Platform& platform,
                          QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new SettingsSymbolView(control.symbol, pageColor(control.symbolColor, platform), box), 0,
                      Qt::AlignTop);
    auto* texts = new QWidget(box);
    auto* lines = new QVBoxLayout(texts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(pageLabel(control.label, 13, SettingsColor::label, false, platform, texts));
    lines->addWidget(pageLabel(control.detail, SettingsMetrics::footnoteFontSize, SettingsColor::secondaryLabel, true,
                               platform, texts));
    // The texts take whatever width the symbol and the buttons leave, and the detail wraps within
    // it. Everything is aligned to the top, so the symbol and buttons stay beside the title when
    // the detail runs over several lines.
    layout->addWidget(texts, 1, Qt::AlignTop);
    for (const auto& child : control.children)
        layout->addWidget(controlWidget(child, width, platform, box), 0, Qt::AlignTop);
    // Set to the full body so that the buttons end at its right edge. The wrapping detail still
    // makes the height depend on the width, and controlSize then asks for the height at this
    // width.
    box->setFixedWidth(static_cast<int>(width));
    return box;
}

// Chooses the widget for a kind and wires up its callbacks. The width is the room in the card's
// body, and rows and columns pass it to their children undivided. Whether the control is enabled
// and its tool tip are left to controlWidget, so children have to be made through that and not
// through here.
QWidget* controlWidgetOf(const SettingsControl& control, double width, const platform::Platform& platform,
                         QWidget* parent) {
    switch (control.kind) {
        case SettingsControl::Kind::toggle: {
            auto* toggle = new QCheckBox(pageText(control.label), parent);
            toggle->setFont(pageFont(13));
            toggle->setChecked(control.on);
            outlineVisibly(toggle, platform);
            // clicked reports what the user does, with the new state as its argument; a change
            // made by setChecked is not reported.
            QObject::connect(toggle, &QCheckBox::clicked, toggle, [action = control.onToggle](bool on) {
                if (action) action(on);
            });
            return toggle;
        }
        case SettingsControl::Kind::button: {
            auto* button = new QPushButton(pageText(control.label), parent);
            // Links use the size the description gives them, other buttons the common 13.
            button->setFont(pageFont(control.isLink ? control.fontSize : 13));
            if (control.isLink) {
                button->setFlat(true);
                button->setCursor(Qt::PointingHandCursor);
                QPalette palette = button->palette();
                palette.setColor(QPalette::ButtonText, pageTextColor(SettingsColor::link, platform));
                button->setPalette(palette);
                button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
            }
            QObject::connect(button, &QPushButton::clicked, button, [action = control.onPress] {
                if (action) action();
            });
            if (control.isDefault) {
                // Qt lets Return press a default button only inside a dialog. The two shortcuts
                // below give the same in an ordinary window, for the main key and the keypad's,
                // from wherever in the window the focus is. click() does nothing while the button
                // is disabled.
                button->setDefault(true);
                for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
                    auto* shortcut = new QShortcut(QKeySequence(key), button);
                    shortcut->setContext(Qt::WindowShortcut);
                    QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
                }
            }
            return button;
        }
        case SettingsControl::Kind::menuPicker: return pickerWidget(control, platform, parent);
        case SettingsControl::Kind::radioPicker: return radioWidget(control, platform, parent);
        case SettingsControl::Kind::text: {
            QLabel* label = pageLabel(control.label, control.fontSize, control.color, control.wraps, platform, parent);
            if (control.monospaced) {
                // The system's fixed-width font comes in its own size, so the wanted size is set
                // on it. Pixel sizes are whole numbers, and 11.5 rounds to 12.
                QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
                font.setPixelSize(static_cast<int>(std::lround(control.fontSize)));
                label->setFont(font);
            }
            if (control.width > 0) label->setFixedWidth(static_cast<int>(control.width));
            if (control.alignTrailing) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return label;
        }
        case SettingsControl::Kind::permissionRow: return permissionWidget(control, width, platform, parent);
        case SettingsControl::Kind::row: {
            auto* box = new QWidget(parent);
            auto* layout = new QHBoxLayout(box);
            layout->setContentsMargins(static_cast<int>(control.inset), 0, 0, 0);
            layout->setSpacing(static_cast<int>(control.spacing));
            // The children are all built before one is laid out, because the stretch of a spacer
            // depends on whether any child, even a later one, wraps.
            std::vector<QWidget*> parts;  // none stands for a spacer
            bool spans = false, wraps = false;
            for (const auto& child : control.children) {
                const bool spacer = child.kind == SettingsControl::Kind::spacer;
                parts.push_back(spacer ? nullptr : controlWidget(child, width, platform, box));
                spans = spans || spacer;
                // A spacer has put a null pointer at the back of the list, hence the test before
                // it is used.
                wraps = wraps || (!spacer && parts.back()->hasHeightForWidth());
            }
            // For a name, a spacer and a button the stretches are 0, 1 and 0, which pushes the
            // button to the right edge. If the name wraps they are 1, 0 and 0, and the text takes
            // the space itself.
            for (QWidget* widget : parts) {
                // Wrapping texts take what the row leaves, the spacer only what they do not.
                if (!widget) layout->addStretch(wraps ? 0 : 1);
                else
                    layout->addWidget(widget, widget->hasHeightForWidth() ? 1 : 0,
                                      control.topAligned ? Qt::AlignTop : Qt::AlignVCenter);
            }
            // A spacer has something to fill only when the row spans the body. A row without one
            // keeps its natural width.
            if (spans) box->setFixedWidth(static_cast<int>(width));
            return box;
        }
        case SettingsControl::Kind::column: {
            auto* box = new QWidget(parent);
            auto* layout = new QVBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(static_cast<int>(control.spacing));
            for (const auto& child : control.children) {
                QWidget* widget = controlWidget(child, width, platform, box);
                // A wrapping text spans the column: held to its own preferred width it would
                // wrap narrower, and taller, than the column measured it.
                const Qt::Alignment across = widget->hasHeightForWidth() ? Qt::Alignment()
                                             : control.centred          ? Qt::AlignHCenter
                                                                        : Qt::AlignLeft;
                layout->addWidget(widget, 0, across);
            }
            return box;
        }
        case SettingsControl::Kind::textField: {
            auto* field = new QLineEdit(pageText(control.text), parent);
            field->setFont(pageFont(13));
            field->setPlaceholderText(pageText(control.label));
            field->setAccessibleName(pageText(control.label));
            // Fields of several items share a label: the item names the one being typed in.
            if (!control.identifier.empty()) field->setObjectName(pageText(control.identifier));
            if (control.width > 0) field->setFixedWidth(static_cast<int>(control.width));
            // Typing changes only the value: the page is not described anew under the caret.
            QObject::connect(field, &QLineEdit::textEdited, field, [action = control.onText](const QString& text) {
                if (action) action(text.toStdString());
            });
            QObject::connect(field, &QLineEdit::returnPressed, field, [action = control.onSubmit] {
                if (action) action();
            });
            // Only a mark for rebuild, which gives the focus once all the cards are in place.
            // Focusing here would act on a widget that has no position yet and may not be shown.
            field->setProperty("settingsFocused", control.focused);
            return field;
        }
        case SettingsControl::Kind::timePicker: {
            auto* box = new QWidget(parent);
            auto* layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(8);
            layout->addWidget(pageLabel(control.label, 13, SettingsColor::label, false, platform, box));
            auto* time = new SettingsTimeEdit(QTime(control.hour, control.minute), box);
            time->setDisplayFormat("HH:mm");
            time->setFont(pageFont(13));
            time->setAccessibleName(pageText(control.label));
            layout->addWidget(time);
            // Taken once the user is done with the field, so the page is not rebuilt under the caret.
            QObject::connect(time, &QTimeEdit::editingFinished, time, [time, action = control.onTime,
                                                                        shown = QTime(control.hour, control.minute)] {
                // editingFinished is also sent when the focus merely leaves the field. Comparing
                // with the time shown at the start means that tabbing through an unchanged 22:00
                // writes nothing.
                if (action && time->time() != shown) action(time->time().hour(), time->time().minute());
            });
            return box;
        }
        case SettingsControl::Kind::symbol:
            return new SettingsSymbolView(control.symbol, pageColor(control.symbolColor, platform), parent);
        case SettingsControl::Kind::icon: return new SettingsImageView(control.image, parent);
        case SettingsControl::Kind::menuButton: return menuButtonWidget(control, platform, parent);
        case SettingsControl::Kind::separator: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            QPalette palette = line->palette();
            // A plain frame line is drawn in the WindowText colour, so that is the role to change.
            palette.setColor(QPalette::WindowText,
                             DrawingPainter::qColor(platform.appearance->semanticColor(
                                 platform::SemanticColor::separator, platform.appearance->colorScheme())));
            line->setPalette(palette);
            line->setFixedSize(static_cast<int>(width), 1);
            return line;
        }
        // Reached only for a spacer outside a row, where it is just an empty widget. A row turns
        // its spacers into stretch without coming here.
        case SettingsControl::Kind::spacer: return new QWidget(parent);
        case SettingsControl::Kind::stepper: return stepperWidget(control, platform, parent);
        case SettingsControl::Kind::segmentedPicker: return segmentedWidget(control, platform, parent);
        case SettingsControl::Kind::symbolButton: {
            auto* button = new SettingsSymbolButton(control.symbol, pageColor(control.symbolColor, platform), parent);
            button->setAccessibleName(pageText(control.symbol));
            QObject::connect(button, &QAbstractButton::clicked, button, [action = control.onPress] {
                if (action) action();
            });
            return button;
        }
        case SettingsControl::Kind::drawing: return new SettingsDrawingView(control, platform, parent);
        case SettingsControl::Kind::grid: return gridWidget(control, width, platform, parent);
        case SettingsControl::Kind::placePreview:
            return new SettingsPlacePreview(control.previewSize, control.previewWindow, platform, parent);
        case SettingsControl::Kind::picture: return new SettingsPictureView(control, parent);
    }
    // Reached only for a value outside the cases above. An empty widget keeps the promise that
    // callers get something to place, since they do not test for null.
    return new QWidget(parent);
}

QWidget* controlWidget(const SettingsControl& control, double width, const platform::Platform& platform,
                       QWidget* parent) {
    // The state is set on the finished widget, because disabling a Qt widget disables everything
    // inside it as well. A child described as enabled is therefore still off in a disabled row.
    QWidget* widget = controlWidgetOf(control, width, platform, parent);
    // Every kind, a row as a whole too, is dimmed and silent while disabled.
    if (!control.enabled) widget->setEnabled(false);
    if (!control.toolTip.empty()) widget->setToolTip(pageText(control.toolTip));
    return widget;
}

// The size a control takes in a body `width` wide: a fixed width as set, wrapping text and
// boxes holding it across the body, others as wide as they ask; then the height at that width.
Size controlSize(QWidget* widget, double width) {
    const QSize hint = widget->sizeHint();
    // Equal minimum and maximum widths are what setFixedWidth and setFixedSize leave behind, so
    // this recognises them without knowing the kind.
    const bool fixed = widget->minimumWidth() == widget->maximumWidth();
    const bool wraps = widget->hasHeightForWidth();
    // Nothing gets wider than the body. In a body of 400, a fixed 200 stays 200, a wrapping text
    // takes 400, and a plain label asking for 500 is held to 400.
    const double w = std::min<double>(fixed ? widget->minimumWidth() : wraps ? width : hint.width(), width);
    const int h = wraps ? widget->heightForWidth(static_cast<int>(w)) : hint.height();
    // Qt answers -1 for a height it cannot tell, which becomes 0 here.
    return {w, static_cast<double>(std::max(h, 0))};
}

// The menu pickers of a card that take their natural width open their menus at one x: their
// labels take the width of the longest.
void alignPickers(const std::vector<SettingsControl>& content, const std::vector<QWidget*>& widgets) {
    // The two lists run parallel by index. Only controls directly in the card are looked at, so a
    // picker inside a row or column keeps its own label width.
    std::vector<QLabel*> labels;
    for (size_t i = 0; i < content.size(); ++i)
        if (content[i].kind == SettingsControl::Kind::menuPicker && content[i].width <= 0 && !content[i].labelHidden)
            if (auto* label = widgets[i]->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
                labels.push_back(label);
    // A single label has nothing to line up with and stays at its natural width.
    if (labels.size() < 2) return;
    int widest = 0;
    for (QLabel* label : labels) widest = std::max(widest, label->sizeHint().width());
    // With labels asking for 80 and 120, both become 120 and the two menus start at the same x.
    for (QLabel* label : labels) label->setFixedWidth(widest);
}

// What tells a text field apart across a rebuild: its item's identifier, else its label.
QString typingFieldKey(const QLineEdit* field) {
    // Where neither is set the key is empty, and rebuild then does not try to find the field
    // again.
    return field->objectName().isEmpty() ? field->accessibleName() : field->objectName();
}

}  // namespace

SettingsSectionView::SettingsSectionView(const SettingsCard& card, double width, const platform::Platform& platform,
                                         QWidget* parent)
    : QWidget(parent), platform_(platform) {
    using namespace SettingsMetrics;
    auto* title = pageLabel(card.title, bodyFontSize, SettingsColor::label, false, platform, this);
    title->setFont(pageFont(bodyFontSize, FontSpec::Weight::semibold));
    QLabel* footer = nullptr;
    std::optional<double> footerHeight;
    if (card.footer) {
        footer = pageLabel(*card.footer, footnoteFontSize, SettingsColor::secondaryLabel, true, platform, this);
        // Measured at the card's full width, unlike the controls, which get the width inside the
        // body's padding. The layout needs this height up front because it works out frames from
        // sizes alone.
        footerHeight = footer->heightForWidth(static_cast<int>(width));
    }
    const double inner = width - 2 * sectionBodyPadding;
    for (const auto& control : card.content) controls_.push_back(controlWidget(control, inner, platform, this));
    // Must run before the sizes are taken, as widening the labels changes what the pickers ask
    // for.
    alignPickers(card.content, controls_);
    std::vector<Size> sizes;
    for (QWidget* widget : controls_) sizes.push_back(controlSize(widget, inner));
    // No Qt layout manages the section: these frames are computed once, and a changed description
    // gets a new section. content holds one frame per size, in the same order as controls_.
    layout_ = SettingsSection::layout(width, title->sizeHint().height(), sizes, footerHeight);
    auto place = [](QWidget* widget, const Rect& frame) {
        widget->setGeometry(static_cast<int>(std::lround(frame.minX())), static_cast<int>(std::lround(frame.minY())),
                            static_cast<int>(std::lround(frame.width())), static_cast<int>(std::lround(frame.height())));
    };
    place(title, layout_.title);
    for (size_t i = 0; i < controls_.size(); ++i) place(controls_[i], layout_.content[i]);
    // The layout's footer frame is read without a test, which relies on the layout returning one
    // whenever it was given a footer height.
    if (footer) place(footer, *layout_.footer);
    // Rounded up so that a fractional last row of the outline or footer stays inside the widget.
    setFixedSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(layout_.height)));
}

void SettingsSectionView::paintEvent(QPaintEvent*) {
    using namespace SettingsMetrics;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto scheme = platform_.appearance->colorScheme();
    const QRectF body(layout_.body.minX(), layout_.body.minY(), layout_.body.width(), layout_.body.height());
    QPainterPath path;
    // The outline is centred on the path, so moving the path in by half its width keeps the whole
    // line within the body's frame.
    path.addRoundedRect(body.adjusted(sectionOutlineWidth / 2, sectionOutlineWidth / 2, -sectionOutlineWidth / 2,
                                      -sectionOutlineWidth / 2),
                        sectionCornerRadius, sectionCornerRadius);
    painter.fillPath(path, DrawingPainter::qColor(
                               platform_.appearance->semanticColor(platform::SemanticColor::controlBackground, scheme)));
    QPen outline(DrawingPainter::qColor(platform_.appearance->semanticColor(platform::SemanticColor::separator, scheme)));
    outline.setWidthF(sectionOutlineWidth);
    painter.setPen(outline);
    painter.drawPath(path);
}

SettingsPageView::SettingsPageView(const platform::Platform& platform, QWidget* parent)
    : QWidget(parent), platform_(platform) {
    // Only the width is fixed here; rebuild sets the height from the content.
    setFixedWidth(static_cast<int>(SettingsMetrics::detailWidth));
}

QList<QWidget*> SettingsPageView::focusableControls() const {
    // The order is that of the cards, then of the widgets inside each. rebuild uses a position in
    // this list to find a control again, so the order must come out the same for the same content.
    QList<QWidget*> result;
    for (QWidget* card : cards_)
        if (!card->isHidden())
            for (QWidget* control : card->findChildren<QWidget*>())
                // Not the pop-ups of menus and pickers, which are windows of their own.
                if (control->focusPolicy() != Qt::NoFocus && control->window() == window()) result.push_back(control);
    return result;
}

void SettingsPageView::setPage(std::unique_ptr<SettingsPage> page) {
    // The old page is cut off before it is replaced, so that it cannot start a rebuild while it is
    // being destroyed.
    pageObserver_.disconnect();
    page_ = std::move(page);
    if (page_) pageObserver_ = page_->changed.connect([this] { rebuild(); });
    // Runs for a null page too, which clears the view. Otherwise the new content is in place when
    // setPage returns.
    rebuild();
}

void SettingsPageView::rebuild() {
    using namespace SettingsMetrics;
    // The window remembers its focus widget even while it is not the active one, so the focus is
    // also kept when a change arrives with another window in front. A widget outside this page is
    // not taken from its place here.
    QWidget* focused = window()->focusWidget();
    if (focused && !isAncestorOf(focused)) focused = nullptr;
    // A text field being typed in keeps the focus and its caret across the rebuild.
    QString typingIn;
    int cursor = 0;
    // Any other control keeps the focus too, found again by its place among the page's controls.
    std::optional<qsizetype> focusedControl;
    if (auto* field = qobject_cast<QLineEdit*>(focused)) {
        typingIn = typingFieldKey(field);
        cursor = field->cursorPosition();
    } else if (focused) {
        // Has to be looked up while the old cards are still in cards_. A widget not in the list
        // gives -1, which is sorted out at the end.
        focusedControl = focusableControls().indexOf(focused);
    }
    // Hiding a focused control would hand the focus on to the next one and scroll the page to
    // it, so the focus is let go first.
    if (focused) focused->clearFocus();
    // The old widgets may be telling of the change right now, or an alert opened from one still
    // runs: they go once that is over.
    for (QWidget* old : cards_) ViewMenus::letGo(*old);
    // Emptied at once, so that the searches for fields and controls below see only the new cards,
    // even though the old widgets may still exist for a while.
    cards_.clear();
    if (title_) {
        ViewMenus::letGo(*title_);
        title_ = nullptr;
    }
    // Without a page the content is empty, and the view shrinks to its padding.
    content_ = page_ ? page_->content() : SettingsPageContent{};
    double y = pagePadding;
    if (!content_.title.empty()) {
        title_ = pageLabel(content_.title, 22, SettingsColor::label, false, platform_, this);
        title_->setFont(pageFont(22, FontSpec::Weight::bold));
        title_->setGeometry(static_cast<int>(pagePadding), static_cast<int>(y), static_cast<int>(pageWidth),
                            title_->sizeHint().height());
        // Children added to a parent that is already visible stay hidden until they are shown. The
        // same goes for the cards below.
        title_->show();
        y += title_->sizeHint().height();
    }
    for (const auto& card : content_.cards) {
        auto* view = new SettingsSectionView(card, pageWidth, platform_, this);
        view->move(static_cast<int>(pagePadding), static_cast<int>(std::lround(y)));
        view->show();
        cards_.push_back(view);
        // No gap is added between cards here, so any distance has to be part of a section's own
        // height.
        y += view->height();
    }
    // y began at the top padding, so adding the padding once more gives the same margin below.
    // With a padding of 20, a title of 27 and cards of 200 and 120, the height is 387.
    setFixedHeight(static_cast<int>(std::ceil(y + pagePadding)));
    if (!typingIn.isEmpty())
        for (SettingsSectionView* card : cards_)
            for (auto* field : card->findChildren<QLineEdit*>())
                if (typingFieldKey(field) == typingIn && field->isEnabled()) {
                    // A field in use comes first, and the return skips the rest: the rule after
                    // this one would select the whole text, and the next key would replace it. The
                    // focus is set before the caret so that taking it cannot move the caret
                    // afterwards.
                    field->setFocus();
                    field->setCursorPosition(cursor);
                    return;
                }
    // A field that asks for the focus gets it with its text selected, ready to be typed over.
    for (QWidget* card : cards_)
        for (QLineEdit* field : card->findChildren<QLineEdit*>())
            if (field->property("settingsFocused").toBool()) {
                // Only the first such field gets the focus. This comes before the general case
                // below, so a name field that has just opened wins over the button that opened it.
                field->setFocus(Qt::OtherFocusReason);
                field->selectAll();
                return;
            }
    // The place counts, not the identity: a control that was sixth hands the focus to the sixth
    // one now. If the page has become shorter than that, the focus is left unset.
    if (focusedControl && *focusedControl >= 0) {
        const QList<QWidget*> controls = focusableControls();
        if (*focusedControl < controls.size()) controls[*focusedControl]->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace tamsel
