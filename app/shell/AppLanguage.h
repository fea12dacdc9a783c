#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace tamsel {

// What the system tells about languages. The program's entry fills it once: the platform picks
// the interface localization when the process starts, so none of it changes during a run.
struct LanguageEnvironment {
    // The localizations the program ships ("en", "ko").
    std::vector<std::string> bundleLocalizations;
    // The localizations picked for this run, most preferred first.
    std::vector<std::string> runLocalizations;
    // The system's preferred languages, most preferred first ("ko-KR", "en-US").
    std::vector<std::string> systemLanguages;
};

// The interface language the user chose. It is not a setting of the settings store: it lives
// only under "AppleLanguages" in the program's own defaults domain, as a one-element list of a
// language code, and is absent for `system`. Takes effect at the next launch.
class AppLanguage {
public:
    enum Value { system, english, korean };

    constexpr AppLanguage(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr const char* defaultsKey = "AppleLanguages";

    // "system", "en", "ko"; also the identity of a case.
    std::string_view rawValue() const;
    static std::optional<AppLanguage> fromRawValue(std::string_view rawValue);
    // The three cases in the order the settings window lists them.
    static std::span<const AppLanguage> allCases();

    // The stored choice; a missing bundle identifier, an empty domain or a malformed value all
    // read as `system`. The system's own language list is never consulted.
    static AppLanguage current(const platform::Platform& platform);
    // Stores ["en"] or ["ko"]; `system` removes the key.
    static void apply(AppLanguage language, const platform::Platform& platform);
    // Whether the interface shown now differs from what the stored choice asks for.
    static bool needsRestart(const platform::Platform& platform, const LanguageEnvironment& environment);

    // What the Mac picks as the process starts, among the localizations the program ships: the
    // stored choice first, else the system's preferred languages (the global "AppleLanguages").
    static LanguageEnvironment launchEnvironment(const platform::Platform& platform);

    // The localization in effect for this run: the first picked one, "en" when none was.
    static std::string preferredLocalization(const LanguageEnvironment& environment);
    // The platform's pick among `localizations` for the preferred languages: the first language
    // that matches one, whole ("pt-BR") or by its language part ("ko-KR" gives "ko"); empty when
    // none matches.
    static std::vector<std::string> preferredLocalizations(const std::vector<std::string>& localizations,
                                                          const std::vector<std::string>& preferences);

private:
    Value value_;
};

}  // namespace tamsel
