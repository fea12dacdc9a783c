#pragma once

#include <QKeySequence>

#include "app/shell/MainMenu.h"

class QWidget;

namespace tamsel {

// The main menu on this machine, which has no menu bar of the application: its key
// equivalents become shortcuts of the whole application. The delegate's items run their
// handlers; "Close" and "Minimize" act on the program's active window. Qt's text fields
// answer the editing keys themselves, so those items add nothing.
void installMainMenu(const MainMenu& menu, QWidget& host);

// The key sequence of an item ("," with Command is Ctrl+,).
QKeySequence keySequence(const MainMenuItem& item);

}  // namespace tamsel
