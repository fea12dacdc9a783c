#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

// The one naming rule for what cannot be read and is kept aside (a defaults value, a defaults
// file, a collection file): its name + ".unreadable", or, when an earlier one holds that name,
// ".unreadable.2", ".unreadable.3", ... so that nothing set aside is ever written over.
namespace SetAside {

inline constexpr std::string_view suffix = ".unreadable";

// The first free name for `original`, asking `taken` of each; none when a thousand are taken.
std::optional<std::string> name(std::string_view original, const std::function<bool(const std::string&)>& taken);

}  // namespace SetAside

}  // namespace tamsel
