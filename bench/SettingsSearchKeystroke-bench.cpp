// Letters typed into the real settings window's search field on a private Xvfb (the General page behind, past
// onboarding), one per iteration, cycling "size", "dock", "hide", "clock": for each, the time from the search's
// results to the end of the frame that paints them (the iteration's time; the debounce before them is idle), the
// process's CPU time from the key press to that frame (counter "cpu_ms"), and the widgets painted meanwhile
// (counter "painted_widgets"; "painted_page_widgets" counts those outside the search's drop-down).

#include "NoAppActions.h"
#include "XvfbBench.h"
#include "platform/Platform.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/search/SettingsSearchCatalog.h"
#include "settingswindow/window/SettingsWindow.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsSearch.h"
#include "tunewell/SettingsSearchField.h"
#include "tunewell/SettingsView.h"
#include "tunewell/SettingsWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

using namespace std::chrono_literals;
using quayline::bench::FirstFrameProbe;
using quayline::bench::percentile;
using quayline::test::waitUntil;

quayline::test::XvfbSession* xvfb = nullptr;

double cpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Counts the widgets of one window that paint, and those of them inside one subtree.
class PaintCounter final : public QObject {
public:
    PaintCounter(QWidget& window, QWidget* inside)
        : m_window(window)
        , m_inside(inside) {
        qApp->installEventFilter(this);
    }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    void reset() { m_all = m_outside = 0; }
    int all() const { return m_all; }
    int outside() const { return m_outside; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != &m_window) return false;
        ++m_all;
        if (!m_inside || (widget != m_inside && !m_inside->isAncestorOf(widget))) ++m_outside;
        return false;
    }

private:
    QWidget& m_window;
    QWidget* m_inside;
    int m_all = 0;
    int m_outside = 0;
};

void typeLetter(QLineEdit* edit, QChar letter) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter.toLatin1() - 'a'), Qt::NoModifier, QString(letter));
    QCoreApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (letter.toLatin1() - 'a'), Qt::NoModifier, QString(letter));
    QCoreApplication::sendEvent(edit, &release);
}

void settingsSearchKeystroke(benchmark::State& state) {
    if (!xvfb || !xvfb->isRunning()) return state.SkipWithError("no Xvfb");
    quayline::test::PrivatePreferencesFolder folder;
    quayline::test::TemporarySettingsStore store;
    const std::unique_ptr<platform::Platform> desktop =
        platform::Platform::create(platform::Backend::x11, folder.fileLocations());
    tunewell::SettingsKit::install({.scheduler = &desktop->scheduler(),
                                    .displays = &desktop->displays(),
                                    .frontProcess = &desktop->frontProcess()});
    NoAppActions actions;
    quayline::setAppActions(&actions);
    quayline::setSettingsWindowServices({.platform = desktop.get()});
    quayline::SettingsStore::write(quayline::SettingsKeys::hasCompletedOnboarding(), true);
    quayline::openSettingsWindow(int(state.range(0)), false);
    tunewell::SettingsWindow* window = quayline::settingsWindowManager()->window();
    tunewell::SettingsView* view = nullptr;
    // The field comes with the catalog, built on the thread pool.
    if (!waitUntil(
            [&] {
                view = window->findChild<tunewell::SettingsView*>();
                return view && view->searchEngine() && window->windowHandle() && window->windowHandle()->isExposed();
            },
            20s))
        return state.SkipWithError("the settings window has no search field");
    auto* edit = static_cast<tunewell::SettingsSearchField*>(view->searchField())->lineEdit();
    edit->setFocus(Qt::OtherFocusReason);
    tunewell::SettingsSearchEngine* engine = view->searchEngine();
    FirstFrameProbe probe(*window);
    bool found = false;
    QObject::connect(engine, &tunewell::SettingsSearchEngine::resultsChanged, &probe, [&] {
        found = true;
        probe.start();
    });
    PaintCounter painted(*window, view->searchDropdown());
    const QString words = QStringLiteral("size dock hide clock ");
    std::vector<double> cpu;
    std::vector<double> widgets;
    std::vector<double> pageWidgets;
    int next = 0;
    for (auto _ : state) {
        const QChar letter = words.at(next++ % words.size());
        if (letter == u' ') {
            // A word done: the field emptied for the next, outside the figures.
            engine->setQuery(QString());
            waitUntil([] { return false; }, 300ms);
            state.SetIterationTime(0);
            continue;
        }
        found = false;
        painted.reset();
        const double cpuStart = cpuMs();
        typeLetter(edit, letter);
        if (!waitUntil([&] { return found && probe.elapsedNs().has_value(); }, 5s)) {
            state.SkipWithError("the hits were not painted");
            break;
        }
        cpu.push_back(cpuMs() - cpuStart);
        widgets.push_back(painted.all());
        pageWidgets.push_back(painted.outside());
        state.SetIterationTime(double(*probe.elapsedNs()) / 1e9);
    }
    quayline::settingsWindowManager()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    quayline::setAppActions(nullptr);
    quayline::setSettingsWindowServices({});
    tunewell::SettingsKit::uninstall();
    if (cpu.empty()) return;
    state.counters["cpu_ms"] = percentile(cpu, 0.5);
    state.counters["cpu_max_ms"] = percentile(cpu, 1.0);
    state.counters["painted_widgets"] = percentile(widgets, 0.5);
    state.counters["painted_page_widgets"] = percentile(pageWidgets, 0.5);
}
BENCHMARK(settingsSearchKeystroke)->Arg(4)->Arg(8)->Iterations(42)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return quayline::bench::runOnPrivateXvfb(argc, argv, {}, xvfb, [] {});
}
