#include "platform/host/QtMenus.h"

#include "platform/WindowShadow.h"
#include "platform/host/QtSurfaceLook.h"
#include "platform/host/QtText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <QAction>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QStyleOptionMenuItem>

#include "core/ScreenGeometry.h"
#include "core/WindowTitle.h"

namespace tamsel::host {

namespace {

// Marks the action of a section header.
constexpr const char* headerProperty = "tamselMenuHeader";

// A menu whose section headers read as titles, in the text's own colour, not as dimmed items;
// they still take no pointer or key.
class ModelMenu final : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenu::initStyleOption(option, action);
        if (!action || !action->property(headerProperty).toBool()) return;
        option->state |= QStyle::State_Enabled;
        option->palette.setCurrentColorGroup(QPalette::Active);
    }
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

// Cuts in their middle the titles that would make the menu wider than `QtMenus::maxWidth`: all
// to one width, which leaves the menu that wide. `items` are the menu's, one per action.
void keepNarrow(QMenu& menu, const std::vector<platform::MenuItem>& items) {
    int excess = menu.sizeHint().width() - QtMenus::maxWidth;
    const QList<QAction*> actions = menu.actions();
    if (excess <= 0 || static_cast<size_t>(actions.size()) != items.size()) return;
    std::vector<std::function<double(std::string_view)>> widthOf;
    double allowed = 0;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QFontMetricsF metrics(actions[i]->font().resolve(menu.font()));
        widthOf.emplace_back([metrics](std::string_view text) {
            return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        });
        if (items[static_cast<size_t>(i)].kind != platform::MenuItem::Kind::separator)
            allowed = std::max(allowed, widthOf.back()(items[static_cast<size_t>(i)].title));
    }
    // The widest title need not make the widest item (a key or an arrow may stand beside
    // another): a second round takes off what is still over.
    for (int round = 0; round < 3 && excess > 0; ++round) {
        allowed = std::max(0.0, allowed - excess);
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const platform::MenuItem& item = items[static_cast<size_t>(i)];
            if (item.kind == platform::MenuItem::Kind::separator) continue;
            actions[i]->setText(
                literalLabel(WindowTitle::middleTruncated(item.title, allowed, widthOf[static_cast<size_t>(i)])));
        }
        excess = menu.sizeHint().width() - QtMenus::maxWidth;
    }
}

void addItems(QMenu* qmenu, const std::vector<platform::MenuItem>& items, const platform::MenuItem** chosen) {
    for (const auto& item : items) {
        if (item.kind == platform::MenuItem::Kind::separator) {
            qmenu->addSeparator();
            continue;
        }
        const QString title = literalLabel(item.title);
        QAction* action;
        if (item.hasSubmenu()) {
            auto* sub = new ModelMenu(title, qmenu);
            qmenu->addMenu(sub);
            addItems(sub, item.submenu, chosen);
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
    keepNarrow(*qmenu, items);
}

// Keeps each submenu, as Qt shows it, inside the display that holds its menu.
class SubmenuKeeper final : public QObject {
public:
    explicit SubmenuKeeper(const platform::Screens& screens) : screens_(screens) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* sub = qobject_cast<QMenu*>(watched);
        if (event->type() != QEvent::Show || !sub || !sub->parentWidget()) return false;
        const QRect placed = sub->geometry();
        const QRect parent = sub->parentWidget()->window()->geometry();
        const Rect kept = QtMenus::submenuPlacement(
            Rect(placed.x(), placed.y(), placed.width(), placed.height()),
            Rect(parent.x(), parent.y(), parent.width(), parent.height()), screens_.screens());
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
    auto* qmenu = new ModelMenu(parent);
    qmenu->setToolTipsVisible(true);
    addItems(qmenu, menu.items, chosen);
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
        frame = ScreenGeometry::keptInside(frame, area);
    }
    return ScreenGeometry::flip(frame, screens.empty() ? 0 : screens.front().frame.height());
}

Rect QtMenus::submenuPlacement(const Rect& submenu, const Rect& parent, const std::vector<platform::Screen>& screens) {
    const double primaryHeight = screens.empty() ? 0 : screens.front().frame.height();
    std::optional<Rect> area;
    double overlap = -1;
    for (const auto& screen : screens) {
        const Rect display = ScreenGeometry::flip(screen.frame, primaryHeight);
        const double shared = ScreenGeometry::intersectionArea(display, parent);
        if (shared > overlap) {
            area = display;
            overlap = shared;
        }
    }
    if (!area) return submenu;
    Rect frame = submenu;
    if (frame.maxX() > area->maxX())
        frame.origin.x = parent.minX() - frame.width();
    else if (frame.minX() < area->minX())
        frame.origin.x = parent.maxX();
    return ScreenGeometry::keptInside(frame, *area);
}

void QtMenus::popUp(const platform::Menu& menu, Point location) {
    const platform::MenuItem* chosen = nullptr;
    std::unique_ptr<QMenu> qmenu(build(menu, &chosen, nullptr, appearance_));
    if (menu.onWillOpen) menu.onWillOpen();
    const QSize hint = qmenu->sizeHint();
    const Rect frame = placement({static_cast<double>(hint.width()), static_cast<double>(hint.height())}, location,
                                 screens_.screens());
    open_ = qmenu.get();
    SubmenuKeeper keeper(screens_);
    for (QMenu* sub : qmenu->findChildren<QMenu*>()) sub->installEventFilter(&keeper);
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
    std::unique_ptr<QMenu> qmenu(build(menu, &chosen, nullptr, appearance_));
    const QSize hint = qmenu->sizeHint();
    return {static_cast<double>(hint.width()), static_cast<double>(hint.height())};
}

void QtMenus::cancelTracking() {
    if (open_) open_->close();
}

}  // namespace tamsel::host
