/*
 * Turns hand-written process samples into the rows of a process list and compares them with
 * literal tables. A sample is classified by kind and protection level, helpers are traced to the
 * application that owns them, and rows are then folded, filtered by a query and sorted. The
 * samples come from two small builders, so results don't depend on what runs on the machine. The
 * tests share no changeable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ProcessKind.h"
#include "core/ProcessSort.h"
#include "core/ProcessTable.h"

using namespace tamsel;

namespace {

// An ordinary account. The expectations need it to differ from 0, the root uid that both the kind
// rule and the protection rule single out.
constexpr uint32_t user = 501;

// Leaves the application flag, bundle fields and usage numbers at their defaults, so the result is
// a plain process with unknown CPU and memory. Tests that need more set the fields afterwards.
ProcessSample process(int32_t pid, int32_t parent, std::string name, std::optional<std::string> path = std::nullopt) {
    ProcessSample s;
    s.pid = pid;
    s.parentPID = parent;
    s.name = std::move(name);
    s.path = std::move(path);
    s.uid = user;
    return s;
}

// Derives two values that the row tables repeat: pid 100 with "/Applications/Mail.app" gets the
// bundle identifier "com.example.100" and the executable
// "/Applications/Mail.app/Contents/MacOS/main". The parent is pid 1, so no application sits above
// it in the parent chain.
ProcessSample appProcess(int32_t pid, std::string name, std::string bundlePath, uint32_t uid = user) {
    ProcessSample s = process(pid, 1, std::move(name), bundlePath + "/Contents/MacOS/main");
    s.uid = uid;
    s.isApp = true;
    s.bundleID = "com.example." + std::to_string(pid);
    s.bundlePath = bundlePath;
    return s;
}

// Keeps the order of the rows, so one comparison checks both which rows came back and how they are
// sorted.
std::vector<int32_t> pids(const std::vector<ProcessRow>& rows) {
    std::vector<int32_t> out;
    for (const auto& row : rows) out.push_back(row.pid);
    return out;
}

}  // namespace

// The checks have a rank. The application flag beats uid 0, uid 0 beats the path, and the path
// decides for the rest. So a root-owned application is still app, while root running
// "/Users/me/tool" is system although the same folder gives background to a normal user. The
// system folders count with their closing slash, which is why "/usrlocal/x" stays background.
TEST(ProcessTable, KindRule) {
    struct Case { const char* label; ProcessSample sample; ProcessKind expected; };
    // Pid, parent and name are the same for each case built here, so a different result can come
    // from the uid or the path alone.
    const auto withPath = [](uint32_t uid, std::optional<std::string> path) {
        ProcessSample s = process(40, 1, "p", std::move(path));
        s.uid = uid;
        return s;
    };
    const Case cases[] = {
        {"root-owned application", appProcess(40, "Root App", "/Applications/Root.app", 0), ProcessKind::app},
        {"root process in home folder", withPath(0, "/Users/me/tool"), ProcessKind::system},
        {"user process without path", withPath(user, std::nullopt), ProcessKind::background},
        {"under /usr/", withPath(user, "/usr/libexec/trustd"), ProcessKind::system},
        {"under /System/", withPath(user, "/System/Library/CoreServices/x"), ProcessKind::system},
        {"under /bin/", withPath(user, "/bin/zsh"), ProcessKind::system},
        {"under /sbin/", withPath(user, "/sbin/launchd"), ProcessKind::system},
        {"under /Library/Apple/", withPath(user, "/Library/Apple/System/x"), ProcessKind::system},
        {"prefix is case-sensitive", withPath(user, "/library/apple/x"), ProcessKind::background},
        {"folder name merely begins alike", withPath(user, "/usrlocal/x"), ProcessKind::background},
        {"other /Library folder", withPath(user, "/Library/Application Support/x"), ProcessKind::background},
        {"home folder", withPath(user, "/Users/me/bin/tool"), ProcessKind::background},
    };
    for (const auto& c : cases) EXPECT_EQ(processKind(c.sample), c.expected) << c.label;
}

// These strings are matched exactly when read back: "App" and the empty string give no value
// instead of a default. Renaming one would make text written earlier unreadable.
TEST(ProcessTable, StoredNamesOfKindsAndSortKeys) {
    std::vector<std::string> kinds, keys;
    // Walks the declared lists, so adding, removing or reordering an entry there fails the
    // comparison until the expected names are updated too.
    for (const auto kind : allProcessKinds) kinds.push_back(toString(kind));
    for (const auto key : allProcessSortKeys) keys.push_back(toString(key));
    EXPECT_EQ(kinds, (std::vector<std::string>{"app", "background", "system"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "cpu", "memory", "pid"}));
    EXPECT_EQ(fromString<ProcessKind>("system"), ProcessKind::system);
    EXPECT_EQ(fromString<ProcessSortKey>("memory"), ProcessSortKey::memory);
    EXPECT_EQ(fromString<ProcessKind>("App"), std::nullopt);
    EXPECT_EQ(fromString<ProcessSortKey>(""), std::nullopt);
}

// Blocked is decided before warn. Pids 0 and 1, the own pid, and the names kernel_task and
// WindowServer are blocked whatever the uid: kernel_task under pid 50 and a normal user is still
// blocked. After that, root ownership or a name such as Dock gives warn. Names compare
// case-sensitively, so "finder" is normal.
TEST(ProcessTable, ProtectionRule) {
    // Handed to protection as the pid of the running program. No other case uses this pid, so it
    // can block one row and no more.
    constexpr int32_t own = 777;
    struct Case { const char* label; int32_t pid; const char* name; uint32_t uid; ProcessProtection expected; };
    const Case cases[] = {
        {"kernel", 0, "kernel_task", 0, ProcessProtection::blocked},
        {"launch daemon", 1, "launchd", 0, ProcessProtection::blocked},
        {"own process", own, "Tamsel", user, ProcessProtection::blocked},
        {"non-root kernel_task", 50, "kernel_task", user, ProcessProtection::blocked},
        {"window server", 51, "WindowServer", 88, ProcessProtection::blocked},
        {"root Finder", 52, "Finder", 0, ProcessProtection::warn},
        {"any root process", 53, "syslogd", 0, ProcessProtection::warn},
        {"user Dock", 54, "Dock", user, ProcessProtection::warn},
        {"lower-case finder", 55, "finder", user, ProcessProtection::normal},
        {"ordinary user process", 56, "Mail", user, ProcessProtection::normal},
    };
    for (const auto& c : cases) {
        ProcessSample sample = process(c.pid, 1, c.name);
        sample.uid = c.uid;
        EXPECT_EQ(ProcessTable::protection(sample, own), c.expected) << c.label;
    }
}

// An application owns itself. A helper is first followed up its parents: 102 goes to 101, then to
// 100. 103 hangs under launchd and is claimed by lying inside Mail.app. The match needs a folder
// boundary, so "/Applications/Mail.app Helper/" is not claimed, and a bundle path that already
// ends in a slash, as for 200, must work as well. Cycles and unsampled parents end without an
// owner.
TEST(ProcessTable, OwnersByParentChainThenBundleFolder) {
    std::vector<ProcessSample> samples = {
        process(1, 0, "launchd", "/sbin/launchd"),
        appProcess(100, "Mail", "/Applications/Mail.app"),
        process(101, 100, "Mail Web Content", "/System/Library/WebContent"),
        process(102, 101, "Mail Grandchild"),
        process(103, 1, "Mail XPC", "/Applications/Mail.app/Contents/XPCServices/x.xpc/Contents/MacOS/x"),
        process(104, 1, "Sibling", "/Applications/Mail.app Helper/bin/tool"),
        process(105, 1, "Orphan without path"),
        process(106, 9999, "Parent not sampled", "/Users/me/tool"),
        appProcess(200, "Tools", "/Applications/Tools/"),
        process(201, 1, "Tool", "/Applications/Tools/bin/tool"),
        process(400, 401, "Cycle A"),
        process(401, 400, "Cycle B"),
        // The earlier sample of a pid wins: 500 is indexed as the application.
        appProcess(500, "Notes", "/Applications/Notes.app"),
        process(500, 1, "Notes duplicate"),
        process(501, 500, "Notes child"),
        // An application without a bundle folder claims nothing by path.
        appProcess(600, "No Bundle", ""),
        process(601, 1, "Anywhere", "/Users/me/anything"),
    };
    // 301 ... 317: each the child of the one before; 300 is the application at the top.
    samples.push_back(appProcess(300, "Deep", "/Applications/Deep.app"));
    // These samples have no path, so the parent chain is the one way to reach 300. From 316 that
    // takes 16 steps, from 317 it takes 17, which puts the two on either side of the limit.
    for (int32_t pid = 301; pid <= 317; ++pid) samples.push_back(process(pid, pid - 1, "Deep " + std::to_string(pid)));

    const auto owners = ProcessTable::owners(samples);
    const std::vector<std::pair<int32_t, std::optional<int32_t>>> expected = {
        {1, std::nullopt},     {100, 100},           {101, 100},           {102, 100},
        {103, 100},            {104, std::nullopt},  {105, std::nullopt},  {106, std::nullopt},
        {200, 200},            {201, 200},           {400, std::nullopt},  {401, std::nullopt},
        {500, 500},            {501, 500},           {600, 600},           {601, std::nullopt},
        {316, 300},            // 15 helpers between it and the application
        {317, std::nullopt},   // 16 helpers: the walk gives up
    };
    for (const auto& [pid, owner] : expected) {
        // A process without an owner has no entry in the map. The missing entry is turned into an
        // empty optional so that owned and ownerless pids fit in one table.
        const auto found = owners.find(pid);
        EXPECT_EQ(found == owners.end() ? std::nullopt : std::optional<int32_t>(found->second), owner) << "pid " << pid;
    }
}

// With folding off, a helper keeps its own row even though its parent is an application, and the
// helper count stays 0 on both rows. The path shown is the executable, not the bundle folder.
TEST(ProcessTable, ProcessesTabHasOneRowPerSample) {
    auto helper = process(101, 100, "helper", "/usr/libexec/h");
    // The row's CPU figure does not come from this counter. It is the 2.5 that the map passed to
    // rows holds for pid 101; pid 100 has no entry there and shows no value.
    helper.cpuTimeNs = 5;
    helper.memoryBytes = 40;
    const std::vector<ProcessSample> samples = {appProcess(100, "Mail", "/Applications/Mail.app"), helper};
    // The arguments after the samples are CPU by pid, folding on or off, the query, the sort order
    // and the own pid. 777 matches no sample, so no row is blocked for being the program itself.
    const auto rows = ProcessTable::rows(samples, {{101, 2.5}}, false, "", {ProcessSortKey::pid, true}, 777);
    const std::vector<ProcessRow> expected = {
        {100, "Mail", "/Applications/Mail.app/Contents/MacOS/main", "com.example.100", user, ProcessKind::app,
         std::nullopt, std::nullopt, 0, ProcessProtection::normal},
        {101, "helper", "/usr/libexec/h", std::nullopt, user, ProcessKind::system, 2.5, 40, 0,
         ProcessProtection::normal},
    };
    EXPECT_EQ(rows, expected);
}

// Totals add the known values and skip the unknown ones. Mail has 100 bytes and its child 50,
// which makes 150; the XPC helper has no figure, adds nothing, and still counts as the second
// helper. A total stays empty when neither the application nor a helper has a value, so unknown is
// never shown as zero.
TEST(ProcessTable, AppsTabFoldsHelpersIntoTheirApplication) {
    auto mail = appProcess(100, "Mail", "/Applications/Mail.app");
    mail.memoryBytes = 100;
    auto finder = appProcess(300, "Finder", "/System/Library/CoreServices/Finder.app");
    finder.bundlePath.reset();  // the row falls back to the executable path
    // Root ownership raises the protection to warn, yet the kind stays app because the application
    // flag ranks higher.
    finder.uid = 0;
    auto webContent = process(101, 100, "Mail Web Content");
    webContent.memoryBytes = 50;
    auto background = process(500, 1, "cloudd", "/Users/me/cloudd");
    background.memoryBytes = 1000;
    const std::vector<ProcessSample> samples = {
        mail,
        webContent,
        process(102, 1, "Mail XPC", "/Applications/Mail.app/Contents/XPCServices/x"),
        appProcess(200, "Notes", "/Applications/Notes.app"),
        process(201, 200, "Notes helper"),
        finder,
        background,
    };
    // Pid 500 has the largest CPU and memory figures here, so adding it to an application by
    // mistake would plainly change that row.
    const std::unordered_map<int32_t, double> cpu = {{101, 3.5}, {500, 40.0}};
    const auto rows = ProcessTable::rows(samples, cpu, true, "", {ProcessSortKey::pid, true}, 777);
    const std::vector<ProcessRow> expected = {
        // No CPU value of its own, but its helper's 3.5; memory of both; two helpers.
        {100, "Mail", "/Applications/Mail.app", "com.example.100", user, ProcessKind::app, 3.5, 150, 2,
         ProcessProtection::normal},
        // Neither the application nor its helper has a value.
        {200, "Notes", "/Applications/Notes.app", "com.example.200", user, ProcessKind::app, std::nullopt,
         std::nullopt, 1, ProcessProtection::normal},
        {300, "Finder", "/System/Library/CoreServices/Finder.app/Contents/MacOS/main", "com.example.300", 0,
         ProcessKind::app, std::nullopt, std::nullopt, 0, ProcessProtection::warn},
    };
    EXPECT_EQ(rows, expected);  // the ownerless background process shows up nowhere
}

// The query is trimmed and lower-cased, then looked for anywhere in the name or compared with the
// whole pid. "12" finds Safari by its pid and "worker12" by its name. Lower-casing has to cover
// accented letters for "ÉCLAIR" to find its row, and a query of blanks filters nothing out.
TEST(ProcessTable, SearchMatchesTrimmedLowerCasedNameOrExactPid) {
    const std::vector<ProcessSample> samples = {
        process(12, 1, "Safari"),       process(123, 1, "Safari Web Content"), process(50, 1, "worker12"),
        process(1200, 1, "Calculator"), process(60, 1, "Éclair"),
    };
    struct Case { const char* query; std::vector<int32_t> expected; };
    const Case cases[] = {
        {"  SAFARI\t", {12, 123}},
        {"12", {12, 50}},  // not 123 or 1200: pids match whole
        {"123", {123}},
        {"ÉCLAIR", {60}},
        {" \t ", {12, 50, 60, 123, 1200}},
        {"", {12, 50, 60, 123, 1200}},
        {"com.example", {}},  // bundle identifiers and paths are not searched
    };
    for (const auto& c : cases) {
        const auto rows = ProcessTable::rows(samples, {}, false, c.query, {ProcessSortKey::pid, true}, 777);
        EXPECT_EQ(pids(rows), c.expected) << "query \"" << c.query << "\"";
    }
}

// A helper's name or pid does not bring up its application: "spotlight" and "101" belong to
// processes folded into 100 and find nothing. "mail" fits the application and a helper, but gives
// one row.
TEST(ProcessTable, AppsTabSearchesApplicationRowsOnly) {
    const std::vector<ProcessSample> samples = {
        appProcess(100, "Mail", "/Applications/Mail.app"),
        process(101, 100, "Mail Web Content"),
        process(102, 100, "Spotlight indexer"),
    };
    const ProcessSort byPID{ProcessSortKey::pid, true};
    EXPECT_EQ(pids(ProcessTable::rows(samples, {}, true, "mail", byPID, 777)), (std::vector<int32_t>{100}));
    EXPECT_TRUE(ProcessTable::rows(samples, {}, true, "spotlight", byPID, 777).empty());
    EXPECT_TRUE(ProcessTable::rows(samples, {}, true, "101", byPID, 777).empty());
}

// Traced for CPU ascending: 3, 7 and 4 share 2.0. "Alpha" and "alpha" count as the same name, so
// pid puts 3 before 7, and "Beta" follows. Then come 1 and 8 with 7.5, then 2 and 9 without a
// value. Descending swaps the 7.5 and 2.0 groups but keeps the order inside each.
TEST(ProcessTable, SortOrders) {
    const auto row = [](int32_t pid, std::string name, std::optional<double> cpu, std::optional<uint64_t> memory) {
        ProcessRow r;
        r.pid = pid;
        r.name = std::move(name);
        r.cpu = cpu;
        r.memoryBytes = memory;
        return r;
    };
    const std::vector<ProcessRow> rows = {
        row(4, "Beta", 2.0, 300),         row(7, "alpha", 2.0, std::nullopt), row(3, "Alpha", 2.0, 100),
        row(9, "gamma", std::nullopt, 300), row(1, "Delta", 7.5, std::nullopt), row(2, "Epsilon", std::nullopt, 50),
        row(8, "Éclair", 7.5, std::nullopt),
    };
    struct Case { ProcessSortKey key; bool ascending; std::vector<int32_t> expected; };
    const Case cases[] = {
        // Rows without a value last either way; equal values by name, then pid, ascending.
        {ProcessSortKey::cpu, true, {3, 7, 4, 1, 8, 2, 9}},
        {ProcessSortKey::cpu, false, {1, 8, 3, 7, 4, 2, 9}},
        {ProcessSortKey::memory, true, {2, 3, 4, 9, 7, 1, 8}},
        {ProcessSortKey::memory, false, {4, 9, 3, 2, 7, 1, 8}},
        // Case-insensitive, accents in their letter's place; alike names by pid, reversed when descending.
        {ProcessSortKey::name, true, {3, 7, 4, 1, 8, 2, 9}},
        {ProcessSortKey::name, false, {9, 2, 8, 1, 4, 7, 3}},
        {ProcessSortKey::pid, true, {1, 2, 3, 4, 7, 8, 9}},
        {ProcessSortKey::pid, false, {9, 8, 7, 4, 3, 2, 1}},
    };
    // A comparison that left ties open could pass by luck on one input. Pid 7 comes before its
    // namesake 3 in rows and after it here, yet both inputs must give the same result.
    const std::vector<ProcessRow> reversed(rows.rbegin(), rows.rend());
    for (const auto& c : cases) {
        const ProcessSort sort{c.key, c.ascending};
        const std::string label = toString(c.key) + (c.ascending ? " ascending" : " descending");
        EXPECT_EQ(pids(ProcessTable::sorted(rows, sort)), c.expected) << label;
        // The order is total: where the rows start from does not matter.
        EXPECT_EQ(pids(ProcessTable::sorted(reversed, sort)), c.expected) << label << ", reversed input";
    }
}
