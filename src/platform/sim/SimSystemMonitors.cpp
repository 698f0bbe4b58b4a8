/*
 * Serves system readings from values set beforehand and counts the reads. One mutex guards the
 * values, the counters and the process table pointer, so setters and readers may run on different
 * threads. Most readings are copied out under that lock, while the process readings copy only the
 * table pointer and query the table after letting go. A read is counted before its outcome is
 * known, so failed reads count too.
 */
#include "platform/sim/SimSystemMonitors.h"

#include "platform/sim/SimProcessTable.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <unistd.h>

namespace platform::sim {

// Replaces whatever the caller's vector held; an empty result stands for a failed reading.
void SimSystemMonitors::readCPUTicks(std::vector<SystemCPUTicks>& ticks) {
    const QMutexLocker lock(&m_mutex);
    ++m_cpuReads;
    ticks = m_ticks;
}

std::optional<std::array<double, 3>> SimSystemMonitors::readLoadAverages() {
    const QMutexLocker lock(&m_mutex);
    ++m_loadReads;
    return m_loads;
}

std::optional<SystemMemoryUsage> SimSystemMonitors::readMemoryUsage() {
    const QMutexLocker lock(&m_mutex);
    ++m_memoryReads;
    return m_memory;
}

std::optional<SystemTemperatureReading> SimSystemMonitors::readTemperature() {
    const QMutexLocker lock(&m_mutex);
    ++m_temperatureReads;
    return m_temperature;
}

void SimSystemMonitors::setTemperature(std::optional<SystemTemperatureReading> reading) {
    const QMutexLocker lock(&m_mutex);
    m_temperature = std::move(reading);
}

int SimSystemMonitors::temperatureReadCount() const {
    const QMutexLocker lock(&m_mutex);
    return m_temperatureReads;
}

// Tells no interfaces from no reading: an empty list gives true, none gives false, and the
// caller's vector ends up empty in both cases. Until something is set the reading succeeds with an
// empty list.
bool SimSystemMonitors::readInterfaceCounters(std::vector<SystemInterfaceCounters>& counters) {
    const QMutexLocker lock(&m_mutex);
    ++m_networkReads;
    counters = m_interfaces.value_or(std::vector<SystemInterfaceCounters>());
    return m_interfaces.has_value();
}

void SimSystemMonitors::setInterfaceCounters(std::optional<std::vector<SystemInterfaceCounters>> counters) {
    const QMutexLocker lock(&m_mutex);
    m_interfaces = std::move(counters);
}

int SimSystemMonitors::networkReadCount() const {
    const QMutexLocker lock(&m_mutex);
    return m_networkReads;
}

std::vector<SystemNetworkInterface> SimSystemMonitors::readNetworkInterfaces() {
    const QMutexLocker lock(&m_mutex);
    // Shares its counter with readInterfaceCounters, so one call of each makes networkReadCount 2.
    ++m_networkReads;
    return m_networkInterfaces;
}

void SimSystemMonitors::setNetworkInterfaces(std::vector<SystemNetworkInterface> interfaces) {
    const QMutexLocker lock(&m_mutex);
    m_networkInterfaces = std::move(interfaces);
}

std::optional<SystemVolume> SimSystemMonitors::readVolume(const QString& path) {
    const QMutexLocker lock(&m_mutex);
    ++m_volumeReads;
    // The path must equal the volume's id exactly: with "/" and "/Volumes/Data" set,
    // "/Volumes/Data/file" finds nothing. Of two volumes with the same id the first wins.
    for (const SystemVolume& volume : m_volumes)
        if (volume.id == path) return volume;
    return std::nullopt;
}

std::vector<SystemVolume> SimSystemMonitors::readMountedVolumes() {
    const QMutexLocker lock(&m_mutex);
    ++m_volumeReads;
    return m_volumes;
}

void SimSystemMonitors::setVolumes(std::vector<SystemVolume> volumes) {
    const QMutexLocker lock(&m_mutex);
    m_volumes = std::move(volumes);
}

int SimSystemMonitors::volumeReadCount() const {
    const QMutexLocker lock(&m_mutex);
    return m_volumeReads;
}

void SimSystemMonitors::setCPUTicks(std::vector<SystemCPUTicks> ticks) {
    const QMutexLocker lock(&m_mutex);
    m_ticks = std::move(ticks);
}

void SimSystemMonitors::setLoadAverages(std::optional<std::array<double, 3>> loads) {
    const QMutexLocker lock(&m_mutex);
    m_loads = loads;
}

void SimSystemMonitors::setMemoryUsage(std::optional<SystemMemoryUsage> usage) {
    const QMutexLocker lock(&m_mutex);
    m_memory = usage;
}

void SimSystemMonitors::closeFiles() {
    const QMutexLocker lock(&m_mutex);
    ++m_closes;
}

int SimSystemMonitors::closeCount() const {
    const QMutexLocker lock(&m_mutex);
    return m_closes;
}

int SimSystemMonitors::readCount() const {
    const QMutexLocker lock(&m_mutex);
    // Added up under one lock, so the total belongs to a single moment. Closes and the per-pid
    // facts reads have counters of their own and are not part of it.
    return m_cpuReads + m_loadReads + m_memoryReads + m_temperatureReads + m_networkReads + m_volumeReads +
           m_processReads;
}

// The table is borrowed, not owned; null detaches it, after which process lists are empty and
// facts are absent.
void SimSystemMonitors::attachProcessTable(const SimProcessTable* table) {
    const QMutexLocker lock(&m_mutex);
    m_processTable = table;
}

int SimSystemMonitors::processReadCount() const {
    const QMutexLocker lock(&m_mutex);
    return m_processReads;
}

int SimSystemMonitors::factsReadCount(pid_t pid) const {
    const QMutexLocker lock(&m_mutex);
    // Looks up with find because operator[] would insert an entry and cannot be used in a const
    // method.
    const auto found = m_factsReads.find(pid);
    return found == m_factsReads.end() ? 0 : found->second;
}

// Gives nothing without a table or for a process no longer alive, yet the attempt is counted for
// that pid.
std::optional<SystemProcessFacts> SimSystemMonitors::readProcessFacts(pid_t pid) {
    const SimProcessTable* table = nullptr;
    {
        const QMutexLocker lock(&m_mutex);
        table = m_processTable;
        ++m_factsReads[pid];
    }
    if (!table || !table->isAlive(pid)) return std::nullopt;
    SystemProcessFacts facts;
    facts.parent = table->parent(pid).value_or(0);
    // As the kernel tells it: another user's executable is theirs to see, its command name (15 bytes of the
    // program's file name) anyone's.
    const QString path = table->executablePath(pid).value_or(QString());
    // A process with no known owner counts as the current user's, so its path is given.
    if (table->owner(pid).value_or(::getuid()) == ::getuid()) facts.executablePath = path;
    facts.arguments = table->arguments(pid);
    // Cut in UTF-8 bytes, not characters: "SystemUIServerHelper" becomes "SystemUIServerH". It
    // comes from the local path, so it is filled in even when the executable is withheld.
    facts.commandName = QString::fromUtf8(QFileInfo(path).fileName().toUtf8().left(15));
    return facts;
}

// Clears the caller's vector first, so no samples of an earlier read remain. Having no table
// counts as a successful reading of no processes.
bool SimSystemMonitors::readProcesses(std::vector<SystemProcessSample>& processes) {
    processes.clear();
    const SimProcessTable* table = nullptr;
    {
        const QMutexLocker lock(&m_mutex);
        ++m_processReads;
        table = m_processTable;
    }
    if (!table) return true;
    for (const pid_t pid : table->allProcessIDs()) {
        const std::optional<ProcessTable::TaskUsage> usage = table->taskUsage(pid);
        // A process without usage figures is left out entirely, not listed with zeros.
        if (!usage) continue;
        SystemProcessSample sample;
        sample.pid = pid;
        sample.parent = table->parent(pid).value_or(0);
        const std::optional<QDateTime> started = table->startTime(pid);
        // Milliseconds since the epoch, with 0 for an unknown start; an unknown parent is 0 as
        // well.
        sample.startTime = started ? std::uint64_t(started->toMSecsSinceEpoch()) : 0;
        sample.busyNanoseconds = usage->busyNanoseconds;
        sample.residentBytes = usage->residentBytes;
        processes.push_back(sample);
    }
    return true;
}

int SimSystemMonitors::cpuReadCount() const {
    const QMutexLocker lock(&m_mutex);
    return m_cpuReads;
}

int SimSystemMonitors::memoryReadCount() const {
    const QMutexLocker lock(&m_mutex);
    return m_memoryReads;
}

} // namespace platform::sim
