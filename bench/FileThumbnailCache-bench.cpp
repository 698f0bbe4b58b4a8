// The shelf's thumbnail cache over 1,000 pictures of 640 × 480 on a screen of scale 2, each asked for at 64 points
// (a 128 × 96 preview of 48 KiB: the count bound of 256 holds it to 12 MiB) and at 320 points (the picture itself,
// 1.2 MiB: the 32 MiB bound holds it). All are asked for at once, as a strip of files appearing does; an iteration
// ends when every answer is in. Counters: `peakCostMiB`, the most pixel memory
// the cache held at any answer (its bound is 32 MiB); `entries` at the end; `rssGrowthMiB`, what the process grew
// by over the run.

#include "panels/shelf/FileThumbnailCache.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace quayline;

constexpr int imageCount = 1'000;

const std::vector<QUrl>& pictures() {
    static QTemporaryDir dir;
    static const std::vector<QUrl> urls = [] {
        std::vector<QUrl> made;
        QImage image(640, 480, QImage::Format_RGB32);
        for (int i = 0; i < imageCount; ++i) {
            image.fill(QColor::fromHsv(i % 360, 200, 200));
            const QString path = dir.filePath(QStringLiteral("picture %1.png").arg(i));
            image.save(path, "PNG");
            made.push_back(QUrl::fromLocalFile(path));
        }
        return made;
    }();
    return urls;
}

double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void BM_ThousandPictures(benchmark::State& state) {
    const std::vector<QUrl>& urls = pictures();
    const double residentBefore = residentMiB();
    qint64 peakCost = 0;
    int entries = 0;
    for (auto _ : state) {
        FileThumbnailCache cache({}, [] { return 2.0; });
        QEventLoop loop;
        int answered = 0, made = 0;
        for (const QUrl& url : urls)
            cache.thumbnail(url, double(state.range(0)), [&](const std::optional<QImage>& image) {
                made += image ? 1 : 0;
                peakCost = std::max(peakCost, cache.totalCost());
                if (++answered == imageCount) loop.quit();
            });
        loop.exec();
        if (made != imageCount) state.SkipWithError("some pictures got no preview");
        entries = cache.count();
    }
    state.counters["peakCostMiB"] = double(peakCost) / (1024 * 1024);
    state.counters["entries"] = entries;
    state.counters["rssGrowthMiB"] = residentMiB() - residentBefore;
    state.counters["perImage"] = benchmark::Counter(double(state.iterations() * imageCount),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ThousandPictures)->Arg(64)->Arg(320)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    pictures();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
