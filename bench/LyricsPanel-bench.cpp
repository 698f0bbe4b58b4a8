// The lyrics pane open for 15 s, shown offscreen while the track plays on (its position told every 30 ms, as a
// playing track's is), over three kinds of synced lyrics: one line of 450,000 characters among short ones, lines
// 200 ms apart and lines 10 ms apart. Counters: `cpuFirst5sMs` and `cpuLast5sMs`, the process's CPU time in the
// first and the last five seconds (flat when the second is no larger than the first); `slowestAnswerMs`, the
// longest the main thread kept a 10 ms timer waiting past its time after the first second.

#include "OffscreenBenchmarks.h"
#include "ProcessFigures.h"

#include "widgets/media/LyricsService.h"
#include "widgets/media/MediaLyricsView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace quayline;

std::vector<LyricLine> lines(int kind) {
    std::vector<LyricLine> made;
    switch (kind) {
    case 0: // a line of 450,000 characters after a few short ones
        for (int i = 0; i < 4; ++i)
            made.push_back({0.5 * i, QStringLiteral("line %1").arg(i)});
        made.push_back({2.0, QStringLiteral("la ").repeated(150'000)});
        made.push_back({60.0, QStringLiteral("after")});
        break;
    case 1: // 200 ms apart
    case 2: // 10 ms apart
        for (int i = 0; i < 20'000; ++i)
            made.push_back({i * (kind == 1 ? 0.2 : 0.01), QStringLiteral("line number %1 of the song").arg(i)});
        break;
    }
    return made;
}

void BM_LyricsPaneOpen(benchmark::State& state) {
    const int kind = int(state.range(0));
    LyricsClient client{QUrl()};
    const QString track = LyricsService::trackId(QStringLiteral("Ann"), QStringLiteral("Song"));
    client.cache()[track] = SyncedLyrics{lines(kind), track};
    double first = 0, last = 0, slowest = 0;
    for (auto _ : state) {
        LyricsService service(client);
        MediaLyricsView view(service, 130);
        view.resize(296, view.sizeHint().height());
        view.show();
        service.fetchLyrics(QStringLiteral("Ann"), QStringLiteral("Song"), std::nullopt);

        QElapsedTimer played;
        played.start();
        QTimer position;
        position.setInterval(30);
        QObject::connect(&position, &QTimer::timeout, [&] { service.updateCurrentLine(played.elapsed() / 1000.0); });
        position.start();

        // A 10 ms timer: how late it fires is how long the main thread kept it waiting.
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(10);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (played.elapsed() > 1000) slowest = std::max(slowest, double(sinceTick.elapsed()) - 10);
            sinceTick.restart();
        });
        probe.start();

        const double start = processCpuMs();
        QEventLoop loop;
        QTimer::singleShot(5000, [&] { first = processCpuMs() - start; });
        double atTen = 0;
        QTimer::singleShot(10000, [&] { atTen = processCpuMs(); });
        QTimer::singleShot(15000, [&] {
            last = processCpuMs() - atTen;
            loop.quit();
        });
        loop.exec();
    }
    state.counters["cpuFirst5sMs"] = first;
    state.counters["cpuLast5sMs"] = last;
    state.counters["slowestAnswerMs"] = slowest;
}

BENCHMARK(BM_LyricsPaneOpen)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
