#include "model/DesktopEntryIcons.h"

#include "core/DirectoryMonitor.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "model/ThemeIcon.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

#include <map>
#include <memory>

namespace quayline {
namespace {

// What a read found: the entry's id, the icon it names and, for a picture file, its pixels read beside it.
struct Named {
    QString id;
    QString icon;
    QImage picture;
    bool operator==(const Named& other) const {
        return id == other.id && icon == other.icon && picture.cacheKey() == other.picture.cacheKey();
    }
};

struct File {
    bool read = false;
    bool reading = false;
    quint64 generation = 0;
    std::optional<Named> named;
    std::unique_ptr<DirectoryChangeStream> watch;
};

struct State {
    std::map<QString, File> files;
    bool refreshPending = false;
};

// Lives for the process: reads that come back during shutdown still find it.
State& state() {
    static State* instance = new State;
    return *instance;
}

bool onMainThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Every dock icon resolves again once this turn's reads are in.
void scheduleRefresh() {
    State& s = state();
    if (s.refreshPending) return;
    s.refreshPending = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            state().refreshPending = false;
            DockItemIconPresentation::clearImageCache();
            if (DockProfileManager* profiles = DockProfileManager::shared()) {
                // Card tints taken from a stand-in picture are taken again from the entry's own.
                profiles->syncAllCardTints(true);
                profiles->setCustomIconVersion(profiles->customIconVersion() + 1);
            }
        },
        Qt::QueuedConnection);
}

using Entries = std::shared_ptr<const platform::DesktopEntries>;

void startRead(Entries entries, const QString& path);

void apply(const Entries& entries, const QString& path, quint64 generation, std::optional<Named> named) {
    File& file = state().files[path];
    if (file.generation != generation) return; // a later read is under way
    file.reading = false;
    // A first read that finds no entry leaves every icon as it was drawn meanwhile.
    const bool changed = file.read ? file.named != named : named.has_value();
    file.read = true;
    file.named = std::move(named);
    if (!file.watch) {
        file.watch = DirectoryMonitor::watch(path);
        QObject::connect(file.watch.get(), &DirectoryChangeStream::changed, file.watch.get(), [entries, path] {
            // A file saved by renaming another over it is a new node: the next read watches that one.
            File& watched = state().files[path];
            if (watched.watch) watched.watch.release()->deleteLater();
            startRead(entries, path);
        });
    }
    if (changed) scheduleRefresh();
}

void startRead(Entries entries, const QString& path) {
    File& file = state().files[path];
    file.reading = true;
    const quint64 generation = ++file.generation;
    QThreadPool::globalInstance()->start([entries = std::move(entries), path, generation] {
        std::optional<Named> named;
        if (const auto entry = entries->read(path)) {
            named = Named{entry->id, entry->icon, {}};
            if (!entry->icon.isEmpty() && QFileInfo(entry->icon).isAbsolute())
                named->picture = QImageReader(entry->icon).read();
        }
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [entries, path, generation, named] { apply(entries, path, generation, named); },
                Qt::QueuedConnection);
    });
}

// The file's read once it is in; the first ask starts it.
const std::optional<Named>* readEntry(const platform::Platform& platform, const QString& path) {
    if (!onMainThread()) return nullptr;
    File& file = state().files[path];
    if (file.read) return &file.named;
    if (!file.reading) startRead(platform.sharedDesktopEntries(), path);
    return nullptr;
}

} // namespace

std::optional<QString> DesktopEntryIcons::id(const platform::Platform& platform, const QString& path) {
    const std::optional<Named>* named = readEntry(platform, path);
    if (!named || !*named || (*named)->id.isEmpty()) return std::nullopt;
    return (*named)->id;
}

std::optional<IconImage> DesktopEntryIcons::image(const platform::Platform& platform, const QString& path) {
    const std::optional<Named>* read = readEntry(platform, path);
    if (!read || !*read || (*read)->icon.isEmpty()) return std::nullopt;
    const Named& named = **read;
    if (QFileInfo(named.icon).isAbsolute()) {
        if (named.picture.isNull()) return std::nullopt;
        return IconImage{named.picture, named.picture.deviceIndependentSize()};
    }
    return ThemeIcon::find({named.icon});
}

bool DesktopEntryIcons::isRead(const QString& path) {
    const auto found = state().files.find(path);
    return found != state().files.end() && found->second.read;
}

bool DesktopEntryIcons::isReading() {
    for (const auto& [path, file] : state().files)
        if (file.reading) return true;
    return false;
}

void DesktopEntryIcons::clear() {
    state().files.clear();
}

} // namespace quayline
