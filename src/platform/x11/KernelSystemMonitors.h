#pragma once

#include "platform/SystemMonitors.h"

#include <QHash>
#include <QString>

#include <memory>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace platform::x11 {

// The kernel's counters: stat, meminfo, pressure/memory and loadavg of /proc, and the temperature sensors of /sys
// (the hardware monitors, else a processor thermal zone), under roots that fixture trees can stand in for. Each file
// is opened once and read again from its start into one fixed buffer. The sensors are listed on the first read and
// again after one of them could not be read.
class KernelSystemMonitors final : public SystemMonitors {
public:
    // `labelFolder` is /dev/disk/by-label, `mountTable` FileLocations::mountTableFile.
    KernelSystemMonitors(const QString& procRoot, const QString& sysRoot, QString mountTable = {}, QString home = {},
                         QString labelFolder = {});
    ~KernelSystemMonitors() override;

    void readCPUTicks(std::vector<SystemCPUTicks>& ticks) override;
    std::optional<std::array<double, 3>> readLoadAverages() override;
    std::optional<SystemMemoryUsage> readMemoryUsage() override;
    std::optional<SystemTemperatureReading> readTemperature() override;
    bool readInterfaceCounters(std::vector<SystemInterfaceCounters>& counters) override;
    std::vector<SystemNetworkInterface> readNetworkInterfaces() override;
    std::optional<SystemVolume> readVolume(const QString& path) override;
    std::vector<SystemVolume> readMountedVolumes() override;
    bool readProcesses(std::vector<SystemProcessSample>& processes) override;
    std::optional<SystemProcessFacts> readProcessFacts(pid_t pid) override;
    void closeFiles() override;

    // A hardware interface's kind by its <sys>/class/net folder: Wi-Fi with a wireless or phy80211 entry, Ethernet
    // for type 1; none for what is no hardware (the loopback, a bridge, a tunnel, a queue).
    std::optional<SystemNetworkInterface::Kind> hardwareInterfaceKind(const QString& name) const;

    // The bounds of what the kernel's figures can be; a file that says more is damaged or a stand-in, and gives no
    // reading. A load counts tasks, of which there are at most the kernel's pid limit; no processor addresses more
    // than 4 PiB of memory; swap beyond an exbibyte is no swap anyone made.
    static constexpr double largestLoad = 4194304;
    static constexpr double largestMemory = double(std::uint64_t(1) << 52);
    static constexpr double largestSwap = double(std::uint64_t(1) << 60);

    // Larger than /proc/stat's processor lines on a machine of a thousand processors; a file longer than this
    // is read only this far.
    static constexpr std::size_t bufferSize = 64 * 1024;
    // The most process stat files kept open between passes.
    static constexpr std::size_t maximumKeptStats = 2048;
    // The most temperature inputs kept open between passes (and never more than the processes may keep); the rest
    // are opened for each read.
    static constexpr std::size_t maximumKeptSensors = 64;
    // The most temperature inputs listed at all: /sys decides how many there are.
    static constexpr std::size_t maximumSensors = 512;
    // The most pids passed over (the kernel's threads, or hidden from this user) that later passes skip without a
    // read.
    static constexpr std::size_t maximumPassedPids = 8192;
    // Every this many passes, and after a pause, the passed-over pids are looked at again: a pid freed and taken
    // by a new process between two listings is found by then.
    static constexpr int passesBetweenRechecks = 30;

private:
    class KeptFile {
    public:
        // Not `kept`, the file is opened for each read and closed after it.
        explicit KeptFile(std::string path, bool kept = true)
            : m_path(std::move(path))
            , m_kept(kept) {}
        ~KeptFile();
        // The file's text from its start, at most `capacity` bytes; none when it cannot be opened or read.
        std::optional<std::string_view> read(char* buffer, std::size_t capacity);
        void close();

    private:
        std::optional<std::string_view> readOpen(char* buffer, std::size_t capacity);

        std::string m_path;
        int m_fd = -1;
        bool m_kept = true;
    };

    char* buffer();
    // The volume of one mount: its label (by its device) or the mount point's last part.
    std::optional<SystemVolume> volumeAt(const QString& mountPoint, const QString& source,
                                         const QHash<QString, QString>& labels) const;
    // Device path → label, from the by-label folder's links.
    QHash<QString, QString> labels() const;
    // A network interface with a device behind it: hardware, not a loopback, bridge, tunnel or the like.
    bool isHardwareInterface(std::string_view name) const;
    void listSensors();
    // Degrees Celsius of a file of millidegrees; none when it cannot be read or is out of range.
    std::optional<double> readMillidegrees(KeptFile& file);

    struct Sensor {
        QString name;
        std::string path; // until the input is made
        std::unique_ptr<KeptFile> input;
        bool processor = false;
        std::optional<double> high;
        std::optional<double> critical;
    };

    KeptFile m_stat;
    KeptFile m_meminfo;
    KeptFile m_pressure;
    KeptFile m_loadavg;
    KeptFile m_netdev;
    std::string m_netFolder; // <sys>/class/net/
    QString m_sysRoot;
    QString m_mountTable;
    QString m_home;
    QString m_labelFolder;
    bool m_sensorsListed = false;
    std::vector<Sensor> m_sensors; // by name
    std::optional<Sensor> m_zone;
    std::unique_ptr<char[]> m_buffer;
    // The process table: the <proc> folder kept open, listed again from its start into the buffer.
    std::string m_procRoot;
    int m_procFd = -1;
    // The processes' stat files, kept open by pid (sorted) and read again at 0 on each pass: opening and
    // closing them were half a pass. At most m_keptLimit, a share of the descriptor limit.
    struct KeptStat {
        pid_t pid = 0;
        int fd = -1;
    };
    std::vector<KeptStat> m_keptStats;
    std::vector<KeptStat> m_nextKeptStats;
    std::size_t m_keptLimit = 0;
    // Sorted; the pids of the last pass that were passed over.
    std::vector<pid_t> m_passedPids;
    std::vector<pid_t> m_nextPassedPids;
    int m_passesSinceRecheck = 0;
    std::int64_t m_lastPassNanoseconds = 0;
    std::uint64_t m_ticksPerSecond = 100;
    std::uint64_t m_pageSize = 4096;
};

} // namespace platform::x11
