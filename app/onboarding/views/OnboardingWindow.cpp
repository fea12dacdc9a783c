/*
 * Drives the first-run wizard's window: one widget shows the current step of an OnboardingView and
 * is rebuilt from it rather than updated in place. Controls call the view's setters, and when the
 * view signals a change, rebuild() replaces the whole body with a new header, page and footer. The
 * outer class makes that widget in open(), keeps it while the user merely closes it, and lets go
 * of it in close(). Since a click can lead to a rebuild or to close() while its handler is still
 * running, old widgets go to ViewMenus::letGo instead of being deleted on the spot.
 */
#include "app/onboarding/views/OnboardingWindow.h"

#include <cmath>
#include <iterator>
#include <optional>

#include "app/onboarding/views/OnboardingWidgets.h"
#include "app/shell/AppCoordinator.h"
#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/SymbolRegistry.h"
#include "app/taskbar/ViewMenus.h"
#include "core/Localization.h"
#include "core/SurfacePalette.h"
#include "platform/Appearance.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tamsel {

using namespace OnboardingWidgets;

namespace {

// A theme tile: symbol, title and subtitle on a rounded card, outlined in the accent colour
// when selected.
class OnboardingTile final : public QAbstractButton {
public:
    // The tile is a snapshot: painting follows the selected flag copied in here, not the button's
    // checked state, so a click changes the look only when the page is rebuilt with new tiles. The
    // title is also set as the button's text, which OnboardingWindow::button() compares. The width
    // is rounded down: (620 - 48 - 56) / 5 = 103.2 becomes 103, so five tiles and four gaps take
    // 571 of the 572 points available.
    OnboardingTile(OnboardingView::Tile tile, const platform::Platform& platform, QWidget* parent)
        : QAbstractButton(parent), tile_(std::move(tile)), platform_(platform) {
        setText(QString::fromStdString(tile_.title));
        setCheckable(true);
        setChecked(tile_.selected);
        setFixedSize(static_cast<int>(std::floor(OnboardingWindow::tileWidth)),
                     static_cast<int>(OnboardingWindow::tileHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto scheme = platform_.appearance->colorScheme();
        const double line = tile_.selected ? 3 : 1;
        QPainterPath card;
        // The pen is centred on its path, so the card is inset by half the line: 1.5 points for
        // the selected outline, 0.5 for the other. Without the inset the outer half of the stroke
        // would be cut off at the widget's edge.
        card.addRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), 10, 10);
        painter.fillPath(card, DrawingPainter::qColor(
                                   platform_.appearance->semanticColor(platform::SemanticColor::controlBackground, scheme)));
        QColor outline = tile_.selected ? color(SettingsColor::accent, platform_) : color(SettingsColor::secondaryLabel, platform_);
        if (!tile_.selected) outline.setAlphaF(outline.alphaF() * 0.3);
        QPen pen(outline);
        pen.setWidthF(line);
        painter.setPen(pen);
        painter.drawPath(card);

        // The three lines centred together, 6 pt apart.
        const QFont titleFont = OnboardingWidgets::font(13, FontSpec::Weight::semibold);
        const QFont subtitleFont = OnboardingWidgets::font(11);
        const double inner = width() - 12;
        // Measured with the same width and wrapping as the final drawText, so the height reserved
        // fits the lines drawn. The 200 only gives room to measure in.
        const QRectF subtitleBounds = QFontMetricsF(subtitleFont).boundingRect(
            QRectF(0, 0, inner, 200), Qt::AlignHCenter | Qt::TextWordWrap, QString::fromStdString(tile_.subtitle));
        const double symbolHeight = 40, titleHeight = QFontMetricsF(titleFont).height();
        const double total = symbolHeight + 6 + titleHeight + 6 + subtitleBounds.height();
        // With a title 16 and a subtitle 28 points high the total is 40 + 6 + 16 + 6 + 28 = 96, so
        // drawing starts at (120 - 96) / 2 = 12. A block taller than the tile makes y negative and
        // overflows equally at top and bottom.
        double y = (height() - total) / 2;
        SymbolRegistry::shared().draw(painter, tile_.symbol, QRectF(0, y, width(), symbolHeight), FontSpec{34},
                                      color(SettingsColor::label, platform_));
        y += symbolHeight + 6;
        painter.setPen(color(SettingsColor::label, platform_));
        painter.setFont(titleFont);
        painter.drawText(QRectF(0, y, width(), titleHeight), Qt::AlignHCenter | Qt::AlignVCenter, text());
        y += titleHeight + 6;
        painter.setPen(color(SettingsColor::secondaryLabel, platform_));
        painter.setFont(subtitleFont);
        painter.drawText(QRectF(6, y, inner, subtitleBounds.height()), Qt::AlignHCenter | Qt::TextWordWrap,
                         QString::fromStdString(tile_.subtitle));
    }

private:
    OnboardingView::Tile tile_;
    platform::Platform platform_;
};

// A hairline in the system's separator colour.
QWidget* onboardingDivider(const platform::Platform& platform, QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    const auto scheme = platform.appearance->colorScheme();
    // Fixed when the line is made: unlike the tiles, which ask for the scheme at each paint, the
    // divider follows a changed scheme only at the next rebuild.
    const QColor separator = DrawingPainter::qColor(SurfaceColors::over(
        platform.appearance->semanticColor(platform::SemanticColor::separator, scheme),
        platform.appearance->semanticColor(platform::SemanticColor::windowBackground, scheme)));
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, separator);
    line->setPalette(palette);
    // A child widget does not fill its background from the palette unless told to; without this
    // the line would not show.
    line->setAutoFillBackground(true);
    return line;
}

}  // namespace

// The window and its widgets over one wizard.
class OnboardingWindow::Content final : public QWidget {
public:
    // The window has no parent widget, so OnboardingWindow has to delete it. The first rebuild()
    // is called directly, because the page must exist before the wizard signals a change.
    Content(const platform::Platform& platform, std::unique_ptr<OnboardingView> view)
        : QWidget(nullptr), platform_(platform), view_(std::move(view)) {
        // Closing from the title bar must only hide the window: OnboardingWindow keeps a plain
        // pointer to it and shows the same widget again.
        setAttribute(Qt::WA_DeleteOnClose, false);
        // Titled and closable only; never resized.
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setFixedSize(windowWidth, windowHeight);
        paintWindow(this, platform_);
        observer_ = view_->changed.connect([this] { rebuild(); });
        rebuild();
    }

    OnboardingView& view() { return *view_; }
    QWidget* body() const { return body_; }

    // Describes the wizard anew; the old widgets go once the event that changed it is over.
    // On the same step the focused control keeps the focus, found again by its place among the
    // page's controls.
    void rebuild() {
        std::optional<qsizetype> focusedControl;
        if (body_) {
            QWidget* focused = focusWidget();
            if (focused && body_->isAncestorOf(focused)) {
                // Read before the focus is cleared and before builtStep_ is overwritten. On
                // another step the same index would mean an unrelated control, so nothing is
                // remembered then.
                if (builtStep_ == view_->step) focusedControl = focusableControls().indexOf(focused);
                // Hiding a focused control would hand the focus on to the next one first.
                focused->clearFocus();
            }
            // The old body may hold the very button whose click led here. body_ is pointed at the
            // new widget below, so later lookups search only the new controls.
            ViewMenus::letGo(*body_);
        }
        builtStep_ = view_->step;
        body_ = new QWidget(this);
        body_->setGeometry(0, 0, windowWidth, windowHeight);
        auto* stack = new QVBoxLayout(body_);
        stack->setContentsMargins(24, 24, 24, 24);
        stack->setSpacing(18);
        stack->addLayout(header());
        stack->addWidget(onboardingDivider(platform_, body_));
        auto* page = new QWidget(body_);
        switch (view_->step) {
            case OnboardingView::Step::theme: themePage(page); break;
            case OnboardingView::Step::layout: layoutPage(page); break;
            case OnboardingView::Step::dock: dockPage(page); break;
            case OnboardingView::Step::permission: permissionPage(page); break;
        }
        stack->addWidget(page, 1);
        stack->addWidget(onboardingDivider(platform_, body_));
        stack->addLayout(footer());
        // A child added to a window that is already visible stays hidden until shown, so without
        // this a later rebuild would leave the window blank.
        body_->show();
        // The index is -1 when the focused widget was not among the focusable ones, and can lie
        // past the end when the new page has fewer controls; no focus is set in either case.
        // Otherwise the control at index 1 before hands the focus to the one at index 1 now.
        if (focusedControl && *focusedControl >= 0) {
            const QList<QWidget*> controls = focusableControls();
            if (*focusedControl < controls.size()) controls[*focusedControl]->setFocus(Qt::OtherFocusReason);
        }
    }

protected:
    // Return answers "Next" or "Done".
    void keyPressEvent(QKeyEvent* event) override {
        // Keys arrive here when the focused control left them unhandled. next() may rebuild the
        // page or finish the wizard, so nothing of the page is touched after it.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            view_->next();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    // Lists the body's controls, nested ones included, in findChildren order. rebuild() calls this
    // once on the old body and once on the new, so the focus lands on the same control only if a
    // page creates its controls in a stable order.
    QList<QWidget*> focusableControls() const {
        QList<QWidget*> result;
        for (QWidget* control : body_->findChildren<QWidget*>())
            if (control->focusPolicy() != Qt::NoFocus) result.push_back(control);
        return result;
    }

    QLabel* text(const std::string& s, double size, SettingsColor ink, QWidget* parent, bool wraps = false) {
        return label(s, size, ink, platform_, parent, FontSpec::Weight::regular, wraps);
    }
    QLabel* headline(const std::string& s, QWidget* parent) {
        return label(s, 13, SettingsColor::label, platform_, parent, FontSpec::Weight::bold);
    }
    QCheckBox* toggle(const std::string& title, bool on, std::function<void(bool)> action, QWidget* parent) {
        auto* box = new QCheckBox(QString::fromStdString(title), parent);
        box->setFont(OnboardingWidgets::font(13));
        box->setChecked(on);
        // clicked, unlike toggled, is not emitted by setChecked(), so setting a box from code does
        // not run its action. With the box as context object the connection ends when the box
        // does.
        QObject::connect(box, &QCheckBox::clicked, box, [action = std::move(action)](bool checked) { action(checked); });
        return box;
    }
    QPushButton* button(const std::string& title, std::function<void()> action, QWidget* parent) {
        auto* b = new QPushButton(QString::fromStdString(title), parent);
        b->setFont(OnboardingWidgets::font(13));
        QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
        return b;
    }
    QWidget* segmented(const std::string& title, int width, const std::vector<PickerOption>& options, size_t selected,
                       std::function<void(size_t)> choose, QWidget* parent) {
        auto* picker = new SegmentedPicker(title, width, options, selected, 12, platform_, parent);
        picker->onChoose = std::move(choose);
        return picker;
    }

    QLayout* header() {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new SymbolView("rectangle.bottomthird.inset.filled", 26, color(SettingsColor::accent, platform_), body_));
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        titles->addWidget(label(tamsel::tr("Welcome to Tamsel"), 17, SettingsColor::label, platform_, body_, FontSpec::Weight::bold));
        titles->addWidget(text(tamsel::tr("A familiar taskbar for your Mac."), 13, SettingsColor::secondaryLabel, body_));
        row->addLayout(titles);
        row->addStretch(1);
        row->addWidget(text(view_->stepCounter(), 11, SettingsColor::secondaryLabel, body_));
        return row;
    }

    QLayout* footer() {
        auto* row = new QHBoxLayout;
        if (view_->showsBack()) row->addWidget(button(tamsel::tr("Back"), [this] { view_->back(); }, body_));
        row->addStretch(1);
        auto* next = button(view_->nextTitle(), [this] { view_->next(); }, body_);
        makeDefault(*next);
        row->addWidget(next);
        return row;
    }

    void themePage(QWidget* page) {
        auto* stack = new QVBoxLayout(page);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(14);
        stack->addWidget(headline(tamsel::tr("Which look are you used to?"), page));
        auto* tiles = new QHBoxLayout;
        tiles->setSpacing(14);
        for (const auto& tile : view_->tiles()) {
            auto* t = new OnboardingTile(tile, platform_, page);
            // Copied out of the tile, because the handler runs long after the loop has ended. A
            // tile without a theme stands for the choice of no taskbar.
            const auto theme = tile.theme;
            QObject::connect(t, &QAbstractButton::clicked, t, [this, theme] {
                if (theme) view_->chooseTheme(*theme);
                else view_->chooseNoTaskbar();
            });
            tiles->addWidget(t, 0, Qt::AlignVCenter);
        }
        tiles->addStretch(1);
        stack->addLayout(tiles);
        if (view_->noTaskbar)
            stack->addWidget(toggle(tamsel::tr("Open Tamsel at login"), view_->openAtLogin,
                                    [this](bool on) { view_->setOpenAtLogin(on); }, page));
        stack->addWidget(text(tamsel::tr("You can change the theme and every detail later in Settings."), 11,
                              SettingsColor::secondaryLabel, page));
        stack->addStretch(1);
    }

    void layoutPage(QWidget* page) {
        auto* stack = new QVBoxLayout(page);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(12);
        stack->addWidget(headline(tamsel::tr("Where should the taskbar go?"), page));
        stack->addWidget(segmented(tamsel::tr("Position on screen"), 300, view_->edgeOptions(), view_->selectedEdge(),
                                   [this](size_t i) {
                                       // Turns a segment index into an edge by position, so this
                                       // order has to match edgeOptions(): index 0 is bottom,
                                       // index 3 is right. An index past the table is ignored.
                                       static constexpr TaskbarEdge edges[] = {TaskbarEdge::bottom, TaskbarEdge::top,
                                                                               TaskbarEdge::left, TaskbarEdge::right};
                                       if (i < std::size(edges)) view_->setEdge(edges[i]);
                                   },
                                   page));
        stack->addWidget(segmented(tamsel::tr("Buttons"), 420, view_->groupingOptions(), view_->selectedGrouping(),
                                   [this](size_t i) {
                                       // The same pairing by position with groupingOptions():
                                       // index 1 means neverGroup. A mode added to the options but
                                       // not here would be offered and do nothing when chosen.
                                       static constexpr GroupingMode modes[] = {
                                           GroupingMode::groupByApp, GroupingMode::neverGroup, GroupingMode::groupWhenFull};
                                       if (i < std::size(modes)) view_->setGrouping(modes[i]);
                                   },
                                   page));
        stack->addWidget(toggle(tamsel::tr("Show window titles on buttons"), view_->showLabels(),
                                [this](bool on) { view_->setShowLabels(on); }, page));
        stack->addWidget(toggle(tamsel::tr("Automatically hide the taskbar"), view_->autoHide(),
                                [this](bool on) { view_->setAutoHide(on); }, page));
        stack->addStretch(1);
    }

    void dockPage(QWidget* page) {
        auto* stack = new QVBoxLayout(page);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(12);
        stack->addWidget(headline(tamsel::tr("What should happen to the Dock?"), page));
        stack->addWidget(text(tamsel::tr("Tamsel does not remove the Dock. Choose how it should share the screen with the "
                                 "taskbar; nothing changes until you press Next, and Settings \u25B8 General can put "
                                 "it back."),
                              12, SettingsColor::secondaryLabel, page, true));
        // Radio buttons exclude each other by themselves only among siblings, and each one here
        // sits in its own option widget, so the group is what keeps a single choice. As a child of
        // the page it is destroyed with the page.
        auto* group = new QButtonGroup(page);
        const auto options = view_->dockOptions();
        const size_t selected = view_->selectedDock();
        for (size_t i = 0; i < options.size(); ++i) {
            auto* option = new QWidget(page);
            auto* lines = new QVBoxLayout(option);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(1);
            auto* radio = new QRadioButton(QString::fromStdString(options[i].title), option);
            radio->setFont(OnboardingWidgets::font(13));
            radio->setChecked(i == selected);
            // The id is the option's index, which the handler below looks up in
            // DockChoices::allCases, so dockOptions() must list the choices in that same order.
            group->addButton(radio, static_cast<int>(i));
            lines->addWidget(radio);
            if (options[i].detail) {
                auto* detail = text(*options[i].detail, 11, SettingsColor::secondaryLabel, option, true);
                // Under the title, past the radio button.
                detail->setContentsMargins(22, 0, 0, 0);
                lines->addWidget(detail);
            }
            stack->addWidget(option);
        }
        // idClicked comes from clicks and not from setChecked(), so preselecting the current
        // choice does not count as choosing it. The sign is tested before the cast, since -1 as a
        // size_t would be a huge number.
        QObject::connect(group, &QButtonGroup::idClicked, group, [this](int id) {
            if (id >= 0 && static_cast<size_t>(id) < std::size(DockChoices::allCases))
                view_->chooseDock(DockChoices::allCases[id]);
        });
        stack->addWidget(toggle(tamsel::tr("Open Tamsel at login"), view_->openAtLogin,
                                [this](bool on) { view_->setOpenAtLogin(on); }, page));
        stack->addStretch(1);
    }

    void permissionPage(QWidget* page) {
        auto* stack = new QVBoxLayout(page);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(12);
        stack->addWidget(headline(tamsel::tr("Allow window switching"), page));
        stack->addWidget(text(tamsel::tr("To show each window on the taskbar and switch, minimize or arrange them, macOS asks "
                                 "you to allow Tamsel under Privacy & Security \u25B8 Accessibility. Without it the "
                                 "taskbar shows apps only."),
                              12, SettingsColor::label, page, true));
        stack->addWidget(text(tamsel::tr("Tamsel reads window titles and positions only to draw the taskbar. Nothing is sent "
                                 "anywhere."),
                              11, SettingsColor::secondaryLabel, page, true));
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        // Read once per build, so the row and the hint below it cannot disagree. The page shows
        // the answer as of its last build and changes only with the next rebuild().
        const bool trusted = view_->isTrusted();
        if (trusted) {
            row->addWidget(new SymbolView("checkmark.circle.fill", 22, color(SettingsColor::green, platform_), page));
            row->addWidget(text(tamsel::tr("Allowed. Window switching is on."), 13, SettingsColor::green, page));
        } else {
            row->addWidget(new SymbolView("lock.circle", 22, color(SettingsColor::orange, platform_), page));
            row->addWidget(button(tamsel::tr("Allow Accessibility\u2026"), [this] { view_->requestAccessibility(); }, page));
            row->addWidget(text(tamsel::tr("Once it is allowed, Tamsel opens again by itself."), 11,
                                SettingsColor::secondaryLabel, page));
        }
        row->addStretch(1);
        stack->addLayout(row);
        if (!trusted)
            stack->addWidget(text(tamsel::tr("If Tamsel is already in the list, switch it off and on again."), 11,
                                  SettingsColor::secondaryLabel, page));
        stack->addStretch(1);
    }

    platform::Platform platform_;
    std::unique_ptr<OnboardingView> view_;
    // Declared after view_, so it is destroyed first, while the signal it is connected to still
    // exists. Keep this order.
    Signal<>::ScopedConnection observer_;
    QWidget* body_ = nullptr;
    // The step body_ was built for, which tells a redraw of the same page from a move to another.
    // The initial value is not compared with anything, since the first rebuild() finds no body.
    OnboardingView::Step builtStep_ = OnboardingView::Step::theme;
};

OnboardingWindow::OnboardingWindow(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : platform_(platform), diagnostics_(diagnostics) {}

// content_ has no parent widget to delete it, and deleting null does nothing when no window is
// kept. retired_ is a QPointer that reads as null once its window has gone, so that window is not
// deleted twice.
OnboardingWindow::~OnboardingWindow() {
    delete content_;
    // Let go, and not gone yet.
    delete retired_.data();
}

// While a window is kept, title, step and owner are ignored and that window is brought forward:
// closed by the user on the dock step, it shows the dock step again even if Step::permission is
// asked for. A null owner prevents only the making of a new window. A new wizard is told just
// whether the step is permission; the other steps are not told apart.
void OnboardingWindow::open(const std::string& title, Step step, AppCoordinator* owner) {
    if (!content_) {
        if (!owner) return;
        AppCoordinator& coordinator = *owner;
        // The finish callback holds the coordinator by reference, so the coordinator has to
        // outlive the wizard.
        OnboardingView::Services services{platform_,
                                          diagnostics_,
                                          coordinator.store(),
                                          coordinator.services().permission(),
                                          coordinator.services().dock(),
                                          [&coordinator] { coordinator.shellWindows().finishOnboarding(); }};
        content_ = new Content(platform_, std::make_unique<OnboardingView>(std::move(services), step == Step::permission));
        content_->setWindowTitle(QString::fromStdString(title));
        centre(content_, QSize(windowWidth, windowHeight), platform_);
    }
    content_->show();
    content_->raise();
    content_->activateWindow();
}

// Ends the wizard, unlike the user's closing of the window: with content_ cleared, window() and
// view() return null and the next open() builds a new wizard. A second call does nothing.
void OnboardingWindow::close() {
    if (!content_) return;
    // The wizard's own "Done" may be what asked.
    ViewMenus::letGo(*content_);
    retired_ = content_;
    content_ = nullptr;
}

// A window the user closed is kept but not visible, so this can be false while window() and view()
// still return something.
bool OnboardingWindow::isOpen() const { return content_ && content_->isVisible(); }

QWidget* OnboardingWindow::window() const { return content_; }

OnboardingView* OnboardingWindow::view() const { return content_ ? &content_->view() : nullptr; }

// Titles are compared as displayed, so a translated button is found by its translated title. Theme
// tiles are found too, since they carry their title as button text. isVisible() also depends on
// the window, so nothing is found while it is hidden. Of several equal titles the first in
// findChildren order is returned.
QAbstractButton* OnboardingWindow::button(const std::string& title) const {
    if (!content_ || !content_->body()) return nullptr;
    for (auto* b : content_->body()->findChildren<QAbstractButton*>())
        if (b->text().toStdString() == title && b->isVisible()) return b;
    return nullptr;
}

}  // namespace tamsel
