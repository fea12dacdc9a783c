#pragma once

#include <optional>
#include <string>

namespace tamsel::platform {

// The general pasteboard (NSPasteboard.general). Main thread.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    // Empties it and takes ownership (clearContents).
    virtual void clearContents() = 0;
    // Puts plain text on it (NSPasteboardTypeString); false when the pasteboard refuses.
    virtual bool setString(const std::string& text) = 0;
    // Its plain text, if it holds any.
    virtual std::optional<std::string> string() const = 0;
};

}  // namespace tamsel::platform
