// A folder of 10,000 files listed and sorted as the folder panels do it: on a worker thread (FolderListingTask),
// the result handed to the main thread. Each order is timed by the clock per entry (`perEntry`); the CPU column is
// the main thread's own time, which only waits for the result.

#include "panels/folder/FolderListing.h"

#include "BenchFolders.h"
#include "platform/DesktopEntries.h"
#include "platform/GioFileSystem.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quayline;

constexpr int fileCount = 10'000;

// Made once: names with numbers and cases, sizes and dates that differ, a few types.
const QTemporaryDir& folder() {
    static const auto dir = makeBenchFolder(fileCount, [](int i) {
        const char* extensions[] = {".txt", ".png", ".pdf", ".mp3", ""};
        return QStringLiteral("%1File %2%3")
            .arg(i % 3 == 0 ? QStringLiteral("a") : QStringLiteral("B"))
            .arg((i * 7919) % fileCount)
            .arg(QLatin1String(extensions[i % 5]));
    });
    return *dir;
}

void listAndSort(benchmark::State& state, FolderSortOrder order) {
    const platform::GioFileSystem fs;
    const platform::DesktopEntries entries(QStringList{});
    const QUrl url = QUrl::fromLocalFile(folder().path());
    QObject receiver;
    for (auto _ : state) {
        QEventLoop loop;
        std::size_t count = 0;
        auto task = FolderListingTask<std::vector<DockItem>>::start(
            &receiver,
            [&fs, &entries, url, order] {
                return FolderListing::dockItems(fs, entries, url, order, FolderSortDirection::descending);
            },
            [&](std::vector<DockItem> items) {
                count = items.size();
                loop.quit();
            });
        loop.exec();
        if (count != std::size_t(fileCount)) state.SkipWithError("the listing missed files");
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
    state.counters["perEntry"] = benchmark::Counter(double(state.iterations() * fileCount),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ListAndSortByDate(benchmark::State& state) {
    listAndSort(state, FolderSortOrder::dateModified);
}
void BM_ListAndSortByName(benchmark::State& state) {
    listAndSort(state, FolderSortOrder::name);
}
void BM_ListAndSortBySize(benchmark::State& state) {
    listAndSort(state, FolderSortOrder::size);
}
void BM_ListAndSortByKind(benchmark::State& state) {
    listAndSort(state, FolderSortOrder::kind);
}

// The dock items of a listing sorted again by kind, which reads each file's type afresh.
void BM_SortDockItemsByKind(benchmark::State& state) {
    const platform::GioFileSystem fs;
    const platform::DesktopEntries entries(QStringList{});
    const auto items = FolderListing::dockItems(fs, entries, QUrl::fromLocalFile(folder().path()),
                                                FolderSortOrder::name, FolderSortDirection::none);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            FolderListing::sortedDockItems(fs, items, FolderSortOrder::kind, FolderSortDirection::descending));
    state.counters["perEntry"] = benchmark::Counter(double(state.iterations() * items.size()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ListAndSortByDate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListAndSortByName)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListAndSortBySize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListAndSortByKind)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortDockItemsByKind)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
