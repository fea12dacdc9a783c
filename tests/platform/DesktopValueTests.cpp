/*
 * Checks the small values that the platform headers pass around: rectangles read from
 * dictionaries, accessibility values read by kind, element references used as hash keys, and event
 * mask bits. The tests share no state and can run in any order. A common thread is how a read that
 * does not fit is answered: with none or a null pointer, not with a converted or default value.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "platform/Accessibility.h"
#include "platform/Events.h"
#include "platform/ScreenCapture.h"
#include "platform/Screens.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

using namespace tamsel;
using namespace tamsel::platform;

TEST(RectFromDictionary, NeedsFourNumbers) {
    // The numbers are given as int, double and int64_t on purpose, since a coordinate may come in
    // any of these forms and must read the same.
    const PropertyValue::Dictionary good{{"X", 10}, {"Y", -20.5}, {"Width", int64_t{300}}, {"Height", 200.0}};
    EXPECT_EQ(rectFromDictionary(good), Rect(10, -20.5, 300, 200));
    EXPECT_EQ(rectFromDictionary(dictionaryFromRect(Rect(1, 2, 3, 4))), Rect(1, 2, 3, 4));

    struct Case {
        const char* name;
        PropertyValue::Dictionary bounds;
    };
    // Each of these must give none. A rectangle with zero in place of the bad field would look
    // like a real one to the caller.
    const Case bad[] = {
        {"missing height", {{"X", 0}, {"Y", 0}, {"Width", 10}}},
        {"text width", {{"X", 0}, {"Y", 0}, {"Width", "10"}, {"Height", 10}}},
        {"lower-case keys", {{"x", 0}, {"y", 0}, {"width", 10}, {"height", 10}}},
        {"empty", {}},
    };
    for (const auto& c : bad) EXPECT_EQ(rectFromDictionary(c.bounds), std::nullopt) << c.name;
}

TEST(AXAttributeValue, TypedReadsFollowTheSystemsBridging) {
    // A Boolean and a number both read as a flag; nothing else does.
    EXPECT_EQ(AXAttributeValue::boolean(true).boolValue(), true);
    EXPECT_EQ(AXAttributeValue::number(0).boolValue(), false);
    // Any number other than zero reads as true, not just 1.
    EXPECT_EQ(AXAttributeValue::number(2).boolValue(), true);
    EXPECT_EQ(AXAttributeValue::text("1").boolValue(), std::nullopt);
    EXPECT_EQ(AXAttributeValue().boolValue(), std::nullopt);

    // A wrapped value gives its geometry only for its own type.
    const auto point = AXAttributeValue::value(AXValue::point({3, 4}));
    ASSERT_NE(point.axValue(), nullptr);
    EXPECT_EQ(point.axValue()->pointValue(), (Point{3, 4}));
    EXPECT_EQ(point.axValue()->sizeValue(), std::nullopt);
    EXPECT_EQ(AXValue::size({5, 6}).pointValue(), std::nullopt);

    // A URL is not a text, and a text is not a URL.
    EXPECT_EQ(AXAttributeValue::url("file:///a").textValue(), nullptr);
    EXPECT_EQ(AXAttributeValue::text("file:///a").urlValue(), nullptr);
}

namespace {
// A reference equal by number, with a hash made from that same number, so that equal references
// hash alike as hashed containers require: 1 gives 7 and 2 gives 14.
struct NumberRef final : AXUIElement::Ref {
    explicit NumberRef(int n) : n(n) {}
    uint64_t hash() const override { return static_cast<uint64_t>(n) * 7; }
    bool equals(const Ref& other) const override {
        const auto* o = dynamic_cast<const NumberRef*>(&other);
        return o && o->n == n;
    }
    int n;
};
}  // namespace

TEST(AXUIElement, EqualityAndHashFollowTheReferredElement) {
    const AXUIElement a(std::make_shared<NumberRef>(1));
    const AXUIElement aAgain(std::make_shared<NumberRef>(1));
    const AXUIElement b(std::make_shared<NumberRef>(2));
    EXPECT_EQ(a, aAgain);
    EXPECT_NE(a, b);
    // An element that refers to nothing differs from one that does, but equals another empty one.
    // Its hash is fixed at 0, so hashing it needs no reference to ask.
    EXPECT_NE(a, AXUIElement());
    EXPECT_EQ(AXUIElement(), AXUIElement());
    EXPECT_EQ(AXUIElement().hash(), 0u);
    // Three go in and two stay: a and aAgain are separate objects, but both hash from 1 and
    // compare equal, so the set keeps one of them.
    std::unordered_set<AXUIElement> set{a, aAgain, b};
    EXPECT_EQ(set.size(), 2u);
}

TEST(EventMask, BitsFollowTheTypeNumbers) {
    // The type's number is the bit's position: keyDown is 10, so its mask is 1024.
    EXPECT_EQ(eventMaskBit(EventType::keyDown), EventMask{1} << 10);
    EXPECT_EQ(eventMaskBit(EventType::tapDisabledByTimeout), 0u);  // never a mask bit
}
