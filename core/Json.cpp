#include "core/Json.h"

#include <algorithm>

#include <rapidjson/reader.h>

#include "core/Text.h"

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

// Builds the tree from RapidJSON's reader, which passes texts through without judging their
// bytes and hands numbers over as written, so that each damaged value can be discarded on its
// own. The containers being filled are held by address: a parent gains no other element while
// its last one is open, so the addresses stay good.
class TolerantBuilder final : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TolerantBuilder> {
public:
    Json root;

    bool Null() { return add(nullptr); }
    bool Bool(bool value) { return add(value); }
    // Read as `parse` reads it: a whole number that no 64-bit integer holds becomes a double.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        return add(Json::parse(std::string_view(text, length), nullptr, false));
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view value(text, length);
        return add(Text::isWellFormedUTF8(value) ? Json(std::string(value)) : Json(Json::value_t::discarded));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view key(text, length);
        keyDamaged_ = !Text::isWellFormedUTF8(key);
        key_ = keyDamaged_ ? Text::mendedUTF8(key) : std::string(key);
        return true;
    }
    bool StartObject() { return open(Json::object()); }
    bool StartArray() { return open(Json::array()); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

private:
    struct Open {
        Json* value;
        bool discardWhenClosed;  // its key was damaged
    };

    // Where the next value goes; whether its key was damaged.
    std::pair<Json*, bool> slot() {
        if (open_.empty()) return {&root, false};
        Json& parent = *open_.back().value;
        if (parent.is_array()) {
            parent.push_back(nullptr);
            return {&parent.back(), false};
        }
        return {&parent[key_], keyDamaged_};
    }
    bool add(Json value) {
        auto [at, damaged] = slot();
        *at = damaged ? Json(Json::value_t::discarded) : std::move(value);
        return true;
    }
    bool open(Json empty) {
        if (open_.size() >= static_cast<size_t>(maxDepth)) return false;
        auto [at, damaged] = slot();
        *at = std::move(empty);
        open_.push_back({at, damaged});
        return true;
    }
    bool close() {
        const Open closed = open_.back();
        open_.pop_back();
        if (closed.discardWhenClosed) *closed.value = Json(Json::value_t::discarded);
        return true;
    }

    std::vector<Open> open_;
    std::string key_;
    bool keyDamaged_ = false;
};

// A text holding more numbers too large for a double than this is refused: each costs a reading
// of the whole text.
constexpr size_t maxTooLargeNumbers = 64;

}  // namespace

namespace JsonText {
ParsedJson<Json> parse(std::string_view text) { return parseText<Json>(text); }
ParsedJson<OrderedJson> parseOrdered(std::string_view text) { return parseText<OrderedJson>(text); }

std::optional<Json> parseTolerant(std::string_view text) {
    // A leading byte order mark is passed over, as `parse` does. The reader takes a NUL byte
    // for the end of the text, which would pass over what follows it unseen.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    std::string terminated(text);
    // The reader stops at a number too large for a double. It is read again with that number
    // written as a text that is no UTF-8, which is discarded as any such text is.
    for (size_t tooLarge = 0;; ++tooLarge) {
        rapidjson::StringStream stream(terminated.c_str());
        TolerantBuilder builder;
        rapidjson::Reader reader;
        const auto result = reader.Parse<rapidjson::kParseNumbersAsStringsFlag>(stream, builder);
        if (!result.IsError()) return std::move(builder.root);
        if (result.Code() != rapidjson::kParseErrorNumberTooBig || tooLarge == maxTooLargeNumbers) return std::nullopt;
        const size_t start = result.Offset();
        const size_t length = std::min(terminated.find_first_not_of("+-0123456789.eE", start), terminated.size()) - start;
        terminated.replace(start, length, "\"\xFF\"" + std::string(length > 3 ? length - 3 : 0, ' '));
    }
}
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
