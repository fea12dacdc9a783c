#include "platform/host/ProcKernel.h"

#include <dirent.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_link.h>
#include <netpacket/packet.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string_view>

namespace tamsel::host {

namespace {

constexpr int inet6Family = 30;  // the Mac's number, so no Linux number is mistaken for another

// A whole small file of /proc; nothing when it cannot be read.
std::optional<std::string> readFile(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string content;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(chunk, static_cast<size_t>(n));
        // The per-process files are made whole at open: a short read is the end, and saves a
        // second read on each of the thousands a snapshot makes.
        if (static_cast<size_t>(n) < sizeof chunk) break;
    }
    ::close(fd);
    return content;
}

std::string procPath(int32_t pid, const char* file) {
    return "/proc/" + std::to_string(pid) + "/" + file;
}

// The whitespace-separated fields of a line.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> result;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\n') ++i;
        if (i > start) result.push_back(line.substr(start, i - start));
        if (i < line.size() && line[i] == '\n') break;
    }
    return result;
}

// The lines of a text, without their line ends.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const auto end = text.find('\n');
        result.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return result;
}

template <class T>
std::optional<T> number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The fields of /proc/<pid>/stat after the command name (which may hold spaces and
// parentheses): the process state is the first, so field n of proc(5) is at n - 3.
std::optional<std::vector<std::string_view>> statFields(const std::string& stat) {
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    auto result = fields(std::string_view(stat).substr(close + 1));
    if (result.size() < 22) return std::nullopt;
    return result;
}

// A "Key:   value kB" line of /proc/meminfo, in bytes.
std::optional<uint64_t> meminfo(const std::string& text, std::string_view key) {
    for (const std::string_view line : lines(text)) {
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':') {
            const auto parts = fields(line.substr(key.size() + 1));
            if (parts.empty()) return std::nullopt;
            const auto value = number<uint64_t>(parts[0]);
            if (!value) return std::nullopt;
            return parts.size() > 1 && parts[1] == "kB" ? *value * 1024 : *value;
        }
    }
    return std::nullopt;
}

std::optional<double> bootTime() {
    const auto stat = readFile("/proc/stat");
    if (!stat) return std::nullopt;
    const auto at = stat->find("\nbtime ");
    if (at == std::string::npos) return std::nullopt;
    const auto parts = fields(std::string_view(*stat).substr(at + 1));
    if (parts.size() < 2) return std::nullopt;
    const auto seconds = number<uint64_t>(parts[1]);
    return seconds ? std::optional<double>(static_cast<double>(*seconds)) : std::nullopt;
}

int copyBytes(std::string_view text, std::span<char> buffer) {
    const size_t count = std::min(text.size(), buffer.size());
    std::memcpy(buffer.data(), text.data(), count);
    return static_cast<int>(count);
}

}  // namespace

ProcKernel::ProcKernel() : bootTime_(bootTime().value_or(0)) {
    if (const long ticks = ::sysconf(_SC_CLK_TCK); ticks > 0) ticksPerSecond_ = static_cast<uint64_t>(ticks);
    if (const long size = ::sysconf(_SC_PAGESIZE); size > 0) pageSize_ = static_cast<uint64_t>(size);
}

int ProcKernel::listAllPIDs(std::span<int32_t> buffer) {
    DIR* dir = ::opendir("/proc");
    if (!dir) return 0;
    size_t count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const auto pid = number<int32_t>(entry->d_name);
        if (!pid) continue;
        if (!buffer.empty()) {
            if (count == buffer.size()) break;
            buffer[count] = *pid;
        }
        ++count;
    }
    ::closedir(dir);
    return static_cast<int>(count);
}

std::optional<platform::ProcBSDInfo> ProcKernel::bsdInfo(int32_t pid) {
    const auto stat = readFile(procPath(pid, "stat").c_str());
    const auto status = stat ? readFile(procPath(pid, "status").c_str()) : std::nullopt;
    if (!status) return std::nullopt;
    const auto parts = statFields(*stat);
    if (!parts) return std::nullopt;
    const auto parent = number<int32_t>((*parts)[1]);
    const auto started = number<uint64_t>((*parts)[19]);
    // "Uid:" holds the real, effective, saved and file-system ids; the effective one owns it.
    const auto uidLine = status->find("\nUid:");
    if (!parent || !started || uidLine == std::string::npos) return std::nullopt;
    const auto ids = fields(std::string_view(*status).substr(uidLine + 5));
    const auto uid = ids.size() > 1 ? number<uint32_t>(ids[1]) : std::nullopt;
    if (!uid) return std::nullopt;
    // The command name stands in parentheses before the fields, and may hold either itself.
    const auto open = stat->find('(');
    const auto close = stat->rfind(')');
    std::string name = open != std::string::npos && close > open ? stat->substr(open + 1, close - open - 1) : "";
    return platform::ProcBSDInfo{
        *parent, *uid, Date::fromUnix(bootTime_ + static_cast<double>(*started) / static_cast<double>(ticksPerSecond_)),
        std::move(name)};
}

std::optional<platform::RUsageInfo> ProcKernel::rusage(int32_t pid) {
    // The resident pages are in stat too (as in statm), which saves a file per process.
    const auto stat = readFile(procPath(pid, "stat").c_str());
    const auto parts = stat ? statFields(*stat) : std::nullopt;
    if (!parts) return std::nullopt;
    const auto user = number<uint64_t>((*parts)[11]);
    const auto system = number<uint64_t>((*parts)[12]);
    const auto resident = number<uint64_t>((*parts)[21]);
    if (!user || !system || !resident) return std::nullopt;
    // Timebase ticks are nanoseconds here.
    const uint64_t nanosecondsPerTick = 1'000'000'000 / ticksPerSecond_;
    return platform::RUsageInfo{*user * nanosecondsPerTick, *system * nanosecondsPerTick, *resident * pageSize()};
}

int ProcKernel::pidPath(int32_t pid, std::span<char> buffer) {
    if (buffer.empty()) return 0;
    const ssize_t n = ::readlink(procPath(pid, "exe").c_str(), buffer.data(), buffer.size());
    return n < 1 ? 0 : static_cast<int>(n);
}

int ProcKernel::pidName(int32_t pid, std::span<char> buffer) {
    const auto comm = readFile(procPath(pid, "comm").c_str());
    if (!comm) return 0;
    std::string_view name(*comm);
    if (name.ends_with('\n')) name.remove_suffix(1);
    return copyBytes(name, buffer);
}

std::optional<std::vector<platform::ProcessorLoad>> ProcKernel::processorLoad() {
    const auto stat = readFile("/proc/stat");
    if (!stat) return std::nullopt;
    std::vector<platform::ProcessorLoad> result;
    for (const std::string_view line : lines(*stat)) {
        // "cpu0 user nice system idle iowait irq softirq steal ...": the aggregate "cpu" line
        // has no number.
        if (line.starts_with("cpu") && line.size() > 3 && line[3] >= '0' && line[3] <= '9') {
            const auto parts = fields(line);
            std::vector<uint64_t> v;
            for (size_t i = 1; i < parts.size() && i <= 8; ++i) v.push_back(number<uint64_t>(parts[i]).value_or(0));
            v.resize(8, 0);
            // Interrupts and stolen time keep a processor busy; waiting for the disk leaves it idle.
            result.push_back({static_cast<uint32_t>(v[0]), static_cast<uint32_t>(v[2] + v[5] + v[6] + v[7]),
                              static_cast<uint32_t>(v[3] + v[4]), static_cast<uint32_t>(v[1])});
        }
    }
    return result;
}

std::optional<platform::VMStatistics64> ProcKernel::vmStatistics64() {
    const auto text = readFile("/proc/meminfo");
    if (!text) return std::nullopt;
    const auto total = meminfo(*text, "MemTotal");
    const auto available = meminfo(*text, "MemAvailable");
    if (!total || !available) return std::nullopt;
    // Linux counts what it could hand out; everything else is in use.
    const uint64_t used = *total > *available ? *total - *available : 0;
    return platform::VMStatistics64{used / pageSize(), 0, 0, 0};
}

uint64_t ProcKernel::pageSize() { return pageSize_; }

std::optional<int32_t> ProcKernel::sysctlInt32(const std::string&) { return std::nullopt; }

std::optional<std::vector<platform::InterfaceAddress>> ProcKernel::interfaceAddresses() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0 || !list) return std::nullopt;
    std::vector<platform::InterfaceAddress> result;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        platform::InterfaceAddress address;
        address.name = entry->ifa_name ? entry->ifa_name : "";
        if (entry->ifa_addr) {
            const int family = entry->ifa_addr->sa_family;
            // Only the packet family carries statistics, as the Mac's link family does.
            address.family = family == AF_PACKET ? platform::InterfaceAddress::linkFamily
                                                  : family == AF_INET6 ? inet6Family : family;
            if (family == AF_PACKET && entry->ifa_data) {
                const auto* stats = static_cast<const rtnl_link_stats*>(entry->ifa_data);
                address.data = platform::InterfaceData{stats->rx_bytes, stats->tx_bytes};
            }
        }
        result.push_back(std::move(address));
    }
    ::freeifaddrs(list);
    return result;
}

std::optional<std::vector<platform::BlockStorageDriver>> ProcKernel::blockStorageDrivers() {
    const auto text = readFile("/proc/diskstats");
    if (!text) return std::nullopt;
    std::vector<platform::BlockStorageDriver> result;
    for (const std::string_view line : lines(*text)) {
        const auto parts = fields(line);
        // major minor name reads merged sectors-read ms writes merged sectors-written ...
        if (parts.size() >= 10) {
            const std::string name(parts[2]);
            struct stat info {};
            // Whole disks are listed under /sys/block; their partitions are not.
            if (::stat(("/sys/block/" + name).c_str(), &info) == 0) {
                const auto read = number<uint64_t>(parts[5]).value_or(0);
                const auto written = number<uint64_t>(parts[9]).value_or(0);
                result.push_back({platform::PropertyValue(platform::PropertyValue::Dictionary{
                    {"Bytes (Read)", static_cast<int64_t>(read * 512)},
                    {"Bytes (Write)", static_cast<int64_t>(written * 512)}})});
            }
        }
    }
    return result;
}

uint64_t ProcKernel::physicalMemory() {
    const auto text = readFile("/proc/meminfo");
    return text ? meminfo(*text, "MemTotal").value_or(0) : 0;
}

uint64_t ProcKernel::uptimeNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000 + static_cast<uint64_t>(now.tv_nsec);
}

int ProcKernel::kill(int32_t pid, int signal) { return ::kill(pid, signal) == 0 ? 0 : errno; }

std::optional<std::string> ProcKernel::loginName(uint32_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> storage(16384);
    if (::getpwuid_r(uid, &entry, storage.data(), storage.size(), &found) != 0 || !found || !found->pw_name ||
        !*found->pw_name)
        return std::nullopt;
    return std::string(found->pw_name);
}

}  // namespace tamsel::host
