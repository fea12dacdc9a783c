/*
 * Keeps the user's language choice in the defaults and works out which localization a run shows
 * for it. launchEnvironment turns the stored choice, or else the system's languages, into one
 * LanguageEnvironment. needsRestart reads the choice again later and compares what it asks for
 * with that environment. It has to be given the environment made at launch, since a newly made one
 * would already follow the new choice.
 */
#include "app/shell/AppLanguage.h"

#include <array>

#include "core/Text.h"
#include "platform/ProcessInfo.h"
#include "platform/UserDefaults.h"

namespace tamsel {

namespace {

constexpr std::array<AppLanguage, 3> cases = {AppLanguage::system, AppLanguage::english, AppLanguage::korean};

// "pt_BR" and "PT-br" are the same language tag.
std::string normalizedTag(std::string_view tag) {
    std::string result = Text::lowercased(tag);
    for (char& c : result)
        if (c == '_') c = '-';
    return result;
}

// Without a hyphen find gives npos and substr returns the whole tag, so "ko" is its own language
// part.
std::string languagePart(const std::string& tag) { return tag.substr(0, tag.find('-')); }

}  // namespace

std::string_view AppLanguage::rawValue() const {
    switch (value_) {
        case system: return "system";
        case english: return "en";
        case korean: return "ko";
    }
    return "system";
}

std::optional<AppLanguage> AppLanguage::fromRawValue(std::string_view rawValue) {
    for (const AppLanguage language : cases)
        if (language.rawValue() == rawValue) return language;
    return std::nullopt;
}

std::span<const AppLanguage> AppLanguage::allCases() { return cases; }

AppLanguage AppLanguage::current(const platform::Platform& platform) {
    const auto bundleID = platform.processInfo->mainBundle().identifier();
    if (!bundleID) return system;
    // Reads the program's own domain by name: on macOS a standard lookup also searches the global
    // domain, where the system's list has the same key and would look like a choice.
    const auto stored = platform.defaults->domain(*bundleID).array(defaultsKey);
    if (!stored.value) return system;
    std::vector<std::string> codes;
    for (const auto& element : *stored.value) {
        const auto code = element.asString();
        // One element that is not a string makes the whole list read as system, even after a valid
        // first code.
        if (!code) return system;
        codes.push_back(*code);
    }
    if (codes.empty()) return system;
    if (codes.front().starts_with("ko")) return korean;
    if (codes.front().starts_with("en")) return english;
    return system;
}

void AppLanguage::apply(AppLanguage language, const platform::Platform& platform) {
    auto& defaults = platform.defaults->standard();
    if (language == system) {
        defaults.remove(defaultsKey);
        return;
    }
    defaults.set(defaultsKey, platform::PropertyValue::Array{std::string(language.rawValue())});
}

std::string AppLanguage::preferredLocalization(const LanguageEnvironment& environment) {
    return environment.runLocalizations.empty() ? "en" : environment.runLocalizations.front();
}

std::vector<std::string> AppLanguage::preferredLocalizations(const std::vector<std::string>& localizations,
                                                             const std::vector<std::string>& preferences) {
    // Preferences lead, so an earlier one matched by its language part beats a later whole match.
    // For "en" and "ko" with the preferences "ko-KR", "en", the tag "ko-kr" equals neither, then
    // its part "ko" matches and the result is {"ko"}.
    for (const auto& preference : preferences) {
        const std::string wanted = normalizedTag(preference);
        for (const auto& localization : localizations)
            if (normalizedTag(localization) == wanted) return {localization};
        const std::string language = languagePart(wanted);
        for (const auto& localization : localizations)
            if (languagePart(normalizedTag(localization)) == language) return {localization};
    }
    return {};
}

LanguageEnvironment AppLanguage::launchEnvironment(const platform::Platform& platform) {
    LanguageEnvironment environment{{"en", "ko"}, {}, {}};
    if (const auto preferred = platform.defaults->domain(platform::DefaultsDomain::global).array("AppleLanguages").value)
        for (const auto& entry : *preferred)
            if (const auto code = entry.asString()) environment.systemLanguages.push_back(*code);
    const AppLanguage chosen = current(platform);
    environment.runLocalizations =
        chosen == system ? preferredLocalizations(environment.bundleLocalizations, environment.systemLanguages)
                         : std::vector<std::string>{std::string(chosen.rawValue())};
    return environment;
}

bool AppLanguage::needsRestart(const platform::Platform& platform, const LanguageEnvironment& environment) {
    const std::string shown = preferredLocalization(environment);
    const AppLanguage chosen = current(platform);
    if (chosen != system) return std::string(chosen.rawValue()) != shown;
    const auto systemPick = preferredLocalizations(environment.bundleLocalizations, environment.systemLanguages);
    // Falls back to "en" just as preferredLocalization does, so a system list that matches nothing
    // does not ask for a restart by itself.
    return (systemPick.empty() ? std::string("en") : systemPick.front()) != shown;
}

}  // namespace tamsel
