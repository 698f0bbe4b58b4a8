#include "paneforge/Logger.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace paneforge {
namespace {

std::atomic<bool> enabled{false};

QMutex& handlerMutex() {
    static QMutex mutex;
    return mutex;
}

Logger::Handler& installedHandler() {
    static Logger::Handler handler;
    return handler;
}

} // namespace

void Logger::setHandler(Handler handler) {
    Handler previous;
    {
        QMutexLocker lock(&handlerMutex());
        previous = std::exchange(installedHandler(), std::move(handler));
    }
    // `previous` is released here, outside the lock: its captures may log on destruction.
}

void Logger::setEnabled(bool value) {
    enabled.store(value, std::memory_order_relaxed);
}

bool Logger::isEnabled() {
    return enabled.load(std::memory_order_relaxed);
}

void Logger::debug(const QString& message, const QString& details) {
    write(QStringLiteral("DEBUG"), message, details);
}
void Logger::info(const QString& message, const QString& details) {
    write(QStringLiteral("INFO"), message, details);
}
void Logger::warn(const QString& message, const QString& details) {
    write(QStringLiteral("WARN"), message, details);
}
void Logger::error(const QString& message, const QString& details) {
    write(QStringLiteral("ERROR"), message, details);
}

void Logger::write(const QString& level, const QString& message, const QString& details) {
    if (!isEnabled()) return;
    Handler handler;
    {
        QMutexLocker lock(&handlerMutex());
        handler = installedHandler();
    }
    if (handler) {
        handler(level, message, details);
        return;
    }
    const QString line = details.isNull() ? QStringLiteral("[Paneforge:%1] %2").arg(level, message)
                                          : QStringLiteral("[Paneforge:%1] %2 - %3").arg(level, message, details);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

} // namespace paneforge
