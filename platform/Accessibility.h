#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/Geometry.h"
#include "platform/RunLoop.h"

namespace tamsel::platform {

// The accessibility interface: other applications' windows, buttons and menus as elements with
// named attributes and actions, observers for their notifications, and the trust the user
// grants this program. Attribute, action and notification names are the system's own texts
// ("AXWindows", "AXRaise", "AXWindowMoved"). Positions are in top-left-origin global
// coordinates (origin at the top-left corner of the primary display, y downwards), in points.

// The system's error codes.
enum class AXError : int32_t {
    success = 0,
    failure = -25200,
    illegalArgument = -25201,
    invalidUIElement = -25202,
    invalidUIElementObserver = -25203,
    cannotComplete = -25204,  // the application did not answer within the messaging time-out
    attributeUnsupported = -25205,
    actionUnsupported = -25206,
    notificationUnsupported = -25207,
    notImplemented = -25208,
    notificationAlreadyRegistered = -25209,
    notificationNotRegistered = -25210,
    apiDisabled = -25211,  // this program is not trusted
    noValue = -25212,
    parameterizedAttributeUnsupported = -25213,
    notEnoughPrecision = -25214,
};

// An element of another application's interface (an application, a window, a button, ...).
// A value that refers to the platform's object: copies refer to the same element. Two reads of
// the same window give elements that are equal and hash alike, as long as the application keeps
// its object. A default-made element is null.
class AXUIElement {
public:
    // The platform's object behind an element.
    class Ref {
    public:
        virtual ~Ref() = default;
        // Stable for the life of the element (CFHash).
        virtual uint64_t hash() const = 0;
        // Refers to the same element (CFEqual).
        virtual bool equals(const Ref& other) const = 0;
    };

    AXUIElement() = default;
    explicit AXUIElement(std::shared_ptr<const Ref> ref) : ref_(std::move(ref)) {}

    bool isNull() const { return !ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    // The unsigned hash the window identity text is made of; 0 for a null element.
    uint64_t hash() const { return ref_ ? ref_->hash() : 0; }
    const Ref* ref() const { return ref_.get(); }

    friend bool operator==(const AXUIElement& a, const AXUIElement& b) {
        if (!a.ref_ || !b.ref_) return !a.ref_ && !b.ref_;
        return a.ref_ == b.ref_ || a.ref_->equals(*b.ref_);
    }

private:
    std::shared_ptr<const Ref> ref_;
};

// The wrapped geometry values of the interface (AXValueRef); the type numbers are the system's.
enum class AXValueType : int { cgPoint = 1, cgSize = 2, cgRect = 3, cfRange = 4 };

class AXValue {
public:
    static AXValue point(Point p) { return AXValue(AXValueType::cgPoint, Rect(p, {})); }
    static AXValue size(Size s) { return AXValue(AXValueType::cgSize, Rect({}, s)); }
    static AXValue rect(Rect r) { return AXValue(AXValueType::cgRect, r); }

    AXValueType type() const { return type_; }
    // AXValueGetValue: the value when it is of that type, else none.
    std::optional<Point> pointValue() const;
    std::optional<Size> sizeValue() const;
    std::optional<Rect> rectValue() const;

    friend bool operator==(const AXValue&, const AXValue&) = default;

private:
    AXValue(AXValueType type, Rect value) : type_(type), value_(value) {}
    AXValueType type_;
    Rect value_;
};

// Any value an attribute can hold, as the untyped value of the system (a CFTypeRef): text,
// Boolean, number, URL (its text), a wrapped geometry value, an element, or a list that may mix
// all of these. A default-made value is "no value".
class AXAttributeValue {
public:
    enum class Kind { none, text, boolean, number, url, value, element, array };
    using Array = std::vector<AXAttributeValue>;
    // A text held by the one who made it rather than copied into each value, for a text that
    // is read often and changes seldom; copying the value copies no characters.
    using SharedText = std::shared_ptr<const std::string>;

    AXAttributeValue() = default;
    static AXAttributeValue text(std::string s) { return AXAttributeValue(Kind::text, std::move(s)); }
    // The same text, shared; a null one is empty.
    static AXAttributeValue text(SharedText s) { return shared(Kind::text, std::move(s)); }
    static AXAttributeValue boolean(bool b) { return AXAttributeValue(Kind::boolean, b ? 1.0 : 0.0); }
    static AXAttributeValue number(double n) { return AXAttributeValue(Kind::number, n); }
    static AXAttributeValue url(std::string s) { return AXAttributeValue(Kind::url, std::move(s)); }
    static AXAttributeValue value(AXValue v) { return AXAttributeValue(Kind::value, v); }
    static AXAttributeValue element(AXUIElement e) { return AXAttributeValue(Kind::element, std::move(e)); }
    static AXAttributeValue array(Array a) { return AXAttributeValue(Kind::array, std::move(a)); }

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::none; }

    // Typed reads; each gives none (or null) for a value of another kind.
    const std::string* textValue() const { return kind_ == Kind::text ? characters() : nullptr; }
    // A Boolean, or a number read as one (non-zero is true), as the system's bridging does.
    std::optional<bool> boolValue() const;
    // A number, or a Boolean read as 0 or 1.
    std::optional<double> numberValue() const;
    const std::string* urlValue() const { return kind_ == Kind::url ? characters() : nullptr; }
    // The shared text of a text value that holds one (null for its own characters or another
    // kind): two values sharing one text hold the same characters, which a reader holding on
    // to the text can tell without comparing them.
    const SharedText* sharedTextValue() const { return kind_ == Kind::text ? std::get_if<SharedText>(&data_) : nullptr; }
    SharedText* sharedTextValue() { return kind_ == Kind::text ? std::get_if<SharedText>(&data_) : nullptr; }
    const AXValue* axValue() const { return std::get_if<AXValue>(&data_); }
    const AXUIElement* elementValue() const { return std::get_if<AXUIElement>(&data_); }
    const Array* arrayValue() const { return std::get_if<Array>(&data_); }
    // The same for a reader that takes the value apart (moves elements out of a long list).
    AXUIElement* elementValue() { return std::get_if<AXUIElement>(&data_); }
    Array* arrayValue() { return std::get_if<Array>(&data_); }

    // Texts are equal by their characters, however they are held.
    friend bool operator==(const AXAttributeValue& a, const AXAttributeValue& b) {
        if (a.kind_ != b.kind_) return false;
        if (a.kind_ == Kind::text || a.kind_ == Kind::url) return *a.characters() == *b.characters();
        return a.data_ == b.data_;
    }

private:
    // Only what the kind holds is kept: a value is made for every attribute read, and a long
    // list holds one per element.
    using Data = std::variant<std::monostate, std::string, SharedText, double, AXValue, AXUIElement, Array>;

    template <class T>
    AXAttributeValue(Kind kind, T&& data) : kind_(kind), data_(std::in_place_type<std::decay_t<T>>, std::forward<T>(data)) {}
    static AXAttributeValue shared(Kind kind, SharedText s) {
        if (!s) return AXAttributeValue(kind, std::string());
        return AXAttributeValue(kind, std::move(s));
    }
    const std::string* characters() const {
        if (const auto* owned = std::get_if<std::string>(&data_)) return owned;
        // A value whose shared text was moved out reads as empty, as a moved-from string does.
        static const std::string empty;
        const auto& shared = std::get<SharedText>(data_);
        return shared ? shared.get() : &empty;
    }

    Kind kind_ = Kind::none;
    Data data_;
};

// The error code of a call with the value it produced (meaningful only on success).
template <class T>
struct AXResult {
    AXError error = AXError::success;
    T value{};
    bool ok() const { return error == AXError::success; }
};

// Told of one notification: the element it concerns (the new window for "AXWindowCreated",
// the application for "AXApplicationHidden") and the notification's name.
using AXObserverCallback = std::function<void(const AXUIElement& element, const std::string& notification)>;

// An observer of one process's notifications (AXObserverRef). Callbacks arrive on the main
// thread, asynchronously (never inside the call that caused them), and only while the
// observer's run-loop source is added to the main run loop and the loop runs in that source's
// mode. A registration on the application element covers every element of the application.
// Releasing the last reference ends all deliveries.
class AXObserver {
public:
    virtual ~AXObserver() = default;
    virtual AXError addNotification(const AXUIElement& element, const std::string& notification) = 0;
    virtual AXError removeNotification(const AXUIElement& element, const std::string& notification) = 0;
    // AXObserverGetRunLoopSource with CFRunLoopAddSource / CFRunLoopRemoveSource on the main loop.
    virtual void addRunLoopSource(RunLoopMode mode) = 0;
    virtual void removeRunLoopSource(RunLoopMode mode) = 0;
};

// The accessibility interface of the system. Every call may be made on the main thread or on a
// background queue. While this program is not trusted every call fails with `apiDisabled`.
// A call to an application that does not answer waits for the element's messaging time-out
// and then fails with `cannotComplete`.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // AXIsProcessTrusted.
    virtual bool isProcessTrusted() const = 0;
    // AXIsProcessTrustedWithOptions; with `prompt` the system asks the user (once per call).
    virtual bool isProcessTrustedWithOptions(bool prompt) = 0;

    // AXUIElementCreateApplication: the element of the application with that process id. Made
    // for any id; calls on it fail when no such application runs.
    virtual AXUIElement createApplication(int32_t pid) = 0;
    // AXUIElementCreateSystemWide: setting its time-out sets the default of every element.
    virtual AXUIElement createSystemWide() = 0;
    // AXUIElementGetPid.
    virtual AXResult<int32_t> pid(const AXUIElement& element) const = 0;
    // AXUIElementSetMessagingTimeout: seconds; 0 restores the default (6 s); negative is illegal.
    virtual AXError setMessagingTimeout(const AXUIElement& element, double seconds) = 0;

    // AXUIElementCopyAttributeValue.
    virtual AXResult<AXAttributeValue> copyAttributeValue(const AXUIElement& element,
                                                          std::string_view attribute) = 0;
    // AXUIElementCopyMultipleAttributeValues without the stop-on-error option: one value for each
    // attribute, in the order asked, each with its own error. The whole call fails, with the
    // error a single read would give, when the element cannot be read at all (this program not
    // trusted, the element gone, its application not answering). The default asks for each
    // attribute in turn; only the first read's `apiDisabled`, `illegalArgument` or
    // `invalidUIElement` fails the whole call, as it cannot tell a hang from one slow attribute.
    using AXAttributeValues = std::vector<AXResult<AXAttributeValue>>;
    virtual AXResult<AXAttributeValues> copyMultipleAttributeValues(const AXUIElement& element,
                                                                    std::span<const std::string_view> attributes);
    // The same into `values`, whose storage is kept from one call to the next (empty when the
    // whole call fails), with the error of the whole call: a reader of thousands of elements
    // needs no new list for each. The default asks the call above.
    virtual AXError copyMultipleAttributeValuesInto(const AXUIElement& element,
                                                    std::span<const std::string_view> attributes,
                                                    AXAttributeValues& values);
    // AXUIElementIsAttributeSettable.
    virtual AXResult<bool> isAttributeSettable(const AXUIElement& element, std::string_view attribute) = 0;
    // AXUIElementSetAttributeValue.
    virtual AXError setAttributeValue(const AXUIElement& element, std::string_view attribute,
                                      const AXAttributeValue& value) = 0;
    // AXUIElementPerformAction.
    virtual AXError performAction(const AXUIElement& element, std::string_view action) = 0;
    // AXUIElementCopyElementAtPosition: the deepest element of the application (or, on the
    // system-wide element, of any application) at a point in top-left-origin global coordinates,
    // which the system takes as 32-bit floats.
    virtual AXResult<AXUIElement> copyElementAtPosition(const AXUIElement& application, float x, float y) = 0;

    // AXObserverCreate for a process; fails for some processes.
    virtual AXResult<std::shared_ptr<AXObserver>> createObserver(int32_t pid, AXObserverCallback callback) = 0;
};

}  // namespace tamsel::platform

template <>
struct std::hash<tamsel::platform::AXUIElement> {
    size_t operator()(const tamsel::platform::AXUIElement& e) const noexcept { return static_cast<size_t>(e.hash()); }
};
