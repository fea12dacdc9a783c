/*
 * Implements the typed reads of attribute values and the default way to read several attributes,
 * built on the single read that each platform supplies.
 */
#include "platform/Accessibility.h"

namespace tamsel::platform {

std::optional<Point> AXValue::pointValue() const {
    // The type has to be checked because a point and a size are both stored in a rectangle, with
    // the other half left at its default.
    if (type_ != AXValueType::cgPoint) return std::nullopt;
    return value_.origin;
}

std::optional<Size> AXValue::sizeValue() const {
    if (type_ != AXValueType::cgSize) return std::nullopt;
    return value_.size;
}

std::optional<Rect> AXValue::rectValue() const {
    if (type_ != AXValueType::cgRect) return std::nullopt;
    return value_;
}

std::optional<bool> AXAttributeValue::boolValue() const {
    // Booleans are stored as 1.0 or 0.0, so this one check covers both kinds.
    const auto* number = std::get_if<double>(&data_);
    if (!number) return std::nullopt;
    return *number != 0;
}

std::optional<double> AXAttributeValue::numberValue() const {
    const auto* number = std::get_if<double>(&data_);
    if (!number) return std::nullopt;
    return *number;
}

AXResult<Accessibility::AXAttributeValues> Accessibility::copyMultipleAttributeValues(
    const AXUIElement& element, std::span<const std::string_view> attributes) {
    AXResult<AXAttributeValues> result;
    result.value.reserve(attributes.size());
    for (const std::string_view attribute : attributes) {
        auto read = copyAttributeValue(element, attribute);
        // The list is empty only before the first read is stored. Later errors are kept in their
        // own entries, so entry i still answers attribute i.
        if (result.value.empty() && (read.error == AXError::apiDisabled || read.error == AXError::illegalArgument ||
                                     read.error == AXError::invalidUIElement)) {
            result.value.clear();
            result.error = read.error;
            return result;
        }
        result.value.push_back(std::move(read));
    }
    return result;
}

AXError Accessibility::copyMultipleAttributeValuesInto(const AXUIElement& element,
                                                       std::span<const std::string_view> attributes,
                                                       AXAttributeValues& values) {
    auto read = copyMultipleAttributeValues(element, attributes);
    // Assigned on failure too, so results from an earlier element do not linger.
    values = std::move(read.value);
    return read.error;
}

}  // namespace tamsel::platform
