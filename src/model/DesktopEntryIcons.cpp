#include "model/DesktopEntryIcons.h"

#include "core/DirectoryMonitor.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "model/ThemeIcon.h"
#include "platform/DesktopEntries.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMutex>
#include <QScreen>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include <sys/stat.h>

namespace quayline {
namespace {

// What a read found: the entry's id, the icon it names and, for a picture file, its pixels read beside it.
struct Named {
    QString id;
    QString icon;
    QImage picture;
    bool operator==(const Named& other) const {
        // By pixels: a re-read of an unchanged file reads the same picture anew.
        return id == other.id && icon == other.icon && picture == other.picture;
    }
};

// Which file a path names: a file saved by renaming another over it is a new node, and a watch follows a node.
struct Node {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const Node&) const = default;
};

// What one read of a path found, besides the entry: whether a file is there (and which), else the folder above to
// watch until one is.
struct Read {
    std::optional<Named> named;
    std::optional<Node> node; // none: nothing at the path
    QString anchor;
};

struct File {
    bool read = false;
    bool reading = false;
    bool changedDuringRead = false; // a change was heard while a read ran, which may have missed it
    quint64 generation = 0;
    int pictureSide = 0; // the longest side a picture file was last read for
    std::optional<Named> named;
    bool exists = false;
    std::optional<Node> watchedNode;
    std::unique_ptr<DirectoryChangeStream> watch; // the file, while there is one
    QString anchorPath;
    std::unique_ptr<DirectoryChangeStream> anchorWatch; // the folder above, while there is none
};

struct State {
    std::map<QString, File> files;
    bool refreshPending = false;
};

QMutex gateMutex;
std::function<void(const QString&)>& readGate() {
    static auto* gate = new std::function<void(const QString&)>;
    return *gate;
}

void passGate(const QString& path) {
    std::function<void(const QString&)> gate;
    {
        QMutexLocker lock(&gateMutex);
        gate = readGate();
    }
    if (gate) gate(path);
}

// Lives for the process: reads that come back during shutdown still find it.
State& state() {
    static State* instance = new State;
    return *instance;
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

// The most pixels a dock icon is drawn with: its magnified size on the densest screen, and no less than the icon
// theme's pictures. A picture file is read at this size and kept at it, however large the file is.
int drawnPictureSide() {
    double points = ThemeIcon::side;
    double magnified = SettingsStore::read(SettingsKeys::dockIconSize());
    if (SettingsStore::read(SettingsKeys::enableMagnification()))
        magnified *= std::max(1.0, SettingsStore::read(SettingsKeys::magnificationScale()));
    if (std::isfinite(magnified)) points = std::clamp(magnified, points, 1024.0);
    double ratio = 1;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        for (const QScreen* screen : QGuiApplication::screens())
            ratio = std::max(ratio, screen->devicePixelRatio());
    return int(std::ceil(points * std::min(ratio, 4.0)));
}

void startRead(Entries entries, const QString& path);

// The watches stay through reads: a change heard while one runs reads the file once more when it is in.
void heard(const Entries& entries, const QString& path) {
    File& file = state().files[path];
    if (file.reading)
        file.changedDuringRead = true;
    else
        startRead(entries, path);
}

std::unique_ptr<DirectoryChangeStream> watchFor(std::unique_ptr<DirectoryChangeStream> stream, const Entries& entries,
                                                const QString& path) {
    QObject::connect(stream.get(), &DirectoryChangeStream::changed, stream.get(),
                     [entries, path] { heard(entries, path); });
    return stream;
}

// Whether a watch began that can hear changes: it hears only what changes after it began.
bool follow(const Entries& entries, const QString& path, File& file, const Read& read) {
    bool began = false;
    if (read.node && (!file.watch || file.watch->isFinished() || file.watchedNode != read.node)) {
        file.watch.reset(); // first: a watch of the path joins one still held on the old node
        file.watch = watchFor(DirectoryMonitor::watch(path), entries, path);
        file.watchedNode = read.node;
        began = !file.watch->isFinished();
    } else if (!read.node) {
        file.watch.reset();
        file.watchedNode.reset();
    }
    const QString anchor = read.node ? QString() : read.anchor;
    if (anchor != file.anchorPath) {
        file.anchorPath = anchor;
        file.anchorWatch.reset();
        if (!anchor.isEmpty()) {
            // Only the entry on the way down to the file: the folder above may be a busy one ($HOME, /tmp).
            const QString below = QDir(anchor).relativeFilePath(QFileInfo(path).absoluteFilePath());
            file.anchorWatch = watchFor(DirectoryMonitor::watchEntry(anchor, below.section(u'/', 0, 0)), entries, path);
            began = began || !file.anchorWatch->isFinished();
        }
    }
    return began;
}

void apply(const Entries& entries, const QString& path, quint64 generation, Read read) {
    File& file = state().files[path];
    if (file.generation != generation) return; // a later read is under way
    file.reading = false;
    const bool changedMeanwhile = std::exchange(file.changedDuringRead, false);
    const bool exists = read.node.has_value();
    // A first read that finds no entry leaves every icon as it was drawn meanwhile.
    const bool changed = file.read ? file.named != read.named || file.exists != exists : read.named.has_value();
    const bool reread = file.read;
    file.read = true;
    file.named = read.named;
    file.exists = exists;
    const bool watchBegan = follow(entries, path, file, read);
    if (changed) scheduleRefresh();
    // What changed while the read ran, or after a re-read and before the watch of the node it found, is read once
    // more (a first read is not repeated: a file on a mount that stalls would hold a second read too).
    if ((watchBegan && reread) || changedMeanwhile) startRead(entries, path);
}

void startRead(Entries entries, const QString& path) {
    File& file = state().files[path];
    file.reading = true;
    const quint64 generation = ++file.generation;
    const int side = file.pictureSide = drawnPictureSide();
    QThreadPool::globalInstance()->start([entries = std::move(entries), path, generation, side] {
        passGate(path);
        Read read;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            read.node = Node{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
        else
            read.anchor = DirectoryMonitor::nearestReadableAncestor(path);
        const auto deliver = [entries, path, generation](Read read) {
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    application, [entries, path, generation, read] { apply(entries, path, generation, read); },
                    Qt::QueuedConnection);
        };
        if (const auto entry = read.node ? entries->read(path) : std::nullopt) {
            read.named = Named{entry->id, entry->icon, {}};
            if (!entry->icon.isEmpty() && QFileInfo(entry->icon).isAbsolute()) {
                // A large picture waits for its decoding turn without holding this thread.
                platform::readPictureFile(entry->icon, side, [deliver, read](QImage picture) mutable {
                    read.named->picture = std::move(picture);
                    deliver(std::move(read));
                });
                return;
            }
        }
        deliver(std::move(read));
    });
}

// The file's read once it is in; the first ask starts it.
const File* readFile(const platform::Platform& platform, const QString& path) {
    if (!platform::onMainThread()) return nullptr;
    File& file = state().files[path];
    if (file.read) return &file;
    if (!file.reading) startRead(platform.sharedDesktopEntries(), path);
    return nullptr;
}

const std::optional<Named>* readEntry(const platform::Platform& platform, const QString& path) {
    const File* file = readFile(platform, path);
    return file ? &file->named : nullptr;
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
        // Icons drawn larger than when the picture was read (a larger size, a denser screen): read it again.
        File& file = state().files[path];
        if (!file.reading && drawnPictureSide() > file.pictureSide) startRead(platform.sharedDesktopEntries(), path);
        if (named.picture.isNull()) return std::nullopt;
        return IconImage{named.picture, named.picture.deviceIndependentSize()};
    }
    return ThemeIcon::find({named.icon});
}

bool DesktopEntryIcons::exists(const platform::Platform& platform, const QString& path) {
    const File* file = readFile(platform, path);
    return file && file->exists;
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

void DesktopEntryIcons::setReadGate(std::function<void(const QString& path)> gate) {
    QMutexLocker lock(&gateMutex);
    readGate() = std::move(gate);
}

void DesktopEntryIcons::clear() {
    state().files.clear();
}

} // namespace quayline
