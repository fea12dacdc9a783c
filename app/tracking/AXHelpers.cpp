/*
 * Reads single attributes of accessibility elements and turns them into plain values. The text,
 * title, boolean and list readers each make one attribute read and check its value's type; point
 * and size go through `axValue`, and `axFrame` joins the two. A caller of the optional readers
 * cannot tell a failed read from a value of another type, whereas `axElements` hands the error
 * code back beside its list. The remaining two functions find a running application's element and
 * build the text key of a window. Nothing is kept between calls, so each call asks the other
 * application again.
 */
#include "app/tracking/AXHelpers.h"

#include <array>
#include <charconv>

#include "core/WindowTitle.h"
#include "platform/Workspace.h"

namespace tamsel {

using platform::AXError;

std::optional<std::string> axString(platform::Accessibility& ax, const platform::AXUIElement& element,
                                    std::string_view attribute) {
    const auto read = ax.copyAttributeValue(element, attribute);
    if (!read.ok()) return std::nullopt;
    if (const auto* text = read.value.textValue()) return *text;
    return std::nullopt;
}

std::optional<std::string> axTitle(platform::Accessibility& ax, const platform::AXUIElement& element,
                                   std::string_view attribute) {
    const auto read = ax.copyAttributeValue(element, attribute);
    if (!read.ok()) return std::nullopt;
    if (const auto* text = read.value.textValue()) return WindowTitle::bounded(*text);
    return std::nullopt;
}

std::optional<bool> axBool(platform::Accessibility& ax, const platform::AXUIElement& element,
                           std::string_view attribute) {
    const auto read = ax.copyAttributeValue(element, attribute);
    if (!read.ok()) return std::nullopt;
    return read.value.boolValue();
}

std::pair<std::vector<platform::AXUIElement>, AXError> axElements(platform::Accessibility& ax,
                                                                 const platform::AXUIElement& element,
                                                                 std::string_view attribute) {
    // Not const, unlike the reads above, so that the members can be moved out of it.
    auto read = ax.copyAttributeValue(element, attribute);
    std::vector<platform::AXUIElement> elements;
    if (!read.ok()) return {std::move(elements), read.error};
    // Moved out of the read, which is dropped here: a window list can be long.
    if (auto* members = read.value.arrayValue()) {
        elements.reserve(members->size());
        for (auto& member : *members) {
            if (auto* e = member.elementValue()) elements.push_back(std::move(*e));
        }
    }
    // An empty list with a success code means that the read worked but held no elements, or was
    // not a list at all.
    return {std::move(elements), read.error};
}

std::optional<platform::AXValue> axValue(platform::Accessibility& ax, const platform::AXUIElement& element,
                                         std::string_view attribute, platform::AXValueType type) {
    const auto read = ax.copyAttributeValue(element, attribute);
    if (!read.ok()) return std::nullopt;
    const auto* value = read.value.axValue();
    // The type is compared before the value is handed on, so a size stored under a position
    // attribute gives none rather than a wrongly read point.
    if (!value || value->type() != type) return std::nullopt;
    return *value;
}

std::optional<Point> axPoint(platform::Accessibility& ax, const platform::AXUIElement& element,
                             std::string_view attribute) {
    const auto value = axValue(ax, element, attribute, platform::AXValueType::cgPoint);
    return value ? value->pointValue() : std::nullopt;
}

std::optional<Size> axSize(platform::Accessibility& ax, const platform::AXUIElement& element,
                           std::string_view attribute) {
    const auto value = axValue(ax, element, attribute, platform::AXValueType::cgSize);
    return value ? value->sizeValue() : std::nullopt;
}

platform::AXUIElement axApplication(platform::Accessibility& ax, const platform::Workspace& workspace,
                                    std::string_view bundleID, double timeout) {
    // The first match in the workspace's order wins when several processes share the bundle
    // identifier.
    for (const auto& app : workspace.runningApplications())
        if (app->bundleIdentifier() == bundleID) {
            platform::AXUIElement element = ax.createApplication(app->processIdentifier());
            // Set before the element is returned, so the caller's first read through it already
            // has this limit.
            ax.setMessagingTimeout(element, timeout);
            return element;
        }
    return {};
}

std::string windowKey(int32_t pid, const platform::AXUIElement& element) {
    // Made once per window of every read: formatted in place rather than joined.
    std::array<char, 12> processText;
    // A 64-bit unsigned hash has at most 20 digits, and a negative 32-bit process id at most 11
    // characters, so both conversions fit and their error results need no check.
    std::array<char, 21> hashText;
    // `to_chars` writes no terminating zero, so the length comes from the end pointer: 512 gives
    // 3.
    const auto processLength = static_cast<size_t>(
        std::to_chars(processText.data(), processText.data() + processText.size(), pid).ptr - processText.data());
    const auto hashLength = static_cast<size_t>(
        std::to_chars(hashText.data(), hashText.data() + hashText.size(), element.hash()).ptr - hashText.data());
    std::string key;
    // For process 512 and hash 1234 this reserves 3 + 1 + 4 = 8 characters, the exact length of
    // "512:1234".
    key.reserve(processLength + 1 + hashLength);
    key.append(processText.data(), processLength).append(1, ':').append(hashText.data(), hashLength);
    return key;
}

// Position and size are two separate reads, so a window that moves or resizes between them can
// give a frame mixing both moments.
std::optional<Rect> axFrame(platform::Accessibility& ax, const platform::AXUIElement& element) {
    const auto origin = axPoint(ax, element, axPositionAttribute);
    const auto size = axSize(ax, element, axSizeAttribute);
    if (!origin || !size) return std::nullopt;
    return Rect(*origin, *size);
}

}  // namespace tamsel
