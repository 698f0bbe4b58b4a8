/*
 * Times a window's first frame, picks a percentile from samples and runs benchmarks on a private X
 * server. The probe installs itself on the application object, so it must be created after the
 * application and destroyed before it; beforeExit is called while the application still exists.
 */
#include "XvfbBench.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace quayline::bench {

FirstFrameProbe::FirstFrameProbe(QWidget& window)
    : m_window(window) {
    qApp->installEventFilter(this);
}

FirstFrameProbe::~FirstFrameProbe() {
    qApp->removeEventFilter(this);
}

void FirstFrameProbe::start() {
    m_painted = false;
    m_end.reset();
    m_clock.start();
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event) {
    // Idle before the first start() and again once a frame was timed; start() arms it anew.
    if (m_end || !m_clock.isValid()) return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint) {
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == &m_window) m_painted = true;
        return false;
    }
    // A repaint's request goes to the window's widget, an expose's to its native window.
    if ((type != QEvent::Expose && type != QEvent::UpdateRequest) ||
        (watched != m_window.windowHandle() && watched != &m_window))
        return false;
    // Delivered here so that the clock stops after the frame, not before it.
    watched->event(event);
    // The paint is delivered inside the call above and passes through this same filter, which sets
    // m_painted. Returning true then keeps Qt from delivering the event a second time.
    if (m_painted && m_window.windowHandle()->isExposed()) m_end = m_clock.nsecsElapsed();
    return true;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    // For 10 values and p 0.5 this is 5 - 1 = 4, the fifth smallest; p 0 gives -1, clamped to 0.
    const auto index = std::size_t(std::clamp(p * double(values.size()) - 1, 0.0, double(values.size() - 1)));
    return values[index];
}

int runOnPrivateXvfb(int argc, char** argv, quayline::test::XvfbSession::Options options,
                     quayline::test::XvfbSession*& session, const std::function<void()>& beforeExit) {
    // The server first: the application connects to it.
    const auto server = std::make_unique<quayline::test::XvfbSession>(std::move(options));
    session = server.get();
    if (server->isRunning()) qputenv("DISPLAY", server->display().toLatin1());
    qputenv("QT_QPA_PLATFORM", server->isRunning() ? "xcb" : "offscreen");
    // Qt gets a count of its own and sees only the program name, leaving the benchmark flags to
    // Initialize().
    int ownArgc = 1;
    QApplication application(ownArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    beforeExit();
    session = nullptr;
    return 0;
}

} // namespace quayline::bench
