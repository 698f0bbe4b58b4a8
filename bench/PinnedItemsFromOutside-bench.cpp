// A profile of many pinned items written from outside while a dock bar shows on a 1600-point display (the simulated
// desktop, the machine's icon theme): apps, files of many kinds, folders and links, 1,000 and 10,000 of them
// against a first screenful of 30. Counters: the main thread's time to take the change in and show it (one
// uninterrupted stretch, so also its longest stall), and the resident growth per pinned item beyond the first
// screenful, in KiB.
//
//     build/release/bench/pinned-items-from-outside

#include "OffscreenBenchmarks.h"
#include "dock/bar/DockView.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

#include <unistd.h>

namespace {

using namespace quayline;

constexpr int screenful = 30;

double residentKiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(::sysconf(_SC_PAGESIZE)) / 1024.0 : 0;
}

std::vector<DockItem> items(int count) {
    static const char* const extensions[] = {"txt", "pdf", "png", "odt", "ods", "mp3", "mp4", "zip", "html", "py",
                                             "c",   "sh",  "svg", "iso", "deb", "json"};
    std::vector<DockItem> made;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        switch (i % 4) {
        case 0:
            made.push_back(DockItem::app(QStringLiteral("org.example.app") + n, QStringLiteral("App ") + n));
            break;
        case 1:
            made.push_back(DockItem::file(QStringLiteral("/home/someone/file%1.%2").arg(n, extensions[i % 16]),
                                          QStringLiteral("File ") + n));
            break;
        case 2:
            made.push_back(DockItem::folder(QStringLiteral("/home/someone/folder") + n, QStringLiteral("Folder ") + n));
            break;
        default:
            made.push_back(DockItem::url(QStringLiteral("https://example.com/") + n, QStringLiteral("Link ") + n));
            break;
        }
    }
    return made;
}

struct Bar {
    Bar() {
        desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 1600, 900}, .isMain = true, .displayID = 1});
        profiles = std::make_unique<DockProfileManager>(desktop.platform());
        DockProfileManager::setShared(profiles.get());
        view = std::make_unique<DockView>(DockSettings::load(), QStringLiteral("screen-1"), 1600, DockView::Callbacks{});
        view->setServices({.platform = &desktop.platform(), .profileManager = profiles.get()});
    }
    ~Bar() { DockProfileManager::setShared(nullptr); }

    // Writes the profile as the re-read of another program's change delivers it, and waits for the bar to show it.
    double takeIn(int count) {
        DockProfile profile = profiles->activeProfile();
        profile.configuration.pinnedItems = items(count);
        QElapsedTimer timer;
        timer.start();
        SettingsStore::write(SettingsKeys::dockProfiles(), std::vector<DockProfile>{profile});
        while (view->resolvedIcons().resolvedPinnedIcons.size() < std::size_t(count))
            QCoreApplication::processEvents();
        paint();
        return double(timer.nsecsElapsed()) / 1e6;
    }
    void paint() {
        QImage shown(QSize(1600, int(view->barSize().height())), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        view->paintBar(painter);
    }
    double settledKiB() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return residentKiB();
    }

    platform::sim::SimDesktop desktop;
    std::unique_ptr<DockProfileManager> profiles;
    std::unique_ptr<DockView> view;
};

void pinnedItemsFromOutside(benchmark::State& state) {
    const int count = int(state.range(0));
    double takeInMs = 0;
    double perItemKiB = 0;
    for (auto _ : state) {
        Bar bar;
        bar.takeIn(screenful);
        const double first = bar.settledKiB();
        takeInMs = bar.takeIn(count);
        perItemKiB = (bar.settledKiB() - first) / double(count - screenful);
    }
    state.counters["takeInMs"] = takeInMs;
    state.counters["KiBPerItem"] = perItemKiB;
}

} // namespace

BENCHMARK(pinnedItemsFromOutside)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
