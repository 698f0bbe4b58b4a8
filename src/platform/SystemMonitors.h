#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <sys/types.h>

namespace platform {

// The cumulative ticks of one logical processor since start-up, wrapped to 32 bits: `system` holds the
// kernel's interrupt and stolen time too, `idle` the time waiting for input and output.
struct SystemCPUTicks {
    std::uint32_t user = 0;
    std::uint32_t system = 0;
    std::uint32_t idle = 0;
    std::uint32_t nice = 0;
    bool operator==(const SystemCPUTicks&) const = default;
};

enum class SystemMemoryPressure { normal = 0, warning = 1, critical = 2 };

// Physical memory in bytes. "Used" is app + wired + compressed, capped at total, worked out by each reader.
struct SystemMemoryUsage {
    double total = 0;
    double app = 0;        // anonymous and shared memory
    double wired = 0;      // what the kernel keeps for itself and cannot give back
    double compressed = 0; // the compressed swap cache
    double cached = 0;     // file pages and reclaimable kernel caches
    double swapUsed = 0;
    SystemMemoryPressure pressure = SystemMemoryPressure::normal;
    bool operator==(const SystemMemoryUsage&) const = default;
};

// The byte counters of one hardware network interface (a loopback, bridge, tunnel or other virtual one is never
// listed).
struct SystemInterfaceCounters {
    QString name;
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
    bool operator==(const SystemInterfaceCounters&) const = default;
};

// A hardware network interface with an address: its kind, its numeric addresses (IPv6 without link-local ones and
// without scope) in the system's order, and its counters (0 when it has none).
struct SystemNetworkInterface {
    enum class Kind { other, ethernet, wifi };
    QString name;
    Kind kind = Kind::other;
    QStringList ipv4;
    QStringList ipv6;
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
    bool operator==(const SystemNetworkInterface&) const = default;
};

// A mounted volume: its mount point (the id), its name (the file system's label, else the mount point's last part),
// its capacity in bytes (always above 0) and the bytes free to the user.
struct SystemVolume {
    QString id;
    QString name;
    qint64 total = 0;
    qint64 available = 0;
    bool operator==(const SystemVolume&) const = default;
};

// One temperature sensor, in degrees Celsius (always between 1 and 130, both excluded). Its name is the chip's and
// the sensor's label ("coretemp Core 0"), or the chip's and the input's ("nvme temp1").
struct SystemTemperatureSensor {
    QString name;
    double celsius = 0;
    bool operator==(const SystemTemperatureSensor&) const = default;
};

// The processor's temperature: the mean and the highest of its sensors, every sensor read (sorted by name, numbers
// by value), and the thermal state of its sensors against their limits: 0 nominal, 2 serious (a sensor at its
// high mark), 3 critical (at its critical mark). A reading from the fallback thermal zone has that one sensor.
struct SystemTemperatureReading {
    double cpu = 0;
    double peak = 0;
    std::vector<SystemTemperatureSensor> sensors;
    int thermalState = 0;
    bool isFallback = false;
    bool operator==(const SystemTemperatureReading&) const = default;
};

// One process as the kernel accounts it. With the pid, the start time tells a process from
// a later one that was given the same pid.
struct SystemProcessSample {
    pid_t pid = 0;
    pid_t parent = 0;                  // 0: none
    std::uint64_t startTime = 0;       // in the backend's own units
    std::uint64_t busyNanoseconds = 0; // processor time in user and system mode together
    std::uint64_t residentBytes = 0;
    bool operator==(const SystemProcessSample&) const = default;
};

// What names a process: its parent, its executable, the words it was started with and the kernel's name of it.
struct SystemProcessFacts {
    pid_t parent = 0;       // 0: none
    QString executablePath; // empty when it cannot be read (another user's process, as a rule)
    QStringList arguments;
    QString commandName; // cut to 15 bytes by the kernel; empty when unknown
    bool operator==(const SystemProcessFacts&) const = default;
};

// The machine's own counters, for the system monitor widgets. Every read blocks: callers read from one worker
// thread at a time (the backends keep their files open between reads), never from the main thread.
class SystemMonitors {
public:
    virtual ~SystemMonitors() = default;

    // One record per online processor, in the kernel's order, into `ticks` (whose capacity is kept); empty on
    // failure.
    virtual void readCPUTicks(std::vector<SystemCPUTicks>& ticks) = 0;
    // The load averages over 1, 5 and 15 minutes; none when the system gives fewer than three.
    virtual std::optional<std::array<double, 3>> readLoadAverages() = 0;
    // None when the memory statistics cannot be read.
    virtual std::optional<SystemMemoryUsage> readMemoryUsage() = 0;
    // The hardware interfaces' counters, in the kernel's order, into `counters` (whose capacity is kept); false when
    // they cannot be read.
    virtual bool readInterfaceCounters(std::vector<SystemInterfaceCounters>& counters) = 0;
    // The hardware interfaces that have an address, sorted by name (numbers by value); empty when none or on failure.
    virtual std::vector<SystemNetworkInterface> readNetworkInterfaces() = 0;
    // The volume mounted at `path`; none when it cannot be read or holds nothing.
    virtual std::optional<SystemVolume> readVolume(const QString& path) = 0;
    // "/" and the block devices the desktop shows (under /media, /run/media, /mnt or home), each mount point once:
    // "/" first, then by name (numbers by value).
    virtual std::vector<SystemVolume> readMountedVolumes() = 0;
    // None when no processor sensor can be read.
    virtual std::optional<SystemTemperatureReading> readTemperature() = 0;
    // Every process whose accounting can be read, whoever runs it (the kernel's own threads left out), in the
    // system's order, into `processes` (whose capacity is kept); false when the process table cannot be listed.
    virtual bool readProcesses(std::vector<SystemProcessSample>& processes) = 0;
    // The naming facts of one process, read where readProcesses reads; none for one that ended.
    virtual std::optional<SystemProcessFacts> readProcessFacts(pid_t pid) = 0;
    // Lets go of what is kept open between reads, once nothing samples; the next read opens it again.
    virtual void closeFiles() {}

protected:
    SystemMonitors() = default;
};

} // namespace platform
