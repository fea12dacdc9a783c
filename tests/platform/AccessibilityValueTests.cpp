// Attribute values compare by what they hold, however a text is held.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Accessibility.h"

using namespace tamsel;
using platform::AXAttributeValue;
using platform::AXUIElement;
using platform::AXValue;

namespace {
// An element reference whose identity is its number alone. Two Tags made apart are different
// objects at different addresses, yet equal when their numbers match, so the "same element" row
// passes only if elements compare through equals and not by pointer alone.
struct Tag final : AXUIElement::Ref {
    explicit Tag(int n) : n(n) {}
    uint64_t hash() const override { return static_cast<uint64_t>(n); }
    bool equals(const Ref& other) const override {
        // The cast gives null for a reference of another type, which then compares unequal instead
        // of having a foreign object read as a Tag.
        const auto* o = dynamic_cast<const Tag*>(&other);
        return o && o->n == n;
    }
    int n;
};

// Each call allocates a string of its own, so two calls with "Notes" give equal texts at different
// addresses and a comparison of pointers alone would not find them equal.
AXAttributeValue::SharedText shared(std::string s) { return std::make_shared<const std::string>(std::move(s)); }
}  // namespace

TEST(AXAttributeValue, ValuesAreEqualByKindAndContent) {
    const std::string longText = "AXStandardWindow, longer than a string's own buffer";
    const auto element = [](int n) { return AXAttributeValue::element(AXUIElement(std::make_shared<Tag>(n))); };
    struct Case {
        const char* what;
        AXAttributeValue a, b;
        bool equal;
    };
    // An empty pair of braces makes a value that holds nothing. That is a state of its own, apart
    // from a text that is empty, as the last row requires.
    const std::vector<Case> cases = {
        {"nothing", {}, {}, true},
        {"owned and shared text", AXAttributeValue::text(longText), AXAttributeValue::text(shared(longText)), true},
        {"two shared texts", AXAttributeValue::text(shared("Notes")), AXAttributeValue::text(shared("Notes")), true},
        {"shared texts that differ", AXAttributeValue::text(shared("Notes")), AXAttributeValue::text(shared("Note")),
         false},
        {"null shared text is empty", AXAttributeValue::text(AXAttributeValue::SharedText()), AXAttributeValue::text(""),
         true},
        {"text and URL", AXAttributeValue::text(shared("file:///a")), AXAttributeValue::url("file:///a"), false},
        {"Boolean and number", AXAttributeValue::boolean(true), AXAttributeValue::number(1), false},
        {"numbers", AXAttributeValue::number(2.5), AXAttributeValue::number(2.5), true},
        {"point and size", AXAttributeValue::value(AXValue::point({1, 2})), AXAttributeValue::value(AXValue::size({1, 2})),
         false},
        {"same element", element(3), element(3), true},
        {"other element", element(3), element(4), false},
        {"lists", AXAttributeValue::array({element(1), AXAttributeValue::text(shared(longText))}),
         AXAttributeValue::array({element(1), AXAttributeValue::text(longText)}), true},
        {"lists that differ", AXAttributeValue::array({element(1)}), AXAttributeValue::array({element(2)}), false},
        {"nothing and empty text", {}, AXAttributeValue::text(""), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        // Several rows hold their two sides differently, such as an owned text against a shared
        // one. Checking the swapped order catches a comparison that handles such a pair only one
        // way round.
        EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    }
}

TEST(AXAttributeValue, ASharedTextReadsAsItsTextAndSurvivesItsMaker) {
    AXAttributeValue value;
    {
        // The maker's pointer ends with this block, so from then on the string lives only through
        // the share that the value holds.
        auto text = shared("Chapter 12 — draft notes");
        value = AXAttributeValue::text(text);
        ASSERT_NE(value.textValue(), nullptr);
        EXPECT_EQ(value.textValue(), text.get());  // not copied
    }
    // The copy is taken after the maker is gone. Reading it as a URL, a flag or a wrapped value
    // must give null or none, not a conversion of the text.
    const AXAttributeValue copy = value;
    ASSERT_NE(copy.textValue(), nullptr);
    EXPECT_EQ(*copy.textValue(), "Chapter 12 — draft notes");
    EXPECT_EQ(copy.kind(), AXAttributeValue::Kind::text);
    EXPECT_EQ(copy.urlValue(), nullptr);
    EXPECT_EQ(copy.boolValue(), std::nullopt);
    EXPECT_EQ(copy.axValue(), nullptr);
}

TEST(AXAttributeValue, AValueLeftByAMoveReadsAsEmptyText) {
    // Elements of an initializer list are const, so the loop takes each by value: moving from a
    // const element would only copy it. The first round moves a shared text, the second an owned
    // one.
    for (auto made : {AXAttributeValue::text(shared("Shared title of some length")),
                      AXAttributeValue::text(std::string("Owned title of some length"))}) {
        AXAttributeValue taken = std::move(made);
        // A moved-from shared pointer is null, yet the value must still answer as a text. The
        // pointer returned here is therefore non-null and leads to an empty string, the same
        // reading a null shared text gets.
        ASSERT_NE(made.textValue(), nullptr);
        EXPECT_EQ(*made.textValue(), "");
        EXPECT_TRUE(made == AXAttributeValue::text(""));
        EXPECT_FALSE(made == taken);
    }
}
