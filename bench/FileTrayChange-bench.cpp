// One change of a persisted file tray of 50 and 500 entries: an entry added and removed again, each followed by the
// shelf folder's update, which lists the folder and reads every entry's attributes. Time per change.

#include "dock/cells/FileTrayStorage.h"
#include "settings/store/FileTrayKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

using namespace quayline;

// Fills the tray to the requested size outside the timing, then adds and removes one further item
// per pass. The tray is back at that size after each pass, so all passes measure the same load.
void trayChange(benchmark::State& state) {
    test::TemporarySettingsStore store;
    SettingsStore::write(SettingsKeys::fileTrayPersistItems(), true);
    QTemporaryDir root;
    const platform::FileLocations locations(
        {root.filePath("config"), root.filePath("data"), root.filePath("run"), root.path()});
    QDir().mkpath(root.filePath("run"));
    QDir().mkpath(root.filePath("files"));
    FileTrayStorage storage(locations);
    const int entries = int(state.range(0));
    for (int index = 0; index < entries; ++index) {
        const QString path = root.filePath(QStringLiteral("files/file %1.txt").arg(index));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        file.close();
        // Every fifth entry is a web link and the others are local files: a tray of 50 holds 10
        // links and 40 files.
        if (index % 5 == 0)
            storage.addFile(FileItem::make(QUuid::createUuid(),
                                           QUrl(QStringLiteral("https://site%1.example/").arg(index)),
                                           QDateTime::currentDateTimeUtc()));
        else
            storage.addFile(
                FileItem::make(QUuid::createUuid(), QUrl::fromLocalFile(path), QDateTime::currentDateTimeUtc()));
    }
    // Gives files/extra.txt, a path that none of the entries above uses.
    const QUrl extra = QUrl::fromLocalFile(root.filePath("files/file 0.txt").replace("file 0", "extra"));
    // The temporary QFile closes at the end of the statement and leaves an empty file on disk for
    // the added item to refer to.
    QFile(extra.toLocalFile()).open(QIODevice::WriteOnly);
    for (auto _ : state) {
        // A fresh id in each pass lets removeItem() name exactly the item just added.
        const FileItem item = FileItem::make(QUuid::createUuid(), extra, QDateTime::currentDateTimeUtc());
        storage.addFile(item);
        storage.removeItem(item.id);
    }
    // Counts two changes per pass, the add and the removal: 100 passes in 2 s come to 10 ms per
    // change.
    state.counters["perChange"] =
        benchmark::Counter(double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(trayChange)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform plugin when constructed. It
    // replaces a value already set in the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
