#include "platform/sim/SimMac.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/taskbar/TamselPanel.h"
#include "platform/WindowShadow.h"
#include "tests/app/taskbar/QtTestApp.h"
#include "tests/support/SimFixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace tamsel::test {
namespace {

// Panels that may become key, with what each one told its delegate and the default centre.
class PanelKey : public SimTest {
protected:
    PanelKey() {
        qtTestApp();
        mac.notifications.addObserver(platform::NotificationName::windowDidResignKey,
                                      [this](const platform::Notification& note) { posted.push_back(note.object); });
        first = makePanel("first");
        second = makePanel("second");
        other = addApp(300, "Other");
    }
    ~PanelKey() override {
        first->orderOut();
        second->orderOut();
    }

    std::unique_ptr<TamselPanel> makePanel(const std::string& name) {
        auto panel = std::make_unique<TamselPanel>(mac.platform());
        panel->setFrame({0, 0, 100, 40}, 982);
        panel->setAllowsKey(true);
        panel->windowDidResignKey = [this, name] { resigned.push_back(name); };
        return panel;
    }
    void makeKey(TamselPanel& panel) {
        panel.makeKeyAndOrderFront();
        QApplication::processEvents();
    }

    std::unique_ptr<TamselPanel> first, second;
    int32_t other = 0;
    std::vector<std::string> resigned;
    std::vector<std::string> posted;
};

TEST_F(PanelKey, OnePanelIsKeyAtATimeAndTheOneThatLosesItIsToldOnce) {
    makeKey(*first);
    ASSERT_TRUE(first->isKeyWindow());
    makeKey(*second);
    EXPECT_TRUE(second->isKeyWindow());
    EXPECT_FALSE(first->isKeyWindow());
    EXPECT_EQ(resigned, std::vector<std::string>{"first"});
    deliver();
    EXPECT_EQ(posted, std::vector<std::string>{first->windowNumber()});

    // Ordered out while key: it resigns at once; ordered out again: nothing more.
    second->orderOut();
    second->orderOut();
    EXPECT_FALSE(second->isKeyWindow());
    EXPECT_EQ(resigned, (std::vector<std::string>{"first", "second"}));

    // Without `allowsKey` a panel only shows.
    first->setAllowsKey(false);
    makeKey(*first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isKeyWindow());
}

// The window system may keep a hidden window as its focus window (this machine's off-screen one
// does): showing the panel again then brings no activation change of its own.
TEST_F(PanelKey, APanelShownAgainAfterItWasHiddenIsKeyAgainAndLosesItToAnotherApplication) {
    makeKey(*first);
    ASSERT_TRUE(first->isKeyWindow());
    QWindow* window = first->windowHandle();
    first->hide();
    QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), window) << "the case this covers";
    first->show();
    first->orderOut();
    QApplication::processEvents();
    EXPECT_FALSE(first->isKeyWindow());

    makeKey(*first);
    EXPECT_TRUE(first->isKeyWindow());
    mac.desktop.activate(other);
    deliver();
    EXPECT_FALSE(first->isKeyWindow());
    EXPECT_EQ(resigned, (std::vector<std::string>{"first", "first"}));
}

// A press whose handler hides the panel (a menu choice that closes the Start menu): Qt still
// reads the window object that delivers the press after the handler returns, so hiding keeps it,
// and the panel shown again, within the event or after it, is key again.
TEST_F(PanelKey, APanelHiddenByTheEventItDeliversKeepsItsWindowAndIsKeyWhenShownAgain) {
    struct HidingChild final : QWidget {
        using QWidget::QWidget;
        std::function<void()> onPress;
        void mousePressEvent(QMouseEvent*) override { onPress(); }
    };
    for (const bool withinTheEvent : {false, true}) {
        SCOPED_TRACE(withinTheEvent ? "shown again within the event" : "shown again after it");
        makeKey(*first);
        ASSERT_TRUE(first->isKeyWindow());
        auto* child = new HidingChild(first.get());
        child->setGeometry(0, 0, 100, 40);
        child->show();
        QPointer<QWindow> window = first->windowHandle();
        child->onPress = [&] {
            first->orderOut();
            if (withinTheEvent) first->makeKeyAndOrderFront();
        };
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window.data(), &press);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window && first->windowHandle() == window) << "hiding deletes no window object";
        if (!withinTheEvent) makeKey(*first);
        EXPECT_TRUE(first->isKeyWindow());
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.data(), &release);
        delete child;
        first->orderOut();
        QApplication::processEvents();
    }
}

TEST_F(PanelKey, AnotherApplicationComingToTheFrontOrTakingAClickTakesKeyStatusAway) {
    makeKey(*first);
    mac.desktop.activate(mac.desktop.programPID());
    deliver();
    EXPECT_TRUE(first->isKeyWindow()) << "this program's own activation leaves it key";

    mac.desktop.activate(other);
    EXPECT_TRUE(first->isKeyWindow()) << "the news arrives on a later turn";
    deliver();
    EXPECT_FALSE(first->isKeyWindow());
    EXPECT_EQ(resigned, std::vector<std::string>{"first"});

    // Made key again, then the user clicks into the other application.
    makeKey(*first);
    ASSERT_TRUE(first->isKeyWindow());
    mac.events.click({500, 500}, other);
    deliver();
    EXPECT_FALSE(first->isKeyWindow());
    EXPECT_EQ(resigned, (std::vector<std::string>{"first", "first"}));

    // A panel that is not key hears nothing of other applications.
    mac.desktop.activate(mac.desktop.programPID());
    mac.desktop.activate(other);
    deliver();
    EXPECT_EQ(resigned.size(), 2u);
}

// The window server reads whether a panel's shadow is on from its window, as the owner set it
// when the panel was last shown.
TEST_F(SimTest, APanelTellsTheWindowServerWhetherItsShadowIsOnWhenShown) {
    qtTestApp();
    TamselPanel panel(mac.platform());
    panel.setFrame({0, 0, 100, 40}, 982);
    panel.setUpAsOverlay(101);
    panel.orderFrontRegardless();
    EXPECT_FALSE(panel.property(platform::windowHasShadowProperty).toBool());
    panel.orderOut();
    panel.hasShadow = true;
    panel.orderFrontRegardless();
    EXPECT_TRUE(panel.property(platform::windowHasShadowProperty).toBool());
    panel.orderOut();
}

}  // namespace
}  // namespace tamsel::test
