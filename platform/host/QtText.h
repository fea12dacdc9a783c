#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QString>
#include <cmath>
#include <string>

namespace tamsel::host {

// Qt reads "&" in a button's or menu item's label as a keyboard mnemonic and hides it, so an
// application named "Tom & Jerry" would show as "Tom  Jerry". Doubled, it shows as itself.
inline QString literalLabel(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The text of a menu entry titled `title`: Qt draws what follows a tab as the entry's shortcut,
// at its right edge, so a tab in a window's title shows as a space.
inline QString menuLabel(const std::string& title) {
    return literalLabel(title).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

// The application's font at a size in points, regular or bold.
inline QFont systemFont(double size, bool bold = false) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

}  // namespace tamsel::host
