#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tamsel {

// Enumerations are stored as their case names. Each one declares `toString(E)` and a
// specialization of `allCases<E>()` (its cases in declaration order); reading a text back
// accepts exactly those names, letter case included.
template <class E>
std::span<const E> allCases();

template <class E>
std::optional<E> fromString(std::string_view text) {
    for (E value : allCases<E>())
        if (toString(value) == text) return value;
    return std::nullopt;
}

// A case stored as a JSON string; anything else reads as nothing.
template <class E, class J>
std::optional<E> caseFromJson(const J& value) {
    if (!value.is_string()) return std::nullopt;
    return fromString<E>(value.template get_ref<const std::string&>());
}

}  // namespace tamsel
