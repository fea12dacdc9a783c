/*
 * Turns a search engine and a query into a result page address, from one constant table that also
 * gives each engine its stored name and display title. Lookups go through entry(), so a new engine
 * needs its enumerator, its table row and its place in the list of cases together.
 */
#include "core/WebSearchEngine.h"

#include "core/Text.h"

namespace tamsel {

namespace {

struct Engine {
    WebSearchEngine engine;
    std::string_view name;
    std::string_view title;
    std::string_view resultPage;
    std::string_view parameter;
};

// Rows stand in the order of the enumerators, because entry() uses the enumerator's value as the
// index: bing is 2, so it must be the third row.
constexpr Engine engines[] = {
    {WebSearchEngine::google, "google", "Google", "https://www.google.com/search", "q"},
    {WebSearchEngine::naver, "naver", "Naver", "https://search.naver.com/search.naver", "query"},
    {WebSearchEngine::bing, "bing", "Bing", "https://www.bing.com/search", "q"},
    {WebSearchEngine::duckDuckGo, "duckDuckGo", "DuckDuckGo", "https://duckduckgo.com/", "q"},
};

constexpr WebSearchEngine cases[] = {WebSearchEngine::google, WebSearchEngine::naver, WebSearchEngine::bing,
                                     WebSearchEngine::duckDuckGo};

// The value must be a declared enumerator, since it indexes the table directly.
const Engine& entry(WebSearchEngine engine) { return engines[static_cast<size_t>(engine)]; }

}  // namespace

std::string_view toString(WebSearchEngine value) { return entry(value).name; }

template <> std::span<const WebSearchEngine> allCases<WebSearchEngine>() { return cases; }

std::string title(WebSearchEngine engine) { return std::string(entry(engine).title); }

std::string searchURL(WebSearchEngine engine, std::string_view query) {
    const Engine& e = entry(engine);
    // "+", "=", "&" and "#" are escaped too, so the whole text reaches the engine as one value.
    std::string url(e.resultPage);
    url += '?';
    url += e.parameter;
    url += '=';
    url += Text::percentEncodeQueryValue(query);
    return url;
}

WebSearchEngine defaultEngine(std::optional<std::string_view> language) {
    if (language && language->starts_with("ko")) return WebSearchEngine::naver;
    return WebSearchEngine::google;
}

}  // namespace tamsel
