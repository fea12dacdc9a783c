#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

// A menu title marked up the Windows way: "&" before the accelerator letter, "&&" for an
// ampersand. Only the first accelerator counts.
struct MenuMnemonic {
    // The title as shown, without markers.
    std::string title;
    // The accelerator in lower case (one user-perceived character); none without one.
    std::optional<std::string> key;

    MenuMnemonic() = default;
    explicit MenuMnemonic(std::string_view markedUp);

    friend bool operator==(const MenuMnemonic&, const MenuMnemonic&) = default;
};

}  // namespace tamsel
