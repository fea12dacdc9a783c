/*
 * Turns the main menu's items into application-wide shortcuts held by a host widget. Each item is
 * first matched to something to run, either its own handler or a close or minimize of the active
 * window, and only then gets an action with the keys from keySequence(). The active window is
 * looked up when the shortcut fires, not when it is installed.
 */
#include "platform/sim/view/SimScreenView.h"

#include "app/program/QtMainMenu.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace tamsel {

namespace {

// The active window when it is one of the program's own; the simulated screens stand for the
// Mac, not for a window of the program.
QWidget* programWindow() {
    QWidget* window = QApplication::activeWindow();
    return dynamic_cast<sim::SimScreenView*>(window) ? nullptr : window;
}

}  // namespace

QKeySequence keySequence(const MainMenuItem& item) {
    if (item.keyEquivalent.empty()) return {};
    QString text;
    if (item.modifiers & platform::KeyModifier::command) text += "Ctrl+";
    // Command has already taken Ctrl, so Control moves to Meta and the two stay distinct. For
    // example, "w" with Command and Shift becomes "Ctrl+Shift+W".
    if (item.modifiers & platform::KeyModifier::control) text += "Meta+";
    if (item.modifiers & platform::KeyModifier::option) text += "Alt+";
    if (item.modifiers & platform::KeyModifier::shift) text += "Shift+";
    text += QString::fromStdString(item.keyEquivalent).toUpper();
    return QKeySequence(text, QKeySequence::PortableText);
}

void installMainMenu(const MainMenu& menu, QWidget& host) {
    for (const auto& entry : menu.menus) {
        for (const auto& item : entry.items) {
            if (item.isSeparator) continue;
            std::function<void()> perform;
            if (item.target == MainMenuItem::Target::delegate) {
                perform = item.handler;
            } else if (item.action == "performClose:") {
                perform = [] {
                    if (auto* window = programWindow()) window->close();
                };
            } else if (item.action == "performMiniaturize:") {
                perform = [] {
                    if (auto* window = programWindow()) window->showMinimized();
                };
            }
            // Items with nothing to run are skipped before an action exists, so their keys are not
            // claimed from the focused widget.
            if (!perform) continue;
            auto* action = new QAction(QString::fromStdString(item.title), &host);
            action->setShortcut(keySequence(item));
            action->setShortcutContext(Qt::ApplicationShortcut);
            // The lambda keeps its own copy of the function, so the menu need not outlive this
            // call.
            QObject::connect(action, &QAction::triggered, &host, [perform] { perform(); });
            host.addAction(action);
        }
    }
}

}  // namespace tamsel
