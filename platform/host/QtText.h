#pragma once

#include <QString>
#include <string>

namespace tamsel::host {

// Qt reads "&" in a button's or menu item's label as a keyboard mnemonic and hides it, so an
// application named "Tom & Jerry" would show as "Tom  Jerry". Doubled, it shows as itself.
inline QString literalLabel(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace tamsel::host
