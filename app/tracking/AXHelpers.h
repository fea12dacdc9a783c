#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Geometry.h"
#include "platform/Accessibility.h"

namespace tamsel::platform {
class Workspace;
}  // namespace tamsel::platform

namespace tamsel {

// Reads of one attribute of another application's element. They never fail loudly: a missing
// attribute, a read error or a value of another type gives none. Each uses whatever messaging
// time-out the element has; whoever makes an element for another application sets 0.4 s on it
// first. Safe on the main thread and on background queues.

// The value when it is a text.
std::optional<std::string> axString(platform::Accessibility& ax, const platform::AXUIElement& element,
                                    std::string_view attribute);
// The value when it is a text, cut as a title from another application is kept
// (`WindowTitle::bounded`) without copying the rest.
std::optional<std::string> axTitle(platform::Accessibility& ax, const platform::AXUIElement& element,
                                   std::string_view attribute);
// The value's boolean value when it is a number (or a Boolean).
std::optional<bool> axBool(platform::Accessibility& ax, const platform::AXUIElement& element,
                           std::string_view attribute);
// The elements of a list value, other members skipped, order kept, with the error code of the
// read. Empty when the read fails, gives no value, or the value is not a list: a single element
// is not taken for a list of one.
std::pair<std::vector<platform::AXUIElement>, platform::AXError> axElements(platform::Accessibility& ax,
                                                                           const platform::AXUIElement& element,
                                                                           std::string_view attribute);
// A wrapped geometry value of that type, else none.
std::optional<platform::AXValue> axValue(platform::Accessibility& ax, const platform::AXUIElement& element,
                                         std::string_view attribute, platform::AXValueType type);
std::optional<Point> axPoint(platform::Accessibility& ax, const platform::AXUIElement& element,
                             std::string_view attribute);
std::optional<Size> axSize(platform::Accessibility& ax, const platform::AXUIElement& element,
                           std::string_view attribute);
// The element of the running application with this bundle identifier, `timeout` set on it; an
// empty element when no such application runs.
platform::AXUIElement axApplication(platform::Accessibility& ax, const platform::Workspace& workspace,
                                    std::string_view bundleID, double timeout);

inline constexpr const char* axPositionAttribute = "AXPosition";
inline constexpr const char* axSizeAttribute = "AXSize";
// A window's frame from its position and size; none when either cannot be read.
std::optional<Rect> axFrame(platform::Accessibility& ax, const platform::AXUIElement& element);

// The identity text of a window: "<pid>:<unsigned hash of its element>", e.g. "512:1234". The
// taskbar's "win:" ids and every stored window reference use it.
std::string windowKey(int32_t pid, const platform::AXUIElement& element);

}  // namespace tamsel
