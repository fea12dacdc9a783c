#include "core/Json.h"

namespace tamsel {

namespace {

// More levels of arrays and objects than any file of ours has.
constexpr int maxDepth = 256;

// Accepts every value and notes where the parser gave up, for the message, or that the text
// nests more than `maxDepth` levels, where it stops.
template <class J>
class ErrorLocator final : public nlohmann::json_sax<J> {
public:
    using Base = nlohmann::json_sax<J>;
    std::size_t position = 0;
    std::size_t tokenLength = 0;
    bool numberOutOfRange = false;
    bool tooDeep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(typename Base::number_integer_t) override { return true; }
    bool number_unsigned(typename Base::number_unsigned_t) override { return true; }
    bool number_float(typename Base::number_float_t, const typename Base::string_t&) override { return true; }
    bool string(typename Base::string_t&) override { return true; }
    bool binary(typename Base::binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(typename Base::string_t&) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& error) override {
        position = at;
        tokenLength = token.size();
        numberOutOfRange = error.id == 406;
        return false;
    }

private:
    bool enter() {
        tooDeep = ++depth_ > maxDepth;
        return !tooDeep;
    }
    bool leave() {
        --depth_;
        return true;
    }
    int depth_ = 0;
};

// Fewer brackets than levels allowed cannot nest too deeply, whatever else the text holds.
bool mayNestTooDeeply(std::string_view text) {
    std::size_t brackets = 0;
    for (const char c : text)
        if ((c == '[' || c == '{') && ++brackets > static_cast<std::size_t>(maxDepth)) return true;
    return false;
}

std::string lineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

template <class J>
ParsedJson<J> parseText(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {std::nullopt, "empty file"};
    try {
        // Without exceptions a syntax error or a number out of range gives a discarded value;
        // only then is the text read again to find the place. Copying or printing a value
        // recurses once per level, so one nested deeper than any file of ours is refused; the
        // parser and the value's destructor do not recurse.
        auto parsed = J::parse(text, nullptr, false);
        ErrorLocator<J> locator;
        if (!parsed.is_discarded()) {
            if (!mayNestTooDeeply(text) || J::sax_parse(text, &locator)) return {std::move(parsed), {}};
        } else {
            J::sax_parse(text, &locator);
        }
        if (locator.tooDeep) return {std::nullopt, "nested more than " + std::to_string(maxDepth) + " levels deep"};
        // A number out of range is pointed at where it starts, any other fault where it is.
        const std::size_t at = locator.numberOutOfRange && locator.position >= locator.tokenLength
                                   ? locator.position - locator.tokenLength
                                   : locator.position > 0 ? locator.position - 1 : 0;
        return {std::nullopt, "not valid JSON (" + lineAndColumn(text, at) + ")"};
    } catch (const nlohmann::json::exception&) {
        return {std::nullopt, "not valid JSON"};
    }
}

}  // namespace

namespace JsonText {
ParsedJson<Json> parse(std::string_view text) { return parseText<Json>(text); }
ParsedJson<OrderedJson> parseOrdered(std::string_view text) { return parseText<OrderedJson>(text); }
}  // namespace JsonText

namespace DefaultsJson {

std::string encode(const OrderedJson& value) {
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<OrderedJson> decode(std::string_view text) { return JsonText::parseOrdered(text).value; }

OrderedJson date(Date value) { return value.secondsSinceReferenceDate; }

std::optional<Date> date(const OrderedJson& value) {
    if (const auto seconds = JsonRead::number(value)) return Date{*seconds};
    return std::nullopt;
}

}  // namespace DefaultsJson

namespace CollectionJson {

std::string encode(const Json& value) {
    // nlohmann::json keeps object members in a sorted map, so every depth comes out sorted.
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> decode(std::string_view text) { return JsonText::parse(text).value; }

Json date(Date value) { return value.iso8601(); }

std::optional<Date> date(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return Date::parseIso8601(value.get_ref<const std::string&>());
}

}  // namespace CollectionJson

}  // namespace tamsel
