// Memory per loaded widget plug-in: 1, 5 and 10 copies of the SDK's example (each its own file and id) loaded by
// the marketplace at launch and each face painted once; the growth of the resident set per plug-in. Each count
// loads copies no earlier count loaded: a library once mapped stays mapped.

#include "OffscreenBenchmarks.h"

#include "platform/sim/SimDesktop.h"
#include "widgets/framework/WidgetMarketplace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <unistd.h>

namespace {

long residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

bool copyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    QDirIterator entries(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString source = entries.next();
        const QString copy = to + source.mid(from.size());
        if (entries.fileInfo().isDir() ? !QDir().mkpath(copy) : !QFile::copy(source, copy)) return false;
    }
    return true;
}

int firstCopy = 1;

void memoryPerLoadedPlugin(benchmark::State& state) {
    const int count = int(state.range(0));
    platform::sim::SimDesktop desktop;
    quayline::WidgetMarketplace marketplace(desktop.platform());
    for (int copy = firstCopy; copy < firstCopy + count; ++copy) {
        const QString name = QStringLiteral("BenchHelloWidget%1.bundle").arg(copy);
        if (!copyTree(QStringLiteral(BENCH_BUNDLES "/") + name, marketplace.widgetsDirectory() + QLatin1Char('/') + name))
            return state.SkipWithError("the bench's bundles are missing");
    }
    firstCopy += count;
    QImage face(64, 64, QImage::Format_ARGB32_Premultiplied);
    {
        // The text engine starts once per process, whoever draws first: not a cost of the plug-in.
        QPainter painter(&face);
        QFont font = painter.font();
        font.setPixelSize(16);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(face.rect(), Qt::AlignCenter, QStringLiteral("Hi"));
    }
    long grown = 0;
    for (auto _ : state) {
        const long before = residentBytes();
        marketplace.loadAll();
        for (const auto& widget : marketplace.loadedWidgets()) {
            QPainter painter(&face);
            marketplace.provider(widget.widgetId)->paintDockView(painter, false, 64, 64);
        }
        grown = residentBytes() - before;
    }
    if (int(marketplace.loadedWidgets().size()) != count) return state.SkipWithError("not every copy loaded");
    state.counters["KiB_per_plugin"] = double(grown) / count / 1024;
}
BENCHMARK(memoryPerLoadedPlugin)->Arg(1)->Arg(5)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
