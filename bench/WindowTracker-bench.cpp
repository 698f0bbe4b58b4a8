// Cost of the window tracker on the simulated desktop: a full scan, and one window's title change
// from the notification to its windowChanged event, with 50, 200 and 1000 windows (10 per app);
// and a full scan of a real X desktop (Xvfb with openbox) with 50 windows of 5 client processes.

#include "paneforge/tracking/WindowTracker.h"
#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowServer.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/WaitUntil.h"
#include "support/XvfbSession.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace {

using namespace std::chrono_literals;
constexpr int windowsPerApp = 10;

// A simulated desktop with the given number of windows, and a tracker built on it but not started:
// simFullScan scans it as it is, simSingleWindowEvent starts it first.
struct World {
    explicit World(int windows) {
        desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 2560, 1440}, .isMain = true, .displayID = 1});
        for (int i = 0; i < windows; ++i) {
            const pid_t pid = 1000 + i / windowsPerApp;
            // The first window of each ten registers the application that owns it: windows 0 to 9
            // belong to pid 1000, window 10 brings in pid 1001, so 50 windows make 5 applications.
            if (i % windowsPerApp == 0)
                desktop.addApp({.pid = pid, .bundleIdentifier = QStringLiteral("app.%1").arg(pid), .name = "App"});
            // After the loop this is the id of the window added last, the one simSingleWindowEvent
            // renames. Window 45 sits at x 100 (45 % 40 * 20) and y 300 (45 % 30 * 20).
            last = desktop.addWindow({.ownerPid = pid,
                                      .title = QStringLiteral("Window %1").arg(i),
                                      .frame = {double(i % 40) * 20, double(i % 30) * 20, 600, 400},
                                      .isOnScreen = true});
        }
        tracker = std::make_unique<paneforge::WindowTracker>(desktop.platform());
    }
    // The body runs before the members are destroyed, so whatever the settling still runs finds
    // the tracker alive.
    ~World() {
        tracker->stop();
        desktop.settle();
    }

    // Declared before the tracker, which is built on its platform, so that it is destroyed after
    // it.
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::WindowTracker> tracker;
    platform::WindowId last = 0;
};

void simFullScan(benchmark::State& state) {
    World world(int(state.range(0)));
    for (auto _ : state) {
        bool done = false;
        world.tracker->performFullScan([&] { done = true; });
        world.desktop.settle();
        if (!done) state.SkipWithError("the scan did not finish");
    }
    state.SetComplexityN(state.range(0));
    // Windows times iterations over the elapsed time, inverted to seconds per window: 10 scans of
    // 200 windows in 0.4 s are 5000 windows a second, shown as 0.0002 s each.
    state.counters["perWindow"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void simSingleWindowEvent(benchmark::State& state) {
    World world(int(state.range(0)));
    world.tracker->start();
    // Lets what start() sets off pass before the handler is connected and the timing begins, so
    // that it is not counted as a rename.
    world.desktop.advance(1s);
    int changes = 0;
    QObject::connect(world.tracker.get(), &paneforge::WindowTracker::events, [&](const paneforge::WindowEvent& e) {
        if (e.kind == paneforge::WindowEvent::Kind::windowChanged) ++changes;
    });
    int round = 0;
    for (auto _ : state) {
        const int before = changes;
        // The growing number makes each title differ from the one before; setting the same title
        // again would be no change to report.
        world.desktop.windowServer().setTitle(world.last, QStringLiteral("Renamed %1").arg(++round));
        world.desktop.advance(400ms); // past the title coalescing
        if (changes == before) state.SkipWithError("no windowChanged");
    }
    state.SetComplexityN(state.range(0));
}

// 50 windows on a private Xvfb, mapped by 5 processes of bench_windows (10 each) and managed by
// openbox, so that their owners are running applications like any others.
class XvfbWorld {
public:
    static constexpr int apps = 5;
    static constexpr int windowCount = apps * windowsPerApp;

    XvfbWorld()
        : m_session(quayline::test::XvfbSession::Options{}) {
        m_error = setUp();
    }
    // The tracker is declared before the platform it was built on, so the default order would
    // destroy it last; the explicit resets turn that round. The X server session goes after both.
    ~XvfbWorld() {
        if (tracker) tracker->stop();
        quayline::test::waitUntil([] { return false; }, std::chrono::milliseconds(50)); // let queued work end
        tracker.reset();
        m_platform.reset();
    }

    const QString& error() const { return m_error; }

    // Set only when the whole of setUp() succeeded, so a null tracker tells xvfbFullScan that
    // error() holds the reason.
    std::unique_ptr<paneforge::WindowTracker> tracker;

private:
    // Nothing when the world is ready, else what is missing.
    QString setUp() {
        if (!m_session.isRunning()) return m_session.errorMessage();
        if (!m_folder.isValid()) return QStringLiteral("no private preferences folder");
        qputenv("DISPLAY", m_session.display().toLatin1());
        for (int i = 0; i < apps; ++i) {
            const QStringList arguments{QString::number(windowsPerApp), QStringLiteral("Bench app %1").arg(i)};
            if (!m_session.startClient(QStringLiteral(QUAYLINE_BENCH_WINDOWS), arguments))
                return m_session.errorMessage();
        }
        m_platform = platform::Platform::create(platform::Backend::x11, m_folder.fileLocations());
        if (!m_platform) return QStringLiteral("no x11 platform");
        // At least, not exactly, these counts: the desktop may list other windows and applications
        // too. Both must be there, since windows can be listed before their owners are.
        const bool listed = quayline::test::waitUntil(
            [this] {
                return m_platform->windowServer().windowIds().size() >= windowCount &&
                       m_platform->workspace().runningApplications().size() >= apps;
            },
            quayline::test::helperStartTimeout);
        if (!listed) return QStringLiteral("the windows or their applications were not listed");
        tracker = std::make_unique<paneforge::WindowTracker>(*m_platform);
        return {};
    }

    quayline::test::XvfbSession m_session;
    quayline::test::PrivatePreferencesFolder m_folder;
    std::unique_ptr<platform::Platform> m_platform;
    QString m_error;
};

// Ended before the application is.
std::unique_ptr<XvfbWorld> xvfbWorld;

// Runs the event loop until the scan says it is done; false after 10 s without.
bool scanOnce(paneforge::WindowTracker& tracker) {
    auto done = std::make_shared<std::atomic_bool>(false);
    QEventLoop loop;
    tracker.performFullScan([done, &loop] {
        done->store(true);
        // Queued, because a quit() before exec() would be lost; the posted one is still delivered
        // when the loop starts after the check below.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (done->load()) return true;
    // The timeout ends the loop by the same quit(), so only the flag tells a finished scan from
    // one that ran out of time.
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    loop.exec();
    return done->load();
}

void xvfbFullScan(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count; the
    // world is built once and kept. A world that failed is kept as well, and its error is reported
    // again.
    if (!xvfbWorld) xvfbWorld = std::make_unique<XvfbWorld>();
    if (!xvfbWorld->tracker) {
        state.SkipWithError(("no Xvfb world: " + xvfbWorld->error()).toStdString().c_str());
        return;
    }
    paneforge::WindowTracker& tracker = *xvfbWorld->tracker;
    // An untimed scan first, which also proves that the tracker sees at least the 50 windows by
    // which the counter below divides.
    if (!scanOnce(tracker) || tracker.repository().allWindows().size() < XvfbWorld::windowCount) {
        state.SkipWithError("the first scan did not find every window");
        return;
    }
    for (auto _ : state)
        if (!scanOnce(tracker)) state.SkipWithError("the scan did not finish");
    state.counters["perWindow"] = benchmark::Counter(
        double(XvfbWorld::windowCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(simFullScan)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// With no order named, the library fits the curve that matches the three sizes best, where
// simFullScan asks for a linear one.
BENCHMARK(simSingleWindowEvent)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Complexity()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(xvfbFullScan)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must precede the application, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv); // the x11 backend reads the palette and screens
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    xvfbWorld.reset();
    return 0;
}
