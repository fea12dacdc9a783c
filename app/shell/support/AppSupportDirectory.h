#pragma once

#include <string>

#include "platform/FileSystem.h"

namespace tamsel {

// The folder "Tamsel" in the user's Application Support folder, created with any missing
// parents on every call; a failure to create it is ignored (callers find out when they read or
// write). When the system names no Application Support folder, "~/Library/Application Support"
// stands in.
std::string appSupportDirectory(platform::FileSystem& files);

}  // namespace tamsel
