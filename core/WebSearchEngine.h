#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/EnumText.h"

namespace tamsel {

// The public web search services a query can be handed to; stored as the case name.
enum class WebSearchEngine { google, naver, bing, duckDuckGo };

std::string_view toString(WebSearchEngine value);
template <> std::span<const WebSearchEngine> allCases<WebSearchEngine>();

// The display name, the same in every language.
std::string title(WebSearchEngine engine);

// The engine's result page for the query, carried whole in the engine's one query parameter.
std::string searchURL(WebSearchEngine engine, std::string_view query);

// The automatic choice for the interface language: Naver for Korean, Google otherwise.
WebSearchEngine defaultEngine(std::optional<std::string_view> language);

}  // namespace tamsel
