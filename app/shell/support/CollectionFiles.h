#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "core/Json.h"
#include "platform/FileSystem.h"

namespace tamsel {

// The collection files in the "Tamsel" folder of Application Support: one JSON value per
// file, pretty-printed with sorted keys and ISO 8601 whole-second dates, replaced whole and
// atomically on every save. Main thread.

// Where the file `fileName` is kept.
std::string collectionFilePath(platform::FileSystem& files, std::string_view fileName);

// Writes the value as the file `fileName`. A failed write leaves the previous file as it was;
// it is logged and the user is told (`DiagnosticsCenter::saveFailed`).
void saveJSONFile(platform::FileSystem& files, DiagnosticsCenter& diagnostics, const Json& value,
                  std::string_view fileName);

// The same for a value already encoded as the collection files are.
void saveJSONText(platform::FileSystem& files, DiagnosticsCenter& diagnostics, std::string_view text,
                  std::string_view fileName);

// The file's value; none when it is missing, cannot be read or is not JSON. A file that
// exists but cannot be used is set aside under the shared set-aside name (with a warning), so
// the next save does not destroy it. So is a file with damaged values (a text that is not
// UTF-8, a number too large), which reads with each of them discarded where it stands
// (`JsonText::parseTolerant`), for the value's decoding to keep what it can.
std::optional<Json> loadJSONFile(platform::FileSystem& files, DiagnosticsCenter& diagnostics,
                                 std::string_view fileName);

// Typed forms for a value with `toJson()` and `static fromJson(const Json&)`, or a list of
// such values.
template <class T>
void saveJSONFile(platform::FileSystem& files, DiagnosticsCenter& diagnostics, const T& value,
                  std::string_view fileName) {
    saveJSONFile(files, diagnostics, value.toJson(), fileName);
}

template <class T>
void saveJSONFile(platform::FileSystem& files, DiagnosticsCenter& diagnostics, const std::vector<T>& values,
                  std::string_view fileName) {
    saveJSONFile(files, diagnostics, toJsonArray<Json>(values), fileName);
}

namespace detail {
// Sets the unusable file aside; the typed loads call it when decoding fails.
void setAsideUndecodable(platform::FileSystem& files, DiagnosticsCenter& diagnostics, std::string_view fileName);

// A value whose `fromJson` also takes a `bool*` may keep what it could read of a file and say
// that it passed something over; the file is set aside all the same.
template <class T>
struct CollectionDecoder {
    static std::optional<T> decode(const Json& json, bool& complete) {
        if constexpr (requires { T::fromJson(json, &complete); })
            return T::fromJson(json, &complete);
        else
            return T::fromJson(json);
    }
};
template <class T>
struct CollectionDecoder<std::vector<T>> {
    // One element that cannot be read discards the whole file.
    static std::optional<std::vector<T>> decode(const Json& json, bool&) {
        return JsonRead::list(json, [](const Json& element) { return T::fromJson(element); });
    }
};
}  // namespace detail

template <class T>
std::optional<T> loadJSONFile(platform::FileSystem& files, DiagnosticsCenter& diagnostics,
                              std::string_view fileName) {
    const auto json = loadJSONFile(files, diagnostics, fileName);
    if (!json) return std::nullopt;
    bool complete = true;
    auto value = detail::CollectionDecoder<T>::decode(*json, complete);
    if (!value || !complete) detail::setAsideUndecodable(files, diagnostics, fileName);
    return value;
}

}  // namespace tamsel
