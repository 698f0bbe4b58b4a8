#pragma once

#include "platform/SystemMonitors.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace platform::x11 {

// The counters of /proc (or a folder standing in for it): stat, meminfo, pressure/memory and loadavg. Each file is
// opened once and read again from its start into one fixed buffer, so a pass allocates nothing.
class ProcSystemMonitors final : public SystemMonitors {
public:
    explicit ProcSystemMonitors(const QString& procRoot);
    ~ProcSystemMonitors() override;

    void readCPUTicks(std::vector<SystemCPUTicks>& ticks) override;
    std::optional<std::array<double, 3>> readLoadAverages() override;
    std::optional<SystemMemoryUsage> readMemoryUsage() override;

    // Larger than /proc/stat's processor lines on a machine of a thousand processors; a file longer than this
    // is read only this far.
    static constexpr std::size_t bufferSize = 64 * 1024;

private:
    class KeptFile {
    public:
        explicit KeptFile(std::string path) : m_path(std::move(path)) {}
        ~KeptFile();
        // The file's text from its start, at most `capacity` bytes; none when it cannot be opened or read.
        std::optional<std::string_view> read(char* buffer, std::size_t capacity);

    private:
        std::string m_path;
        int m_fd = -1;
    };

    char* buffer();

    KeptFile m_stat;
    KeptFile m_meminfo;
    KeptFile m_pressure;
    KeptFile m_loadavg;
    std::unique_ptr<char[]> m_buffer;
};

} // namespace platform::x11
