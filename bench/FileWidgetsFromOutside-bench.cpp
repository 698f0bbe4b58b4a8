// What the file widgets pay for large files other programs leave: a recently-used.xbel of 113,555 entries (about
// 30 MB, as a desktop used for years keeps) read for the recent files' list of 20, and the thumbnail of a 30,000 ×
// 30,000 PNG asked for by two tiles at once. Counters: `cpuMs` per read or per pair of thumbnails, `rssGrowthMiB`,
// what the process grew by over the run and kept, and `thumbnails`, how many of the pair got a picture.

#include "ProcessFigures.h"
#include "platform/RecentlyUsedBookmarks.h"
#include "platform/sim/SimDesktop.h"
#include "support/BlankPng.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/files/RecentFilesModel.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using namespace quayline;

QTemporaryDir& folder() {
    static QTemporaryDir made;
    return made;
}

// As GTK programs write it, without the applications that used each entry: 113,555 entries come to about 29 MB,
// under the reader's 32 MiB bound.
const QString& bookmarksFile() {
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("recently-used.xbel"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\" "
                  "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
                  "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < 113'555; ++i) {
            const QByteArray stamp = now.addSecs(-i * 60).toString(Qt::ISODateWithMs).toUtf8();
            out.write("<bookmark href=\"file:///home/someone/Documents/folder%20" + QByteArray::number(i % 97) +
                      "/document%20" + QByteArray::number(i) + ".txt\" added=\"" + stamp + "\" modified=\"" + stamp +
                      "\"><info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>"
                      "</metadata></info></bookmark>\n");
        }
        out.write("</xbel>\n");
        return file;
    }();
    return path;
}

void BM_RecentFilesOfAHugeList(benchmark::State& state) {
    const QString& file = bookmarksFile();
    platform::sim::SimDesktop desktop;
    const double before = processResidentMiB();
    double cpu = 0;
    for (auto _ : state) {
        const double start = processCpuMs();
        const auto source = [&](const std::function<void(platform::RecentlyUsedBookmark &&)>& each) {
            return platform::readRecentlyUsedBookmarks(file, each);
        };
        const auto items =
            RecentFilesModel::recentItems(source, QDateTime::currentDateTimeUtc(), 20, desktop.platform().fileSystem());
        if (!items) state.SkipWithError("the list did not read");
        cpu += processCpuMs() - start;
    }
    state.counters["cpuMs"] = cpu / double(state.iterations());
    state.counters["rssGrowthMiB"] = processResidentMiB() - before;
    state.counters["fileMiB"] = double(QFile(file).size()) / (1024 * 1024);
}

void BM_ThumbnailsOfAHugePicture(benchmark::State& state) {
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("huge.png"));
        test::writeBlankPng(file, 30'000);
        return file;
    }();
    double cpu = 0;
    int made = 0;
    int round = 0;
    for (auto _ : state) {
        const double start = processCpuMs();
        QEventLoop loop;
        int answered = 0;
        made = 0;
        // A size of its own each round: none is answered from what an earlier round made.
        const double size = 128 + ++round;
        for (int tile = 0; tile < 2; ++tile)
            loadFileThumbnail(QUrl::fromLocalFile(path), size, 2, [&](std::optional<QImage> image) {
                made += image ? 1 : 0;
                if (++answered == 2) loop.quit();
            });
        loop.exec();
        cpu += processCpuMs() - start;
    }
    state.counters["cpuMs"] = cpu / double(state.iterations());
    state.counters["thumbnails"] = made;
    state.counters["fileMiB"] = double(QFile(path).size()) / (1024 * 1024);
}

BENCHMARK(BM_RecentFilesOfAHugeList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ThumbnailsOfAHugePicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
