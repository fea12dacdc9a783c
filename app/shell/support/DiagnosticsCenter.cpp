/*
 * Keeps the in-memory log, the event counts in the user defaults, and the report that joins both.
 * Messages of every level pass through append(), which dates them, while record() also rewrites
 * the stored counts. report() reads the counts afresh from the defaults, so they include earlier
 * runs, and exportReport() writes that text where the user chooses.
 */
#include "app/shell/support/DiagnosticsCenter.h"

#include "app/shell/support/KeepAside.h"
#include "core/Format.h"
#include "platform/AlertPresenter.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/PanelPresenter.h"
#include "platform/ProcessInfo.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"

namespace tamsel {

namespace {

struct StoredCounts {
    std::map<std::string, int64_t> counts;
    bool complete = true;  // false: something stored could not be read and would be lost
};

// Every count that reads as a whole number; one bad value costs only itself.
StoredCounts readCounts(const platform::UserDefaults& defaults) {
    const auto stored = defaults.dictionary(DiagnosticsCenter::eventCountsKey);
    // An absent key is complete, since there is nothing to lose. A value that is present but is no
    // dictionary gives no counts and complete = false.
    if (!stored.value) return {{}, !stored.present};
    StoredCounts result;
    for (const auto& [name, value] : *stored.value) {
        if (const auto count = value.asInteger()) {
            result.counts[name] = *count;
        } else {
            result.complete = false;
        }
    }
    return result;
}

}  // namespace

DiagnosticsCenter::DiagnosticsCenter(const platform::Platform& platform, Echo echo)
    : platform_(platform), echo_(std::move(echo)) {}

void DiagnosticsCenter::append(DiagnosticsEntry::Level level, std::string message) {
    DiagnosticsEntry entry{platform_.clock->now(), level, std::move(message)};
    // The echo must come first, because the next line moves the entry into the log.
    if (echo_) echo_(entry);
    log.append(std::move(entry));
}

void DiagnosticsCenter::logError(std::string_view message) {
    append(DiagnosticsEntry::Level::error, std::string(message));
    platform_.systemLog->write(Format::string("Tamsel: %@", {message}));
}

void DiagnosticsCenter::saveFailed(const std::string& fileName, const std::string& cause, FailedSaves::Change change) {
    warning("could not save " + fileName + ": " + cause);
    failedSaves_.tell(fileName, cause, change);
}

std::map<std::string, int64_t> DiagnosticsCenter::eventCounts() const {
    return readCounts(platform_.defaults->standard()).counts;
}

void DiagnosticsCenter::record(OrrinEvent event, std::optional<std::string> detail, bool once) {
    auto& defaults = platform_.defaults->standard();
    auto [counts, complete] = readCounts(defaults);
    const std::string name(toString(event));
    // Tested before anything is written, so a repeat changes neither the defaults nor the log. For
    // a new name the lookup inserts a zero, which the increment below turns into 1.
    if (once && counts[name] > 0) return;
    counts[name] += 1;

    // The set below replaces the whole value under the key, and the counts hold just what could be
    // read, so the copy has to be made first.
    if (!complete) KeepAside::defaultsValue(defaults, eventCountsKey, *this);
    platform::PropertyValue::Dictionary stored;
    for (const auto& [key, count] : counts) stored.emplace(key, count);
    defaults.set(eventCountsKey, std::move(stored));

    append(DiagnosticsEntry::Level::event, detail ? name + " " + *detail : name);
}

std::string DiagnosticsCenter::report(const std::vector<std::string>& lines) const {
    const auto bundle = platform_.processInfo->mainBundle();
    std::string header = "Tamsel " + bundle.shortVersion().value_or("?") + " (" +
                         bundle.buildVersion().value_or("?") + ") — macOS " +
                         platform_.processInfo->operatingSystemVersionString();
    header += "\n";
    // Newlines go between the lines, not after the last, because the events line brings its own.
    // With no status lines this leaves one blank line above the events.
    for (size_t i = 0; i < lines.size(); ++i) header += (i ? "\n" : "") + lines[i];
    header += "\nevents: ";
    const auto counts = eventCounts();  // std::map: sorted by name
    if (counts.empty()) header += "-";
    bool first = true;
    for (const auto& [name, count] : counts) {
        // Counts of 2 for a and 1 for b come out as "a=2, b=1".
        header += (first ? "" : ", ") + name + "=" + std::to_string(count);
        first = false;
    }
    return log.exportText(header, platform_.files->homeDirectory());
}

bool DiagnosticsCenter::exportReport(const std::function<std::vector<std::string>()>& statusLines) {
    platform::SavePanelOptions options;
    options.suggestedName = reportFileName;
    options.allowedContentTypes = {platform::ContentType::plainText};
    platform_.application->activate(true);
    const auto path = platform_.panels->runSavePanel(options);
    // Without a chosen path nothing is written and no alert is shown.
    if (!path || path->empty()) return false;

    // The status lines are asked for after the panel closes, so they describe the moment of saving
    // and not the moment the panel opened.
    const auto written = platform_.files->writeAtomically(*path, report(statusLines()));
    if (!written) {
        platform_.alerts->presentError(written.error);
        return false;
    }
    return true;
}

}  // namespace tamsel
