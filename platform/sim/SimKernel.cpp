/*
 * Answers the process, processor, memory, network and disk readings of the simulated Mac from a
 * process table, the desktop's applications and the clock. Nothing runs in the background: state
 * is brought up to the clock's uptime when a call needs it. advance() settles the machine's
 * counters and matches the live processes to the running applications, readable() does this for a
 * single pid, and touch() adds up one process's own processor time. Elapsed time is charged at the
 * present loads and rates, so the counters must be settled before either changes. The private
 * helpers take no lock and rely on their caller holding mutex_.
 */
#include "platform/sim/SimKernel.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <set>

#include "core/Text.h"
#include "platform/sim/SimDesktop.h"

namespace tamsel::sim {

namespace {

constexpr int inetFamily = 2;

// Rounds to the nearest whole number; zero, negative values and NaN all give 0, so the unsigned
// conversion never sees a negative.
uint64_t whole(double value) { return value > 0 ? static_cast<uint64_t>(std::llround(value)) : 0; }
// A counter the kernel keeps in 32 bits shows the low bits of the count.
uint32_t low32(double value) { return static_cast<uint32_t>(whole(value)); }

}  // namespace

SimKernel::SimKernel(SimDesktop& desktop, platform::Clock& clock)
    : desktop_(desktop),
      clock_(clock),
      loginNames_{{0, "root"}, {1, "daemon"}, {88, "_windowserver"}, {65, "_mdnsresponder"},
                  {202, "_coreaudiod"}, {205, "_locationd"}, {userID, "tester"}} {
    // Sets the time marks and counters before the first reading, and gives applications already on
    // the desktop their processes.
    load({}, {});
}

// Builds a live process from its table entry, filling gaps from the application when there is one,
// else with defaults. Processor time counts from the present uptime, whatever startTime says, so a
// process that started long ago still begins with no time used.
SimKernel::Live SimKernel::start(const SimProcess& spec, const SimApp* app, Date startTime) const {
    Live live;
    live.spec = spec;
    live.isApp = app != nullptr;
    // Without a stated parent, process 0 is its own parent and the others are children of process
    // 1.
    live.parentPID = spec.parentPID.value_or(spec.pid == 0 ? 0 : 1);
    live.uid = spec.uid.value_or(userID);
    live.path = spec.path;
    live.name = spec.name;
    if (app) {
        const std::string executable = app->name.value_or(app->bundleID.value_or("App"));
        // For an application named Notes in /Applications/Notes.app this gives
        // /Applications/Notes.app/Contents/MacOS/Notes. A path in the table entry wins.
        if (!live.path && app->bundlePath) live.path = *app->bundlePath + "/Contents/MacOS/" + executable;
        if (!live.name) live.name = executable;
    }
    // The last resort, reached when neither the entry nor an application gave a name.
    if (!live.name && live.path) live.name = Text::lastPathComponent(*live.path);
    live.load = spec.load.value_or(app ? appLoad : 0);
    live.memory = spec.memory.value_or(app ? appMemory : 0);
    live.startTime = startTime;
    live.since = clock_.uptime();
    return live;
}

// A table entry with the application's pid overrides the defaults; without one, a bare entry
// holding just the pid is used.
SimKernel::Live SimKernel::startApp(const SimApp& app) const {
    const SimProcess* spec = entry(app.pid);
    SimProcess own;
    own.pid = app.pid;
    return start(spec ? *spec : own, &app, app.launchDate.value_or(clock_.now()));
}

// The pointer leads into table_ and is good only until the table changes.
const SimProcess* SimKernel::entry(int32_t pid) const {
    const auto it = std::find_if(table_.begin(), table_.end(), [&](const SimProcess& p) { return p.pid == pid; });
    return it == table_.end() ? nullptr : &*it;
}

// Starts the simulation afresh: former live processes and counts are dropped, and the delay of
// reusedAfter is measured from here. Recorded signals stay.
void SimKernel::load(std::vector<SimProcess> processes, SimMachine machine) {
    std::lock_guard guard(mutex_);
    table_ = std::move(processes);
    machine_ = std::move(machine);
    live_.clear();
    loadedAt_ = advancedTo_ = clock_.uptime();
    processorTicks_.assign(static_cast<size_t>(std::max(machine_.processors, 0)), {0, 0, 0});
    interfaceBytes_.clear();
    // Counts are kept as floating-point numbers so that fractions from short steps add up; they
    // are rounded when read.
    for (const auto& i : machine_.interfaces)
        interfaceBytes_.emplace_back(static_cast<double>(i.received), static_cast<double>(i.sent));
    diskBytes_.clear();
    for (const auto& d : machine_.disks) diskBytes_.emplace_back(static_cast<double>(d.read), static_cast<double>(d.written));

    // Entries that belong to applications are left out here and started by advance() below, which
    // marks them as applications so that they end when the application quits.
    std::set<int32_t> appPIDs;
    for (const auto& app : desktop_.apps(true)) appPIDs.insert(app.pid);
    // The present date less the uptime is the moment of boot, which plain table processes get as
    // their start time.
    const Date boot{clock_.now().secondsSinceReferenceDate - clock_.uptime()};
    for (const auto& spec : table_)
        if (!appPIDs.contains(spec.pid)) live_[spec.pid] = start(spec, nullptr, boot);
    advance();
}

void SimKernel::addProcess(SimProcess process) {
    std::lock_guard guard(mutex_);
    // Charges the time so far to the old set of processes before the new load joins it.
    advance();
    // A pid has one entry at most, so the new one replaces the old. This must precede startApp(),
    // which looks the entry up in the table.
    std::erase_if(table_, [&](const SimProcess& p) { return p.pid == process.pid; });
    table_.push_back(process);
    const auto app = desktop_.app(process.pid);
    if (app && !app->terminated) {
        // The live process is built anew, so processor time gathered under this pid is lost.
        live_[process.pid] = startApp(*app);
    } else {
        live_[process.pid] = start(process, nullptr, clock_.now());
    }
}

void SimKernel::setMachine(SimMachine machine) {
    std::lock_guard guard(mutex_);
    // The time so far is charged at the old machine's rates before they are replaced.
    advance();
    // Counts are carried over by position, not by name: existing places keep theirs and added ones
    // begin at zero.
    processorTicks_.resize(static_cast<size_t>(std::max(machine.processors, 0)), {0, 0, 0});
    interfaceBytes_.resize(machine.interfaces.size(), {0, 0});
    diskBytes_.resize(machine.disks.size(), {0, 0});
    machine_ = std::move(machine);
}

SimMachine SimKernel::machine() const {
    std::lock_guard guard(mutex_);
    return machine_;
}

void SimKernel::record(bool on) {
    std::lock_guard guard(mutex_);
    recording_ = on;
}

std::vector<SentSignal> SimKernel::signals() const {
    std::lock_guard guard(mutex_);
    return signals_;
}

std::vector<int32_t> SimKernel::pids() {
    std::lock_guard guard(mutex_);
    advance();
    std::vector<int32_t> result;
    for (const auto& [pid, live] : live_) result.push_back(pid);
    return result;
}

// Brings one process's processor time up to now. It is worked out on reading because the load is
// constant between readings.
void SimKernel::touch(Live& live, double now) const {
    if (live.spec.reusedAfter && !live.reused) {
        const double reuseAt = loadedAt_ + *live.spec.reusedAfter;
        if (now >= reuseAt) {
            live.reused = true;
            // The reuse is noticed only at a reading, so the start time is set back to when it was
            // due. With a load at uptime 100, reusedAfter 5 and a reading at 108, the new process
            // started 3 seconds ago and is charged for those 3 seconds.
            live.startTime = Date{clock_.now().secondsSinceReferenceDate - (now - reuseAt)};
            live.cpuSeconds = 0;
            live.since = std::max(live.since, reuseAt);
        }
    }
    if (now > live.since) {
        live.cpuSeconds += live.load * (now - live.since);
        live.since = now;
    }
}

// Moves the processor, network and disk counts forward by the time since the last call. A second
// call at the same uptime changes nothing, so callers may settle as often as they need.
void SimKernel::advanceCounters() {
    const double now = clock_.uptime();
    if (now <= advancedTo_) return;
    const double elapsed = now - advancedTo_;
    advancedTo_ = now;

    double load = 0;
    for (const auto& [pid, live] : live_) load += live.load;
    // Without processors there is nothing to share the load among, and the division below would be
    // by zero.
    if (!processorTicks_.empty()) {
        // The load is spread evenly and capped at full use. A total load of 2 on 4 processors
        // makes each half busy: of its ticks 37.5% go to the first count, 12.5% to the second and
        // 50% to the third, the idle one. A load of 6 leaves no idle ticks.
        const double busy = std::min(load, static_cast<double>(processorTicks_.size())) / processorTicks_.size();
        const double ticks = elapsed * ticksPerSecond;
        for (auto& p : processorTicks_) {
            p[0] += busy * 0.75 * ticks;
            p[1] += busy * 0.25 * ticks;
            p[2] += (1 - busy) * ticks;
        }
    }
    for (size_t i = 0; i < interfaceBytes_.size() && i < machine_.interfaces.size(); ++i) {
        interfaceBytes_[i].first += machine_.interfaces[i].receiveRate * elapsed;
        interfaceBytes_[i].second += machine_.interfaces[i].sendRate * elapsed;
    }
    for (size_t i = 0; i < diskBytes_.size() && i < machine_.disks.size(); ++i) {
        diskBytes_[i].first += machine_.disks[i].readRate * elapsed;
        diskBytes_[i].second += machine_.disks[i].writeRate * elapsed;
    }
}

void SimKernel::advance() {
    // Must come first: the changes below alter the total load.
    advanceCounters();
    // Applications that quit take their process along; new ones bring one.
    std::set<int32_t> running;
    for (const auto& app : desktop_.apps()) {
        running.insert(app.pid);
        const auto it = live_.find(app.pid);
        // A live application process is kept, with its processor time. A plain process under an
        // application's pid is replaced by the application's.
        if (it != live_.end() && it->second.isApp) continue;
        live_[app.pid] = startApp(app);
    }
    std::erase_if(live_, [&](const auto& item) { return item.second.isApp && !running.contains(item.first); });
}

// Finds one process and brings it up to date, or gives null when it cannot be read. The pointer
// leads into live_, so use it under the lock and not after the entry is erased.
SimKernel::Live* SimKernel::readable(int32_t pid) {
    auto it = live_.find(pid);
    if (it == live_.end() || it->second.isApp) {
        // Only this process's application is looked at: a read of one process stays cheap.
        const auto app = desktop_.app(pid);
        const bool running = app && !app->terminated;
        if (it != live_.end() && !running) {
            // The ended application's load still counts for the time up to now, so it is charged
            // before the entry goes.
            advanceCounters();
            live_.erase(it);
            return nullptr;
        }
        if (it == live_.end()) {
            if (!running) return nullptr;
            // Settled before the new process joins, so its load is not charged for time before it
            // was seen.
            advanceCounters();
            it = live_.emplace(pid, startApp(*app)).first;
        }
    }
    touch(it->second, clock_.uptime());
    // Such a process stays in live_ and thus in the pid lists, yet each lookup through here fails,
    // as if it had ended between the listing and the reading.
    return it->second.spec.goneAfterListing ? nullptr : &it->second;
}

// Returns the number of bytes copied, with no terminating zero. Text longer than the buffer is
// cut, and missing text gives 0.
int SimKernel::copyText(const std::optional<std::string>& text, bool invalid, std::span<char> buffer) const {
    if (!text) return 0;
    size_t count = std::min(text->size(), buffer.size());
    std::memcpy(buffer.data(), text->data(), count);
    // The byte FF never occurs in UTF-8, so it spoils the text for decoding: "Mail" becomes 5
    // bytes. It is left out when the text already fills the buffer.
    if (invalid && count < buffer.size()) buffer[count++] = '\xFF';
    return static_cast<int>(count);
}

int SimKernel::listAllPIDs(std::span<int32_t> buffer) {
    std::lock_guard guard(mutex_);
    advance();
    // An empty buffer asks for the number of processes; otherwise the result is the number of pids
    // written, which may be fewer than there are.
    if (buffer.empty()) return static_cast<int>(live_.size());
    size_t written = 0;
    for (auto it = live_.begin(); it != live_.end() && written < buffer.size(); ++it) buffer[written++] = it->first;
    return static_cast<int>(written);
}

std::optional<platform::ProcBSDInfo> SimKernel::bsdInfo(int32_t pid) {
    std::lock_guard guard(mutex_);
    const Live* live = readable(pid);
    if (!live) return std::nullopt;
    // The name is cut to 16 bytes, while pidName() gives it whole if the buffer has room.
    return platform::ProcBSDInfo{live->parentPID, live->uid, live->startTime, live->name.value_or("").substr(0, 16)};
}

std::optional<platform::RUsageInfo> SimKernel::rusage(int32_t pid) {
    std::lock_guard guard(mutex_);
    const Live* live = readable(pid);
    // Another user's process keeps its usage to itself.
    if (!live || live->uid != userID) return std::nullopt;
    // Seconds become nanoseconds and then ticks of the simulated timebase, so a reader must apply
    // numer / denom to get nanoseconds back.
    const double ticks = live->cpuSeconds * 1e9 * simTimebase.denom / simTimebase.numer;
    const uint64_t user = whole(ticks * 0.8);
    // The second part is the rounded total less the user part, so the two add up exactly: 3 ticks
    // give 2 and 1. The min keeps the unsigned subtraction from wrapping.
    return platform::RUsageInfo{user, whole(ticks) - std::min(whole(ticks), user), live->memory};
}

int SimKernel::pidPath(int32_t pid, std::span<char> buffer) {
    std::lock_guard guard(mutex_);
    const Live* live = readable(pid);
    if (!live || live->spec.noPath) return 0;
    return copyText(live->path, live->spec.invalidUTF8, buffer);
}

int SimKernel::pidName(int32_t pid, std::span<char> buffer) {
    std::lock_guard guard(mutex_);
    const Live* live = readable(pid);
    if (!live || live->spec.noName) return 0;
    return copyText(live->name, live->spec.invalidUTF8, buffer);
}

std::optional<std::vector<platform::ProcessorLoad>> SimKernel::processorLoad() {
    std::lock_guard guard(mutex_);
    advance();
    std::vector<platform::ProcessorLoad> result;
    // The counts wrap at 32 bits, so a difference between readings has to be taken in 32-bit
    // unsigned arithmetic. The fourth count stays 0.
    for (const auto& p : processorTicks_) result.push_back({low32(p[0]), low32(p[1]), low32(p[2]), 0});
    return result;
}

std::optional<platform::VMStatistics64> SimKernel::vmStatistics64() {
    std::lock_guard guard(mutex_);
    advance();
    uint64_t footprints = 0;
    for (const auto& [pid, live] : live_) footprints += live.memory;
    // Rounds up, so a single byte takes a whole page.
    const auto pages = [](uint64_t bytes) { return (bytes + simPageSize - 1) / simPageSize; };
    // The first count includes the purgeable pages, which the second gives on their own. Processes
    // marked goneAfterListing are in the sum too.
    return platform::VMStatistics64{pages(footprints) + pages(machine_.purgeableMemory), pages(machine_.purgeableMemory),
                                    pages(machine_.wiredMemory), pages(machine_.compressedMemory)};
}

std::optional<int32_t> SimKernel::sysctlInt32(const std::string& name) {
    std::lock_guard guard(mutex_);
    // Only the pressure level is known by name here; any other name has no value.
    if (name != pressureLevelName || machine_.pressureUnavailable) return std::nullopt;
    return machine_.pressure;
}

std::optional<std::vector<platform::InterfaceAddress>> SimKernel::interfaceAddresses() {
    std::lock_guard guard(mutex_);
    advanceCounters();
    std::vector<platform::InterfaceAddress> result;
    for (size_t i = 0; i < machine_.interfaces.size(); ++i) {
        const auto& name = machine_.interfaces[i].name;
        // Each interface yields two entries, and only the link-level one carries byte counts; the
        // other has none.
        result.push_back({name, platform::InterfaceAddress::linkFamily,
                          platform::InterfaceData{low32(interfaceBytes_[i].first), low32(interfaceBytes_[i].second)}});
        result.push_back({name, inetFamily, std::nullopt});
    }
    return result;
}

std::optional<std::vector<platform::BlockStorageDriver>> SimKernel::blockStorageDrivers() {
    std::lock_guard guard(mutex_);
    advanceCounters();
    std::vector<platform::BlockStorageDriver> result;
    for (size_t i = 0; i < machine_.disks.size(); ++i) {
        const auto read = static_cast<int64_t>(whole(diskBytes_[i].first));
        const auto written = static_cast<int64_t>(whole(diskBytes_[i].second));
        if (machine_.disks[i].malformed) {
            // The counts in a list where the dictionary belongs.
            platform::PropertyValue::Array counts;
            counts.emplace_back(read);
            counts.emplace_back(written);
            result.push_back({platform::PropertyValue(std::move(counts))});
        } else {
            result.push_back({platform::PropertyValue(
                platform::PropertyValue::Dictionary{{"Bytes (Read)", read}, {"Bytes (Write)", written}})});
        }
    }
    return result;
}

uint64_t SimKernel::physicalMemory() {
    std::lock_guard guard(mutex_);
    return machine_.physicalMemory;
}

uint64_t SimKernel::uptimeNanoseconds() { return whole(clock_.uptime() * 1e9); }

int SimKernel::kill(int32_t pid, int signal) {
    std::lock_guard guard(mutex_);
    const Live* live = readable(pid);
    int result = 0;
    // A missing process is told before a refused one, so a process that is both gone and another
    // user's answers ESRCH.
    if (!live || live->spec.goneBeforeSignal) result = ESRCH;
    else if (live->uid != userID || live->spec.signalRefused) result = EPERM;
    // Recorded before the signal takes effect, with its result, so refused signals and mere probes
    // are in the record as well.
    if (recording_) signals_.push_back({pid, signal, result});
    // This program cannot end itself here.
    if (result != 0 || signal == 0 || pid == desktop_.programPID()) return result;
    // SIGKILL ends the process even when it ignores SIGTERM. Signals not named here answer 0 and
    // change nothing.
    const bool ends = signal == SIGKILL || (signal == SIGTERM && !live->spec.ignoresTerm) || signal == SIGINT ||
                      signal == SIGHUP || signal == SIGQUIT;
    if (!ends) return 0;
    advanceCounters();
    // The desktop must learn of the end too: were the application still running there, the next
    // advance() would start its process again.
    if (live->isApp) desktop_.quit(pid);
    live_.erase(pid);
    return 0;
}

std::optional<std::string> SimKernel::loginName(uint32_t uid) {
    std::lock_guard guard(mutex_);
    const auto it = loginNames_.find(uid);
    return it == loginNames_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

}  // namespace tamsel::sim
