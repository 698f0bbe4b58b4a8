// The file search's walk through a home folder of 50,000 entries (500 folders of 99 files): a whole walk for a name
// that matches nothing, the time to the first published batch, and the main thread's longest stall while a search
// runs from the debounce to its final results (counters "first_batch_ms" and "longest_stall_ms").

#include "OffscreenBenchmarks.h"

#include "platform/DesktopEntries.h"
#include "platform/FileLocations.h"
#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "widgets/files/FileSearchModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

constexpr int folderCount = 500;
constexpr int filesPerFolder = 99;

// Made once, under the simulated desktop's home.
platform::sim::SimDesktop& desktop() {
    static platform::sim::SimDesktop* made = [] {
        auto* sim = new platform::sim::SimDesktop;
        sim->scheduler().takeControl();
        const QString home = sim->fileLocations().homeDirectory();
        for (int folder = 0; folder < folderCount; ++folder) {
            const QString path = QStringLiteral("%1/folder %2").arg(home).arg(folder);
            QDir().mkpath(path);
            for (int file = 0; file < filesPerFolder; ++file) {
                const QByteArray name = QFile::encodeName(QStringLiteral("%1/document %2.txt").arg(path).arg(file));
                const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0600);
                if (fd >= 0) ::close(fd);
            }
        }
        return sim;
    }();
    return *made;
}

void BM_FileSearchWholeWalk(benchmark::State& state) {
    platform::Platform& platform = desktop().platform();
    const QString home = platform.fileLocations().homeDirectory();
    int walked = 0;
    for (auto _ : state) {
        const FileSearchModel::Found found = FileSearchModel::find(QStringLiteral("no such name"), platform.desktopEntries(),
                                                                   platform.fileSystem(), home);
        walked = found.entriesWalked;
        benchmark::DoNotOptimize(found.results.size());
    }
    state.counters["entries"] = walked;
}
BENCHMARK(BM_FileSearchWholeWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// A search for a name that matches nothing, through the model: the first batch, and the main thread's longest gap
// between two turns of its event loop until the final results.
void BM_FileSearchMainThread(benchmark::State& state) {
    platform::sim::SimDesktop& sim = desktop();
    double firstBatch = 0;
    double longestStall = 0;
    for (auto _ : state) {
        FileSearchModel model(&sim.platform());
        QElapsedTimer sinceStart;
        std::optional<double> first;
        QObject::connect(&model, &FileSearchModel::searchedTextChanged, [&] {
            if (!first) first = double(sinceStart.nsecsElapsed()) / 1e6;
        });
        model.search(QStringLiteral("no such name"));
        sinceStart.start();
        sim.scheduler().advance(FileSearchModel::debounce);
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        double stall = 0;
        QTimer turn;
        turn.setInterval(0);
        QObject::connect(&turn, &QTimer::timeout, [&] {
            stall = std::max(stall, double(sinceTurn.nsecsElapsed()) / 1e6);
            sinceTurn.restart();
        });
        turn.start();
        QEventLoop loop;
        QObject::connect(&model, &FileSearchModel::isSearchingChanged, &loop, &QEventLoop::quit);
        if (model.isSearching()) loop.exec();
        firstBatch = first.value_or(double(sinceStart.nsecsElapsed()) / 1e6);
        longestStall = stall;
    }
    state.counters["first_batch_ms"] = firstBatch;
    state.counters["longest_stall_ms"] = longestStall;
}
BENCHMARK(BM_FileSearchMainThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
