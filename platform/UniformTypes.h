#pragma once

#include <optional>
#include <string>

namespace tamsel::platform {

namespace UniformTypeIdentifier {
inline constexpr const char* data = "public.data";
}  // namespace UniformTypeIdentifier

// A uniform type. A dynamic type is one the system makes up for an extension that no
// application or the system declares ("dyn.…").
struct UniformType {
    std::string identifier;
    bool isDynamic = false;
};

// The Uniform Type Identifiers service. Any thread.
class UniformTypes {
public:
    virtual ~UniformTypes() = default;
    // The type for a file-name extension among the types conforming to `supertype`
    // (UTType(filenameExtension:conformingTo:)): the declared type when one conforms, else a
    // dynamic type; none for an empty extension.
    virtual std::optional<UniformType> type(const std::string& filenameExtension, const std::string& supertype) const = 0;
};

}  // namespace tamsel::platform
