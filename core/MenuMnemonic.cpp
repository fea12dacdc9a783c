/*
 * Splits a marked-up title into display text and accelerator in one pass over its graphemes.
 */
#include "core/MenuMnemonic.h"

#include <vector>

#include "core/Text.h"

namespace tamsel {

MenuMnemonic::MenuMnemonic(std::string_view markedUp) {
    const std::vector<std::string> characters = Text::graphemes(markedUp);
    for (size_t i = 0; i < characters.size();) {
        const std::string& c = characters[i];
        // A lone "&" at the very end stays as text. "&File && More" gives the title "File & More"
        // and the key "f".
        if (c == "&" && i + 1 < characters.size()) {
            const std::string& next = characters[i + 1];
            if (next == "&") {
                title += "&";
            } else {
                if (!key) key = Text::lowercased(next);
                title += next;
            }
            i += 2;
        } else {
            title += c;
            i += 1;
        }
    }
}

}  // namespace tamsel
