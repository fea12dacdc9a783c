#include "platform/host/QtMenus.h"

#include "platform/WindowShadow.h"
#include "platform/host/QtSurfaceLook.h"
#include "platform/host/QtText.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QBasicTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QTimerEvent>
#include <QWheelEvent>

#include "core/ScreenGeometry.h"
#include "core/WindowTitle.h"

namespace tamsel::host {

namespace {

// Marks the action of a section header.
constexpr const char* headerProperty = "tamselMenuHeader";

// The bytes of a title measured before its whole is: enough to tell most titles wider than any
// menu.
constexpr size_t longTitle = 128;

// How often a menu scrolls by an entry while the pointer rests on one of its arrows.
constexpr int scrollInterval = 50;

// A menu whose section headers read as titles, in the text's own colour, not as dimmed items;
// they still take no pointer or key. Fitted to less height than its entries take, it shows a
// run of them between scroll arrows, the others hidden.
class ModelMenu final : public QMenu {
public:
    using QMenu::QMenu;

    // The text an entry gets once it comes into sight, made only then: a title cut to its room.
    void cutOnSight(QAction* action, std::function<QString()> text) {
        action->setText({});
        onSight_[action] = std::move(text);
    }
    // Gives every entry the text it waits for.
    void cutAll() {
        for (auto& [action, text] : onSight_) action->setText(text());
        onSight_.clear();
    }

    void fit(int height) {
        const QList<QAction*> all = actions();
        for (QAction* action : all) action->setVisible(true);
        setContentsMargins(0, 0, 0, 0);
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        scrolling_ = false;
        const QSize whole = sizeHint();
        if (whole.height() <= height) {
            cutAll();
            return;
        }
        std::vector<int> heights;
        choosable_.clear();
        for (QAction* action : all) {
            heights.push_back(actionGeometry(action).height());
            // Told now: a hidden action reads as disabled.
            choosable_.push_back(!action->isSeparator() && action->isEnabled());
        }
        heights_ = QtMenus::Heights(heights);
        room_ = height - (whole.height() - heights_.sums.back());
        // As wide as all its entries make it, whichever show.
        setFixedSize(whole.width(), height);
        scrolling_ = true;
        run_ = {0, static_cast<size_t>(all.size()), false, false};
        showRun(QtMenus::shownRun(heights_, room_, arrowHeight(), 0));
    }

    void scroll(int entries) {
        if (!scrolling_ || entries == 0) return;
        size_t first = run_.first;
        for (int step = 0; step < std::abs(entries); ++step) first = entries < 0 ? previous(first) : next(first);
        showRun(QtMenus::shownRun(heights_, room_, arrowHeight(), first));
        // What scrolled away is no longer chosen.
        if (QAction* active = activeAction(); active && !active->isVisible()) setActiveAction(nullptr);
    }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenu::initStyleOption(option, action);
        if (!action || !action->property(headerProperty).toBool()) return;
        option->state |= QStyle::State_Enabled;
        option->palette.setCurrentColorGroup(QPalette::Active);
    }

    void showEvent(QShowEvent* event) override {
        for (QAction* action : actions())
            if (action->isVisible()) cutInSight(action);
        QMenu::showEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        QMenu::paintEvent(event);
        if (!scrolling_ || !(run_.arrowUp || run_.arrowDown)) return;
        QPainter painter(this);
        QStyleOptionMenuItem option;
        option.initFrom(this);
        option.menuItemType = QStyleOptionMenuItem::Scroller;
        option.state |= QStyle::State_Enabled;
        if (run_.arrowUp) {
            option.rect = arrowBand(false);
            style()->drawControl(QStyle::CE_MenuScroller, &option, &painter, this);
        }
        if (run_.arrowDown) {
            option.rect = arrowBand(true);
            option.state |= QStyle::State_DownArrow;
            style()->drawControl(QStyle::CE_MenuScroller, &option, &painter, this);
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        QMenu::mouseMoveEvent(event);
        const int direction = arrowAt(event->position().toPoint());
        if (direction == 0) {
            timer_.stop();
            return;
        }
        direction_ = direction;
        if (timer_.isActive()) return;
        scroll(direction_);
        timer_.start(scrollInterval, this);
    }
    // A press on an arrow neither chooses nor closes.
    void mousePressEvent(QMouseEvent* event) override {
        if (arrowAt(event->position().toPoint()) == 0) QMenu::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (arrowAt(event->position().toPoint()) == 0) QMenu::mouseReleaseEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        timer_.stop();
        QMenu::leaveEvent(event);
    }
    void hideEvent(QHideEvent* event) override {
        timer_.stop();
        QMenu::hideEvent(event);
    }
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() != timer_.timerId()) {
            QMenu::timerEvent(event);
            return;
        }
        scroll(direction_);
        if (!(direction_ < 0 ? run_.arrowUp : run_.arrowDown)) timer_.stop();
    }

    void wheelEvent(QWheelEvent* event) override {
        if (!scrolling_) {
            QMenu::wheelEvent(event);
            return;
        }
        // A notch of the wheel scrolls as many entries as a view scrolls lines.
        const int unit = std::max(1, 120 / std::max(1, QApplication::wheelScrollLines()));
        wheel_ += event->angleDelta().y();
        const int entries = wheel_ / unit;
        wheel_ -= entries * unit;
        scroll(-entries);
        event->accept();
    }

    // Qt lays a shown menu out anew, over all its entries, for each entry changed: entries shown
    // or hidden together are laid out once, after the last.
    void actionEvent(QActionEvent* event) override {
        if (!holdingLayout_ || event->type() != QEvent::ActionChanged) QMenu::actionEvent(event);
    }

    // A key that moves the choice to an entry out of sight first scrolls it into sight, so the
    // menu's own handling finds it; none moves past either end.
    void keyPressEvent(QKeyEvent* event) override {
        if (scrolling_ && !bringIntoSight(event->key())) return;
        QMenu::keyPressEvent(event);
    }

private:
    int arrowHeight() const { return style()->pixelMetric(QStyle::PM_MenuScrollerHeight, nullptr, this); }

    // The band of the arrow at the menu's top or bottom, inside its margins.
    QRect arrowBand(bool down) const {
        const int h = style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
        const int v = style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this);
        const int y = down ? height() - v - arrowHeight() : v;
        return QRect(h, y, width() - 2 * h, arrowHeight());
    }

    // -1 on the up arrow, 1 on the down arrow, else 0.
    int arrowAt(QPoint at) const {
        if (!scrolling_ || at.x() < 0 || at.x() >= width()) return 0;
        if (run_.arrowUp && at.y() < arrowBand(false).bottom() + 1) return -1;
        if (run_.arrowDown && at.y() >= arrowBand(true).top()) return 1;
        return 0;
    }

    // The entry after or before `index` that takes room (Qt folds a separator at a run's start).
    size_t next(size_t index) const {
        for (size_t i = index + 1; i < heights_.count(); ++i)
            if (heights_.of(i) > 0) return i;
        return index;
    }
    size_t previous(size_t index) const {
        for (size_t i = index; i-- > 0;)
            if (heights_.of(i) > 0) return i;
        return index;
    }

    void showRun(const QtMenus::Run& run) {
        const QList<QAction*> all = actions();
        const auto shown = [](const QtMenus::Run& r, size_t i) { return i >= r.first && i < r.end; };
        holdingLayout_ = true;
        for (size_t i = run_.first; i < run_.end; ++i)
            if (!shown(run, i)) all[static_cast<qsizetype>(i)]->setVisible(false);
        for (size_t i = run.first; i < run.end; ++i) {
            if (!shown(run_, i)) all[static_cast<qsizetype>(i)]->setVisible(true);
            cutInSight(all[static_cast<qsizetype>(i)]);
        }
        holdingLayout_ = false;
        if (!all.isEmpty()) {
            QActionEvent changed(QEvent::ActionChanged, all.front());
            QMenu::actionEvent(&changed);
        }
        run_ = run;
        setContentsMargins(0, run.arrowUp ? arrowHeight() : 0, 0, run.arrowDown ? arrowHeight() : 0);
        update();
    }

    // False when the key has nowhere to go.
    bool bringIntoSight(int key) {
        const QList<QAction*> all = actions();
        const qsizetype count = all.size();
        const qsizetype current = all.indexOf(activeAction());
        std::optional<qsizetype> target;
        const auto firstFrom = [&](qsizetype from, int step) -> std::optional<qsizetype> {
            for (qsizetype i = from; i >= 0 && i < count; i += step)
                if (choosable_[static_cast<size_t>(i)]) return i;
            return std::nullopt;
        };
        // With nothing chosen (it may have scrolled away), from the entries in sight.
        const auto firstShown = static_cast<qsizetype>(run_.first), endShown = static_cast<qsizetype>(run_.end);
        switch (key) {
            case Qt::Key_Down:
            case Qt::Key_Tab: target = firstFrom(current < 0 ? firstShown : current + 1, 1); break;
            case Qt::Key_Up:
            case Qt::Key_Backtab: target = firstFrom(current < 0 ? endShown - 1 : current - 1, -1); break;
            case Qt::Key_Home: target = firstFrom(0, 1); break;
            case Qt::Key_End: target = firstFrom(count - 1, -1); break;
            case Qt::Key_PageDown: scroll(static_cast<int>(run_.end - run_.first)); return true;
            case Qt::Key_PageUp: scroll(-static_cast<int>(run_.end - run_.first)); return true;
            default: return true;
        }
        if (!target) return false;
        const QtMenus::Run run =
            key == Qt::Key_Home ? QtMenus::shownRun(heights_, room_, arrowHeight(), 0)
                                : QtMenus::runShowing(heights_, room_, arrowHeight(), run_.first, static_cast<size_t>(*target));
        if (!(run == run_)) showRun(run);
        return true;
    }

    void cutInSight(QAction* action) {
        const auto waiting = onSight_.find(action);
        if (waiting == onSight_.end()) return;
        action->setText(waiting->second());
        onSight_.erase(waiting);
    }

    std::unordered_map<QAction*, std::function<QString()>> onSight_;
    bool scrolling_ = false;
    bool holdingLayout_ = false;
    QtMenus::Heights heights_{{}};
    std::vector<bool> choosable_;
    int room_ = 0;
    QtMenus::Run run_;
    QBasicTimer timer_;
    int direction_ = 0;
    int wheel_ = 0;
};

QKeySequence shortcutOf(const platform::MenuItem& item) {
    if (item.keyEquivalent.empty()) return {};
    using namespace platform::KeyModifier;
    QString text;
    if (item.keyEquivalentModifiers & control) text += "Meta+";
    if (item.keyEquivalentModifiers & option) text += "Alt+";
    if (item.keyEquivalentModifiers & shift) text += "Shift+";
    if (item.keyEquivalentModifiers & command) text += "Ctrl+";
    return QKeySequence(text + QString::fromStdString(item.keyEquivalent).toUpper());
}

}  // namespace

// Titles measured for one menu, kept from its measuring to its showing: a menu of thousands of
// windows is measured to be placed beside its button, then shown.
struct QtMenus::TitleWidths {
    std::unordered_map<std::string, double> byFontAndTitle;
};

namespace {

// Cuts in their middle the titles that would make the menu wider than `QtMenus::maxWidth`: each
// to the room the rest of the widest entry leaves; a title narrower than that stays whole, and a
// menu with a title cut is that wide. `items` are the menu's, one per action. A menu may hold
// thousands of titles, so each is measured once (with `memo`, once for the menu's measuring and
// its showing both), the room is found with the titles wider than a whole menu standing in as
// one plain text, which Qt lays out quickly, and those are cut only as they come into sight.
// Only measuring (`cutting` false), the titles are left standing in: the menu's size is then its
// hint, at most `maxWidth` wide.
void keepNarrow(ModelMenu& menu, const std::vector<platform::MenuItem>& items, QtMenus::TitleWidths* memo,
                bool cutting) {
    const QList<QAction*> actions = menu.actions();
    if (static_cast<size_t>(actions.size()) != items.size()) return;
    // One measure per font (a header's is bold), Qt's own for an entry's text.
    struct Font {
        QFont font;
        QFontMetrics metrics;
        std::string key;
    };
    std::deque<Font> fonts;  // stays where it is as it grows
    std::vector<const Font*> fontOf(items.size(), nullptr);
    std::vector<double> widths(items.size(), 0);
    const auto widthOfLabel = [](const QFontMetrics& metrics, const QString& label) {
        return metrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, label).width();
    };
    const auto widthIn = [widthOfLabel](const QFontMetrics& metrics) {
        return [metrics, widthOfLabel](std::string_view text) {
            return double(widthOfLabel(metrics, menuLabel(std::string(text))));
        };
    };
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == platform::MenuItem::Kind::separator) continue;
        const QFont font = actions[static_cast<qsizetype>(i)]->font().resolve(menu.font());
        auto known = std::find_if(fonts.begin(), fonts.end(), [&](const Font& f) { return f.font == font; });
        if (known == fonts.end())
            known = fonts.insert(fonts.end(), {font, QFontMetrics(font), font.key().toStdString() + '\n'});
        fontOf[i] = &*known;
        // A long title is measured only as far as its start: when that alone is wider than any
        // menu, the whole is taken as proportionally wider, which only guides its cut.
        const auto measure = [&] {
            const std::string& title = items[i].title;
            const auto width = widthIn(known->metrics);
            if (title.size() <= longTitle) return width(title);
            const std::string start = WindowTitle::prefixWithinBytes(title, longTitle);
            const double startWidth = width(start);
            if (startWidth <= QtMenus::maxWidth || start.empty()) return width(title);
            return startWidth * double(title.size()) / double(start.size());
        };
        if (!memo) {
            widths[i] = measure();
            continue;
        }
        const auto [at, fresh] = memo->byFontAndTitle.try_emplace(known->key + items[i].title, 0.0);
        if (fresh) at->second = measure();
        widths[i] = at->second;
    }
    double widest = 0;
    bool wide = false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!fontOf[i]) continue;
        if (widths[i] <= QtMenus::maxWidth) {
            widest = std::max(widest, widths[i]);
            continue;
        }
        const QFontMetrics& metrics = fontOf[i]->metrics;
        const QString standIn(QtMenus::maxWidth / std::max(1, metrics.horizontalAdvance(QLatin1Char('x'))) + 1,
                              QLatin1Char('x'));
        actions[static_cast<qsizetype>(i)]->setText(standIn);
        widest = std::max(widest, double(widthOfLabel(metrics, standIn)));
        wide = true;
    }
    if (!cutting) return;
    // A title wider than a whole menu, standing in, makes its entry the widest: the room its entry
    // leaves it then holds for all such titles, which wait for sight. The widest title need not
    // make the widest entry (a key or an arrow may stand beside another): a later round takes off
    // what is still over, from the others.
    double allowed = widest;
    for (int round = 0; round < 3; ++round) {
        const int excess = menu.sizeHint().width() - QtMenus::maxWidth;
        if (excess <= 0 && !(wide && round == 0)) break;
        allowed = std::max(0.0, allowed - excess);
        for (size_t i = 0; i < items.size(); ++i) {
            if (!fontOf[i] || widths[i] <= allowed) continue;
            auto text = [title = std::string_view(items[i].title), allowed, width = widths[i],
                         measure = widthIn(fontOf[i]->metrics)] {
                return menuLabel(WindowTitle::middleTruncated(title, allowed, measure, width));
            };
            if (widths[i] > QtMenus::maxWidth) menu.cutOnSight(actions[static_cast<qsizetype>(i)], std::move(text));
            else actions[static_cast<qsizetype>(i)]->setText(text());
        }
        // Set before the next round lays it out, so the layout Qt keeps has it.
        menu.setFixedWidth(QtMenus::maxWidth);
    }
}

void addItems(ModelMenu* qmenu, const std::vector<platform::MenuItem>& items, const platform::MenuItem** chosen,
              QtMenus::TitleWidths* memo, bool cutting) {
    for (const auto& item : items) {
        if (item.kind == platform::MenuItem::Kind::separator) {
            qmenu->addSeparator();
            continue;
        }
        const QString title = menuLabel(item.title);
        QAction* action;
        if (item.hasSubmenu()) {
            auto* sub = new ModelMenu(title, qmenu);
            qmenu->addMenu(sub);
            addItems(sub, item.submenu, chosen, memo, cutting);
            action = sub->menuAction();
        } else {
            action = qmenu->addAction(title);
            QObject::connect(action, &QAction::triggered, qmenu, [chosen, &item] { *chosen = &item; });
        }
        action->setEnabled(item.enabled && item.kind == platform::MenuItem::Kind::item);
        action->setToolTip(QString::fromStdString(item.toolTip));
        action->setShortcut(shortcutOf(item));
        if (item.state != platform::MenuItemState::off) {
            action->setCheckable(true);
            action->setChecked(item.state == platform::MenuItemState::on);
        }
        if (item.kind == platform::MenuItem::Kind::header) action->setProperty(headerProperty, true);
        if (item.boldTitle || item.kind == platform::MenuItem::Kind::header) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
    }
    keepNarrow(*qmenu, items, memo, cutting);
}

// The screen whose frame shares the most of `frame` (top-left origin); none without screens.
std::optional<platform::Screen> screenHolding(const Rect& frame, const std::vector<platform::Screen>& screens) {
    const double primaryHeight = screens.empty() ? 0 : screens.front().frame.height();
    std::optional<platform::Screen> holder;
    double overlap = -1;
    for (const auto& screen : screens) {
        const double shared = ScreenGeometry::intersectionArea(ScreenGeometry::flip(screen.frame, primaryHeight), frame);
        if (shared > overlap) {
            holder = screen;
            overlap = shared;
        }
    }
    return holder;
}

Rect frameOf(const QWidget& window) {
    const QRect g = window.geometry();
    return Rect(g.x(), g.y(), g.width(), g.height());
}

// Keeps each submenu, as Qt shows it, inside the display that holds its menu, no taller than
// the display's visible frame.
class SubmenuKeeper final : public QObject {
public:
    explicit SubmenuKeeper(const platform::Screens& screens) : screens_(screens) {}

    void keep(QMenu& sub) {
        sub.installEventFilter(this);
        // Fitted before Qt measures it to place it.
        connect(&sub, &QMenu::aboutToShow, this, [this, &sub] {
            if (!sub.parentWidget()) return;
            const auto holder = screenHolding(frameOf(*sub.parentWidget()->window()), screens_.screens());
            if (!holder) return;
            const Rect& visible = holder->visibleFrame.height() > 0 ? holder->visibleFrame : holder->frame;
            QtMenus::fit(sub, static_cast<int>(std::floor(visible.height())));
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* sub = qobject_cast<QMenu*>(watched);
        if (event->type() != QEvent::Show || !sub || !sub->parentWidget()) return false;
        const QRect placed = sub->geometry();
        const Rect kept = QtMenus::submenuPlacement(frameOf(*sub), frameOf(*sub->parentWidget()->window()),
                                                    screens_.screens());
        const QPoint corner(static_cast<int>(std::lround(kept.minX())), static_cast<int>(std::lround(kept.minY())));
        if (corner != placed.topLeft()) sub->move(corner);
        return false;
    }

private:
    const platform::Screens& screens_;
};

// Hands an open menu's key presses to the presenter's hook first.
class MenuKeyHook final : public QObject {
public:
    explicit MenuKeyHook(const std::function<bool(const QKeyEvent&)>& hook) : hook_(hook) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && hook_(static_cast<const QKeyEvent&>(*event))) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    const std::function<bool(const QKeyEvent&)>& hook_;
};

}  // namespace

QMenu* QtMenus::build(const platform::Menu& menu, const platform::MenuItem** chosen, QWidget* parent,
                      const platform::Appearance* appearance) {
    QMenu* built = build(menu, chosen, parent, appearance, nullptr, true);
    // Whoever builds a menu to draw it sees every title as it will be.
    static_cast<ModelMenu*>(built)->cutAll();
    for (QMenu* sub : built->findChildren<QMenu*>())
        if (auto* model = dynamic_cast<ModelMenu*>(sub)) model->cutAll();
    return built;
}

QMenu* QtMenus::build(const platform::Menu& menu, const platform::MenuItem** chosen, QWidget* parent,
                      const platform::Appearance* appearance, TitleWidths* memo, bool cutting) {
    // The surfaces' style draws menus as the Mac's, which scroll where Qt's would break into columns.
    useSurfaceStyle();
    auto* qmenu = new ModelMenu(parent);
    qmenu->setToolTipsVisible(true);
    addItems(qmenu, menu.items, chosen, memo, cutting);
    // A menu has the window server's shadow and edge, its submenus too.
    qmenu->setProperty(platform::windowHasShadowProperty, true);
    for (QMenu* sub : qmenu->findChildren<QMenu*>()) sub->setProperty(platform::windowHasShadowProperty, true);
    std::optional<platform::ColorScheme> scheme;
    if (menu.appearance)
        scheme = *menu.appearance == platform::MenuAppearance::darkAqua ? platform::ColorScheme::dark
                                                                        : platform::ColorScheme::light;
    else if (appearance)
        scheme = appearance->colorScheme();
    if (scheme) {
        // Submenus are windows of their own, which a palette does not reach by itself.
        const SurfacePalette palette = systemPalette(appearance, *scheme);
        dressSurface(*qmenu, palette);
        for (QMenu* sub : qmenu->findChildren<QMenu*>()) dressSurface(*sub, palette);
    }
    return qmenu;
}

Rect QtMenus::placement(Size size, Point location, const std::vector<platform::Screen>& screens) {
    // Asked with its top-left corner at the point, in bottom-left coordinates.
    Rect frame(location.x, location.y - size.height, size.width, size.height);
    const platform::Screen* holder = nullptr;
    double nearest = 0;
    for (const auto& screen : screens) {
        const Rect& f = screen.frame;
        const double dx = std::max({f.minX() - location.x, 0.0, location.x - f.maxX()});
        const double dy = std::max({f.minY() - location.y, 0.0, location.y - f.maxY()});
        const double distance = std::hypot(dx, dy);
        if (!holder || distance < nearest) {
            holder = &screen;
            nearest = distance;
        }
    }
    if (holder) {
        // As the system's menus do, one with no room below the point opens above it, its
        // bottom-left corner at the point; with room on neither side, on the roomier one.
        const Rect& area = holder->frame;
        const double below = location.y - area.minY(), above = area.maxY() - location.y;
        if (below < size.height && above > below) frame.origin.y = location.y;
        const Rect visible = holder->visibleFrame.height() > 0 ? holder->visibleFrame : area;
        if (frame.height() > visible.height()) {
            const double bottom = std::clamp(frame.minY(), visible.minY(), visible.maxY());
            const double top = std::clamp(frame.maxY(), visible.minY(), visible.maxY());
            frame = top - bottom >= visible.height() / 2 ? Rect(frame.minX(), bottom, frame.width(), top - bottom)
                                                         : Rect(frame.minX(), visible.minY(), frame.width(), visible.height());
        }
        frame = ScreenGeometry::keptInside(frame, area);
    }
    return ScreenGeometry::flip(frame, screens.empty() ? 0 : screens.front().frame.height());
}

QtMenus::Heights::Heights(const std::vector<int>& each) {
    sums.reserve(each.size() + 1);
    sums.push_back(0);
    for (const int h : each) sums.push_back(sums.back() + h);
}

QtMenus::Run QtMenus::shownRun(const Heights& heights, int room, int arrow, size_t first) {
    const std::vector<int>& sums = heights.sums;
    const size_t count = heights.count();
    if (sums.back() <= room) return {0, count, false, false};
    // The furthest the run goes: the last entries that fit under the up arrow.
    const size_t last = std::min<size_t>(
        count, std::lower_bound(sums.begin(), sums.end(), sums.back() - (room - arrow)) - sums.begin());
    first = std::min(first, last);
    // One past the last entry from `first` on that fits in `space`.
    const auto endWithin = [&](int space) {
        const auto from = sums.begin() + static_cast<std::ptrdiff_t>(first);
        const auto past = std::upper_bound(from, sums.end(), sums[first] + space);
        return past == from ? first : static_cast<size_t>(past - sums.begin()) - 1;
    };
    const int space = room - (first > 0 ? arrow : 0);
    size_t end = endWithin(space);
    if (end < count) end = endWithin(space - arrow);
    return {first, end, first > 0, end < count};
}

QtMenus::Run QtMenus::runShowing(const Heights& heights, int room, int arrow, size_t first, size_t index) {
    if (index < first) return shownRun(heights, room, arrow, index);
    const Run run = shownRun(heights, room, arrow, first);
    if (index < run.end || run.first >= index) return run;
    // Further down: the first run that ends with the entry, which has both arrows (or the last
    // run, which `shownRun` keeps to).
    const std::vector<int>& sums = heights.sums;
    const auto from = static_cast<size_t>(
        std::lower_bound(sums.begin(), sums.end(), sums[index + 1] - (room - 2 * arrow)) - sums.begin());
    return shownRun(heights, room, arrow, std::clamp(from, first + 1, index));
}

Rect QtMenus::place(QMenu& menu, Point location, const std::vector<platform::Screen>& screens) {
    const QSize hint = menu.sizeHint();
    const Rect frame =
        placement({static_cast<double>(hint.width()), static_cast<double>(hint.height())}, location, screens);
    // One taller than its frame keeps the frame's height and scrolls.
    fit(menu, static_cast<int>(std::lround(frame.height())));
    return frame;
}

void QtMenus::fit(QMenu& menu, int height) {
    if (auto* model = dynamic_cast<ModelMenu*>(&menu)) model->fit(height);
}

void QtMenus::scroll(QMenu& menu, int entries) {
    if (auto* model = dynamic_cast<ModelMenu*>(&menu)) model->scroll(entries);
}

Rect QtMenus::submenuPlacement(const Rect& submenu, const Rect& parent, const std::vector<platform::Screen>& screens) {
    const auto holder = screenHolding(parent, screens);
    if (!holder) return submenu;
    const Rect area = ScreenGeometry::flip(holder->frame, screens.front().frame.height());
    Rect frame = submenu;
    if (frame.maxX() > area.maxX())
        frame.origin.x = parent.minX() - frame.width();
    else if (frame.minX() < area.minX())
        frame.origin.x = parent.maxX();
    return ScreenGeometry::keptInside(frame, area);
}

void QtMenus::popUp(const platform::Menu& menu, Point location) {
    const platform::MenuItem* chosen = nullptr;
    std::unique_ptr<QMenu> qmenu(build(menu, &chosen, nullptr, appearance_, measured_.get(), true));
    // Widths measured serve the showing that follows the measuring, no later one.
    measured_.reset();
    if (menu.onWillOpen) menu.onWillOpen();
    const Rect frame = place(*qmenu, location, screens_.screens());
    open_ = qmenu.get();
    SubmenuKeeper keeper(screens_);
    for (QMenu* sub : qmenu->findChildren<QMenu*>()) keeper.keep(*sub);
    std::unique_ptr<MenuKeyHook> keys;
    if (onKeyPress) {
        keys = std::make_unique<MenuKeyHook>(onKeyPress);
        qmenu->installEventFilter(keys.get());
    }
    {
        platform::RunLoopModeScope tracking(mainLoop_, platform::RunLoopMode::eventTracking);
        notifications_.post({platform::NotificationName::menuDidBeginTracking, {}, {}});
        qmenu->exec(QPoint(static_cast<int>(std::lround(frame.minX())), static_cast<int>(std::lround(frame.minY()))));
    }
    if (keys) qmenu->removeEventFilter(keys.get());
    open_ = nullptr;
    notifications_.post({platform::NotificationName::menuDidEndTracking, {}, {}});
    if (menu.onDidClose) menu.onDidClose();
    if (chosen && chosen->enabled && chosen->handler) chosen->handler();
}

Size QtMenus::size(const platform::Menu& menu) const {
    const platform::MenuItem* chosen = nullptr;
    measured_ = std::make_shared<TitleWidths>();
    std::unique_ptr<QMenu> qmenu(build(menu, &chosen, nullptr, appearance_, measured_.get(), false));
    // Its titles still stand in: those too wide would be cut to leave it `maxWidth` wide.
    const QSize hint = qmenu->sizeHint();
    return {static_cast<double>(std::min(hint.width(), maxWidth)), static_cast<double>(hint.height())};
}

void QtMenus::cancelTracking() {
    if (open_) open_->close();
}

}  // namespace tamsel::host
