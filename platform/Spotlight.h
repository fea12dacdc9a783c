#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Date.h"
#include "platform/PropertyValue.h"

namespace tamsel::platform {

// Attribute names of metadata items.
namespace MetadataAttribute {
inline constexpr const char* path = "kMDItemPath";  // NSMetadataItemPathKey
inline constexpr const char* displayName = "kMDItemDisplayName";
inline constexpr const char* contentTypeTree = "kMDItemContentTypeTree";
inline constexpr const char* lastUsedDate = "kMDItemLastUsedDate";
}  // namespace MetadataAttribute

// Search scopes of a query.
namespace MetadataScope {
inline constexpr const char* userHome = "NSMetadataQueryUserHomeScope";
}  // namespace MetadataScope

// A query predicate: a comparison of one attribute with a text or a date ("%K == %@",
// "%K >= %@", "%K LIKE[cd] %@"), or the AND / OR / NOT of other predicates. Equality with a
// list attribute (a content type tree) holds when any element equals the text. LIKE[cd]
// matches a text pattern in which "*" stands for any run of characters and "?" for one
// character, ignoring case and diacritics. Values are always values: a text never becomes
// predicate syntax.
struct MetadataPredicate {
    enum class Kind { equal, greaterOrEqual, likeInsensitive, conjunction, disjunction, negation };
    Kind kind = Kind::conjunction;
    std::string attribute;
    PropertyValue value;
    std::vector<MetadataPredicate> subpredicates;

    static MetadataPredicate equal(std::string attribute, PropertyValue value) {
        return {Kind::equal, std::move(attribute), std::move(value), {}};
    }
    static MetadataPredicate greaterOrEqual(std::string attribute, PropertyValue value) {
        return {Kind::greaterOrEqual, std::move(attribute), std::move(value), {}};
    }
    static MetadataPredicate likeInsensitive(std::string attribute, std::string pattern) {
        return {Kind::likeInsensitive, std::move(attribute), PropertyValue(std::move(pattern)), {}};
    }
    static MetadataPredicate andOf(std::vector<MetadataPredicate> predicates) {
        return {Kind::conjunction, {}, {}, std::move(predicates)};
    }
    static MetadataPredicate orOf(std::vector<MetadataPredicate> predicates) {
        return {Kind::disjunction, {}, {}, std::move(predicates)};
    }
    static MetadataPredicate notOf(MetadataPredicate predicate) {
        return {Kind::negation, {}, {}, {std::move(predicate)}};
    }

    friend bool operator==(const MetadataPredicate&, const MetadataPredicate&) = default;
};

struct MetadataSortDescriptor {
    std::string attribute;
    bool ascending = true;
};

// One result of a query (NSMetadataItem): its attributes, each of which may be missing or of
// an unexpected kind.
struct MetadataItem {
    PropertyValue::Dictionary attributes;
};

// A Spotlight metadata query (NSMetadataQuery). Set it up, then start it; when the initial
// gathering is done, the default notification centre posts
// NotificationName::metadataQueryDidFinishGathering with `object` set to the query's
// `identifier()`. Results may be read at any time: those gathered so far. Main thread.
class MetadataQuery {
public:
    virtual ~MetadataQuery() = default;

    // Unique among the queries of the process; the `object` of its notifications.
    virtual const std::string& identifier() const = 0;

    virtual void setPredicate(MetadataPredicate predicate) = 0;
    virtual void setSearchScopes(std::vector<std::string> scopes) = 0;
    virtual void setSortDescriptors(std::vector<MetadataSortDescriptor> descriptors) = 0;

    // False when the query cannot start.
    virtual bool start() = 0;
    virtual void disableUpdates() = 0;
    // Ends gathering; nothing more is posted.
    virtual void stop() = 0;

    virtual size_t resultCount() const = 0;
    // None when the result at `index` is not a metadata item.
    virtual std::optional<MetadataItem> result(size_t index) const = 0;
};

class Spotlight {
public:
    virtual ~Spotlight() = default;
    virtual std::shared_ptr<MetadataQuery> makeQuery() = 0;
};

}  // namespace tamsel::platform
