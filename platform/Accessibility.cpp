#include "platform/Accessibility.h"

namespace tamsel::platform {

std::optional<Point> AXValue::pointValue() const {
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

AXAttributeValue AXAttributeValue::text(std::string s) {
    AXAttributeValue v;
    v.kind_ = Kind::text;
    v.text_ = std::move(s);
    return v;
}

AXAttributeValue AXAttributeValue::boolean(bool b) {
    AXAttributeValue v;
    v.kind_ = Kind::boolean;
    v.number_ = b ? 1 : 0;
    return v;
}

AXAttributeValue AXAttributeValue::number(double n) {
    AXAttributeValue v;
    v.kind_ = Kind::number;
    v.number_ = n;
    return v;
}

AXAttributeValue AXAttributeValue::url(std::string s) {
    AXAttributeValue v;
    v.kind_ = Kind::url;
    v.text_ = std::move(s);
    return v;
}

AXAttributeValue AXAttributeValue::value(AXValue value) {
    AXAttributeValue v;
    v.kind_ = Kind::value;
    v.value_ = value;
    return v;
}

AXAttributeValue AXAttributeValue::element(AXUIElement e) {
    AXAttributeValue v;
    v.kind_ = Kind::element;
    v.element_ = std::move(e);
    return v;
}

AXAttributeValue AXAttributeValue::array(Array a) {
    AXAttributeValue v;
    v.kind_ = Kind::array;
    v.array_ = std::move(a);
    return v;
}

std::optional<bool> AXAttributeValue::boolValue() const {
    if (kind_ != Kind::boolean && kind_ != Kind::number) return std::nullopt;
    return number_ != 0;
}

std::optional<double> AXAttributeValue::numberValue() const {
    if (kind_ != Kind::boolean && kind_ != Kind::number) return std::nullopt;
    return number_;
}

AXResult<Accessibility::AXAttributeValues> Accessibility::copyMultipleAttributeValues(
    const AXUIElement& element, std::span<const std::string_view> attributes) {
    AXResult<AXAttributeValues> result;
    result.value.reserve(attributes.size());
    for (const std::string_view attribute : attributes) {
        auto read = copyAttributeValue(element, attribute);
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

}  // namespace tamsel::platform
