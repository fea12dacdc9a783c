/*
 * Checks the simulated kernel by giving it a small machine described in JSON and comparing what
 * its process, counter and signal calls answer. A scenario is parsed, handed to a SimMac, and then
 * read through mac.kernel, whose process table also follows the applications of mac.desktop. Time
 * moves when a test advances mac.loop, so counter checks take a reading, advance the loop and
 * compare with a second reading. The helpers turn the buffer-filling calls into strings and stop
 * on a scenario that doesn't parse by recording a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <string>

#include "platform/sim/SimMac.h"

using namespace tamsel;

namespace {

// A fragment of a JSON object without its braces. The callers add them, so text appended after it
// must be empty or begin with a comma.
const char* const display = R"("displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}])";

// Uses EXPECT_TRUE because the ASSERT macros can't be used in a function that returns a value. A
// scenario that fails to parse is therefore reported with its error, and the test goes on with a
// default one.
sim::Scenario scenarioWithDisplay(const std::string& rest) {
    const auto parsed = sim::Scenario::parse("{" + std::string(display) + rest + "}");
    EXPECT_TRUE(parsed.scenario) << parsed.error;
    return parsed.scenario.value_or(sim::Scenario{});
}

// The kernel call returns the number of bytes it wrote, and a result below 1 means there is no
// name. The string is built from that count, so it doesn't depend on a terminating zero and keeps
// bytes that aren't valid UTF-8.
std::string name(platform::Kernel& kernel, int32_t pid) {
    std::array<char, 256> buffer{};
    const int n = kernel.pidName(pid, buffer);
    return n < 1 ? "<none>" : std::string(buffer.data(), static_cast<size_t>(n));
}

// Follows the same convention as name(), with a buffer large enough for a long path.
std::string path(platform::Kernel& kernel, int32_t pid) {
    std::array<char, 4096> buffer{};
    const int n = kernel.pidPath(pid, buffer);
    return n < 1 ? "<none>" : std::string(buffer.data(), static_cast<size_t>(n));
}

// The list is held in a local so that both iterators come from the same vector.
bool listed(sim::SimKernel& kernel, int32_t pid) {
    const auto pids = kernel.pids();
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

}  // namespace

// Each case adds one fault to a scenario that is otherwise valid, so a refusal can come from that
// fault alone. The message must name the place by its index and key, which is what lets someone
// find the mistake in a long scenario.
TEST(SimKernel, ScenarioRefusesBadProcessesAndMachinesNamingTheKey) {
    struct Case {
        std::string rest;
        std::string message;
    };
    // Indices count from 0, and a duplicate is blamed on the later entry: two processes with pid 5
    // give "processes[1]", not "processes[0]".
    const Case cases[] = {
        {R"(, "processes": [{"name": "a"}])", "processes[0]: missing \"pid\""},
        {R"(, "processes": [{"pid": -1, "name": "a"}])", "processes[0]: \"pid\" must be a process id"},
        {R"(, "processes": [{"pid": 5}])", "processes[0]: needs \"name\" or \"path\""},
        {R"(, "processes": [{"pid": 5, "name": "a"}, {"pid": 5, "name": "b"}])", "processes[1]: pid 5 is used twice"},
        {R"(, "processes": [{"pid": 5, "name": "a", "load": -0.5}])", "processes[0]: \"load\" must lie between 0 and 1024"},
        {R"(, "processes": [{"pid": 5, "name": "a", "memory": 1.5}])", "processes[0]: \"memory\" must be a whole number"},
        {R"(, "processes": [{"pid": 5, "path": "bin/a"}])", "processes[0]: \"path\" must be an absolute path"},
        {R"(, "processes": [{"pid": 5, "name": "a", "uid": "root"}])", "processes[0]: \"uid\" must be a whole number"},
        {R"(, "processes": [{"pid": 5, "name": "a", "noPath": 1}])", "processes[0]: \"noPath\" must be true or false"},
        {R"(, "processes": [{"pid": 5, "name": "a", "colour": 1}])", "processes[0]: unknown key \"colour\""},
        {R"(, "processes": {"pid": 5})", "processes: must be a list"},
        {R"(, "machine": {"processors": 0})", "machine: \"processors\" must be 1 to 1024"},
        {R"(, "machine": {"memory": {"physical": -1}})", "machine.memory: \"physical\" must not be negative"},
        {R"(, "machine": {"memory": 16})", "machine.memory: must be an object"},
        {R"(, "machine": {"pressure": "high"})", "machine: \"pressure\" must be a whole number"},
        {R"(, "machine": {"interfaces": [{"receiveRate": 1}]})", "machine.interfaces[0]: missing \"name\""},
        {R"(, "machine": {"interfaces": [{"name": "en0"}, {"name": "en0"}]})",
         "machine.interfaces[1]: interface \"en0\" is listed twice"},
        {R"(, "machine": {"interfaces": [{"name": "en0", "sendRate": -3}]})",
         "machine.interfaces[0]: \"sendRate\" must lie between 0 and 1000000000000"},
        {R"(, "machine": {"disks": [{"name": "disk0", "malformed": "yes"}]})",
         "machine.disks[0]: \"malformed\" must be true or false"},
        {R"(, "machine": {"fans": 2})", "machine: unknown key \"fans\""},
    };
    for (const auto& c : cases) {
        const auto parsed = sim::Scenario::parse("{" + std::string(display) + c.rest + "}");
        EXPECT_FALSE(parsed.scenario) << c.rest;
        // Looks for the message inside the error instead of comparing the whole text, so the
        // parser may put more around it. A failed case doesn't stop the loop, and the remaining
        // ones are still tried.
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << "got: " << parsed.error << "\nwanted: " << c.message;
    }
}

TEST(SimKernel, RunningApplicationsAreProcessesThatComeAndGoWithThem) {
    // Three kinds of process meet here: 300 comes from a running application alone, 310 from an
    // application and a table entry with the same pid, and 320 from the table alone.
    sim::SimMac mac(scenarioWithDisplay(R"(,
      "installed": [{"bundleID": "com.example.Editor", "path": "/Applications/Editor.app"}],
      "running": [{"pid": 300, "bundleID": "com.example.Editor"}, {"pid": 310, "name": "Bare"}],
      "processes": [{"pid": 0, "name": "kernel_task", "uid": 0},
                    {"pid": 310, "memory": 4096, "load": 0.5},
                    {"pid": 320, "parentPID": 300, "path": "/Applications/Editor.app/Contents/Helpers/Editor Helper"}])"));
    mac.record();
    auto& kernel = mac.kernel;

    // The comparison depends on order: pids ascend, and the program's own process comes last
    // although the scenario doesn't list it.
    EXPECT_EQ(kernel.pids(), (std::vector<int32_t>{0, 300, 310, 320, mac.processInfo.pid}));
    const auto editor = kernel.bsdInfo(300);
    ASSERT_TRUE(editor);
    // An application that says nothing about its parent or user gets launchd's pid 1 and the user
    // id 501.
    EXPECT_EQ(editor->parentPID, 1);
    EXPECT_EQ(editor->uid, 501u);
    EXPECT_EQ(path(kernel, 300), "/Applications/Editor.app/Contents/MacOS/Editor");
    EXPECT_EQ(name(kernel, 300), "Editor");
    // Pid 300 has no table entry to set its memory, so the default for applications applies.
    EXPECT_EQ(kernel.rusage(300)->physFootprint, sim::SimKernel::appMemory);
    // The table's entry for an application's pid sets what it gives and keeps the rest.
    EXPECT_EQ(kernel.rusage(310)->physFootprint, 4096u);
    EXPECT_EQ(name(kernel, 310), "Bare");
    EXPECT_EQ(path(kernel, 310), "<none>");  // no bundle, no executable
    // A table process: named after its executable, parent as given, kernel_task its own parent.
    EXPECT_EQ(name(kernel, 320), "Editor Helper");
    EXPECT_EQ(kernel.bsdInfo(320)->parentPID, 300);
    EXPECT_EQ(kernel.bsdInfo(0)->parentPID, 0);
    EXPECT_EQ(path(kernel, mac.processInfo.pid), "/Applications/Tamsel.app/Contents/MacOS/Tamsel");

    mac.desktop.quit(300);
    EXPECT_FALSE(listed(kernel, 300));
    EXPECT_FALSE(kernel.bsdInfo(300));
    EXPECT_TRUE(listed(kernel, 320));  // its helper stays until it ends itself
    mac.desktop.quit(310);
    EXPECT_FALSE(listed(kernel, 310));  // its table entry lives only with the application

    // The new process gets a pid the scenario doesn't fix, so the checks use the one returned. The
    // loop is drained before the table is read.
    const int32_t launched = mac.desktop.launch("com.example.Editor");
    mac.loop.runUntilIdle();
    EXPECT_TRUE(listed(kernel, launched));
    EXPECT_EQ(name(kernel, launched), "Editor");

    // The count, then a larger buffer; a short buffer takes what fits.
    std::array<int32_t, 64> all{};
    // An empty buffer asks for the count alone. After the two quits and the launch four processes
    // are left: 0, 320, the launched Editor and the program itself.
    EXPECT_EQ(kernel.listAllPIDs({}), 4);
    EXPECT_EQ(kernel.listAllPIDs(all), 4);
    std::array<int32_t, 2> two{};
    EXPECT_EQ(kernel.listAllPIDs(two), 2);
}

// Takes readings on both sides of a two-second advance and checks the differences, so whatever the
// counters held at the start doesn't matter. The sizes in the scenario are multiples of a
// 16384-byte page, which makes the page counts below exact.
TEST(SimKernel, CountersAdvanceWithTheClock) {
    sim::SimMac mac(scenarioWithDisplay(R"(,
      "processes": [{"pid": 50, "name": "busy", "load": 1.5}, {"pid": 51, "name": "daemon", "uid": 0, "load": 0.5}],
      "machine": {"processors": 4, "memory": {"physical": 1638400, "wired": 163840, "compressed": 32768, "purgeable": 16384},
                  "interfaces": [{"name": "en0", "receiveRate": 1000, "sendRate": 10, "received": 4294967000}],
                  "disks": [{"name": "disk0", "readRate": 4096, "writeRate": 512, "read": 100}]})"));
    mac.record();
    auto& kernel = mac.kernel;
    // This program's own process: idle, four pages.
    sim::SimProcess self;
    // Describing the program's own process explicitly keeps its load out of the processor sums and
    // gives it a known footprint: 65536 / 16384 = 4 pages.
    self.pid = mac.processInfo.pid;
    self.load = 0.0;
    self.memory = 65536;
    kernel.addProcess(self);

    const auto before = kernel.processorLoad();
    const auto cpuBefore = kernel.rusage(50);
    mac.loop.advance(2.0);
    const auto after = kernel.processorLoad();
    const auto cpuAfter = kernel.rusage(50);

    // 1.5 + 0.5 busy processors out of 4: half of every processor's 200 ticks.
    ASSERT_EQ(after->size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const auto& a = (*after)[i];
        const auto& b = (*before)[i];
        // User and system ticks are added because only their sum follows from the load. The loads
        // make 2.0 busy processors, spread evenly over 4, so each is busy for half of the 200
        // ticks that pass in 2 s.
        EXPECT_EQ((a.user - b.user) + (a.system - b.system), 100u);
        EXPECT_EQ(a.idle - b.idle, 100u);
    }
    // 3 s of CPU in ticks of 125/3 ns.
    const auto ticks = [](const platform::RUsageInfo& u) { return u.userTime + u.systemTime; };
    // A load of 1.5 over 2 s is 3 s of CPU time. One tick lasts 125/3 ns, so 3,000,000,000 ns
    // become 72,000,000 ticks; a reader that took ticks for nanoseconds would be off by a factor
    // of about 42.
    EXPECT_EQ(ticks(*cpuAfter) - ticks(*cpuBefore), 3'000'000'000ull * 3 / 125);
    EXPECT_EQ(kernel.timebase().numer, 125u);

    // Footprints (4 pages of the program) and purgeable memory are internal pages.
    const auto vm = kernel.vmStatistics64();
    // The two table processes give no memory and add nothing, so this is 4 pages of the program
    // plus 16384 / 16384 = 1 purgeable page.
    EXPECT_EQ(vm->internalPages, 4u + 1u);
    EXPECT_EQ(vm->purgeablePages, 1u);
    // 163840 / 16384 = 10 wired pages, and likewise 32768 / 16384 = 2 compressed ones below.
    EXPECT_EQ(vm->wiredPages, 10u);
    EXPECT_EQ(vm->compressorPages, 2u);
    EXPECT_EQ(kernel.physicalMemory(), 1638400u);

    // The interface counter wraps at 2^32; "en0" also has an address without statistics.
    const auto interfaces = kernel.interfaceAddresses();
    ASSERT_EQ(interfaces->size(), 2u);
    EXPECT_EQ((*interfaces)[0].family, platform::InterfaceAddress::linkFamily);
    EXPECT_EQ((*interfaces)[0].data->inputBytes, 1704u);  // 4294967000 + 2000 - 2^32
    EXPECT_EQ((*interfaces)[0].data->outputBytes, 20u);
    // Code that walks the addresses must test data before reading it, since the same interface
    // name can appear without counters.
    EXPECT_FALSE((*interfaces)[1].data);
    const auto disks = kernel.blockStorageDrivers();
    ASSERT_EQ(disks->size(), 1u);
    // The counter starts at the scenario's 100 bytes and grows by 4096 a second: 100 + 2 * 4096 =
    // 8292. The value is given as int64_t so that the property compares as a 64-bit integer.
    EXPECT_EQ(disks->front().statistics->asDictionary()->at("Bytes (Read)"), platform::PropertyValue(int64_t{8292}));
    // Converts seconds in the same way on the expected side, so rounding can't make the exact
    // comparison fail.
    EXPECT_EQ(kernel.uptimeNanoseconds(), static_cast<uint64_t>(mac.loop.uptime() * 1e9));
}

TEST(SimKernel, KnobsOfProcessesAndTheMachine) {
    // Each process carries one peculiarity, so a wrong answer points to the knob behind it.
    sim::SimMac mac(scenarioWithDisplay(R"(,
      "processes": [{"pid": 60, "name": "ghost", "goneAfterListing": true},
                    {"pid": 61, "name": "rootd", "uid": 0, "path": "/usr/libexec/rootd", "memory": 100},
                    {"pid": 62, "name": "pathless", "noPath": true, "path": "/usr/bin/pathless"},
                    {"pid": 63, "path": "/usr/bin/nameless", "noName": true},
                    {"pid": 64, "name": "caf\u00e9", "path": "/opt/caf\u00e9", "invalidUTF8": true},
                    {"pid": 65, "name": "worker", "load": 1, "reusedAfter": 5}],
      "machine": {"pressure": 4, "disks": [{"name": "disk0"}, {"name": "disk1", "malformed": true}]})"));
    mac.record();
    auto& kernel = mac.kernel;

    // This process stands for one that ends between the listing and the first question about it:
    // the pid is listed, yet the info, usage and name calls below have no answer.
    EXPECT_TRUE(listed(kernel, 60));
    EXPECT_FALSE(kernel.bsdInfo(60));
    EXPECT_FALSE(kernel.rusage(60));
    EXPECT_EQ(name(kernel, 60), "<none>");

    // Basic information and the path of root's process can be read, but its resource usage is
    // refused. Callers must therefore cope with a process that is known only in part.
    EXPECT_TRUE(kernel.bsdInfo(61));
    EXPECT_FALSE(kernel.rusage(61));  // another user's
    EXPECT_EQ(path(kernel, 61), "/usr/libexec/rootd");

    EXPECT_EQ(path(kernel, 62), "<none>");
    EXPECT_EQ(name(kernel, 62), "pathless");
    EXPECT_EQ(name(kernel, 63), "<none>");
    EXPECT_EQ(path(kernel, 63), "/usr/bin/nameless");
    EXPECT_EQ(name(kernel, 64), "caf\u00e9\xFF");
    EXPECT_EQ(path(kernel, 64), "/opt/caf\u00e9\xFF");

    // The pid changes hands after 5 s. At 4 s the start time is still the old one; at 6 s it is
    // later and the CPU time has dropped. Samples taken by pid alone would mix two processes, so
    // the start time has to be compared as well.
    const auto started = kernel.bsdInfo(65)->startTime;
    mac.loop.advance(4.0);
    EXPECT_EQ(kernel.bsdInfo(65)->startTime, started);
    const auto used = kernel.rusage(65);
    mac.loop.advance(2.0);
    EXPECT_GT(kernel.bsdInfo(65)->startTime, started);
    EXPECT_LT(kernel.rusage(65)->userTime, used->userTime);

    EXPECT_EQ(kernel.sysctlInt32("kern.memorystatus_vm_pressure_level"), 4);
    // An unknown name gives no value instead of 0, even for a quantity that physicalMemory() can
    // answer.
    EXPECT_EQ(kernel.sysctlInt32("hw.memsize"), std::nullopt);
    // This is a copy, so the change takes effect only through setMachine().
    auto machine = kernel.machine();
    machine.pressureUnavailable = true;
    kernel.setMachine(machine);
    EXPECT_EQ(kernel.sysctlInt32("kern.memorystatus_vm_pressure_level"), std::nullopt);

    const auto disks = kernel.blockStorageDrivers();
    ASSERT_EQ(disks->size(), 2u);
    EXPECT_TRUE(disks->at(0).statistics->asDictionary());
    // The malformed disk is still listed and still has statistics, but they aren't a dictionary,
    // so a reader has to check the type before looking up keys.
    EXPECT_FALSE(disks->at(1).statistics->asDictionary());

    EXPECT_EQ(kernel.loginName(0), "root");
    EXPECT_EQ(kernel.loginName(501), "tester");
    // A user id without an account has no name, which callers must tell apart from an empty one.
    EXPECT_EQ(kernel.loginName(777), std::nullopt);
}

// Runs one table of signals in order, where earlier rows change what later ones find: pid 70
// survives SIGTERM and then ends by SIGKILL, and pid 74 is gone by the time signal 0 asks for it.
TEST(SimKernel, SignalsAreRecordedAndEndProcessesAndApplications) {
    sim::SimMac mac(scenarioWithDisplay(R"(,
      "running": [{"pid": 300, "name": "Editor", "path": "/Applications/Editor.app"}],
      "processes": [{"pid": 70, "name": "stubborn", "ignoresTerm": true},
                    {"pid": 71, "name": "guarded", "signalRefused": true},
                    {"pid": 72, "name": "fleeting", "goneBeforeSignal": true},
                    {"pid": 73, "name": "rootd", "uid": 0},
                    {"pid": 74, "name": "plain"}])"));
    mac.record();
    auto& kernel = mac.kernel;

    // The result is the error number itself, with 0 for success. The last field says whether the
    // pid is still listed after the call, which is a separate question: pid 72 answers ESRCH and
    // yet stays in the list.
    struct Case {
        int32_t pid;
        int signal;
        int result;
        bool stays;
    };
    // Signal 0 only asks whether the process can be signalled and ends nothing. The last row
    // signals the program itself, which is accepted but leaves its process in the table.
    for (const auto& c : {Case{70, 0, 0, true}, Case{70, SIGTERM, 0, true}, Case{70, SIGKILL, 0, false},
                          Case{71, SIGTERM, EPERM, true}, Case{72, SIGTERM, ESRCH, true}, Case{73, SIGKILL, EPERM, true},
                          Case{74, SIGUSR1, 0, true}, Case{74, SIGTERM, 0, false}, Case{74, 0, ESRCH, false},
                          Case{999, SIGTERM, ESRCH, false}, Case{mac.processInfo.pid, SIGKILL, 0, true}}) {
        EXPECT_EQ(kernel.kill(c.pid, c.signal), c.result) << c.pid << " " << c.signal;
        EXPECT_EQ(listed(kernel, c.pid), c.stays) << c.pid << " " << c.signal;
    }
    // Refused signals are recorded along with their errors, so there is one record for each of the
    // 11 rows. Index 3 is the fourth row, the refused SIGTERM to pid 71.
    EXPECT_EQ(kernel.signals().size(), 11u);
    EXPECT_EQ(kernel.signals()[3], (sim::SentSignal{71, SIGTERM, EPERM}));

    // Ending an application's process quits the application.
    EXPECT_EQ(kernel.kill(300, SIGTERM), 0);
    // The desktop still finds the application after its end and marks it terminated, while its pid
    // has left the kernel's table.
    EXPECT_TRUE(mac.desktop.app(300)->terminated);
    EXPECT_FALSE(listed(kernel, 300));
}

TEST(SimKernel, TheBuiltInMacHasABelievableProcessTable) {
    const auto parsed = sim::Scenario::builtin();
    ASSERT_TRUE(parsed.scenario) << parsed.error;
    sim::SimMac mac(*parsed.scenario);
    mac.record();
    auto& kernel = mac.kernel;

    // Lower bounds rather than exact numbers, so the built-in scenario can gain processes without
    // breaking this test.
    EXPECT_GE(kernel.pids().size(), 30u);
    EXPECT_EQ(name(kernel, 0), "kernel_task");
    EXPECT_EQ(name(kernel, 1), "launchd");
    EXPECT_EQ(kernel.bsdInfo(1)->uid, 0u);
    EXPECT_EQ(name(kernel, 136), "WindowServer");  // the owner of the menu-bar entries
    int rootDaemons = 0, bundleHelpers = 0;
    for (const int32_t pid : kernel.pids()) {
        const auto info = kernel.bsdInfo(pid);
        // Stops here when a process has no information, because the next line dereferences it.
        ASSERT_TRUE(info) << pid;
        rootDaemons += info->uid == 0;
        const std::string p = path(kernel, pid);
        // Counts processes whose executable lies inside an application bundle but which aren't
        // applications on the desktop themselves, such as helpers.
        bundleHelpers += !mac.desktop.app(pid) && p.find(".app/") != std::string::npos;
    }
    EXPECT_GE(rootDaemons, 8);
    EXPECT_GE(bundleHelpers, 3);
    EXPECT_GE(kernel.machine().interfaces.size(), 3u);
    EXPECT_FALSE(kernel.machine().disks.empty());
}
