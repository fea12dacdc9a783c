/*
 * Works out the program's support folder and tries to create it before returning the path, whether
 * or not that succeeds.
 */
#include "app/shell/support/AppSupportDirectory.h"

namespace tamsel {

std::string appSupportDirectory(platform::FileSystem& files) {
    const std::string base =
        files.applicationSupportDirectory().value_or(files.homeDirectory() + "/Library/Application Support");
    const std::string folder = base + "/Tamsel";
    (void)files.createDirectory(folder);
    return folder;
}

}  // namespace tamsel
