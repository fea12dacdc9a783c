#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "core/AppTile.h"
#include "platform/host/AlertLayout.h"
#include "platform/host/QtAlerts.h"
#include "platform/host/QtMenus.h"
#include "platform/host/AlertWindow.h"
#include "platform/WindowShadow.h"
#include "platform/sim/SimAppearance.h"
#include "platform/sim/SimMac.h"
#include "KeyedWindow.h"
#include "QtTestApp.h"

using namespace tamsel;

TEST(QtMenus, BuildsTheModelAndRemembersTheChosenItem) {
    qtTestApp();
    platform::Menu menu;
    platform::MenuItem pin;
    pin.title = "Pin to taskbar";
    pin.state = platform::MenuItemState::on;
    pin.keyEquivalent.assign(1, 'p');
    platform::MenuItem off;
    off.title = "Close window";
    off.enabled = false;
    platform::MenuItem move;
    move.title = "Move to";
    platform::MenuItem display;
    display.title = "Display 2";
    move.submenu = {display};
    menu.items = {platform::MenuItem::header("Safari"), pin, platform::MenuItem::separator(), off, move};

    const platform::MenuItem* chosen = nullptr;
    std::unique_ptr<QMenu> qmenu(host::QtMenus::build(menu, &chosen));
    const auto actions = qmenu->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), "Safari");
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_EQ(actions[1]->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_FALSE(actions[3]->isEnabled());
    ASSERT_TRUE(actions[4]->menu());
    actions[4]->menu()->actions()[0]->trigger();
    EXPECT_EQ(chosen, &menu.items[4].submenu[0]);
}

// A section header reads as a title in the text's own colour, not as a dimmed item.
TEST(QtMenus, ASectionHeaderIsDrawnInTheTextColourNotDimmed) {
    qtTestApp();
    platform::Menu menu;
    platform::MenuItem window;
    window.title = "Wikipedia";
    platform::MenuItem off;
    off.title = "Wikipedia";
    off.enabled = false;
    menu.items = {platform::MenuItem::header("Windows"), window, off};
    const platform::MenuItem* chosen = nullptr;
    std::unique_ptr<QMenu> qmenu(host::QtMenus::build(menu, &chosen));
    qmenu->ensurePolished();
    qmenu->resize(qmenu->sizeHint());
    const QImage image = qmenu->grab().toImage();
    // The darkest ink in each row's frame.
    auto darkest = [&](QAction* action) {
        const QRect frame = qmenu->actionGeometry(action) & image.rect();
        int least = 255;
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.left(); x <= frame.right(); ++x) least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    };
    const auto actions = qmenu->actions();
    EXPECT_FALSE(actions[0]->isEnabled()) << "a header is never chosen";
    EXPECT_LE(darkest(actions[0]), darkest(actions[1]) + 10);
    EXPECT_GT(darkest(actions[2]), darkest(actions[1]) + 60) << "a disabled item stays dimmed";
}

// A menu is drawn as the Mac's: rounded corners clear of any pixel, no frame of its own (the
// window server draws its one hairline), a ticked item's bare check mark without a box around it,
// and the highlight rounded and inset, in the light and the dark appearance alike.
TEST(QtMenus, AMenuIsRoundedFramelessAndTicksWithABareCheckMark) {
    qtTestApp();
    for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
        SCOPED_TRACE(scheme == platform::ColorScheme::dark ? "dark" : "light");
        sim::SimAppearance appearance;
        appearance.scheme = scheme;
        platform::Menu menu;
        platform::MenuItem locked;
        locked.title = "Lock the taskbar";
        locked.state = platform::MenuItemState::on;
        platform::MenuItem settings;
        settings.title = "Taskbar settings";
        menu.items = {locked, platform::MenuItem::separator(), settings};
        const platform::MenuItem* chosen = nullptr;
        std::unique_ptr<QMenu> qmenu(host::QtMenus::build(menu, &chosen, nullptr, &appearance));
        qmenu->ensurePolished();
        qmenu->resize(qmenu->sizeHint());
        qmenu->setActiveAction(qmenu->actions()[2]);
        const QImage image = qmenu->grab().toImage();
        const int w = image.width(), h = image.height();
        EXPECT_TRUE(qmenu->property(platform::windowHasShadowProperty).toBool());

        for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << "a square corner at " << corner.x() << ", " << corner.y();
        // Across the middle of the side, from the outermost pixel inwards: the ground, no line.
        const QRgb ground = image.pixel(w / 2, 2);
        EXPECT_EQ(qAlpha(ground), 255);
        for (const QPoint edge : {QPoint(0, h / 2), QPoint(1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, 1), QPoint(w - 1, h / 2)})
            EXPECT_EQ(image.pixel(edge), ground) << "a frame at " << edge.x() << ", " << edge.y();

        // The ticked item's check column: a mark in the text's colour, and no upright line as
        // long as a box's side.
        const QRect row = qmenu->actionGeometry(qmenu->actions()[0]);
        const QColor text = qmenu->palette().color(QPalette::Text);
        const QRect column(row.left() + 4, row.top(), std::max(21, int(row.height() * 0.79)), row.height());
        int inked = 0, longestUpright = 0;
        for (int x = column.left(); x <= column.right(); ++x)
            for (int y = column.top(), run = 0; y <= column.bottom(); ++y) {
                const int gray = qGray(image.pixel(x, y));
                if (std::abs(gray - qGray(text.rgb())) < 40) ++inked;
                run = std::abs(gray - qGray(ground)) > 30 ? run + 1 : 0;
                longestUpright = std::max(longestUpright, run);
            }
        EXPECT_GT(inked, 8) << "no check mark";
        EXPECT_LT(longestUpright, 10) << "a box around the check mark";

        // The highlight is inset from the sides and rounded at its corners.
        const QRect lit = qmenu->actionGeometry(qmenu->actions()[2]);
        const QRgb accent = qmenu->palette().color(QPalette::Highlight).rgb();
        EXPECT_EQ(image.pixel(lit.left() + 6, lit.center().y()), accent);
        EXPECT_NE(image.pixel(lit.topLeft()), accent);
        EXPECT_EQ(image.pixel(2, lit.center().y()), ground) << "the highlight reaches the menu's side";
    }
}

// An application's name with "&" in it is shown as it is, not taken as a keyboard mnemonic.
TEST(QtPresenters, AnAmpersandInALabelIsShownNotTakenAsAMnemonic) {
    qtTestApp();
    platform::Menu menu;
    platform::MenuItem quit;
    quit.title = "Quit Tom & Jerry";
    platform::MenuItem folder;
    folder.title = "R&D";
    folder.submenu = {quit};
    menu.items = {quit, folder};
    const platform::MenuItem* chosen = nullptr;
    std::unique_ptr<QMenu> qmenu(host::QtMenus::build(menu, &chosen));
    for (QAction* action : {qmenu->actions()[0], qmenu->actions()[1], qmenu->actions()[1]->menu()->actions()[0]}) {
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty()) << action->text().toStdString();
        EXPECT_EQ(action->iconText().count(QLatin1Char('&')), 1) << action->text().toStdString();
    }

    platform::Alert alert;
    alert.buttons = {"Save & Close", "Cancel"};
    alert.showsSuppressionButton = true;
    alert.suppressionButtonTitle = "Ask for Tom & Jerry";
    const auto built = host::QtAlerts::build(alert);
    EXPECT_TRUE(QKeySequence::mnemonic(built.buttons[0]->text()).isEmpty());
    EXPECT_TRUE(QKeySequence::mnemonic(built.box->checkBox()->text()).isEmpty());
}

// A tab in a window's title shows as a space, where Qt would draw what follows it at the entry's
// right edge, as a shortcut: in an entry, a submenu's title and its entries, and a title cut.
TEST(QtMenus, ATabInATitleShowsAsASpace) {
    qtTestApp();
    platform::MenuItem window;
    window.title = "Tab\there";
    platform::MenuItem cut;
    cut.title = "Tab\there " + std::string(4000, 'w') + " and\tthere";
    platform::MenuItem folder;
    folder.title = "Tab\there";
    folder.submenu = {window, cut};
    platform::Menu menu;
    menu.items = {window, cut, folder};
    const platform::MenuItem* chosen = nullptr;
    std::unique_ptr<QMenu> qmenu(host::QtMenus::build(menu, &chosen));
    QMenu* sub = qmenu->actions()[2]->menu();
    ASSERT_TRUE(sub);
    for (QAction* action : {qmenu->actions()[0], qmenu->actions()[1], qmenu->actions()[2], sub->actions()[0],
                            sub->actions()[1]})
        EXPECT_TRUE(action->text().startsWith("Tab here") && !action->text().contains('\t'))
            << action->text().left(40).toStdString();
    for (QAction* action : {qmenu->actions()[1], sub->actions()[1]})
        EXPECT_TRUE(action->text().endsWith("and there") && action->text().contains(QChar(0x2026)))
            << action->text().right(40).toStdString();
}

// The platform's displays stand where this machine shows them, whatever this machine's own
// screen is: a menu stays on the display that holds its corner.
TEST(QtMenus, AMenuIsPlacedInsideThePlatformDisplayThatHoldsItsCorner) {
    platform::Screen primary;
    primary.frame = Rect(0, 0, 1512, 982);
    platform::Screen side;
    side.frame = Rect(1512, -200, 2560, 1440);
    const std::vector<platform::Screen> screens = {primary, side};
    struct Case {
        const char* what;
        Point location;  // bottom-left origin
        Rect expected;   // top-left origin
        Size size{200, 300};
    };
    const Case cases[] = {
        {"room below the corner", {100, 600}, {100, 382, 200, 300}},
        {"over a bottom bar: opens above the point", {100, 60}, {100, 622, 200, 300}},
        {"room on neither side: above, the roomier one, kept inside", {100, 300}, {100, 0, 200, 700}, {200, 700}},
        {"at the right edge: not onto the next display", {1450, 600}, {1312, 382, 200, 300}},
        {"on the second display, flipped with the primary's height", {1600, 1200}, {1600, -218, 200, 300}},
        {"near the second display's bottom: above the point", {3000, -150}, {3000, 832, 200, 300}},
        {"off every display: the nearest one", {-50, 500}, {0, 482, 200, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::QtMenus::placement(c.size, c.location, screens), c.expected) << c.what;
    EXPECT_EQ(host::QtMenus::placement({200, 300}, {10, 20}, {}), Rect(10, -20, 200, 300));
}

// A menu taller than the visible frame (the display less the menu bar and the Dock) keeps the
// part of it that lies there, on the side of the point it opened from, and scrolls through it.
TEST(QtMenus, AMenuTallerThanTheVisibleFrameKeepsThePartThatLiesThere) {
    platform::Screen primary;
    primary.frame = Rect(0, 0, 1512, 982);
    primary.visibleFrame = Rect(0, 70, 1512, 875);  // the Dock below, the menu bar above
    const std::vector<platform::Screen> screens = {primary};
    struct Case {
        const char* what;
        Point location;  // bottom-left origin
        Rect expected;   // top-left origin
    };
    const Case cases[] = {
        {"over a bottom bar, its top asked above the display: from the bar to the menu bar", {100, 2120},
         {100, 37, 200, 825}},
        {"below a top bar, opening down: to the Dock", {100, 900}, {100, 82, 200, 830}},
        {"at a point with room on neither side: the roomier one", {100, 400}, {100, 37, 200, 545}},
        {"asked far above the display: all of the visible frame", {100, 5000}, {100, 37, 200, 875}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::QtMenus::placement({200, 2000}, c.location, screens), c.expected) << c.what;
}

// The run of entries a menu too tall for its room shows, with an arrow at each end that has more.
TEST(QtMenus, ATallMenuShowsARunOfItsEntriesBetweenArrows) {
    using Run = host::QtMenus::Run;
    const std::vector<int> ten(10, 22);
    struct Case {
        const char* what;
        std::vector<int> heights;
        size_t first;
        Run expected;
    };
    const Case cases[] = {
        {"all fit: no arrows", {22, 22, 22, 22}, 2, {0, 4, false, false}},
        {"from the top: the down arrow takes the room of the fourth", ten, 0, {0, 3, false, true}},
        {"in the middle: both arrows", ten, 3, {3, 6, true, true}},
        {"asked past the end: the last run, under the up arrow", ten, 9, {7, 10, true, false}},
        {"a folded separator takes no room", {22, 0, 22, 22, 22, 22, 22}, 0, {0, 4, false, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(host::QtMenus::shownRun(c.heights, 100, 16, c.first), c.expected) << c.what;
}

// A key that chooses an entry out of sight scrolls the least that shows it.
TEST(QtMenus, TheRunThatShowsAnEntryScrollsTheLeast) {
    using Run = host::QtMenus::Run;
    const std::vector<int> ten(10, 22), mixed{22, 22, 9, 22, 0, 22, 22, 22, 22};
    struct Case {
        const char* what;
        std::vector<int> heights;
        size_t first;
        size_t index;
        Run expected;
    };
    const Case cases[] = {
        {"in sight: stays", ten, 3, 4, {3, 6, true, true}},
        {"above the run: from it", ten, 5, 2, {2, 5, true, true}},
        {"below the run: ending with it", ten, 0, 5, {3, 6, true, true}},
        {"the last: the last run", ten, 0, 9, {7, 10, true, false}},
        {"past a separator and a folded one", mixed, 0, 7, {4, 8, true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::QtMenus::runShowing(c.heights, 100, 16, c.first, c.index), c.expected) << c.what;
    // From anywhere to any entry: the run shows it, and none that starts nearer where it was would.
    for (const auto& heights : {ten, mixed}) {
        const host::QtMenus::Heights summed(heights);
        for (size_t first = 0; first < heights.size(); ++first)
            for (size_t index = 0; index < heights.size(); ++index) {
                const Run run = host::QtMenus::runShowing(summed, 100, 16, first, index);
                EXPECT_TRUE(index >= run.first && index < run.end) << first << " to " << index;
                if (index > first && run.first > first) {
                    EXPECT_LE(host::QtMenus::shownRun(summed, 100, 16, run.first - 1).end, index) << first << " to " << index;
                }
            }
    }
}

// As the session's taps see keys before a tracking menu: the hook may take a key and close it.
TEST(QtMenus, KeysTypedIntoAnOpenMenuReachTheHookFirst) {
    qtTestApp();
    sim::SimMac mac;
    host::QtMenus menus(mac.loop, mac.screens, mac.notifications);
    mac.notifications.record();
    std::vector<int> keys;
    menus.onKeyPress = [&](const QKeyEvent& event) {
        keys.push_back(event.key());
        menus.cancelTracking();
        return true;
    };
    platform::Menu menu;
    platform::MenuItem maximize;
    maximize.title = "Maximize";
    menu.items = {maximize};
    QTimer::singleShot(0, [] {
        if (QWidget* open = QApplication::activePopupWidget()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
            QApplication::sendEvent(open, &press);
        }
    });
    // Whatever happens, the menu does not stay open.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&menus] { menus.cancelTracking(); });
    guard.start(3000);
    menus.popUp(menu, {10, 10});
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_X});
    std::vector<std::string> names;
    for (const auto& n : mac.notifications.posted()) names.push_back(n.name);
    EXPECT_EQ(names, (std::vector<std::string>{"NSMenuDidBeginTrackingNotification", "NSMenuDidEndTrackingNotification"}));
}

TEST(QtAlerts, BuildsButtonsInOrderWithTheCheckboxAndTextField) {
    qtTestApp();
    platform::Alert alert;
    alert.messageText = "Save this workspace?";
    alert.buttons = {"Save", "Cancel"};
    alert.showsSuppressionButton = true;
    alert.accessoryText = "Work";
    alert.accessoryPlaceholder = "Workspace name";
    const auto built = host::QtAlerts::build(alert);
    ASSERT_EQ(built.buttons.size(), 2u);
    EXPECT_EQ(built.buttons[0]->text(), "Save");
    EXPECT_TRUE(built.box->buttons()[0]->isDefault());
    EXPECT_FALSE(built.box->buttons()[1]->isDefault());
    EXPECT_EQ(built.box->escapeButton(), built.buttons[1]);
    ASSERT_TRUE(built.box->checkBox());
    EXPECT_EQ(built.box->checkBox()->text(), "Do not show this message again");
    ASSERT_TRUE(built.field);
    EXPECT_EQ(built.field->text(), "Work");
    EXPECT_EQ(built.field->placeholderText(), "Workspace name");
    EXPECT_EQ(built.field->size(), QSize(260, 24));

    const auto plain = host::QtAlerts::build(platform::Alert{});
    ASSERT_EQ(plain.buttons.size(), 1u);
    EXPECT_EQ(plain.buttons[0]->text(), "OK");
    EXPECT_EQ(plain.box->escapeButton(), nullptr);
}

namespace {

// The pixel of `area` that stands out most from `ground`, and by how much.
double strongestContrast(const QImage& image, const QRect& area, QColor ground) {
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double g = luminance(ground);
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double l = luminance(QColor::fromRgb(image.pixel(x, y)));
            best = std::max(best, (std::max(l, g) + 0.05) / (std::min(l, g) + 0.05));
        }
    return best;
}

}  // namespace

// Laid out as the Mac lays out an alert: the application's icon at the top left, the message
// in bold beside it with the informative text under it, nothing indented further, the field and
// checkbox in the text's column, and the buttons at the bottom right, the first rightmost.
TEST(QtAlerts, AnAlertIsLaidOutAsTheMacLaysOneOut) {
    qtTestApp();
    struct Case {
        const char* what;
        platform::AlertStyle style;
        std::vector<std::string> buttons;
        bool checkBox;
        bool field;
    };
    const Case cases[] = {
        {"a plain question", platform::AlertStyle::informational, {"Save", "Cancel"}, false, true},
        {"a warning with three buttons",
         platform::AlertStyle::warning,
         {"Open and Arrange", "Arrange Open Windows Only", "Cancel"},
         true,
         false},
        {"an error with its one button", platform::AlertStyle::critical, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Alert alert;
        alert.style = c.style;
        alert.messageText = "Put the Dock and menu bar back the way they were?";
        alert.informativeText =
            "Tamsel changed the Dock or menu bar settings. Without the taskbar you may want them back.";
        alert.buttons = c.buttons;
        alert.showsSuppressionButton = c.checkBox;
        if (c.field) alert.accessoryText = "Workspace 1";
        const auto built = host::QtAlerts::build(alert, {"/Applications/Tamsel.app", "Tamsel"});
        host::AlertWindow& window = *built.box;
        const QRect icon = window.icon()->geometry(), message = window.message()->geometry(),
                    informative = window.informative()->geometry();

        EXPECT_EQ(window.showsCaution(), c.style != platform::AlertStyle::informational);
        EXPECT_EQ(icon.size(), QSize(64, 64));
        EXPECT_LT(icon.left(), 30);
        // The text starts just past the icon, whatever the style.
        EXPECT_EQ(message.left() - (icon.right() + 1), 16);
        EXPECT_EQ(message.top(), icon.top());
        EXPECT_TRUE(window.message()->font().bold());
        EXPECT_FALSE(window.informative()->font().bold());
        EXPECT_LT(window.informative()->font().pixelSize(), window.message()->font().pixelSize());
        EXPECT_GT(message.height(), 0);
        EXPECT_GE(informative.top(), message.bottom() + 1);
        EXPECT_EQ(informative.left(), message.left());
        EXPECT_TRUE(window.informative()->isVisibleTo(&window));

        // The default button rightmost, the others leftwards in order, all on one row under
        // everything else.
        const auto& buttons = window.buttons();
        ASSERT_EQ(buttons.size(), std::max<size_t>(1, c.buttons.size()));
        EXPECT_EQ(window.width() - (buttons[0]->geometry().right() + 1), 20);
        EXPECT_EQ(window.height() - (buttons[0]->geometry().bottom() + 1), 20);
        int lowest = std::max(icon.bottom(), informative.bottom());
        if (c.field) {
            const QRect field = window.field()->geometry();
            EXPECT_EQ(field.left(), message.left());
            EXPECT_GT(field.top(), informative.bottom());
            lowest = std::max(lowest, field.bottom());
        }
        if (c.checkBox) {
            const QRect box = window.checkBox()->geometry();
            EXPECT_EQ(box.left(), message.left());
            EXPECT_GT(box.top(), informative.bottom());
            lowest = std::max(lowest, box.bottom());
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            const QRect button = buttons[i]->geometry();
            EXPECT_GT(button.top(), lowest);
            EXPECT_EQ(button.top(), buttons[0]->geometry().top());
            EXPECT_GE(button.left(), 0);
            if (i > 0) {
                EXPECT_LT(button.right(), buttons[i - 1]->geometry().left());
            }
            // The style's padding keeps the title whole.
            EXPECT_GE(button.width(), buttons[i]->fontMetrics().horizontalAdvance(buttons[i]->text()));
        }

        // A rounded window that asks for the window server's shadow; the icon is drawn.
        EXPECT_TRUE(window.property(platform::windowHasShadowProperty).toBool());
        const QImage image = window.grab().toImage();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, 2)), 255);
        const QColor ground = image.pixel(image.width() / 2, 4);
        EXPECT_GT(strongestContrast(image, icon, ground), 2.0) << "no icon drawn";
    }
}

// The caution sign of a warning keeps its exclamation mark whole: the application's icon is
// badged in the lower-right corner, clear of the mark's stroke and dot.
TEST(QtAlerts, TheCautionSignsBadgeLeavesTheExclamationMarkWhole) {
    qtTestApp();
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = "Tamsel could not save “workspaces.json”";
    const auto built = host::QtAlerts::build(alert, {"/Applications/Tamsel.app", "Tamsel"});
    QWidget& icon = *built.box->icon();
    ASSERT_EQ(icon.size(), QSize(64, 64));
    const QImage image = icon.grab().toImage();
    // Every pixel inside the mark, a unit in from its outline, is the mark's ink.
    using host::AlertLayout::Caution::dot;
    using host::AlertLayout::Caution::stroke;
    for (const Rect& part : {stroke, dot.insetBy(1, 1)})
        for (int y = int(part.minY()) + 1; y < int(part.maxY()) - 1; ++y)
            for (int x = int(std::ceil(part.minX())) + 1; x < int(part.maxX()) - 1; ++x)
                EXPECT_LT(qGray(image.pixel(x, y)), 60) << "the mark covered at " << x << ", " << y;
    // The badge is the application's tile, in the corner.
    using host::AlertLayout::Caution::badge;
    const QColor tile = QColor::fromHsv(AppTile::hue("/Applications/Tamsel.app"), AppTile::saturation, AppTile::value);
    for (const QPoint at : {QPoint(int(badge.minX()) + 4, int(badge.maxY()) - 5), QPoint(int(badge.maxX()) - 5, int(badge.minY()) + 4)}) {
        const QColor drawn = image.pixel(at);
        EXPECT_LE(std::abs(drawn.red() - tile.red()) + std::abs(drawn.green() - tile.green()) + std::abs(drawn.blue() - tile.blue()), 12)
            << "at " << at.x() << ", " << at.y();
    }
}

// The texts read on the alert's ground in the light and the dark appearance alike, the default
// button's title on its accent face too.
TEST(QtAlerts, TheTextsReadInLightAndDark) {
    qtTestApp();
    for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
        SCOPED_TRACE(scheme == platform::ColorScheme::dark ? "dark" : "light");
        sim::SimAppearance appearance;
        appearance.scheme = scheme;
        platform::Alert alert;
        alert.style = platform::AlertStyle::warning;
        alert.messageText = "Tamsel could not save “workspaces.json”";
        alert.informativeText = "The folder cannot be written.";
        alert.buttons = {"OK", "Cancel"};
        alert.showsSuppressionButton = true;
        const auto built = host::QtAlerts::build(alert, {"/Applications/Tamsel.app", "Tamsel"}, &appearance);
        host::AlertWindow& window = *built.box;
        const QImage image = window.grab().toImage();
        const QColor ground = image.pixel(image.width() / 2, 4);
        EXPECT_EQ(ground.lightness() < 128, scheme == platform::ColorScheme::dark);
        for (const QWidget* text : std::initializer_list<const QWidget*>{window.message(), window.informative(),
                                                                           window.checkBox(), window.buttons()[1]})
            EXPECT_GE(strongestContrast(image, text->geometry(), ground), 4.5) << text->metaObject()->className();
        const QRect face = window.buttons()[0]->geometry();
        const QColor fill = image.pixel(face.left() + 4, face.center().y());
        EXPECT_GT(fill.saturationF(), 0.5) << "filled with the accent";
        EXPECT_GE(strongestContrast(image, face.adjusted(6, 4, -6, -4), fill), 4.5);
    }
}

// Return presses the default button, also from the field; Escape presses "Cancel" and nothing
// else.
TEST(QtAlerts, TheKeysAnswerWithTheDefaultButtonOrCancel) {
    qtTestApp();
    struct Case {
        const char* what;
        std::vector<std::string> buttons;
        bool field;
        Qt::Key key;
        std::optional<size_t> answer;
    };
    const Case cases[] = {
        {"Return", {"Save", "Cancel"}, false, Qt::Key_Return, 0},
        {"Return in the field", {"Save", "Cancel"}, true, Qt::Key_Return, 0},
        {"Escape", {"Cancel", "Don't Save", "Save"}, false, Qt::Key_Escape, 0},
        {"Escape, Cancel last", {"Put Back", "Keep as They Are", "Cancel"}, false, Qt::Key_Escape, 2},
        {"Escape without Cancel", {"Put Back", "Keep as They Are"}, false, Qt::Key_Escape, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Alert alert;
        alert.buttons = c.buttons;
        if (c.field) alert.accessoryText = "Profile 1";
        const auto built = host::QtAlerts::build(alert);
        built.box->show();
        QWidget* target = c.field ? static_cast<QWidget*>(built.field) : built.box.get();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        if (c.answer) {
            ASSERT_TRUE(built.box->clickedButton());
            EXPECT_EQ(built.box->clickedButton(), built.buttons[*c.answer]);
            EXPECT_FALSE(built.box->isVisible());
        } else {
            EXPECT_EQ(built.box->clickedButton(), nullptr);
            EXPECT_TRUE(built.box->isVisible());
        }
        built.box->hide();
    }
}

// An alert opens on the simulated Mac's main display, wherever this machine's screen is.
TEST(QtAlerts, AnAlertOpensCentredInTheUpperPartOfTheMainDisplay) {
    platform::Screen primary;
    primary.frame = Rect(0, 0, 1512, 982);
    platform::Screen side;
    side.frame = Rect(-2560, -200, 2560, 1440);
    EXPECT_EQ(host::QtAlerts::placement({400, 150}, {primary, side}), Rect(556, 246, 400, 150));
    EXPECT_EQ(host::QtAlerts::placement({400, 900}, {primary, side}), Rect(556, 82, 400, 900)) << "kept on it";
    EXPECT_EQ(host::QtAlerts::placement({400, 150}, {}), std::nullopt);

    qtTestApp();
    sim::SimMac mac;
    host::QtAlerts alerts(mac.loop, &mac.screens);
    QPoint shownAt;
    const auto shown = [] { return dynamic_cast<host::AlertWindow*>(QApplication::activeModalWidget()); };
    test::ScriptedUser user({{[&] { return shown() != nullptr; },
                              [&] {
                                  shownAt = shown()->pos();
                                  shown()->buttons().front()->click();
                              }}});
    platform::Alert alert;
    alert.messageText = "Placed 2 of 3 windows";
    alerts.runModal(alert);
    const Rect main = mac.screens.screens().front().frame;
    EXPECT_EQ(shownAt.y(), static_cast<int>(std::round(main.height() / 4)));
    EXPECT_GT(shownAt.x(), main.minX());
    EXPECT_LT(shownAt.x(), main.midX());
}

// What is typed goes into the field at once, and its text is the answer.
TEST(QtAlerts, TheTextFieldHasTheKeysWhenTheAlertOpens) {
    qtTestApp();
    sim::SimMac mac;
    host::QtAlerts alerts(mac.loop);
    platform::Alert alert;
    alert.buttons = {"Save", "Cancel"};
    alert.accessoryText = "";
    // Typed once the alert has the keys, as a user would.
    const auto shown = [] { return dynamic_cast<host::AlertWindow*>(QApplication::activeModalWidget()); };
    test::ScriptedUser user({{[&] { return shown() && QApplication::focusWidget() == shown()->field(); },
                              [&] {
                                  QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "Typed");
                                  QApplication::sendEvent(QApplication::focusWidget(), &typed);
                                  shown()->buttons().front()->click();
                              }}});
    const auto response = alerts.runModal(alert);
    EXPECT_TRUE(user.done()) << "the field never had the keys";
    EXPECT_EQ(response.accessoryText, "Typed");
}

// Two alerts asked for at once (two files that cannot be saved) come one after the other, never
// one over the other: the second waits, unseen, until the first is answered, and each call gets
// its own answer.
TEST(QtAlerts, ASecondAlertWaitsUntilTheFirstIsAnswered) {
    qtTestApp();
    sim::SimMac mac;
    host::QtAlerts alerts(mac.loop, &mac.screens);
    const auto shownAlerts = [] {
        std::vector<host::AlertWindow*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<host::AlertWindow*>(widget); window && window->isVisible())
                shown.push_back(window);
        return shown;
    };
    const auto alertAbout = [](const char* file) {
        platform::Alert alert;
        alert.messageText = std::string("Tamsel could not save “") + file + "”";
        alert.buttons = {"OK", "Show Details"};
        return alert;
    };
    std::vector<std::string> seen;
    std::optional<platform::AlertResponse> first, second;
    bool secondReturnedFirst = false;
    const auto answerShown = [&](size_t button) {
        const auto shown = shownAlerts();
        if (shown.size() != 1) return;
        seen.push_back(shown.front()->message()->text().toStdString());
        shown.front()->buttons()[button]->click();
    };
    QTimer::singleShot(0, [&] {
        // Asked for while the first one's loop runs.
        QTimer::singleShot(20, [&] {
            second = alerts.runModal(alertAbout("layouts.json"));
            secondReturnedFirst = !first.has_value();
        });
        QTimer::singleShot(80, [&] { answerShown(1); });
        QTimer::singleShot(140, [&] { answerShown(0); });
        first = alerts.runModal(alertAbout("workspaces.json"));
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        for (auto* window : shownAlerts()) window->close();
    });
    guard.start(5000);
    while (!first) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(second);
    EXPECT_EQ(seen, (std::vector<std::string>{"Tamsel could not save “workspaces.json”",
                                              "Tamsel could not save “layouts.json”"}));
    EXPECT_EQ(first->button, 1u);
    EXPECT_EQ(second->button, 0u);
    // Asked for inside the first one's loop, the second call ends before the first can.
    EXPECT_TRUE(secondReturnedFirst);
    EXPECT_TRUE(shownAlerts().empty());
}

// The window that had the keys when alerts began to show gets them back once the last of them is
// answered, with the focus where it was, so Return and Tab reach it again: also one made key just
// before, whose change the window system tells only once the alert shows. One closed meanwhile is
// left closed.
TEST(QtAlerts, TheKeyWindowGetsTheKeysBackWhenTheLastAlertIsAnswered) {
    qtTestApp();
    sim::SimMac mac;
    host::QtAlerts alerts(mac.loop, &mac.screens);
    const auto answerShown = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = dynamic_cast<host::AlertWindow*>(widget); box && box->isVisible())
                return box->buttons().front()->click();
    };
    enum class Case { keyBefore, madeKeyAsItShows, closedMeanwhile };
    for (const auto& [c, name] : {std::pair(Case::keyBefore, "key before"),
                                  std::pair(Case::madeKeyAsItShows, "made key as it shows"),
                                  std::pair(Case::closedMeanwhile, "closed meanwhile")}) {
        SCOPED_TRACE(name);
        test::KeyedWindow keyed;
        QWidget& window = keyed.window;
        QLineEdit* first = keyed.first;
        QLineEdit* second = keyed.second;
        if (c != Case::madeKeyAsItShows) {
            ASSERT_TRUE(keyed.becomesKey());
        }

        platform::Alert alert;
        alert.messageText = "Tamsel could not save “layouts.json”";
        // A second alert asked for while the first shows waits for it.
        QTimer::singleShot(20, [&] { alerts.runModal(alert); });
        QTimer::singleShot(60, [&] {
            if (c == Case::closedMeanwhile) window.close();
            answerShown();
        });
        QTimer::singleShot(120, answerShown);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        guard.start(5000);
        alerts.runModal(alert);

        if (c == Case::closedMeanwhile) {
            EXPECT_FALSE(window.isVisible());
            EXPECT_NE(QApplication::activeWindow(), &window);
            continue;
        }
        EXPECT_TRUE(test::pumpUntil([&] { return QApplication::activeWindow() == &window; }));
        EXPECT_EQ(QApplication::focusWidget(), second);
        bool returned = false;
        QObject::connect(second, &QLineEdit::returnPressed, [&returned] { returned = true; });
        test::pressKey(Qt::Key_Return);
        EXPECT_TRUE(returned) << "Return reaches the field that had the keys";
        test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), first) << "Tab moves on in the window";
    }
}

// Where the window that had the keys is gone when the alert is answered (the Task Manager, closed
// while its row menu or then the Force Quit alert was open), the keys go where they go after an
// alert from the bar's menu, which took them from no window of the program: to its window in
// front, a simulated screen the user clicked, with its focus where it was.
TEST(QtAlerts, WhereTheKeyWindowIsGoneTheWindowInFrontGetsTheKeys) {
    qtTestApp();
    sim::SimMac mac;
    host::QtAlerts alerts(mac.loop, &mac.screens);
    host::QtMenus menus(mac.loop, mac.screens, mac.notifications);
    const auto shownAlert = [] { return dynamic_cast<host::AlertWindow*>(QApplication::activeWindow()); };
    enum class Case { fromTheBar, closedUnderItsMenu, closedUnderTheAlert };
    for (const auto& [c, name] : {std::pair(Case::fromTheBar, "from the bar's menu"),
                                  std::pair(Case::closedUnderItsMenu, "closed under its menu"),
                                  std::pair(Case::closedUnderTheAlert, "closed under the alert")}) {
        SCOPED_TRACE(name);
        test::KeyedWindow screen;
        ASSERT_TRUE(screen.becomesKey());
        std::optional<test::KeyedWindow> taskManager;
        if (c != Case::fromTheBar) {
            taskManager.emplace();
            ASSERT_TRUE(taskManager->becomesKey());
        }
        const auto closeIf = [&](Case when) {
            if (c == when) taskManager->window.close();
        };

        platform::Menu menu;
        platform::MenuItem forceQuit;
        forceQuit.title = "Force Quit…";
        forceQuit.handler = [&] {
            platform::Alert alert;
            alert.messageText = "Force quit “Safari”?";
            alert.buttons = {"Force Quit", "Cancel"};
            EXPECT_EQ(alerts.runModal(alert).button, 0u);
        };
        menu.items.push_back(forceQuit);
        test::ScriptedUser user({
            {[] { return QApplication::activePopupWidget() != nullptr; },
             [&] {
                 closeIf(Case::closedUnderItsMenu);
                 for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return}) {
                     QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                     QApplication::sendEvent(QApplication::activePopupWidget(), &press);
                 }
             }},
            {[&] { return shownAlert() != nullptr; }, [&] { closeIf(Case::closedUnderTheAlert); }},
            {[&] { return shownAlert() != nullptr; }, [] { test::pressKey(Qt::Key_Return); }},
        });
        menus.popUp(menu, {300, 500});
        EXPECT_TRUE(user.done());
        EXPECT_TRUE(test::pumpUntil([&] { return QApplication::activeWindow() == &screen.window; }));
        EXPECT_EQ(QApplication::focusWidget(), screen.second);
    }
}
