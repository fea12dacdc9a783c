/*
 * Checks what SystemSampler makes of raw kernel answers: process lists, processor ticks, memory,
 * pressure, network and disk counters, CPU time and text. Some tests describe a simulated Mac in
 * JSON, move its clock forward and compare the sampled counters with rates worked out by hand. The
 * others set a FakeKernel's answers directly, to reach failures and odd values. Applications come
 * in as a separate list, which the sampler joins with the kernel's processes by pid. The sampler
 * works on the kernel it is given, so the kernel or simulated Mac is declared before it and
 * outlives it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/taskmanager/SystemSampler.h"
#include "platform/Kernel.h"
#include "platform/sim/SimMac.h"

using namespace tamsel;

namespace {

// The argument is pasted straight after the displays array and the outer brace is closed here, so
// it has to start with a comma or be empty. A parse error fails the test with its message, yet the
// test runs on with a default scenario, so later failures may only follow from that one.
sim::Scenario scenario(const std::string& rest) {
    const auto parsed = sim::Scenario::parse(
        R"({"displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}])" + rest + "}");
    EXPECT_TRUE(parsed.scenario) << parsed.error;
    return parsed.scenario.value_or(sim::Scenario{});
}

// Builds the application list in the form that processes() and snapshot() take. It is a picture of
// the moment, so a test takes it again for each snapshot.
std::vector<SampledApp> sampledApps(const platform::Platform& p) {
    std::vector<SampledApp> apps;
    for (const auto& app : p.workspace->runningApplications()) apps.push_back(SampledApp::from(*app));
    return apps;
}

// The result points into the given vector, so the samples must stay alive and unchanged while it
// is used. Null means that the pid was not listed.
const ProcessSample* find(const std::vector<ProcessSample>& samples, int32_t pid) {
    const auto it = std::find_if(samples.begin(), samples.end(), [&](const ProcessSample& s) { return s.pid == pid; });
    return it == samples.end() ? nullptr : &*it;
}

// A kernel that answers what a test sets, for the failures the simulated Mac does not make.
class FakeKernel final : public platform::Kernel {
public:
    // Handed out in this order, with negative and repeated ids left in, so that dropping them is
    // up to the sampler.
    std::vector<int32_t> pidList;
    // Set apart from fillAnswer so that a test can make either of the two listing steps fail
    // alone.
    std::optional<int> countAnswer;  // else the list's size
    std::optional<int> fillAnswer;   // else what was written
    // This and the three optionals below start unset, which stands for a read that failed; an
    // empty vector is a read that worked and found nothing.
    std::optional<std::vector<platform::ProcessorLoad>> loads;
    std::optional<platform::VMStatistics64> vm;
    std::optional<std::vector<platform::InterfaceAddress>> interfaces;
    std::optional<std::vector<platform::BlockStorageDriver>> drivers;
    platform::MachTimebase base{1, 1};
    // Raw ticks, not nanoseconds: the sampler turns them into time with base.
    uint64_t cpuTicks = 0;

    // Mirrors the two-step listing: an empty buffer asks how many ids there are, any other is
    // filled with as many as fit. With five ids and room for three, the first three are copied and
    // 3 is returned, unless fillAnswer says otherwise. The ids are written even then, so a test
    // can tell whether the sampler goes by the return value or by the buffer.
    int listAllPIDs(std::span<int32_t> buffer) override {
        if (buffer.empty()) return countAnswer.value_or(static_cast<int>(pidList.size()));
        const size_t n = std::min(buffer.size(), pidList.size());
        std::copy_n(pidList.begin(), n, buffer.begin());
        return fillAnswer.value_or(static_cast<int>(n));
    }
    // The answer does not depend on the pid, so each id in pidList counts as a living process.
    std::optional<platform::ProcBSDInfo> bsdInfo(int32_t) override { return platform::ProcBSDInfo{1, 501, {}, {}}; }
    std::optional<platform::RUsageInfo> rusage(int32_t) override { return platform::RUsageInfo{cpuTicks, 0, 1}; }
    // Nothing is written and the length is 0, so processes of this kernel have neither path nor
    // name to read.
    int pidPath(int32_t, std::span<char>) override { return 0; }
    int pidName(int32_t, std::span<char>) override { return 0; }
    std::optional<std::vector<platform::ProcessorLoad>> processorLoad() override { return loads; }
    std::optional<platform::VMStatistics64> vmStatistics64() override { return vm; }
    // Smaller than the 16384-byte pages that MachineCounters reckons with, so the expected memory
    // here is in units of 4096.
    uint64_t pageSize() override { return 4096; }
    std::optional<int32_t> sysctlInt32(const std::string&) override { return std::nullopt; }
    std::optional<std::vector<platform::InterfaceAddress>> interfaceAddresses() override { return interfaces; }
    std::optional<std::vector<platform::BlockStorageDriver>> blockStorageDrivers() override { return drivers; }
    uint64_t physicalMemory() override { return 0; }
    platform::MachTimebase timebase() override { return base; }
    uint64_t uptimeNanoseconds() override { return 0; }
    int kill(int32_t, int) override { return 0; }
    std::optional<std::string> loginName(uint32_t) override { return std::nullopt; }
};

}  // namespace

TEST(SystemSampler, ProcessesAreJoinedWithApplicationsAndNamedByTheFallbacks) {
    sim::SimMac mac(scenario(R"(,
      "installed": [{"bundleID": "com.example.Editor", "path": "/Applications/Editor.app"}],
      "running": [{"pid": 300, "bundleID": "com.example.Editor", "name": "My Editor"},
                  {"pid": 310, "name": "Agent", "path": "/Applications/Agent.app", "policy": "accessory"}],
      "processes": [{"pid": 60, "name": "ghost", "goneAfterListing": true},
                    {"pid": 61, "name": "rootd", "uid": 0, "path": "/usr/libexec/rootd"},
                    {"pid": 62, "path": "/usr/bin/nameless", "noName": true},
                    {"pid": 63, "name": "hidden", "noName": true, "noPath": true},
                    {"pid": 64, "name": "caf\u00e9", "path": "/opt/caf\u00e9", "invalidUTF8": true},
                    {"pid": 65, "parentPID": 300, "name": "Editor Helper", "memory": 2048, "load": 0.5}])"));
    auto p = mac.platform();
    SystemSampler sampler(*p.kernel);
    // Lets the simulated processes gather CPU time before the only sample: a load of 0.5 over 2 s
    // makes 1e9 ns.
    mac.loop.advance(2.0);
    const auto samples = sampler.processes(sampledApps(p));

    EXPECT_FALSE(find(samples, 60));  // gone between listing and reading

    const auto* root = find(samples, 61);  // another user's: listed without CPU time and memory
    // Stops the test here if the process is missing, since the lines below go through the pointer.
    ASSERT_TRUE(root);
    EXPECT_EQ(root->uid, 0u);
    EXPECT_EQ(root->parentPID, 1);
    EXPECT_EQ(root->path, "/usr/libexec/rootd");
    EXPECT_EQ(root->name, "rootd");
    EXPECT_EQ(root->cpuTimeNs, std::nullopt);
    EXPECT_EQ(root->memoryBytes, std::nullopt);

    EXPECT_EQ(find(samples, 62)->name, "nameless");  // after its executable
    EXPECT_EQ(find(samples, 63)->name, "63");        // after its pid
    EXPECT_EQ(find(samples, 63)->path, std::nullopt);
    EXPECT_EQ(find(samples, 64)->name, "caf\u00e9\uFFFD");  // shown with a replacement, not dropped
    EXPECT_EQ(find(samples, 64)->path, "/opt/caf\u00e9\uFFFD");

    const auto* helper = find(samples, 65);
    EXPECT_EQ(helper->parentPID, 300);
    EXPECT_EQ(helper->memoryBytes, 2048u);
    EXPECT_NEAR(static_cast<double>(*helper->cpuTimeNs), 1e9, 1e3);  // 2 s at half a processor
    EXPECT_FALSE(helper->isApp);

    // An application's process takes the application's name and bundle; only a regular one is
    // an application of the table.
    const auto* editor = find(samples, 300);
    // The application's name wins over what the kernel knows of the process.
    EXPECT_EQ(editor->name, "My Editor");
    EXPECT_TRUE(editor->isApp);
    EXPECT_EQ(editor->bundleID, "com.example.Editor");
    EXPECT_EQ(editor->bundlePath, "/Applications/Editor.app");
    EXPECT_EQ(editor->path, "/Applications/Editor.app/Contents/MacOS/My Editor");
    const auto* agent = find(samples, 310);
    EXPECT_EQ(agent->name, "Agent");
    EXPECT_FALSE(agent->isApp);
    EXPECT_EQ(agent->bundlePath, "/Applications/Agent.app");
}

TEST(SystemSampler, AnApplicationIsNamedAfterItsBundleWhenItHasNoName) {
    sim::SimMac mac(scenario(R"(,
      "running": [{"pid": 300, "path": "/Applications/Tool Box.app"}, {"pid": 310}])"));
    auto p = mac.platform();
    // Looks the application up by pid on each call; the pid has to be a running one, because the
    // result is dereferenced unchecked.
    const auto app = [&](int32_t pid) { return SampledApp::from(*p.workspace->runningApplication(pid)); };
    // The last part of the bundle path without its ".app". Pid 310 has neither name nor path, so
    // its name stays empty.
    EXPECT_EQ(app(300).name, "Tool Box");
    EXPECT_EQ(app(310).name, "");
    // An application whose scenario gives no policy counts as regular, unlike the accessory one in
    // the test above.
    EXPECT_TRUE(app(300).isRegular);
}

TEST(SystemSampler, MachineCounters) {
    sim::SimMac mac(scenario(R"(,
      "machine": {"processors": 2, "pressure": 2,
                  "memory": {"physical": 1638400, "wired": 163840, "compressed": 32768, "purgeable": 16384},
                  "interfaces": [{"name": "lo0", "receiveRate": 50}, {"name": "en0", "receiveRate": 100, "sendRate": 10},
                                 {"name": "en5", "sendRate": 1}, {"name": "utun0", "receiveRate": 7},
                                 {"name": "bridge0"}, {"name": "awdl0", "receiveRate": 3}],
                  "disks": [{"name": "disk0", "readRate": 1000, "writeRate": 10}, {"name": "disk1", "read": 5, "written": 6},
                            {"name": "disk2", "read": 70, "malformed": true}]})"));
    auto p = mac.platform();
    sim::SimProcess self;
    self.pid = mac.processInfo.pid;
    // Keeps one processor fully busy. With two processors in the machine, that is the usage of 0.5
    // expected below.
    self.load = 1.0;
    // Leaves the process out of the memory sum, so only the wired and compressed pages remain in
    // it.
    self.memory = 0;
    mac.kernel.addProcess(self);
    SystemSampler sampler(*p.kernel);
    // The baseline: the counters only grow, so usage comes from the difference between this
    // snapshot and the one 2 s later.
    const auto first = sampler.snapshot(sampledApps(p));
    mac.loop.advance(2.0);
    const auto s = sampler.snapshot(sampledApps(p));

    EXPECT_EQ(s.at - first.at, 2'000'000'000u);
    ASSERT_EQ(s.cpuTicks.size(), 2u);
    EXPECT_DOUBLE_EQ(SystemCPU::usage(first.cpuTicks, s.cpuTicks).first, 0.5);
    // The wired 163840 bytes are 10 pages and the compressed 32768 are 2, which makes 196608
    // bytes.
    EXPECT_EQ(s.memoryUsed, (10u + 2u) * 16384);  // internal less purgeable, wired, compressed
    EXPECT_EQ(s.memoryTotal, 1638400u);
    EXPECT_EQ(s.pressure, MemoryPressure::warning);
    // Only the wired and Wi-Fi interfaces count.
    EXPECT_EQ(s.network, (std::map<std::string, InterfaceBytes>{{"en0", {200, 20}}, {"en5", {0, 2}}}));
    // The drivers are summed; one whose statistics are no dictionary is left out.
    EXPECT_EQ(s.disk, (DiskBytes{2005, 26}));
    EXPECT_EQ(s.processes.size(), 1u);
}

TEST(SystemSampler, PressureLevels) {
    sim::SimMac mac;
    SystemSampler sampler(mac.kernel);
    struct Case {
        int level;
        bool unavailable;
        MemoryPressure pressure;
    };
    // Level 2 is a warning and 4 is critical; 1 and the odd value 3 are normal. The last case
    // keeps level 4 but makes it unreadable, so a failed read has to come out as normal.
    for (const auto& c : {Case{1, false, MemoryPressure::normal}, Case{2, false, MemoryPressure::warning},
                          Case{3, false, MemoryPressure::normal}, Case{4, false, MemoryPressure::critical},
                          Case{4, true, MemoryPressure::normal}}) {
        // Changes a copy and sets it back, so the rest of the machine stays as it was. The one
        // sampler must read the level anew on each call.
        auto machine = mac.kernel.machine();
        machine.pressure = c.level;
        machine.pressureUnavailable = c.unavailable;
        mac.kernel.setMachine(machine);
        EXPECT_EQ(sampler.memoryPressure(), c.pressure) << c.level << " " << c.unavailable;
    }
}

TEST(SystemSampler, AMachineWithoutInterfacesOrDisksReportsNothing) {
    sim::SimMac mac;
    SystemSampler sampler(mac.kernel);
    EXPECT_TRUE(sampler.network().empty());
    EXPECT_EQ(sampler.disk(), (DiskBytes{0, 0}));
}

// One sampler is kept while the kernel's answers change under it, so each reader has to ask the
// kernel again. Each starts from a failed read and then meets usable or partly usable data.
TEST(SystemSampler, ReadersDegradeToEmptyOrZero) {
    FakeKernel kernel;
    SystemSampler sampler(kernel);

    // Negative and repeated ids are dropped; a failed count or fill lists nothing.
    kernel.pidList = {5, -1, 7, 5, 9};
    EXPECT_EQ(sampler.allPIDs(), (std::vector<int32_t>{5, 7, 9}));
    // The ids are still written into the buffer, but the fill reports 0, and that is what counts.
    kernel.fillAnswer = 0;
    EXPECT_TRUE(sampler.allPIDs().empty());
    // Put back so that the count is the only step that fails next.
    kernel.fillAnswer.reset();
    kernel.countAnswer = 0;
    EXPECT_TRUE(sampler.allPIDs().empty());
    // With no ids listed there is nothing to read, even though pidList still holds five entries.
    EXPECT_TRUE(sampler.processes({}).empty());

    EXPECT_TRUE(sampler.cpuTicks().empty());
    kernel.loads = std::vector<platform::ProcessorLoad>{};
    EXPECT_TRUE(sampler.cpuTicks().empty());
    kernel.loads = std::vector<platform::ProcessorLoad>{{1, 2, 3, 4}};
    EXPECT_EQ(sampler.cpuTicks(), (std::vector<CPUTicks>{{1, 2, 3, 4}}));
    EXPECT_EQ(sampler.memoryUsed(), 0u);
    // 10 internal pages less 20 purgeable ones count as 0, not as a negative amount; 1 wired and 2
    // compressed page are left, 3 * 4096 = 12288 bytes.
    kernel.vm = platform::VMStatistics64{10, 20, 1, 2};
    EXPECT_EQ(sampler.memoryUsed(), 3u * 4096);  // more purgeable than internal pages counts none

    EXPECT_TRUE(sampler.network().empty());
    using Address = platform::InterfaceAddress;
    kernel.interfaces = std::vector<Address>{{"en0", std::nullopt, std::nullopt},
                                             {"en0", Address::linkFamily, platform::InterfaceData{1, 2}},
                                             {"en1", Address::linkFamily, std::nullopt},
                                             {"en0", Address::linkFamily, platform::InterfaceData{3, 4}},
                                             {"en2", 2, platform::InterfaceData{9, 9}}};
    // Only link-level entries with data count, which leaves out en1 and en2. For a repeated name
    // the last entry replaces the earlier one: {3, 4}, not the sum {4, 6}.
    EXPECT_EQ(sampler.network(), (std::map<std::string, InterfaceBytes>{{"en0", {3, 4}}}));

    EXPECT_EQ(sampler.disk(), (DiskBytes{0, 0}));
    using Value = platform::PropertyValue;
    kernel.drivers = std::vector<platform::BlockStorageDriver>{
        {std::nullopt},
        {Value(Value::Dictionary{{"Bytes (Read)", "many"}, {"Bytes (Write)", int64_t{7}}})},
        {Value(Value::Dictionary{{"Bytes (Read)", 3.0}})},
        {Value("Statistics")}};
    // Each value is judged alone: the text "many" adds nothing while its neighbour 7 still counts,
    // and the floating 3.0 is taken as 3. Missing statistics and statistics that are a plain
    // string add nothing.
    EXPECT_EQ(sampler.disk(), (DiskBytes{3, 7}));
}

TEST(SystemSampler, CPUTimeFollowsTheTimebaseReadOnce) {
    FakeKernel kernel;
    kernel.pidList = {5};
    kernel.cpuTicks = 300;
    kernel.base = {125, 3};
    SystemSampler sampler(kernel);
    // 300 ticks * 125 / 3 = 12500 ns.
    EXPECT_EQ(sampler.processes({}).front().cpuTimeNs, 12500u);
    kernel.base = {1, 1};  // kept from the first read
    // Would be 300 if the timebase were read again.
    EXPECT_EQ(sampler.processes({}).front().cpuTimeNs, 12500u);

    // Needs a sampler of its own, since the first one keeps its timebase. A denominator of 0
    // cannot be divided by, so the 300 ticks pass through unchanged.
    FakeKernel broken;
    broken.pidList = {5};
    broken.cpuTicks = 300;
    broken.base = {125, 0};  // taken as 1/1
    EXPECT_EQ(SystemSampler(broken).processes({}).front().cpuTimeNs, 300u);
}

TEST(SystemSampler, TextOfAByteBuffer) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The explicit lengths keep the bytes after the zero, where a plain literal would end. The
    // literals are split after \x9F and \xFF because the e or b that follows would be read as part
    // of the hex escape. In the last case, \xFF is never valid in UTF-8 and \xC3 lacks its second
    // byte, so each becomes one replacement character.
    for (const auto& c : {Case{std::string("abc\0def", 7), "abc"}, Case{std::string("\0abc", 4), ""},
                          Case{"no terminator", "no terminator"}, Case{"Gr\xC3\xBC\xC3\x9F" "e", "Gr\u00FC\u00DFe"},
                          Case{"a\xFF" "b\xC3", "a\uFFFDb\uFFFD"}})
        EXPECT_EQ(SystemSampler::string(c.bytes), c.text) << c.bytes;
}
