#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Kernel.h"

namespace tamsel::sim {

class SimDesktop;
struct SimApp;

// A process of the simulated kernel's table. An entry whose pid is a running application's
// describes that application's process: what it leaves unset comes from the application (its
// name, the executable in its bundle, this user), and it lives exactly as long as the
// application. The fields after `memory` are knobs.
struct SimProcess {
    int32_t pid = 0;
    std::optional<int32_t> parentPID;       // launchd (1)
    std::optional<uint32_t> uid;            // this user (501)
    std::optional<std::string> name;        // the short name; else the path's last component
    std::optional<std::string> path;        // the executable
    std::optional<double> load;             // share of one processor it keeps busy
    std::optional<uint64_t> memory;         // physical footprint in bytes

    bool goneAfterListing = false;  // listed, then gone when read
    bool noPath = false;
    bool noName = false;
    bool invalidUTF8 = false;       // its name and path end in a byte that is no UTF-8
    bool ignoresTerm = false;       // SIGTERM leaves it running
    bool signalRefused = false;     // every signal answers EPERM
    bool goneBeforeSignal = false;  // every signal answers ESRCH
    // Seconds after loading when its pid goes to a new process: a later start time and no CPU
    // time used yet.
    std::optional<double> reusedAfter;
};

// A network interface; rates in bytes per second, counts in bytes.
struct SimInterface {
    std::string name;
    double receiveRate = 0;
    double sendRate = 0;
    uint64_t received = 0;  // at loading; the kernel shows the low 32 bits
    uint64_t sent = 0;
};

// A block-storage driver; rates in bytes per second.
struct SimDisk {
    std::string name;
    double readRate = 0;
    double writeRate = 0;
    uint64_t read = 0;  // at loading
    uint64_t written = 0;
    bool malformed = false;  // its "Statistics" are no dictionary
};

// The machine around the processes.
struct SimMachine {
    int processors = 8;
    uint64_t physicalMemory = 16ULL << 30;
    // Memory in use beyond the processes' footprints.
    uint64_t wiredMemory = 2ULL << 30;
    uint64_t compressedMemory = 512ULL << 20;
    uint64_t purgeableMemory = 0;
    int pressure = 1;  // the kernel's level number
    bool pressureUnavailable = false;
    std::vector<SimInterface> interfaces;
    std::vector<SimDisk> disks;
};

// A signal the program sent, with the kernel's answer.
struct SentSignal {
    int32_t pid = 0;
    int signal = 0;
    int result = 0;  // 0, EPERM or ESRCH
    friend bool operator==(const SentSignal&, const SentSignal&) = default;
};

// The simulated Mac's kernel: the scenario's process table plus one process per running
// application, and the machine's processors, memory, interfaces and disks. Counters advance
// with the clock: a process's CPU time by its load, the processors' ticks (100 a second) by the
// loads of all processes, the interfaces and disks by their rates. Signals are recorded; one
// that ends an application's process quits the application. Nothing reaches this machine.
//
// Thread-safe: the program samples from background queues.
class SimKernel final : public platform::Kernel {
public:
    static constexpr uint32_t userID = 501;  // the user this program runs as
    static constexpr uint64_t simPageSize = 16384;
    static constexpr double ticksPerSecond = 100;
    static constexpr platform::MachTimebase simTimebase{125, 3};
    // What an application's process uses when the table does not say.
    static constexpr double appLoad = 0.02;
    static constexpr uint64_t appMemory = 128ULL << 20;

    SimKernel(SimDesktop& desktop, platform::Clock& clock);

    // Starts over with this table and machine; counters start at the machine's counts.
    void load(std::vector<SimProcess> processes, SimMachine machine);
    // Adds a process (or replaces the entry of its pid), starting now.
    void addProcess(SimProcess process);
    void setMachine(SimMachine machine);
    SimMachine machine() const;

    // The signals sent, kept while recording (a test asks).
    void record(bool on = true);
    std::vector<SentSignal> signals() const;
    // The pid of every process now, in ascending order.
    std::vector<int32_t> pids();

    // platform::Kernel
    int listAllPIDs(std::span<int32_t> buffer) override;
    std::optional<platform::ProcBSDInfo> bsdInfo(int32_t pid) override;
    std::optional<platform::RUsageInfo> rusage(int32_t pid) override;
    int pidPath(int32_t pid, std::span<char> buffer) override;
    int pidName(int32_t pid, std::span<char> buffer) override;
    std::optional<std::vector<platform::ProcessorLoad>> processorLoad() override;
    std::optional<platform::VMStatistics64> vmStatistics64() override;
    uint64_t pageSize() override { return simPageSize; }
    std::optional<int32_t> sysctlInt32(const std::string& name) override;
    std::optional<std::vector<platform::InterfaceAddress>> interfaceAddresses() override;
    std::optional<std::vector<platform::BlockStorageDriver>> blockStorageDrivers() override;
    uint64_t physicalMemory() override;
    platform::MachTimebase timebase() override { return simTimebase; }
    uint64_t uptimeNanoseconds() override;
    int kill(int32_t pid, int signal) override;
    std::optional<std::string> loginName(uint32_t uid) override;

private:
    // A process as it runs: its entry resolved against its application, and its counters.
    struct Live {
        SimProcess spec;
        bool isApp = false;
        int32_t parentPID = 1;
        uint32_t uid = userID;
        std::optional<std::string> name;
        std::optional<std::string> path;
        double load = 0;
        uint64_t memory = 0;
        Date startTime;
        double cpuSeconds = 0;  // used up to `since`
        double since = 0;       // uptime
        bool reused = false;
    };

    // Each holds `mutex_`. The machine's counters up to the clock, and the processes up to
    // the desktop's applications: for the reads of the whole table.
    void advance();
    void advanceCounters();
    // One process up to the clock and its application: for the reads of one process.
    Live* readable(int32_t pid);
    void touch(Live& live, double now) const;
    Live start(const SimProcess& spec, const SimApp* app, Date startTime) const;
    // A running application's process, from its table entry if it has one.
    Live startApp(const SimApp& app) const;
    const SimProcess* entry(int32_t pid) const;
    int copyText(const std::optional<std::string>& text, bool invalid, std::span<char> buffer) const;

    SimDesktop& desktop_;
    platform::Clock& clock_;

    mutable std::mutex mutex_;
    std::vector<SimProcess> table_;
    std::map<int32_t, Live> live_;  // by pid
    SimMachine machine_;
    double loadedAt_ = 0;
    double advancedTo_ = 0;
    std::vector<std::array<double, 3>> processorTicks_;  // user, system, idle
    std::vector<std::pair<double, double>> interfaceBytes_;  // received, sent
    std::vector<std::pair<double, double>> diskBytes_;       // read, written
    bool recording_ = false;
    std::vector<SentSignal> signals_;
    std::map<uint32_t, std::string> loginNames_;
};

}  // namespace tamsel::sim
