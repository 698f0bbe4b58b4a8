#include "paneforge/Logger.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <memory>

namespace paneforge {

namespace {

// Read on every line by any thread: the switch is atomic, the handler is swapped whole under a lock.
// Lock and handler are never destroyed: threads may log while the process exits, and the handler's
// captures (a logger with a thread of its own) must not be torn down by a static destructor.
std::atomic<bool> enabled{false};
std::atomic<Logger::SecondsSource> clockSource{nullptr};

QMutex& handlerLock() {
    static auto* lock = new QMutex;
    return *lock;
}

std::shared_ptr<const Logger::Handler>& installedHandler() {
    static auto* handler = new std::shared_ptr<const Logger::Handler>;
    return *handler;
}

// Created once, even when the first lines come from several threads at the same time.
const QLoggingCategory& channel() {
    static const QLoggingCategory category("com.paneforge.Paneforge", QtDebugMsg);
    return category;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

QString Logger::rawValue(Level level) {
    switch (level) {
    case Level::debug:
        return QStringLiteral("DEBUG");
    case Level::info:
        return QStringLiteral("INFO");
    case Level::warning:
        return QStringLiteral("WARN");
    case Level::error:
        return QStringLiteral("ERROR");
    }
    return {};
}

std::optional<Logger::Level> Logger::levelFromRawValue(const QString& rawValue) {
    for (Level level : {Level::debug, Level::info, Level::warning, Level::error})
        if (rawValue == Logger::rawValue(level)) return level;
    return std::nullopt;
}

void Logger::setHandler(Handler handler) {
    auto next = handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr;
    std::shared_ptr<const Handler> previous;
    {
        QMutexLocker lock(&handlerLock());
        previous = std::exchange(installedHandler(), std::move(next));
    }
    // `previous` is released here, outside the lock: its captures may log on destruction.
}

void Logger::setEnabled(bool value) {
    enabled.store(value, std::memory_order_release);
}

bool Logger::isEnabled() {
    return enabled.load(std::memory_order_acquire);
}

QString Logger::formatLine(Level level, const QString& message, const std::optional<QString>& details) {
    const QString time = QDateTime::currentDateTimeUtc().toString(Qt::ISODate); // 2026-12-21T23:12:20Z
    QString line = QStringLiteral("[%1] [%2] %3").arg(time, rawValue(level), message);
    if (details) line += QStringLiteral(" | ") + *details;
    return line;
}

void Logger::log(Level level, const QString& message, const std::optional<QString>& details) {
    if (!isEnabled()) return;
    std::shared_ptr<const Handler> handler;
    {
        QMutexLocker lock(&handlerLock());
        handler = installedHandler();
    }
    if (handler) {
        (*handler)(level, message, details);
        return;
    }
    const QByteArray line = formatLine(level, message, details).toUtf8();
    const QLoggingCategory& category = channel();
    switch (level) {
    case Level::debug:
        qCDebug(category, "%s", line.constData());
        break;
    case Level::info:
        qCInfo(category, "%s", line.constData());
        break;
    case Level::warning:
        qCWarning(category, "%s", line.constData());
        break;
    case Level::error:
        qCCritical(category, "%s", line.constData());
        break;
    }
}

void Logger::setClockForTesting(SecondsSource source) {
    clockSource.store(source);
}

double Logger::seconds() {
    const SecondsSource source = clockSource.load();
    return source ? source() : steadySeconds();
}

void Logger::reportDuration(const QString& label, const std::optional<QString>& details, double thresholdMs,
                            double elapsedMs) {
    if (elapsedMs > thresholdMs)
        warning(label + QStringLiteral(" took ") + QString::asprintf("%.1f", elapsedMs) + QStringLiteral("ms"),
                details);
}

} // namespace paneforge
