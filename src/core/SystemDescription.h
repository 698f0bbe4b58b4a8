#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace quayline {

// Facts about this machine for the debug log's session header. A fact that cannot be read is empty.
struct SystemDescription {
    QString distribution;  // os-release PRETTY_NAME
    QString kernelRelease; // uname release
    QString hardwareModel; // DMI product name
    QString processor;     // /proc/cpuinfo "model name"
    std::optional<std::uint64_t> physicalMemoryBytes;
    std::optional<long> processorCount;

    // Reads the facts of the running machine; may touch the disk.
    static SystemDescription current();

    static QString prettyNameFromOsRelease(const QByteArray& osRelease);
    static QString modelNameFromCpuInfo(const QByteArray& cpuInfo);

    // "Linux: <distribution> (kernel <release>)"
    QString operatingSystemLine() const;
    // "Hardware: <model>, <processor>, <memory> GB RAM, <count> cores"
    QString hardwareLine() const;
};

} // namespace quayline
