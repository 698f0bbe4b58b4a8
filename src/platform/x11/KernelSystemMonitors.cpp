#include "platform/x11/KernelSystemMonitors.h"

#include "platform/MountTable.h"
#include "platform/x11/ProcProcessTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform::x11 {

namespace {

bool naturalLess(const QString& a, const QString& b);

std::string filePath(const QString& root, const char* name) {
    return QFile::encodeName(root).toStdString() + '/' + name;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Splits off the next line (without its newline); false at the end of the text.
bool nextLine(std::string_view& text, std::string_view& line) {
    if (text.empty()) return false;
    const std::size_t end = text.find('\n');
    line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return true;
}

void skipBlanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
}

template <class T> std::optional<T> nextNumber(std::string_view& text) {
    skipBlanks(text);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    text.remove_prefix(std::size_t(end - text.data()));
    return value;
}

// A "cpuN" line of /proc/stat: user nice system idle iowait irq softirq steal (later fields, guest time, are
// already inside user and nice).
std::optional<SystemCPUTicks> processorTicks(std::string_view line) {
    line.remove_prefix(3);
    if (!nextNumber<unsigned>(line)) return std::nullopt;
    std::uint64_t fields[8] = {};
    for (int i = 0; i < 8; ++i) {
        const std::optional<std::uint64_t> value = nextNumber<std::uint64_t>(line);
        // Older kernels stop after iowait, irq or softirq.
        if (!value) {
            if (i < 4) return std::nullopt;
            break;
        }
        fields[i] = *value;
    }
    // 32-bit counters, as the usage computation's wrapping subtraction expects.
    SystemCPUTicks ticks;
    ticks.user = std::uint32_t(fields[0]);
    ticks.nice = std::uint32_t(fields[1]);
    ticks.system = std::uint32_t(fields[2] + fields[5] + fields[6] + fields[7]);
    ticks.idle = std::uint32_t(fields[3] + fields[4]);
    return ticks;
}

// The "avg10=" figure of a pressure line.
std::optional<double> averageOverTenSeconds(std::string_view line) {
    const std::size_t at = line.find("avg10=");
    if (at == std::string_view::npos) return std::nullopt;
    line.remove_prefix(at + 6);
    return nextNumber<double>(line);
}

} // namespace

KernelSystemMonitors::KeptFile::~KeptFile() {
    close();
}

void KernelSystemMonitors::KeptFile::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

std::optional<std::string_view> KernelSystemMonitors::KeptFile::read(char* buffer, std::size_t capacity) {
    if (m_fd < 0) m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) return std::nullopt;
    const std::optional<std::string_view> text = readOpen(buffer, capacity);
    if (!m_kept) close();
    return text;
}

std::optional<std::string_view> KernelSystemMonitors::KeptFile::readOpen(char* buffer, std::size_t capacity) {
    std::size_t filled = 0;
    while (filled < capacity) {
        const ssize_t got = ::pread(m_fd, buffer + filled, capacity - filled, off_t(filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // A file that went away (or never was one) is opened afresh next time.
            ::close(m_fd);
            m_fd = -1;
            return std::nullopt;
        }
        if (got == 0) break;
        filled += std::size_t(got);
    }
    return std::string_view(buffer, filled);
}

KernelSystemMonitors::KernelSystemMonitors(const QString& procRoot, const QString& sysRoot, QString mountTable,
                                           QString home, QString labelFolder)
    : m_stat(filePath(procRoot, "stat"))
    , m_meminfo(filePath(procRoot, "meminfo"))
    , m_pressure(filePath(procRoot, "pressure/memory"))
    , m_loadavg(filePath(procRoot, "loadavg"))
    , m_netdev(filePath(procRoot, "net/dev"))
    , m_netFolder(filePath(sysRoot, "class/net/"))
    , m_sysRoot(sysRoot)
    , m_mountTable(mountTable.isEmpty() ? procRoot + QStringLiteral("/self/mountinfo") : std::move(mountTable))
    , m_home(QDir::cleanPath(home.isEmpty() ? QDir::homePath() : home))
    , m_labelFolder(labelFolder.isEmpty() ? QStringLiteral("/dev/disk/by-label") : std::move(labelFolder))
    , m_procRoot(QFile::encodeName(procRoot).toStdString()) {
    if (const long ticks = ::sysconf(_SC_CLK_TCK); ticks > 0) m_ticksPerSecond = std::uint64_t(ticks);
    if (const long page = ::sysconf(_SC_PAGESIZE); page > 0) m_pageSize = std::uint64_t(page);
    // A quarter of the descriptors the program may open, and never many: the rest of the program needs its own.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        m_keptLimit = std::min<std::size_t>(files.rlim_cur / 4, maximumKeptStats);
    else
        m_keptLimit = maximumKeptStats;
}

char* KernelSystemMonitors::buffer() {
    // Made on the first read: a program whose monitors are never shown keeps none.
    if (!m_buffer) m_buffer.reset(new char[bufferSize]);
    return m_buffer.get();
}

KernelSystemMonitors::~KernelSystemMonitors() {
    closeFiles();
}

void KernelSystemMonitors::closeFiles() {
    for (KeptFile* file : {&m_stat, &m_meminfo, &m_pressure, &m_loadavg, &m_netdev})
        file->close();
    // The sensors are listed again with their files on the next read.
    m_sensors.clear();
    m_zone.reset();
    m_sensorsListed = false;
    if (m_procFd >= 0) ::close(m_procFd);
    m_procFd = -1;
    for (const KeptStat& kept : m_keptStats)
        ::close(kept.fd);
    m_keptStats.clear();
    m_passedPids.clear();
    m_buffer.reset();
}

void KernelSystemMonitors::readCPUTicks(std::vector<SystemCPUTicks>& ticks) {
    ticks.clear();
    const std::optional<std::string_view> file = m_stat.read(buffer(), bufferSize);
    if (!file) return;
    std::string_view text = *file;
    std::string_view line;
    bool ended = false;
    while (nextLine(text, line)) {
        if (!startsWith(line, "cpu")) {
            ended = true;
            break;
        }
        // The first line sums every processor; only "cpuN" lines are one each.
        if (line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
        const std::optional<SystemCPUTicks> processor = processorTicks(line);
        if (!processor) {
            ticks.clear();
            return;
        }
        ticks.push_back(*processor);
    }
    // A buffer filled before the processor lines ended holds a cut list.
    if (!ended && file->size() == bufferSize) ticks.clear();
}

std::optional<std::array<double, 3>> KernelSystemMonitors::readLoadAverages() {
    const std::optional<std::string_view> file = m_loadavg.read(buffer(), 256);
    if (!file) return std::nullopt;
    std::string_view text = *file;
    std::array<double, 3> loads{};
    for (double& load : loads) {
        const std::optional<double> value = nextNumber<double>(text);
        // A load counts tasks waiting to run: never below none, never more than there can be tasks.
        if (!value || !(*value >= 0 && *value <= largestLoad)) return std::nullopt;
        load = *value;
    }
    return loads;
}

std::optional<SystemMemoryUsage> KernelSystemMonitors::readMemoryUsage() {
    const std::optional<std::string_view> file = m_meminfo.read(buffer(), bufferSize);
    if (!file) return std::nullopt;
    struct Field {
        std::string_view name;
        double kibibytes = 0;
        bool seen = false;
    };
    enum {
        memTotal,
        anonPages,
        shmem,
        sUnreclaim,
        kernelStack,
        pageTables,
        zswap,
        buffers,
        cachedPages,
        sReclaimable,
        swapTotal,
        swapFree,
        fieldCount
    };
    Field fields[fieldCount] = {{"MemTotal"},    {"AnonPages"},    {"Shmem"},     {"SUnreclaim"},
                                {"KernelStack"}, {"PageTables"},   {"Zswap"},     {"Buffers"},
                                {"Cached"},      {"SReclaimable"}, {"SwapTotal"}, {"SwapFree"}};
    std::string_view text = *file;
    std::string_view line;
    while (nextLine(text, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, colon);
        for (Field& field : fields)
            if (field.name == name) {
                std::string_view rest = line.substr(colon + 1);
                if (const std::optional<std::uint64_t> value = nextNumber<std::uint64_t>(rest)) {
                    field.kibibytes = double(*value);
                    field.seen = true;
                }
                break;
            }
    }
    if (!fields[memTotal].seen) return std::nullopt;
    const auto bytes = [&](int field) { return fields[field].kibibytes * 1024; };
    // Figures no machine can have make no reading: more memory than a processor can address, a part of the memory
    // larger than all of it, more swap than can be made, or more of it free than there is.
    if (!(bytes(memTotal) > 0 && bytes(memTotal) <= largestMemory)) return std::nullopt;
    for (int part = anonPages; part <= sReclaimable; ++part)
        if (bytes(part) > bytes(memTotal)) return std::nullopt;
    if (bytes(swapTotal) > largestSwap || bytes(swapFree) > bytes(swapTotal)) return std::nullopt;
    SystemMemoryUsage usage;
    usage.total = bytes(memTotal);
    usage.app = bytes(anonPages) + bytes(shmem);
    usage.wired = bytes(sUnreclaim) + bytes(kernelStack) + bytes(pageTables);
    usage.compressed = bytes(zswap);
    // Shared memory sits in Cached too, and is counted as app memory.
    usage.cached = std::max(bytes(buffers) + bytes(cachedPages) - bytes(shmem) + bytes(sReclaimable), 0.0);
    usage.swapUsed = std::max(bytes(swapTotal) - bytes(swapFree), 0.0);

    if (const std::optional<std::string_view> pressure = m_pressure.read(buffer(), 1024)) {
        std::string_view lines = *pressure;
        std::optional<double> some;
        std::optional<double> full;
        while (nextLine(lines, line)) {
            if (startsWith(line, "some "))
                some = averageOverTenSeconds(line);
            else if (startsWith(line, "full "))
                full = averageOverTenSeconds(line);
        }
        // A share of time: a figure outside 0…100 says nothing.
        const auto stalls = [](const std::optional<double>& share) { return share && *share >= 10 && *share <= 100; };
        if (stalls(full))
            usage.pressure = SystemMemoryPressure::critical;
        else if (stalls(some))
            usage.pressure = SystemMemoryPressure::warning;
    }
    return usage;
}

namespace {

QString firstLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.read(256)).section(u'\n', 0, 0).trimmed();
}

bool inRange(double celsius) {
    return std::isfinite(celsius) && celsius > 1 && celsius < 130;
}

// A sensor's limit: a temperature it could read, else none (a limit of -1e9 would make every reading past it).
std::optional<double> limitIn(const QString& path) {
    bool ok = false;
    const double celsius = firstLine(path).toDouble(&ok) / 1000;
    return ok && inRange(celsius) ? std::optional<double>(celsius) : std::nullopt;
}

// The processor's own sensors: Intel's cores, AMD's dies and control temperature, the ARM boards' processor zone.
bool isProcessorSensor(const QString& chip, const QString& label) {
    if (chip == QLatin1String("coretemp")) return label.startsWith(QLatin1String("Core "));
    if (chip == QLatin1String("k10temp") || chip == QLatin1String("zenpower"))
        return label.startsWith(QLatin1String("Tccd")) || label == QLatin1String("Tctl");
    return chip == QLatin1String("cpu_thermal");
}

} // namespace

bool KernelSystemMonitors::isHardwareInterface(std::string_view name) const {
    // The path is built on the stack: a pass allocates nothing.
    char path[512];
    const std::size_t folder = m_netFolder.size();
    if (name.empty() || name.find('/') != std::string_view::npos || folder + name.size() + 8 > sizeof path)
        return false;
    std::memcpy(path, m_netFolder.data(), folder);
    std::memcpy(path + folder, name.data(), name.size());
    std::memcpy(path + folder + name.size(), "/device", 8);
    return ::access(path, F_OK) == 0;
}

bool KernelSystemMonitors::readInterfaceCounters(std::vector<SystemInterfaceCounters>& counters) {
    // The records are overwritten in place, so that an interface listed again keeps its name's text: a pass
    // allocates only for a new interface.
    std::size_t used = 0;
    const std::optional<std::string_view> file = m_netdev.read(buffer(), bufferSize);
    if (!file) {
        counters.clear();
        return false;
    }
    std::string_view text = *file;
    std::string_view line;
    // Two header lines, then "  name: rx_bytes rx_packets … (8 fields) tx_bytes …".
    for (int header = 0; header < 2; ++header)
        if (!nextLine(text, line)) {
            counters.clear();
            return false;
        }
    while (nextLine(text, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = line.substr(0, colon);
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        if (!isHardwareInterface(name)) continue;
        std::string_view fields = line.substr(colon + 1);
        std::uint64_t values[9] = {};
        bool complete = true;
        for (std::uint64_t& value : values) {
            const std::optional<std::uint64_t> read = nextNumber<std::uint64_t>(fields);
            if (!read) {
                complete = false;
                break;
            }
            value = *read;
        }
        if (!complete) continue;
        const QLatin1StringView latin(name.data(), qsizetype(name.size()));
        if (used == counters.size())
            counters.push_back({QString(latin), 0, 0});
        else if (counters[used].name != latin)
            counters[used].name = QString(latin);
        counters[used].received = values[0];
        counters[used].sent = values[8];
        ++used;
    }
    counters.resize(used);
    return true;
}

std::optional<SystemNetworkInterface::Kind> KernelSystemMonitors::hardwareInterfaceKind(const QString& name) const {
    if (!isHardwareInterface(QFile::encodeName(name).toStdString())) return std::nullopt;
    const QString folder = QString::fromStdString(m_netFolder) + name;
    if (QFileInfo::exists(folder + QStringLiteral("/wireless")) ||
        QFileInfo::exists(folder + QStringLiteral("/phy80211")))
        return SystemNetworkInterface::Kind::wifi;
    if (firstLine(folder + QStringLiteral("/type")) == QLatin1String("1"))
        return SystemNetworkInterface::Kind::ethernet;
    return SystemNetworkInterface::Kind::other;
}

std::vector<SystemNetworkInterface> KernelSystemMonitors::readNetworkInterfaces() {
    std::vector<SystemNetworkInterface> interfaces;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return interfaces;
    const auto entryOf = [&interfaces](const QString& name) -> SystemNetworkInterface& {
        for (SystemNetworkInterface& interface : interfaces)
            if (interface.name == name) return interface;
        interfaces.push_back({name, SystemNetworkInterface::Kind::other, {}, {}, 0, 0});
        return interfaces.back();
    };
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name || !entry->ifa_addr || !isHardwareInterface(entry->ifa_name)) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        // A Linux socket address carries no length of its own: the family's gives it.
        const socklen_t length = family == AF_INET ? socklen_t(sizeof(sockaddr_in)) : socklen_t(sizeof(sockaddr_in6));
        char host[NI_MAXHOST] = {};
        if (::getnameinfo(entry->ifa_addr, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) continue;
        QString address = QString::fromUtf8(host);
        const QString name = QString::fromUtf8(entry->ifa_name);
        if (family == AF_INET) {
            entryOf(name).ipv4 << address;
        } else if (!address.startsWith(QLatin1String("fe80"), Qt::CaseInsensitive)) {
            entryOf(name).ipv6 << address.section(u'%', 0, 0);
        }
    }
    ::freeifaddrs(list);

    std::vector<SystemInterfaceCounters> counters;
    readInterfaceCounters(counters);
    for (SystemNetworkInterface& interface : interfaces) {
        for (const SystemInterfaceCounters& counter : counters)
            if (counter.name == interface.name) {
                interface.received = counter.received;
                interface.sent = counter.sent;
                break;
            }
        interface.kind = hardwareInterfaceKind(interface.name).value_or(SystemNetworkInterface::Kind::other);
    }
    std::stable_sort(
        interfaces.begin(), interfaces.end(),
        [](const SystemNetworkInterface& a, const SystemNetworkInterface& b) { return naturalLess(a.name, b.name); });
    return interfaces;
}

namespace {

// Names in the order people read them: numbers inside by value ("en2" before "en10"), letters without regard to
// case, then in the locale's order. The collator's numeric mode is not there in every locale (not in "C").
bool naturalLess(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            QStringView numberA = QStringView(a).mid(i, endA - i);
            QStringView numberB = QStringView(b).mid(j, endB - j);
            while (numberA.size() > 1 && numberA.front() == u'0')
                numberA = numberA.mid(1);
            while (numberB.size() > 1 && numberB.front() == u'0')
                numberB = numberB.mid(1);
            if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
            if (const int order = numberA.compare(numberB); order != 0) return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        const QChar x = a[i].toCaseFolded();
        const QChar y = b[j].toCaseFolded();
        if (x != y) return QString::localeAwareCompare(QString(x), QString(y)) < 0;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
    return a < b;
}

// udev writes a label's unsafe bytes (blanks, slashes…) as \xNN.
QString unescapedLabel(const QString& name) {
    QByteArray bytes = QFile::encodeName(name);
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\' && i + 3 < bytes.size() && bytes[i + 1] == 'x') {
            bool ok = false;
            const int code = bytes.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(bytes[i]);
    }
    return QString::fromUtf8(out);
}

} // namespace

QHash<QString, QString> KernelSystemMonitors::labels() const {
    QHash<QString, QString> byDevice;
    const QDir folder(m_labelFolder);
    for (const QFileInfo& link : folder.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        // The device the link names, also when it is not there to be resolved.
        const QString device = link.canonicalFilePath().isEmpty() ? link.symLinkTarget() : link.canonicalFilePath();
        if (!device.isEmpty() && !byDevice.contains(device)) byDevice.insert(device, unescapedLabel(link.fileName()));
    }
    return byDevice;
}

std::optional<SystemVolume> KernelSystemMonitors::volumeAt(const QString& mountPoint, const QString& source,
                                                           const QHash<QString, QString>& labels) const {
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(mountPoint).constData(), &info) != 0) return std::nullopt;
    // A file system says what it likes (a FUSE one above all): sizes past the byte count's range, or more free than
    // there is, make no volume.
    qint64 total = 0;
    qint64 available = 0;
    if (info.f_blocks > std::uint64_t(std::numeric_limits<qint64>::max()) || info.f_bavail > info.f_blocks ||
        __builtin_mul_overflow(qint64(info.f_blocks), qint64(info.f_frsize), &total) ||
        __builtin_mul_overflow(qint64(info.f_bavail), qint64(info.f_frsize), &available) || total <= 0)
        return std::nullopt;
    SystemVolume volume;
    volume.id = mountPoint;
    volume.total = total;
    volume.available = available;
    const QString device = source.isEmpty() ? QString() : QFileInfo(source).canonicalFilePath();
    const QString label = labels.value(device.isEmpty() ? source : device);
    volume.name = !label.isEmpty()                   ? label
                  : mountPoint == QLatin1String("/") ? mountPoint
                                                     : QFileInfo(mountPoint).fileName();
    return volume;
}

std::optional<SystemVolume> KernelSystemMonitors::readVolume(const QString& path) {
    QString source;
    for (const MountEntry& entry : readMountTable(m_mountTable))
        if (entry.mountPoint == path) source = entry.source; // the last mount over a path is the one seen
    return volumeAt(path, source, labels());
}

std::vector<SystemVolume> KernelSystemMonitors::readMountedVolumes() {
    std::vector<SystemVolume> volumes;
    const QHash<QString, QString> byDevice = labels();
    QSet<QString> seen;
    for (const MountEntry& entry : readMountTable(m_mountTable)) {
        const bool root = entry.mountPoint == QLatin1String("/");
        if (seen.contains(entry.mountPoint)) continue;
        if (!root && (!entry.source.startsWith(QLatin1String("/dev/")) ||
                      !localFileSystemTypes().contains(entry.type) || !isShownMount(entry.mountPoint, m_home)))
            continue;
        seen.insert(entry.mountPoint);
        if (std::optional<SystemVolume> volume = volumeAt(entry.mountPoint, entry.source, byDevice))
            volumes.push_back(std::move(*volume));
    }
    std::stable_sort(volumes.begin(), volumes.end(), [](const SystemVolume& a, const SystemVolume& b) {
        const bool aRoot = a.id == QLatin1String("/");
        const bool bRoot = b.id == QLatin1String("/");
        if (aRoot != bRoot) return aRoot;
        return naturalLess(a.name, b.name);
    });
    return volumes;
}

std::optional<double> KernelSystemMonitors::readMillidegrees(KeptFile& file) {
    const std::optional<std::string_view> text = file.read(buffer(), 64);
    if (!text) return std::nullopt;
    std::string_view rest = *text;
    const std::optional<long long> value = nextNumber<long long>(rest);
    if (!value) return std::nullopt;
    return double(*value) / 1000;
}

void KernelSystemMonitors::listSensors() {
    m_sensorsListed = true;
    m_sensors.clear();
    m_zone.reset();
    const QDir monitors(m_sysRoot + QStringLiteral("/class/hwmon"));
    for (const QString& monitor : monitors.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = monitors.filePath(monitor);
        const QString chip = firstLine(folder + QStringLiteral("/name"));
        if (chip.isEmpty()) continue;
        const QStringList inputs = QDir(folder).entryList({QStringLiteral("temp*_input")}, QDir::Files | QDir::System);
        for (const QString& input : inputs) {
            if (m_sensors.size() >= maximumSensors) break;
            const QString stem = folder + u'/' + input.chopped(6); // "tempN"
            const QString label = firstLine(stem + QStringLiteral("_label"));
            Sensor sensor;
            sensor.name = chip + u' ' + (label.isEmpty() ? input.chopped(6) : label);
            sensor.path = QFile::encodeName(folder + u'/' + input).toStdString();
            sensor.processor = isProcessorSensor(chip, label);
            sensor.high = limitIn(stem + QStringLiteral("_max"));
            sensor.critical = limitIn(stem + QStringLiteral("_crit"));
            m_sensors.push_back(std::move(sensor));
        }
    }
    std::stable_sort(m_sensors.begin(), m_sensors.end(),
                     [](const Sensor& a, const Sensor& b) { return naturalLess(a.name, b.name); });
    // Descriptors are kept for the first inputs only, as for the processes' files; the rest are read by opening.
    const std::size_t keptSensors = std::min(maximumKeptSensors, m_keptLimit);
    for (std::size_t i = 0; i < m_sensors.size(); ++i)
        m_sensors[i].input = std::make_unique<KeptFile>(std::move(m_sensors[i].path), i < keptSensors);

    // Without a processor sensor, the processor's thermal zone stands in: the package, else the ARM processor's,
    // else the firmware's.
    const QDir zones(m_sysRoot + QStringLiteral("/class/thermal"));
    const QStringList zoneFolders = zones.entryList({QStringLiteral("thermal_zone*")}, QDir::Dirs, QDir::Name);
    for (const char* wanted : {"x86_pkg_temp", "cpu-thermal", "acpitz"}) {
        for (const QString& zone : zoneFolders)
            if (firstLine(zones.filePath(zone) + QStringLiteral("/type")) == QLatin1String(wanted)) {
                Sensor sensor;
                sensor.name = QString::fromLatin1(wanted);
                sensor.input = std::make_unique<KeptFile>(
                    QFile::encodeName(zones.filePath(zone) + QStringLiteral("/temp")).toStdString());
                sensor.processor = true;
                m_zone = std::move(sensor);
                break;
            }
        if (m_zone) break;
    }
}

std::optional<SystemTemperatureReading> KernelSystemMonitors::readTemperature() {
    if (!m_sensorsListed) listSensors();
    SystemTemperatureReading reading;
    reading.sensors.reserve(m_sensors.size());
    double sum = 0;
    int count = 0;
    bool failed = false;
    const auto judge = [&reading](const Sensor& sensor, double celsius) {
        if (sensor.critical && celsius >= *sensor.critical)
            reading.thermalState = 3;
        else if (sensor.high && celsius >= *sensor.high)
            reading.thermalState = std::max(reading.thermalState, 2);
    };
    for (auto it = m_sensors.begin(); it != m_sensors.end();) {
        const std::optional<double> celsius = readMillidegrees(*it->input);
        // An input that cannot be read (a channel with nothing attached, a device gone) is dropped from the list.
        if (!celsius) {
            it = m_sensors.erase(it);
            failed = true;
            continue;
        }
        const Sensor& sensor = *it++;
        if (!inRange(*celsius)) continue;
        reading.sensors.push_back({sensor.name, *celsius});
        if (!sensor.processor) continue;
        sum += *celsius;
        reading.peak = count == 0 ? *celsius : std::max(reading.peak, *celsius);
        ++count;
        judge(sensor, *celsius);
    }
    if (count > 0) {
        reading.cpu = sum / count;
        return reading;
    }
    // No processor sensor could be read, and one went away: the next read lists them afresh, in case they came back.
    const std::optional<double> celsius = m_zone ? readMillidegrees(*m_zone->input) : std::nullopt;
    if (failed || (m_zone && !celsius)) m_sensorsListed = false;
    if (!celsius || !inRange(*celsius)) return std::nullopt;
    SystemTemperatureReading fallback;
    fallback.cpu = fallback.peak = *celsius;
    fallback.sensors = {{m_zone->name, *celsius}};
    fallback.isFallback = true;
    return fallback;
}

} // namespace platform::x11

namespace platform::x11 {

namespace {

// A <pid>/stat line as a sample, and whether it is one of the kernel's threads.
bool parseProcessStat(std::string_view text, pid_t pid, std::uint64_t ticksPerSecond, std::uint64_t pageSize,
                      SystemProcessSample& sample, bool* kernelThread = nullptr) {
    const std::optional<procfs::StatLine> line = procfs::parseStatLine(text);
    // More resident memory than any machine has is a damaged line.
    if (!line || double(line->residentPages) * double(pageSize) > KernelSystemMonitors::largestMemory) return false;
    sample.pid = pid;
    sample.parent = line->parent;
    sample.busyNanoseconds = procfs::ticksToNanoseconds(line->userTicks + line->systemTicks, ticksPerSecond);
    sample.startTime = line->startTicks;
    sample.residentBytes = line->residentPages * pageSize;
    if (kernelThread) *kernelThread = line->isKernelThread();
    return true;
}

} // namespace

bool KernelSystemMonitors::readProcesses(std::vector<SystemProcessSample>& processes) {
    processes.clear();
    if (m_procFd < 0) m_procFd = ::open(m_procRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_procFd < 0) return false;
    if (::lseek(m_procFd, 0, SEEK_SET) != 0) {
        ::close(m_procFd);
        m_procFd = -1;
        return false;
    }
    if (m_nextKeptStats.capacity() < m_keptLimit) {
        // Both at their bound from the first pass, so none grows later.
        m_nextKeptStats.reserve(m_keptLimit);
        m_keptStats.reserve(m_keptLimit);
    }
    m_nextKeptStats.clear();
    // The pids passed over last time are skipped without a read: the kernel's threads (which no user runs, so none
    // is shown) stay the kernel's, and a stat file that cannot be read stays so. Looked at afresh now and then.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t nanoseconds = std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    if (++m_passesSinceRecheck >= passesBetweenRechecks ||
        nanoseconds - m_lastPassNanoseconds > std::int64_t(10) * 1'000'000'000) {
        m_passedPids.clear();
        m_passesSinceRecheck = 0;
    }
    m_lastPassNanoseconds = nanoseconds;
    if (m_nextPassedPids.capacity() < maximumPassedPids) {
        m_nextPassedPids.reserve(maximumPassedPids);
        m_passedPids.reserve(maximumPassedPids);
    }
    m_nextPassedPids.clear();
    const auto passOver = [this](pid_t pid) {
        if (m_nextPassedPids.size() < maximumPassedPids) m_nextPassedPids.push_back(pid);
    };
    // The kept descriptors not carried over belong to processes that ended: closed once the listing is over.
    const auto closeUncarried = [this] {
        for (const KeptStat& kept : m_keptStats)
            if (kept.fd >= 0) ::close(kept.fd);
        m_keptStats.swap(m_nextKeptStats);
        std::sort(m_keptStats.begin(), m_keptStats.end(),
                  [](const KeptStat& a, const KeptStat& b) { return a.pid < b.pid; });
        m_passedPids.swap(m_nextPassedPids);
        std::sort(m_passedPids.begin(), m_passedPids.end());
    };
    // The start of the file; 0 when nothing was read. Every user's stat file may be read: only a process's
    // executable and memory maps are its owner's.
    const auto readStat = [](int fd, char* into, std::size_t capacity) -> ssize_t {
        ssize_t length = 0;
        do
            length = ::pread(fd, into, capacity, 0);
        while (length < 0 && errno == EINTR);
        return std::max<ssize_t>(length, 0);
    };
    char* const entries = buffer();
    for (;;) {
        const long got = procfs::readFolderEntries(m_procFd, entries, bufferSize);
        if (got < 0) {
            closeUncarried();
            return false;
        }
        if (got == 0) break;
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const procfs::DirectoryEntry*>(entries + at);
            at += entry->length;
            const std::optional<pid_t> pid = procfs::processFolderName(entry->name);
            if (!pid) continue;
            if (std::binary_search(m_passedPids.begin(), m_passedPids.end(), *pid)) {
                passOver(*pid);
                continue;
            }
            char line[1024];
            ssize_t length = 0;
            int fd = -1;
            const auto kept = std::lower_bound(m_keptStats.begin(), m_keptStats.end(), *pid,
                                               [](const KeptStat& k, pid_t p) { return k.pid < p; });
            if (kept != m_keptStats.end() && kept->pid == *pid && kept->fd >= 0) {
                fd = std::exchange(kept->fd, -1);
                length = readStat(fd, line, sizeof line);
                // A process of that pid ended (and another may have it now): the file is opened again.
                if (length == 0) {
                    ::close(fd);
                    fd = -1;
                }
            }
            if (fd < 0) {
                char path[32];
                if (!procfs::processFilePath(*pid, "stat", path, sizeof path)) continue;
                fd = ::openat(m_procFd, path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
                // Ended meanwhile, or hidden from this user (a /proc mounted with hidepid).
                if (fd < 0) {
                    if (errno == EACCES || errno == EPERM) passOver(*pid);
                    continue;
                }
                length = readStat(fd, line, sizeof line);
            }
            SystemProcessSample sample;
            bool kernelThread = false;
            if (length > 0 && parseProcessStat(std::string_view(line, std::size_t(length)), *pid, m_ticksPerSecond,
                                               m_pageSize, sample, &kernelThread)) {
                if (kernelThread) {
                    passOver(*pid);
                    ::close(fd);
                    continue;
                }
                processes.push_back(sample);
                if (m_nextKeptStats.size() < m_keptLimit) {
                    m_nextKeptStats.push_back({*pid, fd});
                    continue;
                }
            }
            ::close(fd);
        }
    }
    closeUncarried();
    return true;
}

std::optional<SystemProcessFacts> KernelSystemMonitors::readProcessFacts(pid_t pid) {
    if (pid <= 0) return std::nullopt;
    if (m_procFd < 0) m_procFd = ::open(m_procRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_procFd < 0) return std::nullopt;
    char name[16];
    if (!procfs::processFilePath(pid, {}, name, sizeof name)) return std::nullopt;
    const int folder = ::openat(m_procFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return std::nullopt;
    // The start of a file, at most the buffer's size (a long argument list is cut there).
    const auto readStart = [folder](const char* file, char* into, std::size_t capacity) {
        return procfs::readStart(folder, file, into, capacity);
    };
    SystemProcessFacts facts;
    char text[4096];
    const long statLength = readStart("stat", text, sizeof text);
    SystemProcessSample sample;
    if (statLength <= 0 ||
        !parseProcessStat(std::string_view(text, std::size_t(statLength)), pid, m_ticksPerSecond, m_pageSize, sample)) {
        ::close(folder);
        return std::nullopt;
    }
    facts.parent = sample.parent;
    // The kernel's name of the command, between the first "(" and the last ")": what names a process whose
    // executable is its owner's to see.
    const std::string_view stat(text, std::size_t(statLength));
    if (const std::size_t open = stat.find('('), close = stat.rfind(')');
        open != std::string_view::npos && close != std::string_view::npos && close > open)
        facts.commandName = QString::fromUtf8(stat.data() + open + 1, qsizetype(close - open - 1));
    const long argumentsLength = readStart("cmdline", text, sizeof text);
    for (std::string_view rest(text, std::size_t(std::max(argumentsLength, 0L))); !rest.empty();) {
        const std::size_t nul = rest.find('\0');
        facts.arguments.push_back(QString::fromUtf8(rest.data(), qsizetype(std::min(nul, rest.size()))));
        if (nul == std::string_view::npos) break;
        rest.remove_prefix(nul + 1);
    }
    char target[4096];
    const ssize_t targetLength = ::readlinkat(folder, "exe", target, sizeof target);
    if (targetLength > 0 && std::size_t(targetLength) < sizeof target) {
        std::string_view path(target, std::size_t(targetLength));
        // A replaced program is still named by its path.
        constexpr std::string_view deleted = " (deleted)";
        if (path.size() > deleted.size() && path.substr(path.size() - deleted.size()) == deleted)
            path.remove_suffix(deleted.size());
        facts.executablePath = QString::fromUtf8(path.data(), qsizetype(path.size()));
    }
    ::close(folder);
    return facts;
}

} // namespace platform::x11
