#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace quayline::test {

// A PulseAudio daemon of the test's own on a private socket, with the devices that `modules` load
// (arguments of --load, such as "module-null-sink sink_name=speakers"); by default one null sink
// "test_speakers" (described "Speakers") and one null source "test_microphone". Not running when
// pulseaudio is not installed.
class PrivateSoundServer {
public:
    static QStringList defaultModules();

    explicit PrivateSoundServer(const QStringList& modules = defaultModules());
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    bool isRunning() const { return m_running; }
    // For PULSE_SERVER.
    QByteArray address() const;
    void stop();
    // The daemon's process, to be paused (SIGSTOP) as a stalled server is.
    qint64 processId() const { return m_daemon.processId(); }
    // Runs pactl against this server and gives its standard output, trimmed; empty when it fails.
    QString pactl(const QStringList& arguments) const;

    // Records `seconds` of a source (a sink's monitor, "test_speakers.monitor") with parec, as mono floats at
    // `rate`; empty when parec fails.
    std::vector<float> record(const QString& source, double seconds, int rate = 44100) const;

private:
    QString socket() const;

    QTemporaryDir m_folder;
    QProcess m_daemon;
    bool m_running = false;
};

} // namespace quayline::test
