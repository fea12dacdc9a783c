#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/support/FailedSaves.h"
#include "core/DiagnosticsLog.h"
#include "core/OrrinEvent.h"
#include "platform/Platform.h"

namespace tamsel {

// The program's own log, its usage-event counts and the diagnostics report. The coordinator
// owns the one centre and hands it to every service; all calls are on the main thread.
class DiagnosticsCenter {
public:
    static constexpr int logLimit = 500;
    static constexpr const char* eventCountsKey = "diagnostics.eventCounts";
    static constexpr const char* reportFileName = "Tamsel-diagnostics.txt";

    // Told each entry as it is appended.
    using Echo = std::function<void(const DiagnosticsEntry&)>;

    // Uses the clock, the standard defaults, the system log, this process's bundle and the home
    // folder of `platform`.
    explicit DiagnosticsCenter(const platform::Platform& platform, Echo echo = {});

    DiagnosticsLog log{logLimit};

    // Appends an entry dated now.
    void info(std::string message) { append(DiagnosticsEntry::Level::info, std::move(message)); }
    void warning(std::string message) { append(DiagnosticsEntry::Level::warning, std::move(message)); }
    // Appends an error entry and writes "Tamsel: <message>" to the system log; the only path
    // to the system log.
    void logError(std::string_view message);

    // A file that could not be written: logged as a warning ("could not save <file>: <cause>")
    // and told to the user in an alert, once per file while the program runs.
    void saveFailed(const std::string& fileName, const std::string& cause,
                    FailedSaves::Change change = FailedSaves::Change::keptUntilQuit);

    // Counts the event under "diagnostics.eventCounts" and logs it at level event, as its raw
    // value followed by a space and the detail when there is one. With `once`, an event counted
    // before is neither counted nor logged again.
    void record(OrrinEvent event, std::optional<std::string> detail = std::nullopt, bool once = false);

    // The stored counts by raw event name; empty when the key is absent or any value is not an
    // integer.
    std::map<std::string, int64_t> eventCounts() const;

    // The report text: the version line, the status lines, the event counts, then the log.
    std::string report(const std::vector<std::string>& lines) const;

    // Asks where to save the report and writes it there: a save panel suggesting
    // "Tamsel-diagnostics.txt" (plain text) in front of other applications, then the status
    // lines of that moment, written atomically. A failed write shows the standard error alert.
    // Returns whether the report was written.
    bool exportReport(const std::function<std::vector<std::string>()>& statusLines);

private:
    void append(DiagnosticsEntry::Level level, std::string message);

    platform::Platform platform_;
    Echo echo_;
    FailedSaves failedSaves_{platform_};
};

}  // namespace tamsel
