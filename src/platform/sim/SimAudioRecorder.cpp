/*
 * Simulates a recorder with one running path and a list of paths still being finished. record()
 * sets the running path and queues capturing; stop() moves it to the list and queues finish(),
 * which writes the file and reports it. A new recording can start while earlier ones are
 * finishing.
 */
#include "platform/sim/SimAudioRecorder.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace platform::sim {

bool SimAudioRecorder::record(const QString& path) {
    if (m_running || m_failsToStart || !QFileInfo(QFileInfo(path).path()).isDir()) return false;
    m_paths.append(path);
    m_running = path;
    if (!m_holdCapture)
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<SimAudioRecorder>(this), path] {
                // A recording stopped before this turn gets no capturing signal.
                if (self && self->m_running == path) Q_EMIT self->capturing(path);
            },
            Qt::QueuedConnection);
    return true;
}

void SimAudioRecorder::beginCapture() {
    if (m_running) Q_EMIT capturing(*m_running);
}

void SimAudioRecorder::stop() {
    if (!m_running) return;
    const QString path = *std::exchange(m_running, std::nullopt);
    m_stopping.append(path);
    if (m_holdStops) return;
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<SimAudioRecorder>(this), path] {
            if (self) self->finish(path);
        },
        Qt::QueuedConnection);
}

void SimAudioRecorder::finishStops() {
    // Iterates over a copy, since finish() removes entries from m_stopping.
    for (const QString& path : QStringList(m_stopping))
        finish(path);
}

void SimAudioRecorder::finish(const QString& path) {
    // The queued call and finishStops() may both come for one stop; the later finds the path gone,
    // so finished is sent once.
    if (!m_stopping.removeOne(path)) return;
    const QString actual = path + m_addedExtension;
    QFile file(actual);
    // A short write counts as a failure, as does a file that cannot be opened.
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(m_content) == m_content.size();
    file.close();
    Q_EMIT finished(path, actual, written);
}

bool SimAudioRecorder::waitForFinished(std::chrono::milliseconds) {
    // The timeout is not used: pending stops finish here at once, or, when held, the answer is
    // false straight away.
    if (!m_holdStops) finishStops();
    return m_stopping.isEmpty();
}

} // namespace platform::sim
