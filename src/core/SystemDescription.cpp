/*
 * Gathers facts about the running machine from system files and libc calls, then words them as two
 * lines for a log header. current() does the reading and passes raw file bytes to the two static
 * parsers, which do no I/O and so can be run on any text. A source that fails leaves its field
 * empty instead of stopping the rest. Only the two line builders turn an empty field into a
 * visible word, so callers can still tell a missing fact from a read one.
 */
#include "core/SystemDescription.h"

#include <QFile>
#include <QList>

#include <sys/utsname.h>
#include <unistd.h>

namespace quayline {

namespace {

const QString unknown = QStringLiteral("Unknown");

QString orUnknown(const QString& value) {
    return value.isEmpty() ? unknown : value;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// os-release values follow shell quoting: "double" (with \ escapes) or 'single'.
QString unquoteShellValue(const QByteArray& raw) {
    const QByteArray value = raw.trimmed();
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return QString::fromUtf8(value.mid(1, value.size() - 2));
    // A backslash is dropped and the character after it kept, so "A \"B\"" gives A "B". The bound
    // on i + 1 keeps the closing quote out of reach: a backslash right before it stays as text.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        QByteArray text;
        for (qsizetype i = 1; i < value.size() - 1; ++i) {
            if (value[i] == '\\' && i + 1 < value.size() - 1) ++i;
            text.append(value[i]);
        }
        return QString::fromUtf8(text);
    }
    return QString::fromUtf8(value);
}

} // namespace

SystemDescription SystemDescription::current() {
    SystemDescription description;
    QByteArray osRelease = readFile(QStringLiteral("/etc/os-release"));
    // An empty first file counts as missing too.
    if (osRelease.isEmpty()) osRelease = readFile(QStringLiteral("/usr/lib/os-release"));
    description.distribution = prettyNameFromOsRelease(osRelease);

    struct utsname names {};
    if (uname(&names) == 0) description.kernelRelease = QString::fromUtf8(names.release).trimmed();

    description.hardwareModel = QString::fromUtf8(readFile(QStringLiteral("/sys/class/dmi/id/product_name"))).trimmed();
    description.processor = modelNameFromCpuInfo(readFile(QStringLiteral("/proc/cpuinfo")));

    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Both factors are widened before multiplying, so the product can't overflow a 32-bit long.
    // sysconf gives -1 on failure, hence the tests for positive values.
    if (pages > 0 && pageSize > 0) description.physicalMemoryBytes = std::uint64_t(pages) * std::uint64_t(pageSize);
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    if (processors > 0) description.processorCount = processors;
    return description;
}

QString SystemDescription::prettyNameFromOsRelease(const QByteArray& osRelease) {
    for (const QByteArray& line : osRelease.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // 12 is the length of "PRETTY_NAME=". The first such line decides, even when its value is
        // empty.
        if (trimmed.startsWith("PRETTY_NAME=")) return unquoteShellValue(trimmed.mid(12)).trimmed();
    }
    return {};
}

QString SystemDescription::modelNameFromCpuInfo(const QByteArray& cpuInfo) {
    for (const QByteArray& line : cpuInfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The whole key must match, because cpuinfo also has a plain "model" line with a number.
        if (colon < 0 || line.left(colon).trimmed() != "model name") continue;
        // Cut at the first colon only, so later colons stay in the name. The first processor
        // listed speaks for all of them.
        return QString::fromUtf8(line.mid(colon + 1)).trimmed();
    }
    return {};
}

QString SystemDescription::operatingSystemLine() const {
    return QStringLiteral("Linux: ") + orUnknown(distribution) + QStringLiteral(" (kernel ") +
           orUnknown(kernelRelease) + QLatin1Char(')');
}

QString SystemDescription::hardwareLine() const {
    // Bytes are divided by 2^30: 17179869184 gives "16.0".
    const QString memory =
        physicalMemoryBytes ? QString::asprintf("%.1f", double(*physicalMemoryBytes) / 1073741824.0) : unknown;
    const QString count = processorCount ? QString::number(*processorCount) : unknown;
    return QStringLiteral("Hardware: ") + orUnknown(hardwareModel) + QStringLiteral(", ") + orUnknown(processor) +
           QStringLiteral(", ") + memory + QStringLiteral(" GB RAM, ") + count + QStringLiteral(" cores");
}

} // namespace quayline
