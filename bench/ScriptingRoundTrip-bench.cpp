// Script calls to the running program over the session bus: 1,000 ListProfiles round trips, each through the
// caller check (median and p99 in the counters), and one whole quaylinectl run. The real program runs under a
// private Xvfb (openbox) with its own bus and preferences folder.

#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"
#include "support/XvfbSession.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using quayline::test::helperStartTimeout;
using quayline::test::waitUntil;

// Measures the program's scripting interface from a client's side, once over a kept bus connection
// and once through a new quaylinectl process per call. Both benchmarks get the same ProgramWorld
// from readyWorld, which starts the program at first use and reports an error if it never
// answered. The same ListProfiles message serves as the start-up probe and as the measured call.
// main drops the world itself, while the application object still exists.
QDBusMessage listProfilesCall() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("com.vovudidazov.quayline"), QStringLiteral("/com/vovudidazov/quayline/Scripting"),
        QStringLiteral("com.vovudidazov.quayline.Scripting1"), QStringLiteral("ListProfiles"));
    // The key and value types are given explicitly because an empty map has no entry to take them
    // from; the argument still goes out with the signature a{sv}.
    QDBusArgument map;
    map.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
    map.endMap();
    call << QVariant::fromValue(map);
    return call;
}

// Holds the X server, the bus, the preferences folder and the program that runs on them. The
// program is declared after the three it depends on. connection() may be used only once ready() is
// true: when a helper did not start, the constructor returns early and the pointer stays null.
class ProgramWorld {
public:
    ProgramWorld() {
        if (!m_session.isRunning() || !m_bus.isRunning() || !m_folder.isValid()) return;
        const QString directory = m_folder.fileLocations().roots().configHome + QStringLiteral("/VovudidaZov");
        QDir().mkpath(directory);
        QProcess python;
        // Python's plistlib writes the binary property list before the program starts, so
        // onboarding already counts as completed when the program first looks.
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import plistlib, sys\nplistlib.dump({'hasCompletedOnboarding': True}, "
                                     "open(sys.argv[1], 'wb'), fmt=plistlib.FMT_BINARY)"),
                      directory + QStringLiteral("/com.vovudidazov.quayline.plist")});
        python.waitForFinished(10000);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_session.display());
        // An inherited platform choice such as offscreen would keep the program off the private X
        // server.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.setStandardOutputFile(QProcess::nullDevice());
        m_program.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("scripting-bench")));
        // A call made before the program has taken its bus name comes back as an error, so the
        // call is repeated until a real reply arrives or the time is up.
        m_ready = waitUntil(
            [this] {
                const QDBusMessage reply = m_connection->call(listProfilesCall(), QDBus::Block, 2000);
                return reply.type() == QDBusMessage::ReplyMessage;
            },
            helperStartTimeout * 4);
    }
    ~ProgramWorld() {
        // Asks the program to end and kills it only after ten seconds without an exit.
        m_program.terminate();
        if (!m_program.waitForFinished(10000)) m_program.kill();
        m_program.waitForFinished(5000);
        // Copies of a QDBusConnection share one link that stays open while a copy lives, so this
        // one goes before the name is disconnected.
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("scripting-bench"));
    }

    bool ready() const { return m_ready; }
    QDBusConnection& connection() const { return *m_connection; }
    const QString& busAddress() const { return m_bus.address(); }

private:
    quayline::test::XvfbSession m_session;
    quayline::test::PrivateSessionBus m_bus;
    quayline::test::PrivatePreferencesFolder m_folder;
    QProcess m_program;
    std::unique_ptr<QDBusConnection> m_connection;
    bool m_ready = false;
};

std::unique_ptr<ProgramWorld> world;

// A world that failed to get ready is kept too, so the second benchmark is skipped at once and
// does not wait through the start again.
ProgramWorld* readyWorld(benchmark::State& state) {
    if (!world) world = std::make_unique<ProgramWorld>();
    if (world->ready()) return world.get();
    state.SkipWithError("the program's scripting interface did not answer");
    return nullptr;
}

void listProfilesRoundTrips(benchmark::State& state) {
    ProgramWorld* program = readyWorld(state);
    if (!program) return;
    const QDBusMessage call = listProfilesCall();
    std::vector<double> micros;
    for (auto _ : state) {
        // Emptied each round, so the counters describe the last round's 1,000 calls.
        micros.clear();
        for (int i = 0; i < 1000; ++i) {
            QElapsedTimer clock;
            clock.start();
            const QDBusMessage reply = program->connection().call(call, QDBus::Block, 5000);
            micros.push_back(double(clock.nsecsElapsed()) / 1000.0);
            if (reply.type() != QDBusMessage::ReplyMessage) {
                state.SkipWithError("a call failed");
                return;
            }
        }
    }
    std::sort(micros.begin(), micros.end());
    // With 1,000 sorted times the median is index 500 and the p99 index 990, which leaves nine
    // slower calls above it.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(listProfilesRoundTrips)->Unit(benchmark::kMillisecond)->Iterations(3);

void wholeQuaylinectlRun(benchmark::State& state) {
    ProgramWorld* program = readyWorld(state);
    if (!program) return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), program->busAddress());
    for (auto _ : state) {
        QProcess ctl;
        ctl.setProcessEnvironment(environment);
        ctl.start(QStringLiteral(QUAYLINECTL_PROGRAM), {QStringLiteral("list-profiles")});
        if (!ctl.waitForFinished(10000) || ctl.exitCode() != 0) {
            state.SkipWithError("quaylinectl failed");
            return;
        }
    }
}
BENCHMARK(wholeQuaylinectlRun)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Left to static destruction, the world would stop its process and close its bus link after
    // the application object is gone.
    world.reset();
    return 0;
}
