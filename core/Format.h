#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tamsel {

// An argument of a format: text for %@, a whole number for %d/%ld/%lld, a number for %f.
struct FormatArg {
    std::variant<std::string, int64_t, double> value;
    FormatArg(std::string s) : value(std::move(s)) {}
    FormatArg(std::string_view s) : value(std::string(s)) {}
    FormatArg(const char* s) : value(std::string(s)) {}
    FormatArg(int v) : value(static_cast<int64_t>(v)) {}
    FormatArg(long v) : value(static_cast<int64_t>(v)) {}
    FormatArg(long long v) : value(static_cast<int64_t>(v)) {}
    FormatArg(unsigned v) : value(static_cast<int64_t>(v)) {}
    FormatArg(double v) : value(v) {}
};

// The platform's printf style: %@, %d, %ld, %lld, %u, %02d (flags and width), %.1f, %.0f, %%,
// and positional arguments such as %1$@. A missing argument or an unknown directive is written
// as it stands rather than failing.
namespace Format {
std::string string(std::string_view format, const std::vector<FormatArg>& args);
}

}  // namespace tamsel
