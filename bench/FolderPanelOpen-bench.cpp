// The folder panel over 10,000 real files, in the list style sorted by kind: from building the panel to its first
// painted frame, and from a click into a 10,000-entry subfolder to the first frame that shows it. A 1 ms probe timer
// on the main thread records the longest time it was kept waiting while the sort or the listing ran and was
// applied (`maxStallMs`). The sort by kind reads every file's type, so it runs off the main thread; the first frame
// shows the entries as handed over. Offscreen, the simulated desktop over the real file system.

#include "OffscreenBenchmarks.h"

#include "panels/folder/FolderFanOutView.h"
#include "panels/folder/FolderListing.h"
#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

using namespace quayline;

constexpr int fileCount = 10'000;

void fill(const QString& path) {
    const char* extensions[] = {".txt", ".png", ".pdf", ".mp3", ""};
    for (int i = 0; i < fileCount; ++i) {
        QFile file(path +
                   QStringLiteral("/File %1%2").arg((i * 7919) % fileCount).arg(QLatin1String(extensions[i % 5])));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(i % 97, 'x'));
    }
}

// The pinned folder: 10,000 files and a subfolder of 10,000 more.
const QTemporaryDir& folder() {
    static const auto dir = [] {
        auto made = std::make_unique<QTemporaryDir>();
        fill(made->path());
        QDir(made->path()).mkdir(QStringLiteral("Inner"));
        fill(made->filePath(QStringLiteral("Inner")));
        return made;
    }();
    return *dir;
}

// The longest gap between ticks of a 1 ms timer on the main thread while it runs.
class StallProbe {
public:
    StallProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    double longestMs() const { return double(m_longest); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

void runUntil(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

struct PanelRun {
    platform::sim::SimDesktop desktop;
    std::vector<DockItem> items;

    PanelRun() {
        const QString path = folder().path();
        SettingsStore::write(SettingsKeys::folderViewStyleOverrides(), {{path, FolderViewStyle::list}});
        SettingsStore::write(SettingsKeys::folderSortOrders(), {{path, FolderSortOrder::kind}});
        // What the folder cell hands over: its own scan, newest first.
        items = FolderListing::dockItems(desktop.platform().fileSystem(), desktop.platform().desktopEntries(),
                                         QUrl::fromLocalFile(path), FolderSortOrder::dateModified,
                                         FolderSortDirection::descending);
    }
    std::unique_ptr<FolderFanOutView> open() {
        FolderFanOutView::Inputs in;
        in.items = items;
        in.folderPath = folder().path();
        auto view = std::make_unique<FolderFanOutView>(desktop.platform(), std::move(in));
        view->show();
        view->repaint();
        return view;
    }
};

void BM_OpenTenThousandSortedByKind(benchmark::State& state) {
    PanelRun run;
    double worstFirstFrame = 0;
    double worstStall = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto view = run.open();
        worstFirstFrame = std::max(worstFirstFrame, clock.nsecsElapsed() / 1e6);
        // From the first frame on: the sort runs on a worker, its result is applied and painted.
        StallProbe probe;
        runUntil([&] { return !view->hasPendingListing(); });
        view->repaint();
        if (view->displayItems().size() != std::size_t(fileCount + 1)) state.SkipWithError("entries missing");
        worstStall = std::max(worstStall, probe.longestMs());
    }
    state.counters["firstFrameMs"] = worstFirstFrame;
    state.counters["maxStallMs"] = worstStall;
}

void BM_IntoTenThousandEntrySubfolderByKind(benchmark::State& state) {
    PanelRun run;
    auto view = run.open();
    runUntil([&] { return !view->hasPendingListing(); });
    DockItem inner;
    for (const DockItem& item : view->displayItems())
        if (item.name == QLatin1String("Inner")) inner = item;
    double worstFirstFrame = 0;
    double worstStall = 0;
    for (auto _ : state) {
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        view->activate(inner, true);
        runUntil([&] { return view->navigationStack().size() == 1 && !view->hasPendingListing(); });
        view->repaint();
        worstFirstFrame = std::max(worstFirstFrame, clock.nsecsElapsed() / 1e6);
        if (view->displayItems().size() != std::size_t(fileCount)) state.SkipWithError("entries missing");
        worstStall = std::max(worstStall, probe.longestMs());
        state.PauseTiming();
        view->goBack();
        runUntil([&] { return !view->hasPendingListing(); });
        state.ResumeTiming();
    }
    // Until the listing returns the panel shows the folder it came from: the subfolder's first frame is its
    // listing's time, off the main thread.
    state.counters["subfolderFrameMs"] = worstFirstFrame;
    state.counters["maxStallMs"] = worstStall;
}

// Applying a list of 10,000 entries on the main thread: the rows rebuilt for it and a frame painted (a cheap
// sort that keeps the order, as the last step of a background sort or listing does).
void BM_ApplyTenThousandEntries(benchmark::State& state) {
    PanelRun run;
    auto view = run.open();
    runUntil([&] { return !view->hasPendingListing(); });
    SettingsStore::write(SettingsKeys::folderSortOrders(), {{folder().path(), FolderSortOrder::dateModified}});
    for (auto _ : state) {
        view->resort(run.items);
        view->repaint();
    }
    SettingsStore::write(SettingsKeys::folderSortOrders(), {{folder().path(), FolderSortOrder::kind}});
}

BENCHMARK(BM_ApplyTenThousandEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTenThousandSortedByKind)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_IntoTenThousandEntrySubfolderByKind)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
