#pragma once

#include "platform/AudioRecorder.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace platform::sim {

// A scripted recorder: a recording writes `content()` to its path (with `addedExtension` appended, as some
// recorders do) when it stops; starts can be made to fail; a recording captures from the next turn on, or only
// when told (holdCapture); stops finish on the next turn, or only when told (holdStops).
class SimAudioRecorder : public AudioRecorder {
    Q_OBJECT
public:
    bool record(const QString& path) override;
    void stop() override;
    bool isRecording() const override { return m_running.has_value(); }
    double currentTime() const override { return m_running ? m_currentTime : 0; }
    bool waitForFinished(std::chrono::milliseconds timeout) override;

    void setFailsToStart(bool fails) { m_failsToStart = fails; }
    void setContent(QByteArray content) { m_content = std::move(content); }
    const QByteArray& content() const { return m_content; }
    void setAddedExtension(QString extension) { m_addedExtension = std::move(extension); }
    void setCurrentTime(double seconds) { m_currentTime = seconds; }
    // Stops wait for finishStops() (and waitForFinished gives up at once).
    void holdStops(bool hold) { m_holdStops = hold; }
    // Recordings wait for beginCapture() before `capturing`, as one that is still reaching the sound server.
    void holdCapture(bool hold) { m_holdCapture = hold; }
    void beginCapture();
    void finishStops();

    // Every path recordings were asked for, in order.
    const QStringList& recordedPaths() const { return m_paths; }
    int stoppingCount() const { return int(m_stopping.size()); }

private:
    void finish(const QString& path);

    std::optional<QString> m_running;
    QStringList m_stopping;
    QStringList m_paths;
    QByteArray m_content = QByteArrayLiteral("sim audio");
    QString m_addedExtension;
    double m_currentTime = 0;
    bool m_failsToStart = false;
    bool m_holdStops = false;
    bool m_holdCapture = false;
};

} // namespace platform::sim
