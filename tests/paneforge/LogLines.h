/*
 * Routes the shared logger into a list of text lines for the lifetime of one object, with a mutex
 * so that logging and reading may happen on different threads.
 */
#pragma once

#include "paneforge/Logger.h"

#include <QMutex>
#include <QStringList>

namespace paneforge::test {

// The package's log lines ("LEVEL message | details") while it lives.
class LogLines {
public:
    LogLines() {
        Logger::setEnabled(true);
        Logger::setHandler([this](const QString& level, const QString& message, const QString& details) {
            QMutexLocker lock(&m_mutex);
            m_lines.append(level + u' ' + message + QStringLiteral(" | ") + details);
        });
    }
    ~LogLines() {
        // The handler captures this object, so it must be removed before the members are
        // destroyed.
        Logger::setHandler({});
        Logger::setEnabled(false);
    }

    QStringList lines() const {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

} // namespace paneforge::test
