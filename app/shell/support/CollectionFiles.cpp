/*
 * Stores and reads the collection files. Saving encodes a value and writes the text to its path,
 * reporting a failure under the bare file name. Loading tries the strict decoder first, then the
 * tolerant parser, and moves aside a file that fails the strict one.
 */
#include "app/shell/support/CollectionFiles.h"

#include "app/shell/support/AppSupportDirectory.h"
#include "app/shell/support/KeepAside.h"

namespace tamsel {

std::string collectionFilePath(platform::FileSystem& files, std::string_view fileName) {
    return appSupportDirectory(files) + "/" + std::string(fileName);
}

void saveJSONFile(platform::FileSystem& files, DiagnosticsCenter& diagnostics, const Json& value,
                  std::string_view fileName) {
    saveJSONText(files, diagnostics, CollectionJson::encode(value), fileName);
}

void saveJSONText(platform::FileSystem& files, DiagnosticsCenter& diagnostics, std::string_view text,
                  std::string_view fileName) {
    const auto written = files.writeAtomically(collectionFilePath(files, fileName), text);
    if (!written) diagnostics.saveFailed(std::string(fileName), written.error);
}

std::optional<Json> loadJSONFile(platform::FileSystem& files, DiagnosticsCenter& diagnostics,
                                 std::string_view fileName) {
    const std::string path = collectionFilePath(files, fileName);
    // A missing file is an ordinary case, such as before the first save, so it gives nothing and
    // logs no warning.
    if (!files.exists(path)) return std::nullopt;
    const auto bytes = files.read(path);
    if (!bytes) {
        KeepAside::file(files, path, diagnostics);
        return std::nullopt;
    }
    if (auto json = CollectionJson::decode(*bytes)) return json;
    // A damaged text or number costs only what holds it; the file is kept aside all the same.
    auto json = JsonText::parseTolerant(*bytes);
    // The bytes are already in memory, so moving the file does not affect the result. From here on
    // the path is free, and a later save cannot overwrite the damaged original.
    KeepAside::file(files, path, diagnostics);
    return json;
}

namespace detail {
void setAsideUndecodable(platform::FileSystem& files, DiagnosticsCenter& diagnostics, std::string_view fileName) {
    KeepAside::file(files, collectionFilePath(files, fileName), diagnostics);
}
}  // namespace detail

}  // namespace tamsel
