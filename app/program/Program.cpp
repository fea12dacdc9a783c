#include "app/program/Program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/arrangement/DisplayRestoreService.h"
#include "app/arrangement/LayoutService.h"
#include "app/arrangement/ProfileService.h"
#include "app/arrangement/WindowRuleService.h"
#include "app/arrangement/WorkspaceEngine.h"
#include "app/shell/support/CollectionFiles.h"
#include "app/tracking/JumpListService.h"
#include "core/Text.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"
#include "platform/host/FileDefaults.h"
#include "platform/host/FileLoginItems.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimProcessInfo.h"

namespace tamsel {

namespace {

ProgramMac& loaded(ProgramMac& mac, const sim::Scenario& scenario) {
    mac.load(scenario);
    return mac;
}

// What the preferences file sets aside or cannot save is logged and told as every other stored
// file's, from before anything reads it; so is a login item whose file cannot keep it.
ProgramMac& reporting(ProgramMac& mac, DiagnosticsCenter& diagnostics) {
    auto warning = [&diagnostics](const std::string& message) { diagnostics.warning(message); };
    mac.defaults().reportTo(warning, [&diagnostics](const std::string& path, const std::string& cause) {
        diagnostics.saveFailed(Text::lastPathComponent(path), cause);
    });
    mac.loginItems().reportTo(warning, [&diagnostics](const std::string& path, const std::string& cause) {
        diagnostics.saveFailed(Text::lastPathComponent(path), cause, FailedSaves::Change::undone);
    });
    return mac;
}

// Errors reach standard error through the system log; warnings are shown there too, so that
// whoever runs the program sees what was set aside or not saved.
void echoWarning(const DiagnosticsEntry& entry) {
    if (entry.level == DiagnosticsEntry::Level::warning)
        std::fprintf(stderr, "Tamsel: warning: %s\n", entry.message.c_str());
}

// The folders the program keeps its files in; one that cannot be made is said at once, so a
// run that saves nothing does not go unnoticed until something is saved.
void checkKeptFolders(platform::FileSystem& files) {
    const std::string library = files.homeDirectory() + "/Library";
    for (const std::string& folder : {library + "/Preferences",
                                      files.applicationSupportDirectory().value_or(library + "/Application Support") +
                                          "/Tamsel"})
        if (const auto made = files.createDirectory(folder); !made)
            std::fprintf(stderr, "Tamsel: warning: nothing can be kept in %s this run: %s\n", folder.c_str(),
                         made.error.c_str());
}

}  // namespace

Program::Program(ProgramMac::Presentation presentation, std::optional<std::filesystem::path> home,
                 const sim::Scenario& scenario, ProgramMac::Runtime runtime)
    : mac(presentation, std::move(home), runtime),
      diagnostics(loaded(mac, scenario).platform(), echoWarning),
      factory(reporting(mac, diagnostics).platform(), diagnostics),
      delegate(mac.platform(), diagnostics, factory, [this](MainMenu menu) {
          if (onMainMenu) onMainMenu(menu);
      }) {
    checkKeptFolders(*mac.platform().files);
    // An accessory application: no Dock icon of its own.
    mac.platform().application->setActivationPolicy(platform::ActivationPolicy::accessory);
}

void Program::removeUnfinishedWrites(const std::filesystem::path& home) {
    // Only the files and this program's bundle identifier of the simulated Mac: the paths are theirs.
    sim::SimFileSystem files(sim::SimFileSystem::defaultHome, home);
    std::vector<std::string> kept = {host::FileDefaults::fileOf(files, *sim::SimProcessInfo().mainBundle().identifier()),
                                     host::FileLoginItems::fileIn(files)};
    for (const char* name : {LayoutService::fileName, WorkspaceEngine::fileName, DisplayRestoreService::fileName,
                             ProfileService::fileName, WindowRuleService::fileName, JumpListService::fileName})
        kept.push_back(collectionFilePath(files, name));
    files.removeUnfinishedWrites(kept);
}

}  // namespace tamsel
