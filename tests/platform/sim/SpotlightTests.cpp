/*
 * Checks which documents the simulated Spotlight finds for a predicate. Tests add documents or
 * bare attribute sets to a SimMac and hand a predicate to the helper, which runs one query through
 * start, gathering and stop and returns the display names in ascending order. The expected lists
 * are therefore sorted, whatever the order of adding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimMac.h"

using namespace tamsel;
using platform::MetadataPredicate;

namespace {

namespace Attribute = platform::MetadataAttribute;

// The display names the query found, after its gathering finished.
std::vector<std::string> found(sim::SimMac& mac, MetadataPredicate predicate) {
    auto query = mac.spotlight.makeQuery();
    query->setPredicate(std::move(predicate));
    query->setSortDescriptors({{Attribute::displayName, true}});
    EXPECT_TRUE(query->start());
    // Gathering ends by the simulated clock, so the loop has to move on by that delay before the
    // results are counted.
    mac.loop.advance(mac.spotlight.gatheringDelay);
    std::vector<std::string> names;
    for (size_t i = 0; i < query->resultCount(); ++i) {
        const auto item = query->result(i);
        if (!item) continue;
        const auto name = item->attributes.find(Attribute::displayName);
        names.push_back(name == item->attributes.end() ? "(no name)" : *name->second.get<std::string>());
    }
    query->stop();
    return names;
}

}  // namespace

TEST(SimSpotlight, LikeMatchesWildcardsIgnoringCaseAndDiacritics) {
    sim::SimMac mac;
    const std::string home = mac.files.homeDirectory();
    for (const char* name : {"Quarterly Report.pdf", "Résumé.rtf", "notes.md", "회의록.txt", "report.txt"})
        mac.spotlight.addDocument(home + "/" + name, {"public.data"}, std::nullopt);

    using Names = std::vector<std::string>;
    const struct {
        const char* pattern;
        Names names;
    } cases[] = {
        {"*report*", {"Quarterly Report.pdf", "report.txt"}},
        {"*RESUME*", {"Résumé.rtf"}},
        {"*résumé*", {"Résumé.rtf"}},
        {"report", {}},  // the whole name must match
        {"report*", {"report.txt"}},
        {"?otes.md", {"notes.md"}},
        {"n?tes*", {"notes.md"}},
        {"*.??", {"notes.md"}},
        {"*회의*", {"회의록.txt"}},
        {"회?록*", {"회의록.txt"}},
        {"*", {"Quarterly Report.pdf", "Résumé.rtf", "notes.md", "report.txt", "회의록.txt"}},  // by code points
        {"*r*p*t*", {"Quarterly Report.pdf", "report.txt"}},
        {"*xyz*", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(mac, MetadataPredicate::likeInsensitive(Attribute::displayName, c.pattern)), c.names) << c.pattern;
}

TEST(SimSpotlight, NotExcludesWhatItsPredicateMatches) {
    sim::SimMac mac;
    const std::string home = mac.files.homeDirectory();
    mac.spotlight.addDocument(home + "/Report.pdf", {"com.adobe.pdf", "public.data"}, std::nullopt);
    mac.spotlight.addDocument(home + "/Applications/Report Maker.app", {"com.apple.application-bundle", "com.apple.application"},
                              std::nullopt);
    // With no content types the inner comparison is false, so its negation is true and the item
    // has to be found.
    mac.spotlight.addItem({{Attribute::displayName, "Report draft"}});  // no content types at all

    const auto notApplication =
        MetadataPredicate::notOf(MetadataPredicate::equal(Attribute::contentTypeTree, "com.apple.application"));
    // "Report draft" comes first because a space sorts before a full stop. The application's name
    // matches too, but its content types exclude it.
    EXPECT_EQ(found(mac, MetadataPredicate::andOf({MetadataPredicate::likeInsensitive(Attribute::displayName, "*report*"),
                                                   notApplication})),
              (std::vector<std::string>{"Report draft", "Report.pdf"}));
    // Negating twice must give back the plain comparison, which only the application meets.
    EXPECT_EQ(found(mac, MetadataPredicate::notOf(notApplication)), (std::vector<std::string>{"Report Maker.app"}));
}
