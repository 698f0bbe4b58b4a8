/*
 * Gives the tracking and facade tests a capture of log lines and makers of window records and
 * plain images.
 */
#pragma once

#include "paneforge/Logger.h"
#include "paneforge/tracking/CapturedWindow.h"
#include "platform/sim/SimDesktop.h"

#include <QMutex>
#include <QStringList>

namespace paneforge::test {

// Collects the package's log lines ("message | details") while it lives.
class LogCapture {
public:
    // The handler is shared by the whole process and holds this object's address, so the
    // destructor has to clear it. Logging itself stays enabled afterwards.
    LogCapture() {
        Logger::setEnabled(true);
        Logger::setHandler([this](const QString&, const QString& message, const QString& details) {
            QMutexLocker lock(&m_mutex);
            m_lines.append(message + QStringLiteral(" | ") + details);
        });
    }
    ~LogCapture() { Logger::setHandler({}); }

    // Returns a copy taken under the lock, as lines may arrive from other threads while a test
    // reads.
    QStringList lines() const {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    int count(const QString& message) const {
        int n = 0;
        // The separator is part of the prefix, so a longer message that starts with the same words
        // is not counted.
        for (const QString& line : lines())
            if (line.startsWith(message + QStringLiteral(" | "))) ++n;
        return n;
    }
    bool has(const QString& message, const QString& details) const {
        return lines().contains(message + QStringLiteral(" | ") + details);
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// A record of a window of `pid` whose element id is the window id unless given.
inline CapturedWindow makeWindow(std::uint32_t id, std::int32_t pid, const QDateTime& time, quint64 elementID = 0) {
    CapturedWindow window;
    window.id = id;
    window.ownerPID = pid;
    window.title = QStringLiteral("Window %1").arg(id);
    window.ownerBundleID = QStringLiteral("app.%1").arg(pid);
    window.bounds = QRectF(10, 20, 400, 300);
    window.isVisible = true;
    window.creationTime = time;
    window.lastInteractionTime = time;
    // An elementID of 0 stands for "same as the window id", so 0 itself cannot be asked for.
    window.axElement = {pid, elementID ? elementID : id, {}};
    window.appAxElement = {pid, 0, {}};
    return window;
}

inline QImage solidImage(QColor color) {
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

} // namespace paneforge::test
