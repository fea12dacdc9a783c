#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamsel::platform {

// An image the platform hands out: a symbol by name, the icon of a file, or nothing. The views
// turn it into pixels; services only pass it along and compare it.
struct Image {
    enum class Kind { empty, symbol, fileIcon };
    Kind kind = Kind::empty;
    std::string name;  // the symbol name or the file path

    bool isEmpty() const { return kind == Kind::empty; }
    friend bool operator==(const Image&, const Image&) = default;
};

class Icons {
public:
    virtual ~Icons() = default;
    // A platform symbol image; none when no symbol has that name.
    virtual std::optional<Image> symbol(std::string_view name) const = 0;
    // The workspace's icon for the file or bundle at `path`.
    virtual Image iconForFile(const std::string& path) = 0;
    // The workspace's icon for a content type ("com.apple.application").
    virtual Image iconForContentType(const std::string& type) = 0;
};

}  // namespace tamsel::platform
