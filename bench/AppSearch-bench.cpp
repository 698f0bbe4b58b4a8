// The app search over 2,000 installed applications, each with its own icon: the worker's pass over the desktop
// entries, its build of the results (icons drawn afresh on the pool, or all taken from the memo), the icon theme's
// listing that a service's first search makes, and the main thread's share of a whole search from the query to the
// published results (its own CPU time: it only waits while the workers run). "text" 0 lists every application (the
// picker's empty text, 1,000 at most), 1 searches a word that about one name in eight holds.

#include "OffscreenBenchmarks.h"

#include "core/AppSearchGathering.h"
#include "core/IconThemeFiles.h"
#include "dock/icon/DockAppSearchIcons.h"
#include "dock/icon/DockItemIconMemo.h"
#include "platform/DesktopEntries.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "services/search/AppSearchService.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QIcon>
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

const char* words[] = {"Photo", "Music", "Text", "Mail", "Chess",  "Terminal", "Video", "Draw",
                       "Note",  "Clock", "Maps", "Café", "Editor", "Viewer",   "Files", "Disk"};

// Made once: entries named from a few words and numbers, some hidden, some in subfolders, each naming its own
// picture in a private icon theme (one in twenty names a missing icon and gets the generic one); the folders dated
// in the past, so the index is read once.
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
        for (int i = 0; i < entryCount; ++i) {
            QImage picture(48, 48, QImage::Format_ARGB32);
            picture.fill(QColor::fromHsv(i % 360, 200, 200));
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
            const QByteArray icon = i % 20 == 7 ? QByteArray("missing") : "bench-" + QByteArray::number(i);
            file.write("[Desktop Entry]\nType=Application\nExec=true\nName=" + name.toUtf8() + "\nIcon=" + icon + "\n" +
                       (i % 25 == 0 ? "NoDisplay=true\n" : ""));
        }
        const timeval past[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};
        for (const QString& folder : QDir(apps).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ::utimes(QFile::encodeName(apps + u'/' + folder).constData(), past);
        ::utimes(QFile::encodeName(apps).constData(), past);
        entries = std::make_shared<platform::DesktopEntries>(QStringList{apps});
        entries->entries();
        iconSources = {{QStringLiteral("Bench")}, {root.filePath(QStringLiteral("icons"))}, {}};
        // The service reads the application's icon theme.
        QIcon::setThemeSearchPaths(iconSources.searchPaths);
        QIcon::setThemeName(QStringLiteral("Bench"));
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
    const platform::DesktopEntries& entries = *fixture().entries;
    std::size_t found = 0;
    for (auto _ : state)
        found = gatherApplications(entries, text).size();
    state.counters["results"] = double(found);
}

// The build with every icon drawn (a first search), or with every icon from the memo (a search again).
void workerBuild(benchmark::State& state, bool iconsCached) {
    const auto items = gatherApplications(*fixture().entries, queryText(state));
    QHash<QString, QImage> cached;
    if (iconsCached) {
        const IconThemeFiles files(fixture().iconSources);
        AppSearchService::buildResults(items, {}, files, *DockAppSearchIcons::shared(), cached);
    }
    // The theme's folders are listed once per service, on its first search (BM_IconThemeListing).
    const IconThemeFiles files(fixture().iconSources);
    files.find(QStringLiteral("bench-0"), 64);
    for (auto _ : state) {
        QHash<QString, QImage> drawn;
        benchmark::DoNotOptimize(AppSearchService::buildResults(items, cached, files, *DockAppSearchIcons::shared(), drawn));
    }
    state.counters["results"] = double(items.size());
}
void BM_WorkerBuildIconsDrawn(benchmark::State& state) {
    workerBuild(state, false);
}
void BM_WorkerBuildIconsFromMemo(benchmark::State& state) {
    workerBuild(state, true);
}

// The icon theme of 2,000 pictures listed, as a service's first search does.
void BM_IconThemeListing(benchmark::State& state) {
    const IconThemeFiles::Sources sources = fixture().iconSources;
    for (auto _ : state) {
        const IconThemeFiles files(sources);
        benchmark::DoNotOptimize(files.find(QStringLiteral("bench-0"), 64));
    }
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
    AppSearchService service(desktop.platform(), DockAppSearchIcons::shared(), fixture().entries);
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
BENCHMARK(BM_WorkerBuildIconsDrawn)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorkerBuildIconsFromMemo)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconThemeListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainThreadShare)
    ->ArgNames({"text", "memoWarm"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
