// Eight pinned entries' icons, each a 4000 × 4000 PNG of 16-bit channels, read on the thread pool at the size a
// magnified dock icon draws them (256 pixels), as a start reads them. Counters: the peak of the resident set above
// where it stood before (MiB) and the time until all eight are in.
//
//     build/release/bench/large-icon-decode

#include "platform/RegularFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <atomic>
#include <fstream>
#include <string>

namespace {

constexpr int icons = 8;
constexpr int drawnSide = 256;

// VmHWM after the peak was reset: the most resident memory since.
double peakMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
double residentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The reader under test, or, for comparison, the image reader of Qt asked for the drawn size (which decodes a 16-bit
// PNG whole, at 8 bytes a pixel, before it scales).
QImage readWithQt(const QString& path, int side) {
    QImageReader reader(path);
    reader.setScaledSize(QSize(side, side));
    return reader.read();
}

void largeIconDecode(benchmark::State& state, QImage (*read)(const QString&, int)) {
    QTemporaryDir folder;
    QStringList paths;
    {
        QImage picture(4000, 4000, QImage::Format_RGBA64);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setBrush(QColor(30, 120, 220));
        painter.drawEllipse(200, 200, 3600, 3600);
        painter.end();
        for (int i = 0; i < icons; ++i) {
            paths << folder.filePath(QStringLiteral("icon%1.png").arg(i));
            picture.save(paths.back(), "PNG");
        }
    }
    double peak = 0;
    for (auto _ : state) {
        const double before = residentMiB();
        resetPeak();
        std::atomic<int> done{0};
        for (const QString& path : paths)
            QThreadPool::globalInstance()->start([path, &done, read] {
                if (!read(path, drawnSide).isNull()) ++done;
            });
        QThreadPool::globalInstance()->waitForDone();
        if (done != icons) state.SkipWithError("an icon did not read");
        peak = peakMiB() - before;
    }
    state.counters["peakAboveMiB"] = peak;
}

} // namespace

BENCHMARK_CAPTURE(largeIconDecode, pictureReader, &platform::readPictureFile)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(largeIconDecode, qtReaderForComparison, &readWithQt)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(4); // as the program's pool
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
