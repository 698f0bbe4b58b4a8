// The background sounds' cost while they play: rendering a second of each sound (the program's own work per
// second, as a share of one core), and the whole program-side cost of playing through a sound server of the
// benchmark's own (pulseaudio with a null sink), measured as process CPU time over wall time. Goal: under 2 % of
// one core.

#include "platform/x11/BackgroundSoundGenerator.h"
#include "platform/x11/X11BackgroundSounds.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <ctime>
#include <vector>

namespace {

using platform::x11::BackgroundSoundGenerator;

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void renderOneSecond(benchmark::State& state) {
    BackgroundSoundGenerator generator;
    generator.setSound(BackgroundSoundGenerator::Sound(state.range(0)));
    generator.setVolume(0.5);
    // The blocks the sound server asks for: a tenth of a second.
    std::vector<float> block(BackgroundSoundGenerator::sampleRate / 10);
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            generator.render(block.data(), block.size());
        benchmark::DoNotOptimize(block.data());
    }
    // Seconds of CPU per second of sound, as a percentage of one core.
    state.counters["core_percent"] =
        benchmark::Counter(double(state.iterations()) / 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(renderOneSecond)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

// A pulseaudio of our own with one null sink as its default; not running when pulseaudio is missing.
class SoundServer {
public:
    SoundServer() {
        const QString program = QStandardPaths::findExecutable("pulseaudio");
        if (program.isEmpty()) return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", m_folder.path());
        environment.insert("XDG_RUNTIME_DIR", m_folder.path());
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        m_daemon.setProcessEnvironment(environment);
        m_daemon.start(program, {"--daemonize=no", "--use-pid-file=no", "--system=no", "--exit-idle-time=-1", "-n",
                                 "--disable-shm=yes", "--log-target=stderr", "--log-level=error",
                                 "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket(),
                                 "--load=module-null-sink sink_name=bench_speakers"});
        if (!m_daemon.waitForStarted()) return;
        for (int i = 0; i < 100 && !QFileInfo::exists(socket()); ++i)
            QThread::msleep(50);
        m_running = QFileInfo::exists(socket());
    }
    ~SoundServer() {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    bool isRunning() const { return m_running; }
    QByteArray address() const { return ("unix:" + socket()).toUtf8(); }

private:
    QString socket() const { return m_folder.filePath("native"); }
    QTemporaryDir m_folder;
    QProcess m_daemon;
    bool m_running = false;
};

void playThroughSoundServer(benchmark::State& state) {
    SoundServer server;
    if (!server.isRunning()) {
        state.SkipWithError("pulseaudio is not installed");
        return;
    }
    qputenv("PULSE_SERVER", server.address());
    platform::x11::X11BackgroundSounds sounds;
    sounds.writeSelectedSound(std::uint32_t(state.range(0)));
    sounds.writeVolume(0.5);
    sounds.writeEnabled(true);
    // Connected and streaming before the measurement starts.
    QThread::msleep(1000);
    for (auto _ : state) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = processSeconds();
        QThread::msleep(5000);
        const double cpu = processSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        state.SetIterationTime(wall);
        state.counters["core_percent"] = 100.0 * cpu / wall;
    }
    sounds.writeEnabled(false);
    qunsetenv("PULSE_SERVER");
}
BENCHMARK(playThroughSoundServer)->Arg(1)->Arg(5)->Arg(9)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
