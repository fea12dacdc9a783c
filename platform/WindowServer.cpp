#include "platform/WindowServer.h"

namespace tamsel::platform {

std::optional<Rect> rectFromDictionary(const PropertyValue::Dictionary& dictionary) {
    const auto number = [&](const char* key) -> std::optional<double> {
        const auto it = dictionary.find(key);
        if (it == dictionary.end()) return std::nullopt;
        return it->second.asDouble();
    };
    const auto x = number("X"), y = number("Y"), width = number("Width"), height = number("Height");
    if (!x || !y || !width || !height) return std::nullopt;
    return Rect(*x, *y, *width, *height);
}

PropertyValue::Dictionary dictionaryFromRect(const Rect& rect) {
    return {{"X", rect.origin.x}, {"Y", rect.origin.y}, {"Width", rect.size.width}, {"Height", rect.size.height}};
}

}  // namespace tamsel::platform
