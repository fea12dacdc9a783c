/*
 * Checks host::ProcKernel against the running system by comparing its answers with what POSIX
 * calls and /proc say about the same processes. The first test reads the test process itself, then
 * the machine's totals, and runs SystemSampler on the same kernel to see that the two fit
 * together. The second starts a child and follows it from listing to signal to disappearance.
 * Nothing is simulated here, so CPU time and memory are checked with loose bounds.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>

#include "app/taskmanager/SystemSampler.h"
#include "platform/host/ProcKernel.h"

using namespace tamsel;

extern char** environ;

namespace {

bool listed(platform::Kernel& kernel, int32_t pid) {
    // The call with no buffer gives a count to size the list by; the 64 spare places leave room
    // for processes that start before the second call, whose result then trims the list.
    std::vector<int32_t> pids(static_cast<size_t>(kernel.listAllPIDs({})) + 64);
    pids.resize(static_cast<size_t>(std::max(kernel.listAllPIDs(pids), 0)));
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

// Gives 0 when the usage can't be read, so the test asserts rusage before it relies on this.
uint64_t cpuTime(platform::Kernel& kernel) {
    const auto usage = kernel.rusage(::getpid());
    return usage ? usage->userTime + usage->systemTime : 0;
}

}  // namespace

TEST(ProcKernel, ReadsThisProcess) {
    host::ProcKernel kernel;
    const int32_t self = ::getpid();
    EXPECT_TRUE(listed(kernel, self));

    const auto info = kernel.bsdInfo(self);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->parentPID, ::getppid());
    EXPECT_EQ(info->uid, ::geteuid());
    // The clock is read in whole seconds, so one second is added: a start at 100.7 would otherwise
    // lie after a reading of 100.
    EXPECT_LE(info->startTime.secondsSinceReferenceDate,
              Date::fromUnix(static_cast<double>(::time(nullptr)) + 1).secondsSinceReferenceDate);

    std::array<char, 4096> path{};
    ASSERT_GT(kernel.pidPath(self, path), 0);
    EXPECT_EQ(SystemSampler::string(path), std::filesystem::read_symlink("/proc/self/exe").string());
    std::array<char, 256> name{};
    ASSERT_GT(kernel.pidName(self, name), 0);
    // Linux keeps at most 15 characters of a process name, so a longer executable name is compared
    // by its start.
    EXPECT_EQ(SystemSampler::string(name), std::filesystem::path(SystemSampler::string(path)).filename().string().substr(0, 15));

    // CPU time grows while the process works; timebase ticks are nanoseconds.
    EXPECT_EQ(kernel.timebase().numer, kernel.timebase().denom);
    ASSERT_TRUE(kernel.rusage(self));
    const uint64_t before = cpuTime(kernel);
    volatile uint64_t sink = 0;
    // 50'000'000 ns is 50 ms of CPU time. The cap of 5000 rounds ends the loop if the counter
    // never moves, and the check below then fails.
    for (int round = 0; round < 5000 && cpuTime(kernel) < before + 50'000'000; ++round)
        for (int i = 0; i < 1'000'000; ++i) sink = sink + static_cast<uint64_t>(i);
    EXPECT_GE(cpuTime(kernel), before + 50'000'000);
    EXPECT_GT(kernel.rusage(self)->physFootprint, 1u << 20);

    const auto loads = kernel.processorLoad();
    ASSERT_TRUE(loads);
    EXPECT_EQ(loads->size(), static_cast<size_t>(::sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_GT(kernel.physicalMemory(), 0u);
    EXPECT_GT(kernel.uptimeNanoseconds(), 0u);
    EXPECT_EQ(kernel.sysctlInt32("kern.memorystatus_vm_pressure_level"), std::nullopt);
    EXPECT_EQ(kernel.loginName(0), "root");

    SystemSampler sampler(kernel);
    const auto used = sampler.memoryUsed();
    EXPECT_GT(used, 0u);
    EXPECT_LT(used, kernel.physicalMemory());
    // The loopback interface is listed with counters but is no traffic of the machine.
    const auto interfaces = kernel.interfaceAddresses();
    ASSERT_TRUE(interfaces);
    EXPECT_TRUE(std::any_of(interfaces->begin(), interfaces->end(), [](const platform::InterfaceAddress& a) {
        return a.name == "lo" && a.family == platform::InterfaceAddress::linkFamily && a.data;
    }));
    const auto network = sampler.network();
    EXPECT_FALSE(network.contains("lo"));
    for (const auto& [interface, bytes] : network) EXPECT_TRUE(interface.starts_with("en")) << interface;

    const auto snapshot = sampler.snapshot({});
    const auto me = std::find_if(snapshot.processes.begin(), snapshot.processes.end(),
                                 [&](const ProcessSample& s) { return s.pid == self; });
    ASSERT_NE(me, snapshot.processes.end());
    EXPECT_TRUE(me->cpuTimeNs && *me->cpuTimeNs > 0);
}

TEST(ProcKernel, SignalsAChildItStarted) {
    host::ProcKernel kernel;
    pid_t child = 0;
    // A child that waits until it is ended.
    char tail[] = "tail";
    char follow[] = "-f";
    char nothing[] = "/dev/null";
    char* arguments[] = {tail, follow, nothing, nullptr};
    ASSERT_EQ(::posix_spawnp(&child, "tail", nullptr, nullptr, arguments, environ), 0);

    EXPECT_TRUE(listed(kernel, child));
    const auto info = kernel.bsdInfo(child);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->parentPID, ::getpid());
    std::array<char, 256> name{};
    ASSERT_GT(kernel.pidName(child, name), 0);
    EXPECT_EQ(SystemSampler::string(name), "tail");

    EXPECT_EQ(kernel.kill(child, 0), 0);
    EXPECT_EQ(kernel.kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    // An ended child stays in the process table until waitpid collects it, so these checks must
    // follow that call. The error number is the return value itself, not -1 with errno.
    EXPECT_EQ(kernel.kill(child, 0), ESRCH);
    EXPECT_FALSE(kernel.bsdInfo(child));
    EXPECT_FALSE(listed(kernel, child));
}
