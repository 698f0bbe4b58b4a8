/*
 * Starts pulseaudio as a child with its home, configuration and socket in a temporary folder, and
 * counts it as running once the socket appears. pactl and parec are then run as separate client
 * processes, steered to that socket through PULSE_SERVER. Their failures come back as empty
 * results.
 */
#include "support/PrivateSoundServer.h"

#include "support/EndProcess.h"
#include "support/WaitUntil.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <chrono>
#include <cstring>

namespace quayline::test {

QStringList PrivateSoundServer::defaultModules() {
    return {"module-null-sink sink_name=test_speakers sink_properties=device.description=Speakers",
            "module-null-source source_name=test_microphone"};
}

PrivateSoundServer::PrivateSoundServer(const QStringList& modules) {
    const QString program = QStandardPaths::findExecutable("pulseaudio");
    if (program.isEmpty()) return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps the daemon away from the user's own PulseAudio settings and runtime files.
    environment.insert("HOME", m_folder.path());
    environment.insert("XDG_RUNTIME_DIR", m_folder.path());
    environment.insert("XDG_CONFIG_HOME", m_folder.filePath("config"));
    // No D-Bus transport has this name, so a connection attempt fails instead of reaching the
    // machine's session bus.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -n the default script is skipped, so the modules given here are the ones loaded. An
    // idle time of -1 keeps the daemon up without clients, and anonymous access spares the clients
    // a cookie.
    QStringList arguments{"--daemonize=no", "--use-pid-file=no", "--system=no", "--exit-idle-time=-1", "-n",
                          "--disable-shm=yes", "--log-target=stderr", "--log-level=error",
                          "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket()};
    for (const QString& module : modules)
        arguments << "--load=" + module;
    startInOwnProcessGroup(m_daemon);
    m_daemon.start(program, arguments);
    if (!m_daemon.waitForStarted()) return;
    // A started process does not listen yet; the socket file shows that the protocol module is
    // loaded.
    m_running = waitUntil([&] { return QFileInfo(socket()).exists(); }, helperStartTimeout);
}

PrivateSoundServer::~PrivateSoundServer() {
    stop();
}

QByteArray PrivateSoundServer::address() const {
    return ("unix:" + socket()).toUtf8();
}

QString PrivateSoundServer::socket() const {
    return m_folder.filePath("native");
}

void PrivateSoundServer::stop() {
    // The destructor comes here too, so this may get a daemon that was stopped before or never
    // started.
    endProcess(m_daemon);
    m_running = false;
}

QString PrivateSoundServer::pactl(const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PULSE_SERVER", QString::fromUtf8(address()));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    process.setProcessEnvironment(environment);
    process.start("pactl", arguments);
    // A missing pactl, a timeout, a crash and an error code all give the same empty text as a
    // command that prints nothing.
    if (!process.waitForFinished(helperStartTimeout.count()) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

std::vector<float> PrivateSoundServer::record(const QString& source, double seconds, int rate) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PULSE_SERVER", QString::fromUtf8(address()));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    process.setProcessEnvironment(environment);
    process.start("parec", {"--raw", "--format=float32le", "--channels=1", "--rate=" + QString::number(rate),
                            "--latency-msec=50", "-d", source});
    if (!process.waitForStarted()) return {};
    // Mono floats take four bytes each: 0.5 seconds at 44100 is 22050 samples, or 88200 bytes.
    const qsizetype wanted = qsizetype(seconds * rate) * qsizetype(sizeof(float));
    QByteArray bytes;
    // The monitor runs in real time: a second of sound takes a second, with room for a slow start.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qint64(seconds * 1000)) +
                          helperStartTimeout;
    while (bytes.size() < wanted && std::chrono::steady_clock::now() < deadline &&
           process.state() == QProcess::Running) {
        // The short wait lets the loop look at the deadline again even when no sound arrives.
        process.waitForReadyRead(200);
        bytes += process.readAllStandardOutput();
    }
    endProcess(process);
    // A recording cut short counts as failed; bytes beyond the wanted length are dropped below.
    if (bytes.size() < wanted) return {};
    std::vector<float> samples(std::size_t(wanted / qsizetype(sizeof(float))));
    std::memcpy(samples.data(), bytes.constData(), std::size_t(wanted));
    return samples;
}

} // namespace quayline::test
