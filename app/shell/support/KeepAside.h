#pragma once

#include <string>

#include "core/SetAside.h"
#include "platform/FileSystem.h"
#include "platform/UserDefaults.h"

namespace tamsel {

class DiagnosticsCenter;

// Nothing stored is lost silently: a stored value or file that cannot be read is copied or
// moved aside under the shared set-aside name (an earlier one is never replaced) before
// anything is written over it, and a warning is logged.
namespace KeepAside {

// Copies the value under `key` aside; nothing when the key is absent. False when it could not
// be kept.
bool defaultsValue(platform::UserDefaults& defaults, const std::string& key, DiagnosticsCenter& diagnostics);

// Moves the file at `path` aside; nothing when there is no file.
void file(platform::FileSystem& files, const std::string& path, DiagnosticsCenter& diagnostics);

}  // namespace KeepAside

}  // namespace tamsel
