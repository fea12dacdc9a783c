#pragma once

#include <string>

#include "platform/FileSystem.h"
#include "platform/UserDefaults.h"

namespace tamsel {

class DiagnosticsCenter;

// Nothing stored is lost silently: a stored value or file that cannot be read is copied or
// moved to its name + ".unreadable" (replacing an older one) before anything is written over
// it, and a warning is logged.
namespace KeepAside {

inline constexpr const char* suffix = ".unreadable";

// Copies the value under `key` to `key` + ".unreadable"; nothing when the key is absent.
void defaultsValue(platform::UserDefaults& defaults, const std::string& key, DiagnosticsCenter& diagnostics);

// Moves the file at `path` to `path` + ".unreadable"; nothing when there is no file.
void file(platform::FileSystem& files, const std::string& path, DiagnosticsCenter& diagnostics);

}  // namespace KeepAside

}  // namespace tamsel
