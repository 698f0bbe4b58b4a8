// The app search over 2,000 installed applications: the worker's pass over the desktop entries and its build of
// the results (icons drawn afresh, or all taken from the memo), and the main thread's share of a whole search from
// the query to the published results (its own CPU time: it only waits while the workers run).

#include "OffscreenBenchmarks.h"

#include "dock/icon/DockItemIconMemo.h"
#include "platform/DesktopEntries.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "services/search/AppSearchService.h"
#include "services/search/IconThemeFiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include <sys/time.h>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

constexpr int entryCount = 2'000;
constexpr int iconCount = 40;

const char* words[] = {"Photo", "Music", "Text", "Mail", "Chess",  "Terminal", "Video", "Draw",
                       "Note",  "Clock", "Maps", "Café", "Editor", "Viewer",   "Files", "Disk"};

// Made once: entries named from a few words and numbers, some hidden, some in subfolders, each naming one of a
// few picture files of a private icon theme; the folders dated in the past, so the index is read once.
struct Fixture {
    QTemporaryDir root;
    std::shared_ptr<platform::DesktopEntries> entries;
    IconThemeFiles::Sources iconSources;

    Fixture() {
        const QString apps = root.filePath(QStringLiteral("applications"));
        const QString icons = root.filePath(QStringLiteral("icons/Bench/48x48/apps"));
        QDir().mkpath(icons);
        QFile index(root.filePath(QStringLiteral("icons/Bench/index.theme")));
        index.open(QIODevice::WriteOnly);
        index.write("[Icon Theme]\nName=Bench\nDirectories=48x48/apps\n[48x48/apps]\nSize=48\n");
        index.close();
        for (int i = 0; i < iconCount; ++i) {
            QImage picture(48, 48, QImage::Format_ARGB32);
            picture.fill(QColor::fromHsv(i * 9, 200, 200));
            picture.save(QStringLiteral("%1/bench-%2.png").arg(icons).arg(i), "PNG");
        }
        for (int i = 0; i < entryCount; ++i) {
            const QString folder = i % 10 == 0 ? apps + QStringLiteral("/sub%1").arg(i % 7) : apps;
            QDir().mkpath(folder);
            QFile file(QStringLiteral("%1/app%2.desktop").arg(folder).arg(i));
            file.open(QIODevice::WriteOnly);
            const QString name = QStringLiteral("%1 %2 %3")
                                     .arg(QString::fromUtf8(words[i % 16]), QString::fromUtf8(words[(i / 16) % 16]))
                                     .arg(i);
            file.write("[Desktop Entry]\nType=Application\nExec=true\nName=" + name.toUtf8() + "\nIcon=bench-" +
                       QByteArray::number(i % iconCount) + "\n" + (i % 25 == 0 ? "NoDisplay=true\n" : ""));
        }
        const timeval past[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};
        for (const QString& folder : QDir(apps).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ::utimes(QFile::encodeName(apps + u'/' + folder).constData(), past);
        ::utimes(QFile::encodeName(apps).constData(), past);
        entries = std::make_shared<platform::DesktopEntries>(QStringList{apps});
        entries->entries();
        iconSources = {{QStringLiteral("Bench")}, {root.filePath(QStringLiteral("icons"))}, {}};
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

std::optional<QString> queryText(const benchmark::State& state) {
    // 0: every application (the picker's empty text); 1: a word that about one in eight names holds.
    return state.range(0) == 0 ? std::nullopt : std::optional<QString>(QStringLiteral("cafe"));
}

void BM_WorkerPass(benchmark::State& state) {
    const auto text = queryText(state);
    std::size_t found = 0;
    for (auto _ : state)
        found = AppSearchService::gather(*fixture().entries, text).size();
    state.counters["results"] = double(found);
}

// The build with every icon drawn (a first search), or with every icon from the memo (a search again).
void workerBuild(benchmark::State& state, bool iconsCached) {
    const auto items = AppSearchService::gather(*fixture().entries, queryText(state));
    QHash<QString, QImage> cached;
    if (iconsCached) {
        const IconThemeFiles files(fixture().iconSources);
        AppSearchService::buildResults(items, {}, files, cached);
    }
    for (auto _ : state) {
        // The theme's folders are listed once per search service, so once per search here.
        const IconThemeFiles files(fixture().iconSources);
        QHash<QString, QImage> drawn;
        benchmark::DoNotOptimize(AppSearchService::buildResults(items, cached, files, drawn));
    }
    state.counters["results"] = double(items.size());
}
void BM_WorkerBuildIconsDrawn(benchmark::State& state) {
    workerBuild(state, false);
}
void BM_WorkerBuildIconsFromMemo(benchmark::State& state) {
    workerBuild(state, true);
}

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// One whole search through the service, timed by the main thread's own CPU: the debounce, the handing over of
// the pass, the memo lookups, the memo stores and the publishing of the results.
void BM_MainThreadShare(benchmark::State& state) {
    platform::sim::SimDesktop desktop;
    AppSearchService service(desktop.platform(), fixture().entries);
    const auto text = queryText(state);
    const bool memoWarm = state.range(1) == 1;
    double mainMilliseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!memoWarm) DockItemIconMemo::clear();
        service.cancel();
        state.ResumeTiming();
        const double start = threadCpuMilliseconds();
        service.search(text.value_or(QString()), true);
        desktop.scheduler().advance(AppSearchService::debounce);
        QEventLoop loop;
        QObject::connect(&service, &AppSearchService::isSearchingChanged, &loop, &QEventLoop::quit);
        if (service.isSearching()) loop.exec();
        mainMilliseconds += threadCpuMilliseconds() - start;
    }
    state.counters["mainThreadMs"] = mainMilliseconds / double(state.iterations());
    state.counters["results"] = double(service.results().size());
}

BENCHMARK(BM_WorkerPass)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkerBuildIconsDrawn)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkerBuildIconsFromMemo)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainThreadShare)
    ->ArgNames({"text", "memoWarm"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
