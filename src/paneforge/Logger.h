#pragma once

#include <QString>

#include <chrono>
#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace paneforge {

// The window package's one logging entry point. Silent until switched on; then each line goes to the
// handler the application installed, or, without one, to the "com.paneforge.Paneforge" logging
// category. Any thread may log; the handler is called on the logging thread.
class Logger {
public:
    enum class Level { debug, info, warning, error };
    static QString rawValue(Level level);
    // Exact match of "DEBUG", "INFO", "WARN" or "ERROR".
    static std::optional<Level> levelFromRawValue(const QString& rawValue);

    using Handler = std::function<void(Level level, const QString& message, const std::optional<QString>& details)>;

    // Stores the handler (an empty one removes it), releasing the previous one.
    static void setHandler(Handler handler);
    // A handler that takes the level as its raw text and no details as a null string.
    template <typename F>
    requires std::invocable<F&, const QString&, const QString&, const QString&> &&
        (!std::invocable<F&, Level, const QString&, const std::optional<QString>&>)static void setHandler(F handler) {
        setHandler(Handler([handler = std::move(handler)](Level level, const QString& message,
                                                          const std::optional<QString>& details) mutable {
            handler(rawValue(level), message, details.value_or(QString()));
        }));
    }

    static void setEnabled(bool enabled);
    static bool isEnabled();

    static void log(Level level, const QString& message, const std::optional<QString>& details = std::nullopt);
    static void debug(const QString& message, const std::optional<QString>& details = std::nullopt) {
        log(Level::debug, message, details);
    }
    static void info(const QString& message, const std::optional<QString>& details = std::nullopt) {
        log(Level::info, message, details);
    }
    static void warning(const QString& message, const std::optional<QString>& details = std::nullopt) {
        log(Level::warning, message, details);
    }
    static void error(const QString& message, const std::optional<QString>& details = std::nullopt) {
        log(Level::error, message, details);
    }

    // Runs the body; while logging is on, a body slower than `thresholdMs` logs a warning
    // "<label> took <ms>ms". Logging off: the clock is not read.
    template <typename Body>
    static decltype(auto) measure(const QString& label, const std::optional<QString>& details, double thresholdMs,
                                  Body&& body) {
        if (!isEnabled()) return std::forward<Body>(body)();
        const double start = seconds();
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            std::forward<Body>(body)();
            reportDuration(label, details, thresholdMs, (seconds() - start) * 1000.0);
        } else {
            decltype(auto) result = std::forward<Body>(body)();
            reportDuration(label, details, thresholdMs, (seconds() - start) * 1000.0);
            return result;
        }
    }

    // The line written when no handler is installed (without the trailing newline).
    static QString formatLine(Level level, const QString& message, const std::optional<QString>& details);

    // The clock measure() reads, in seconds; tests replace it (nullptr restores the steady clock).
    using SecondsSource = double (*)();
    static void setClockForTesting(SecondsSource source);

private:
    static double seconds();
    static void reportDuration(const QString& label, const std::optional<QString>& details, double thresholdMs,
                               double elapsedMs);
};

} // namespace paneforge
