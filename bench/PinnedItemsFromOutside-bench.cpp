// A profile of many pinned items written from outside while a dock bar shows on a 1600-point display (the simulated
// desktop, the machine's icon theme), 1,000 and 10,000 of them against a first screenful of 30, in two kinds: apps,
// files of many kinds, folders and links that share the theme's pictures ("shared"), and desktop entries whose
// icons are 300 distinct picture files ("distinct"). The other program writes the encoded file beside the store's
// preferences file and renames it over it; the store's domain sees the rename, reads and decodes the file on the
// main thread as it does in the program. Counters, from the rename on: the time until the first screenful is drawn
// (firstScreenfulMs), until the entries' icons are read and drawn and the program is idle again (settledMs), the
// longest single stretch of the main thread meanwhile (longestTurnMs: what a click waits for at worst, the take-in's
// own stretch included; writeMs: that stretch alone, the turn in which the domain reads and decodes the file and the
// store and the profiles take the change; longestDockTurnMs: the longest after it, where the bar resolves and builds
// its cells), and the resident growth per pinned item beyond the first screenful, in KiB.
//
//     build/release/bench/pinned-items-from-outside

#include "OffscreenBenchmarks.h"
#include "dock/bar/DockView.h"
#include "model/DesktopEntryIcons.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "platform/PropertyListCoding.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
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

// Desktop entries naming one of `pictures` distinct picture files each, made once per run.
struct DistinctIcons {
    static constexpr int pictures = 300;
    explicit DistinctIcons(int count) {
        for (int i = 0; i < pictures; ++i) {
            QImage picture(128, 128, QImage::Format_ARGB32);
            picture.fill(QColor::fromHsv(i * 359 / pictures, 200, 100 + i % 150));
            QPainter painter(&picture);
            painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(i));
            painter.end();
            picture.save(folder.filePath(QStringLiteral("picture%1.png").arg(i)));
        }
        for (int i = 0; i < count; ++i) {
            QFile entry(folder.filePath(QStringLiteral("entry%1.desktop").arg(i)));
            if (!entry.open(QIODevice::WriteOnly)) continue;
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Entry %1\nExec=true\nIcon=%2\n")
                            .arg(i)
                            .arg(folder.filePath(QStringLiteral("picture%1.png").arg(i % pictures)))
                            .toUtf8());
        }
    }
    std::vector<DockItem> items(int count) const {
        std::vector<DockItem> made;
        for (int i = 0; i < count; ++i)
            made.push_back(DockItem::file(folder.filePath(QStringLiteral("entry%1.desktop").arg(i)),
                                          QStringLiteral("Entry %1").arg(i)));
        return made;
    }
    QTemporaryDir folder;
};

std::vector<DockItem> sharedItems(int count) {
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
        // The store on a preferences file, watched and re-read as the program's own is.
        domain = std::make_unique<platform::PropertyListPreferencesDomain>(
            QStringLiteral("com.vovudidazov.quayline.bench"),
            folder.filePath(QStringLiteral("com.vovudidazov.quayline.bench.plist")), desktop.platform().scheduler());
        SettingsStore::install(domain.get());
        profiles = std::make_unique<DockProfileManager>(desktop.platform());
        DockProfileManager::setShared(profiles.get());
        view = std::make_unique<DockView>(DockSettings::load(), QStringLiteral("screen-1"), 1600, DockView::Callbacks{});
        view->setServices({.platform = &desktop.platform(), .profileManager = profiles.get()});
    }
    ~Bar() {
        view.reset();
        DockProfileManager::setShared(nullptr);
        profiles.reset();
        SettingsStore::install(previousDomain);
    }

    struct Figures {
        double firstScreenfulMs = 0;
        double settledMs = 0;
        double longestTurnMs = 0;
        double writeMs = 0;           // the take-in's stretch: the file read and decoded, the store and the profiles
                                      // taking the change
        double longestDockTurnMs = 0; // the longest stretch after it
    };
    // Writes the profile, encoded as another program writes it, beside the preferences file and renames it over the
    // file, then turns the event loop as an idle program would, drawing the bar after each turn, until the first
    // screenful is drawn, no entry is being read and ten turns in a row found next to nothing to do. The domain's
    // re-read of the file (its read, its decode and the change it tells) falls in one of those turns.
    Figures takeIn(std::vector<DockItem> pinned) {
        const std::size_t count = pinned.size();
        DockProfile profile = profiles->activeProfile();
        profile.configuration.pinnedItems = std::move(pinned);
        const QString key = SettingsKeys::dockProfiles().name();
        SettingsKeys::dockProfiles().registerIn(*domain);
        // What the program wrote itself is saved first, as it is within moments in the program, so that no key of it
        // stays local and the file's value is the one taken in.
        if (!domain->flush()) return {};
        const QString path = domain->filePath();
        const QString beside = path + QStringLiteral(".new");
        // Written before the clock starts, and let go of: that is the other program's work and memory, not the
        // dock's.
        {
            platform::PlistValue::Dictionary values = domain->persistentSnapshot();
            std::optional<platform::PlistValue> stored =
                StoredForm<std::vector<DockProfile>>::toStored(std::vector<DockProfile>{profile});
            if (!stored) return {};
            values.insert_or_assign(key, std::move(*stored));
            const std::optional<QByteArray> bytes =
                platform::PropertyListCoding::encodeBinary(platform::PlistValue(std::move(values)));
            QFile file(beside);
            if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()) return {};
        }
        bool changed = false;
        const QMetaObject::Connection heard = QObject::connect(
            domain.get(), &platform::PreferencesDomain::valueChanged,
            [&](const QString& changedKey, const std::optional<platform::PlistValue>&,
                const std::optional<platform::PlistValue>&) { changed = changed || changedKey == key; });
        const auto disconnect = qScopeGuard([&] { QObject::disconnect(heard); });
        Figures figures;
        QElapsedTimer timer;
        timer.start();
        QElapsedTimer turn;
        turn.start();
        if (::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) != 0) {
            std::perror("rename");
            return {};
        }
        bool takenIn = false;
        bool firstDrawn = false;
        for (int quiet = 0; quiet < 10;) {
            const bool tookIn = !takenIn && changed; // in the turn just ended
            takenIn = takenIn || changed;
            const bool resolved = view->resolvedIcons().resolvedPinnedIcons.size() >= count;
            if (takenIn && resolved && !firstDrawn && view->rowCellCount() >= std::min<std::size_t>(count, screenful)) {
                paint();
                firstDrawn = true;
                figures.firstScreenfulMs = double(timer.nsecsElapsed()) / 1e6;
            }
            const double turnMs = double(turn.nsecsElapsed()) / 1e6;
            figures.longestTurnMs = std::max(figures.longestTurnMs, turnMs);
            if (tookIn) {
                figures.writeMs = turnMs;
            } else if (takenIn) {
                figures.longestDockTurnMs = std::max(figures.longestDockTurnMs, turnMs);
            } else if (timer.elapsed() > 30000) {
                std::fprintf(stderr, "The preferences domain never took the renamed file in\n");
                return {};
            }
            if (firstDrawn && !DesktopEntryIcons::isReading()) {
                if (turnMs < 1)
                    ++quiet;
                else
                    quiet = 0;
                if (quiet == 1) figures.settledMs = double(timer.nsecsElapsed()) / 1e6;
            }
            turn.restart();
            QCoreApplication::processEvents();
            if (firstDrawn) paint();
        }
        return figures;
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
    platform::PreferencesDomain* previousDomain = SettingsStore::domain();
    QTemporaryDir folder; // before the domain, which saves into it until it goes
    std::unique_ptr<platform::PropertyListPreferencesDomain> domain;
    std::unique_ptr<DockProfileManager> profiles;
    std::unique_ptr<DockView> view;
};

void pinnedItemsFromOutside(benchmark::State& state, bool distinct) {
    const int count = int(state.range(0));
    Bar::Figures figures;
    double perItemKiB = 0;
    for (auto _ : state) {
        const std::unique_ptr<DistinctIcons> entries = distinct ? std::make_unique<DistinctIcons>(count) : nullptr;
        const auto made = [&](int n) { return entries ? entries->items(n) : sharedItems(n); };
        DesktopEntryIcons::clear();
        Bar bar;
        bar.takeIn(made(screenful));
        const double first = bar.settledKiB();
        figures = bar.takeIn(made(count));
        perItemKiB = (bar.settledKiB() - first) / double(count - screenful);
    }
    state.counters["firstScreenfulMs"] = figures.firstScreenfulMs;
    state.counters["settledMs"] = figures.settledMs;
    state.counters["longestTurnMs"] = figures.longestTurnMs;
    state.counters["writeMs"] = figures.writeMs;
    state.counters["longestDockTurnMs"] = figures.longestDockTurnMs;
    state.counters["KiBPerItem"] = perItemKiB;
}

} // namespace

BENCHMARK_CAPTURE(pinnedItemsFromOutside, shared, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pinnedItemsFromOutside, distinct, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
