#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace paneforge {

// The window package's logger. It writes nothing anywhere while isEnabled is false; otherwise it hands
// each line to the one installed handler, or to stderr when none is installed.
class Logger {
public:
    // Level name ("DEBUG", "INFO", "WARN", "ERROR"), message, details (null when none).
    using Handler = std::function<void(const QString& level, const QString& message, const QString& details)>;

    // Installs the only handler; an empty handler removes it. Releases the previous one.
    static void setHandler(Handler handler);
    static void setEnabled(bool enabled);
    static bool isEnabled();

    static void debug(const QString& message, const QString& details = {});
    static void info(const QString& message, const QString& details = {});
    static void warn(const QString& message, const QString& details = {});
    static void error(const QString& message, const QString& details = {});

private:
    static void write(const QString& level, const QString& message, const QString& details);
};

} // namespace paneforge
