/*
 * Expands a format in one pass from left to right, copying plain text and replacing each directive
 * with its argument. A directive is rebuilt as a new spec for snprintf, without its position and
 * length letters, and the argument is first converted to the type the conversion letter calls for,
 * so the two agree whatever the caller passed.
 */
#include "core/Format.h"

#include <cmath>
#include <cstdio>

namespace tamsel::Format {

namespace {

std::string asText(const FormatArg& arg) {
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        // %g keeps six significant digits and drops trailing zeros: 2.0 gives "2", 1234567.0 gives
        // "1.23457e+06".
        std::string operator()(double v) const {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%g", v);
            return buffer;
        }
    };
    return std::visit(Visitor{}, arg.value);
}

// A fraction is cut toward zero, so 2.9 gives 2. NaN and the infinities have no integer value and
// give 0, as text does.
int64_t asInteger(const FormatArg& arg) {
    if (const auto* i = std::get_if<int64_t>(&arg.value)) return *i;
    if (const auto* d = std::get_if<double>(&arg.value))
        return std::isfinite(*d) ? static_cast<int64_t>(*d) : 0;
    return 0;
}

double asDouble(const FormatArg& arg) {
    if (const auto* d = std::get_if<double>(&arg.value)) return *d;
    if (const auto* i = std::get_if<int64_t>(&arg.value)) return static_cast<double>(*i);
    return 0;
}

}  // namespace

std::string string(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    size_t nextArg = 0;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        const size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // Optional position "n$".
        size_t j = i;
        // The digits are read ahead with j and count as a position only if "$" follows. In "%02d"
        // none does, so i stays put and the same digits are read again below as flag and width.
        size_t position = 0;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            position = position * 10 + static_cast<size_t>(format[j++] - '0');
        bool positional = false;
        if (j < format.size() && format[j] == '$' && j > i && position > 0) {
            positional = true;
            i = j + 1;
        }
        std::string spec = "%";
        while (i < format.size() && std::string_view("-+ 0#").find(format[i]) != std::string_view::npos)
            spec.push_back(format[i++]);
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') spec.push_back(format[i++]);
        if (i < format.size() && format[i] == '.') {
            spec.push_back(format[i++]);
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') spec.push_back(format[i++]);
        }
        while (i < format.size() && std::string_view("hlqzjt").find(format[i]) != std::string_view::npos) ++i;
        // The format ended inside a directive, so its beginning is copied as written: "50%" stays
        // "50%".
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        const char conversion = format[i++];
        // Positions count from 1. A positional directive leaves nextArg alone, while an unknown
        // one without a position still uses up an argument.
        const size_t index = positional ? position - 1 : nextArg++;
        if (std::string_view("@sdiuxXfFeEgG").find(conversion) == std::string_view::npos ||
            index >= args.size()) {
            out.append(format.substr(start, i - start));
            continue;
        }
        const FormatArg& arg = args[index];
        char buffer[128];
        switch (conversion) {
            case '@':
            case 's':
                out += asText(arg);
                break;
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
                // The length letters were skipped above, and "ll" matches the long long passed
                // below. With u, x and X a negative value shows its 64-bit pattern: -1 under %x
                // gives sixteen f's.
                spec += "ll";
                spec.push_back(conversion == 'i' ? 'd' : conversion);
                std::snprintf(buffer, sizeof buffer, spec.c_str(), static_cast<long long>(asInteger(arg)));
                out += buffer;
                break;
            default:
                spec.push_back(conversion);
                std::snprintf(buffer, sizeof buffer, spec.c_str(), asDouble(arg));
                out += buffer;
                break;
        }
    }
    return out;
}

}  // namespace tamsel::Format
