// Cost of a full window-list scan, per window: the simulated desktop with 50, 200 and 1,000
// windows, and a real X server (Xvfb with openbox) with 50 managed windows.

#include "paneforge/windowserver/WindowServerQueries.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Displays.h"
#include "platform/x11/X11WindowServer.h"
#include "support/WaitUntil.h"
#include "support/XvfbSession.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <memory>

namespace {

// Fills its desktop before the timed loop, so only the scan is measured; the X benchmark below
// likewise leaves its setup outside. That one scans through XvfbWorld, which creates the windows
// on one connection and reads them back on another, and is kept in a global so that repeated calls
// share it. Both report windows as items processed, which makes their rates comparable per window.
// main creates the application before the benchmarks run and drops the world before the
// application ends.
void simFullScan(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        platform::WindowInfo window;
        // Spreads the windows over 20 owners and a grid: window 45 belongs to 1005 and sits at
        // (100, 300). Positions repeat every 120 windows, so large counts overlap exactly.
        window.ownerPid = 1000 + i % 20;
        window.title = QStringLiteral("Window %1").arg(i);
        window.frame = QRectF(i % 40 * 20, i % 30 * 20, 640, 480);
        window.isOnScreen = true;
        desktop.addWindow(window);
    }
    const platform::WindowServer& server = desktop.platform().windowServer();
    for (auto _ : state) {
        auto descriptors = paneforge::WindowServerQueries::onScreenWindowDescriptors(server, std::nullopt, false);
        benchmark::DoNotOptimize(descriptors);
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Gives the window count as N, from which the library fits the linear cost asked for at
    // registration.
    state.SetComplexityN(count);
}
BENCHMARK(simFullScan)->Arg(50)->Arg(200)->Arg(1000)->Complexity(benchmark::oN);

// 50 windows of our own on a private Xvfb, each managed by openbox like any client's.
class XvfbWorld {
public:
    static constexpr int windowCount = 50;

    XvfbWorld()
        : m_session(quayline::test::XvfbSession::Options{}) {
        if (!m_session.isRunning()) return;
        // Neither connection below is told a display, so the variable must be set before the first
        // one is made.
        qputenv("DISPLAY", m_session.display().toLatin1());
        m_clients = std::make_shared<platform::x11::X11Connection>();
        xcb_connection_t* c = m_clients->connection();
        for (int i = 0; i < windowCount; ++i) {
            const xcb_window_t window = xcb_generate_id(c);
            // The value mask is 0, so override-redirect stays off and the map request goes to the
            // window manager.
            xcb_create_window(c, XCB_COPY_FROM_PARENT, window, m_clients->rootWindow(), i * 10, i * 10, 300, 200, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            const QByteArray title = QByteArray("Bench window ") + QByteArray::number(i);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, m_clients->atom("_NET_WM_NAME"),
                                m_clients->atom("UTF8_STRING"), 8, uint32_t(title.size()), title.constData());
            xcb_map_window(c, window);
        }
        // xcb buffers requests; unsent, the windows would never appear and the wait below would
        // run to its timeout.
        m_clients->flush();
        m_server = std::make_unique<platform::x11::X11WindowServer>(std::make_shared<platform::x11::X11Connection>(),
                                                                    m_displays);
        quayline::test::waitUntil([this] { return m_server->windowIds().size() >= windowCount; },
                                  quayline::test::helperStartTimeout);
    }

    // Null if the session did not start or fewer than 50 windows are listed. The constructor
    // ignores the result of its wait, so this check is what catches a timeout.
    platform::x11::X11WindowServer* server() const {
        return m_server && m_server->windowIds().size() >= windowCount ? m_server.get() : nullptr;
    }
    QString error() const { return m_session.errorMessage(); }

private:
    // Declared first and so destroyed last: the X server stays up until the members that talk to
    // it are gone.
    quayline::test::XvfbSession m_session;
    // Held though nothing reads it after construction: an X server destroys a client's windows
    // when its connection closes.
    std::shared_ptr<platform::x11::X11Connection> m_clients;
    platform::x11::X11Displays m_displays; // no screens without a GUI application: frames stay in X's pixels
    std::unique_ptr<platform::x11::X11WindowServer> m_server;
};

// Ended before the application is.
std::unique_ptr<XvfbWorld> xvfbWorld;

void xvfbFullScan(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count; the
    // world is started only once.
    if (!xvfbWorld) xvfbWorld = std::make_unique<XvfbWorld>();
    platform::x11::X11WindowServer* server = xvfbWorld->server();
    if (!server) {
        state.SkipWithError(("no Xvfb world: " + xvfbWorld->error()).toStdString().c_str());
        return;
    }
    int64_t windows = 0;
    for (auto _ : state) {
        const QList<platform::WindowInfo> list = server->windows();
        // Counts what each scan returned instead of assuming 50, so the rate stays right if the
        // list holds more windows.
        windows += list.size();
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(windows);
}
BENCHMARK(xvfbFullScan)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so whatever is left is a mistake and ends the
    // run before any X server starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Left to static destruction, the world would go after main returns, when the application is
    // already destroyed.
    xvfbWorld.reset();
    return 0;
}
