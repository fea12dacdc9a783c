#include "platform/host/FileDefaults.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <QByteArray>

#include "core/Json.h"
#include "core/SetAside.h"

namespace tamsel::host {

using platform::PropertyValue;

namespace {

// Plain (sorted) JSON objects: the dictionaries come sorted already, and an insertion-ordered
// object looks every key up linearly, which makes a domain of thousands of keys quadratic.
Json encode(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return {{"bool", v}};
            else if constexpr (std::is_same_v<T, int64_t>) return {{"integer", v}};
            else if constexpr (std::is_same_v<T, double>) return {{"double", v}};
            else if constexpr (std::is_same_v<T, std::string>) return {{"string", v}};
            else if constexpr (std::is_same_v<T, PropertyValue::Data>) {
                const auto bytes = QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
                return {{"data", bytes.toBase64().toStdString()}};
            } else if constexpr (std::is_same_v<T, Date>) return {{"date", v.secondsSinceReferenceDate}};
            else if constexpr (std::is_same_v<T, std::shared_ptr<const PropertyValue::Array>>) {
                Json array = Json::array();
                for (const auto& element : *v) array.push_back(encode(element));
                return {{"array", array}};
            } else {
                Json object = Json::object();
                for (const auto& [key, element] : *v) object[key] = encode(element);
                return {{"dictionary", object}};
            }
        },
        value.storage());
}

template <typename Map>
bool decodeMembers(Json& object, Map& into);

// Takes the texts out of `json` rather than copying them: a large file is not held twice.
std::optional<PropertyValue> decode(Json& json) {
    if (!json.is_object() || json.size() != 1) return std::nullopt;
    const auto entry = json.begin();
    const std::string& type = entry.key();
    Json& v = entry.value();
    if (type == "bool" && v.is_boolean()) return PropertyValue(v.get<bool>());
    if (type == "integer" && v.is_number_integer()) {
        // Past the largest 64-bit integer it would come back as another number.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return PropertyValue(v.get<int64_t>());
    }
    if (type == "double" && v.is_number()) return PropertyValue(v.get<double>());
    if (type == "string" && v.is_string()) return PropertyValue(std::move(v.get_ref<std::string&>()));
    if (type == "date" && v.is_number()) return PropertyValue(Date{v.get<double>()});
    if (type == "data" && v.is_string()) {
        const auto text = QByteArray::fromStdString(v.get_ref<const std::string&>());
        const auto bytes = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes) return std::nullopt;
        return PropertyValue(PropertyValue::Data(bytes.decoded.begin(), bytes.decoded.end()));
    }
    if (type == "array" && v.is_array()) {
        PropertyValue::Array array;
        for (auto& element : v) {
            auto decoded = decode(element);
            if (!decoded) return std::nullopt;
            array.push_back(std::move(*decoded));
        }
        return PropertyValue(std::move(array));
    }
    if (type == "dictionary" && v.is_object()) {
        PropertyValue::Dictionary dictionary;
        if (!decodeMembers(v, dictionary)) return std::nullopt;
        return PropertyValue(std::move(dictionary));
    }
    return std::nullopt;
}

template <typename Map>
bool decodeMembers(Json& object, Map& into) {
    for (auto& [key, element] : object.items()) {
        auto decoded = decode(element);
        if (!decoded) return false;
        into.emplace(key, std::move(*decoded));
    }
    return true;
}

// A domain's file is one dictionary; each member that reads goes straight into `values`, the
// key of each other one into `dropped`. False when the file is no such dictionary.
template <typename Map>
bool decodeDomain(Json& json, Map& values, std::vector<std::string>& dropped) {
    if (!json.is_object() || json.size() != 1) return false;
    const auto entry = json.begin();
    if (entry.key() != "dictionary" || !entry.value().is_object()) return false;
    for (auto& [key, element] : entry.value().items()) {
        if (auto decoded = decode(element)) values.emplace(key, std::move(*decoded));
        else dropped.push_back(key);
    }
    return true;
}

// The keys for a message, the first few of a long list.
std::string listed(const std::vector<std::string>& keys) {
    constexpr size_t shown = 20;
    std::string text;
    for (size_t i = 0; i < keys.size() && i < shown; ++i) text += (i ? ", " : "") + keys[i];
    if (keys.size() > shown) text += " and " + std::to_string(keys.size() - shown) + " more";
    return text;
}

std::string compact(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

class FileDefaults::Domain final : public platform::UserDefaults {
public:
    Domain(FileDefaults& owner, std::string path) : owner_(owner), files_(owner.files_), path_(std::move(path)) { load(); }

    std::optional<PropertyValue> object(std::string_view key) const override {
        const auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void set(std::string_view key, PropertyValue value) override {
        const auto it = values_.find(key);
        // Setting what is stored changes nothing on disk, unless the last save failed.
        if (it != values_.end() && it->second == value && lastFailure_.empty()) return;
        if (it != values_.end()) it->second = std::move(value);
        else values_.emplace(std::string(key), std::move(value));
        encoded_.erase(std::string(key));
        synchronize();
    }
    void remove(std::string_view key) override {
        if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
        if (const auto it = encoded_.find(key); it != encoded_.end()) encoded_.erase(it);
        synchronize();
    }
    bool synchronize() override {
        std::string failure = keptBack_;
        // The unreadable file still stands where the domain would be written.
        if (keptBack_.empty()) {
            const auto slash = path_.rfind('/');
            (void)files_.createDirectory(path_.substr(0, slash));
            const auto written = files_.writeAtomically(path_, text());
            if (!written) failure = written.error.empty() ? "unknown error" : written.error;
        }
        // One report for a run of saves failing the same way.
        if (!failure.empty() && failure != lastFailure_) owner_.saveFailed(path_, failure);
        lastFailure_ = failure;
        return failure.empty();
    }

private:
    // The whole file, {"dictionary":{...}} with the keys in order, as one encoding of the
    // dictionary would give it. Each member's text is kept until its value changes, so a save
    // of a large domain encodes only what changed.
    std::string text() {
        std::vector<const std::string*> members;
        members.reserve(values_.size());
        size_t length = 0;
        for (const auto& [key, value] : values_) {
            auto member = encoded_.find(key);
            if (member == encoded_.end())
                member = encoded_.emplace(key, compact(Json(key)) + ":" + compact(encode(value))).first;
            members.push_back(&member->second);
            length += member->second.size() + 1;
        }
        std::string text = "{\"dictionary\":{";
        text.reserve(text.size() + length + 2);
        for (size_t i = 0; i < members.size(); ++i) {
            if (i > 0) text += ',';
            text += *members[i];
        }
        text += "}}";
        return text;
    }

    void load() {
        if (!files_.exists(path_)) return;
        std::vector<std::string> dropped;
        const bool readable = [&] {
            const auto bytes = files_.read(path_);
            if (!bytes) return false;
            // A file as the domain writes it reads at once; only a damaged one is read again,
            // so that one bad text or number costs its own value only.
            if (auto json = JsonText::parse(*bytes).value) return decodeDomain(*json, values_, dropped);
            auto json = JsonText::parseTolerant(*bytes);
            return json && decodeDomain(*json, values_, dropped);
        }();
        if (readable && dropped.empty()) return;
        if (!readable) values_.clear();
        // Keep what cannot be read before the domain is written again.
        const std::string what = readable ? "unreadable values of defaults " + owner_.describe(path_) +
                                                " dropped: " + listed(dropped) + "; the file"
                                          : "unreadable defaults " + owner_.describe(path_);
        const auto aside = SetAside::name(path_, [&](const std::string& name) { return files_.occupied(name); });
        const auto moved = aside ? files_.moveItem(path_, *aside)
                                 : platform::FileResult::failure("every set-aside name is taken");
        if (moved) {
            owner_.warn(what + (readable ? " is kept as " : " kept as ") + owner_.describe(*aside));
            return;
        }
        keptBack_ = "the unreadable file could not be set aside: " + moved.error;
        owner_.warn(what + " could not be set aside, so changes to " + (readable ? "it" : "them") +
                    " are not saved this run: " + moved.error);
    }

    FileDefaults& owner_;
    platform::FileSystem& files_;
    std::string path_;
    std::map<std::string, PropertyValue, std::less<>> values_;
    // The stored text of each member saved since it last changed.
    std::map<std::string, std::string, std::less<>> encoded_;
    // Why nothing is written this run: the unreadable file could not be moved aside.
    std::string keptBack_;
    std::string lastFailure_;
};

FileDefaults::FileDefaults(platform::FileSystem& files, std::string standardDomain, PathDescriber describe, Warn warn,
                           SaveFailed saveFailed)
    : files_(files),
      describe_(std::move(describe)),
      warn_(std::move(warn)),
      saveFailed_(std::move(saveFailed)),
      standardName_(std::move(standardDomain)) {}

FileDefaults::~FileDefaults() = default;

void FileDefaults::reportTo(Warn warn, SaveFailed saveFailed) {
    warn_ = std::move(warn);
    saveFailed_ = std::move(saveFailed);
}

std::string FileDefaults::describe(const std::string& path) const {
    return "\"" + (describe_ ? describe_(path) : path) + "\"";
}

void FileDefaults::warn(const std::string& message) const {
    if (warn_) warn_(message);
    else std::fprintf(stderr, "Tamsel: %s\n", message.c_str());
}

void FileDefaults::saveFailed(const std::string& path, const std::string& cause) const {
    if (saveFailed_) saveFailed_(path, cause);
    else warn("defaults not saved: " + cause);
}

std::string FileDefaults::fileOf(const platform::FileSystem& files, std::string_view domain) {
    return files.homeDirectory() + "/Library/Preferences/" + std::string(domain) + ".json";
}

platform::UserDefaults& FileDefaults::domain(std::string_view name) {
    auto it = domains_.find(name);
    if (it == domains_.end())
        it = domains_.emplace(std::string(name), std::make_unique<Domain>(*this, fileOf(files_, name))).first;
    return *it->second;
}

}  // namespace tamsel::host
