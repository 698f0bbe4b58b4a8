/*
 * Holds the clipboard clips in memory, saves them through a store, and looks after the full-size
 * image files. Edits pass through apply, which swaps the list, updates the image names in use,
 * writes the store and emits changed; a value set from outside enters by storeChanged. Saves,
 * moves and sweeps of images are queued on a pool of one thread and so run in order. That thread
 * and the history share the Kept record under its mutex. While the history is not kept across
 * restarts, the store gets the pinned clips alone.
 */
#include "widgets/appdata/ClipboardHistory.h"

#include "core/Thumbnails.h"
#include "platform/Clock.h"
#include "platform/FileLocations.h"
#include "platform/Pasteboard.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/WholeFileWrite.h"
#include "widgets/appdata/ClipboardMonitor.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>

namespace quayline {

namespace {

std::unique_ptr<ClipboardHistory>& installed() {
    static std::unique_ptr<ClipboardHistory> history;
    return history;
}

constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The folder, made with its missing parents, and private to the user whether it was there or not.
bool ensurePrivateFolder(const QString& path) {
    const QFileInfo info(path);
    // A link is refused before anything is made or changed, as both the permissions and the images
    // would land in the folder it points to.
    if (info.isSymLink()) return false;
    if (!info.isDir() && !QDir().mkpath(path)) return false;
    return QFile::setPermissions(path, ownerOnlyFolder);
}

// An image clip carries no full data, so its thumbnail bytes and pixel width stand for the
// picture. The same string copied once as a text and once as a link makes two clips, because the
// kinds differ.
bool duplicates(const ClipboardClip& older, const ClipboardClip& newer) {
    if (older.kind != newer.kind) return false;
    if (newer.kind == ClipboardClip::Kind::image)
        return older.thumbnail == newer.thumbnail && older.pixelWidth == newer.pixelWidth;
    return older.text == newer.text;
}

QSet<QString> namedImages(const std::vector<ClipboardClip>& clips) {
    QSet<QString> names;
    for (const ClipboardClip& clip : clips)
        if (clip.imageFile) names.insert(*clip.imageFile);
    return names;
}

} // namespace

void ClipboardHistory::install(platform::Platform* platform) {
    // The monitor records into the history: it goes first.
    ClipboardMonitor::reset();
    // The old history must be gone before the new one is made. Its destructor writes what is
    // pending and deletes the temporary folder; a plain assignment would construct first and then
    // delete the folder under the new history.
    installed().reset();
    if (platform) installed() = std::make_unique<ClipboardHistory>(*platform);
}

// Null before install and after an install without a platform, so callers have to test it.
ClipboardHistory* ClipboardHistory::shared() {
    return installed().get();
}

std::shared_ptr<ClipboardClipStore> ClipboardHistory::store() {
    return ClipboardClipStore::store(QStringLiteral("clipboard"), QStringLiteral("history"), {});
}

ClipboardHistory::ClipboardHistory(platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_store(store()) {
    // One thread turns the pool into a queue: a sweep queued after a save or a move starts when
    // that one has finished.
    m_fileWork.setMaxThreadCount(1);
    const platform::FileLocations& locations = platform.fileLocations();
    if (const auto caches = locations.cachesDirectory())
        m_imagesDirectory = *caches + QStringLiteral("/ClipboardWidget");
    if (const auto temporary = locations.temporaryDirectory())
        m_temporaryImagesDirectory = *temporary + QStringLiteral("/com.vovudidazov.quayline-ClipboardWidget");
    // Without a caches folder both paths name the same temporary folder. The destructor and
    // placeImages test for this, so nothing is moved and the folder is not deleted at the end.
    if (!m_imagesDirectory) m_imagesDirectory = m_temporaryImagesDirectory;
    m_clips = m_store->value();
    {
        // The names must be filled in before the sweep below, which would otherwise find no image
        // in use and delete the saved ones.
        QMutexLocker lock(&m_kept->mutex);
        m_kept->named = namedImages(m_clips);
    }
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, &ClipboardHistory::storeChanged);
    // A paced write still to come is made before the last save of the preferences.
    if (const QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_pendingStoreWrite) writeStoredNow();
        });
    // Pictures a run that was killed left behind, of clips it never saved.
    sweepOrphans();
}

ClipboardHistory::~ClipboardHistory() {
    if (m_pendingStoreWrite) writeStoredNow();
    // Waits before the folder goes, so no task is still writing into it or makes it again
    // afterwards.
    m_fileWork.waitForDone();
    // Images of clips that were never to outlive the run.
    if (m_temporaryImagesDirectory && m_temporaryImagesDirectory != m_imagesDirectory)
        QDir(*m_temporaryImagesDirectory).removeRecursively();
}

// Two passes keep the order within each group: a, P, b, Q with P and Q pinned becomes P, Q, a, b.
std::vector<ClipboardClip> ClipboardHistory::orderedClips() const {
    std::vector<ClipboardClip> ordered;
    ordered.reserve(m_clips.size());
    for (const ClipboardClip& clip : m_clips)
        if (clip.isPinned) ordered.push_back(clip);
    for (const ClipboardClip& clip : m_clips)
        if (!clip.isPinned) ordered.push_back(clip);
    return ordered;
}

// Goes by date and not by position, so it does not depend on how the list is ordered. Of two clips
// with the same date the one nearer the front wins.
std::optional<ClipboardClip> ClipboardHistory::newestClip() const {
    const ClipboardClip* newest = nullptr;
    for (const ClipboardClip& clip : m_clips)
        if (!newest || clip.date > newest->date) newest = &clip;
    return newest ? std::optional<ClipboardClip>(*newest) : std::nullopt;
}

// A clip copied again is merged into the older one, which keeps its id, pin and image file and
// takes the new date, and the new source application if one is known. It then moves to the front.
void ClipboardHistory::record(const ClipboardClip& clip, int limit) {
    std::vector<ClipboardClip> clips = m_clips;
    ClipboardClip front = clip;
    const auto duplicate =
        std::find_if(clips.begin(), clips.end(), [&clip](const ClipboardClip& old) { return duplicates(old, clip); });
    if (duplicate != clips.end()) {
        front = *duplicate;
        front.date = clip.date;
        if (clip.sourceApp) front.sourceApp = clip.sourceApp;
        clips.erase(duplicate);
    }
    clips.insert(clips.begin(), front);
    std::vector<ClipboardClip> trimmed;
    int unpinned = 0;
    for (ClipboardClip& kept : clips) {
        // Pinned clips neither count nor fall to the limit: with a limit of 2, the list a, P, b, c
        // keeps a, P and b and loses c. A limit of 0 drops even the clip just recorded, unless it
        // is pinned.
        if (!kept.isPinned && ++unpinned > limit) continue;
        trimmed.push_back(std::move(kept));
    }
    // Recording is paced since copies can follow each other quickly; the list in memory changes at
    // once all the same.
    replace(std::move(trimmed), StoreWrite::paced);
}

void ClipboardHistory::copyToPasteboard(const ClipboardClip& clip) {
    platform::Pasteboard& pasteboard = m_platform.pasteboard();
    switch (clip.kind) {
    case ClipboardClip::Kind::text:
    case ClipboardClip::Kind::url:
        pasteboard.writeText(clip.text);
        break;
    case ClipboardClip::Kind::file:
        pasteboard.writeURLs(clip.fileURLs());
        break;
    case ClipboardClip::Kind::image: {
        // The file is read on the file thread; the clipboard is written back here.
        const std::optional<QString> path = imagePath(clip);
        const QString type = clip.imageType.value_or(QStringLiteral("image/png"));
        // The task runs after this method has returned, so it takes copies of the fields and not
        // the caller's reference.
        const std::optional<QByteArray> thumbnail = clip.thumbnail;
        const QPointer<ClipboardHistory> self(this);
        m_fileWork.start([self, path, type, thumbnail] {
            std::optional<QByteArray> bytes;
            if (path) {
                QFile file(*path);
                if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
            }
            QMetaObject::invokeMethod(
                self.data(),
                [self, bytes, type, thumbnail] {
                    if (!self) return;
                    platform::Pasteboard& board = self->m_platform.pasteboard();
                    // The full image comes first, then the thumbnail as PNG. With neither, an
                    // empty text is written, so the clipboard does not go on holding what was
                    // there before.
                    if (bytes)
                        board.writeData(type, *bytes);
                    else if (thumbnail)
                        board.writeData(QStringLiteral("image/png"), *thumbnail);
                    else
                        board.writeText(QString());
                },
                Qt::QueuedConnection);
        });
        break;
    }
    }
    std::vector<ClipboardClip> clips = m_clips;
    const auto found =
        std::find_if(clips.begin(), clips.end(), [&clip](const auto& held) { return held.id == clip.id; });
    // A clip that is no longer in the history is still copied, but is not put back into the list.
    if (found == clips.end()) return;
    ClipboardClip moved = *found;
    // The new date makes this the newest clip for newestClip() as well, in step with its move to
    // the front.
    moved.date = m_platform.clock().wallNow();
    clips.erase(found);
    clips.insert(clips.begin(), moved);
    apply(std::move(clips));
}

void ClipboardHistory::togglePin(const QUuid& id) {
    std::vector<ClipboardClip> clips = m_clips;
    for (ClipboardClip& clip : clips)
        if (clip.id == id) {
            clip.isPinned = !clip.isPinned;
            break;
        }
    apply(std::move(clips));
    // While the history is not kept, the pin decides which folder an image belongs in, so a toggle
    // can mean a move. In a kept history it makes no difference.
    if (!m_keepsAcrossRestarts) placeImages();
}

// An unknown id gives back an equal list, and apply then neither writes nor signals.
void ClipboardHistory::remove(const QUuid& id) {
    std::vector<ClipboardClip> clips;
    for (const ClipboardClip& clip : m_clips)
        if (clip.id != id) clips.push_back(clip);
    replaceClips(std::move(clips));
}

void ClipboardHistory::clearUnpinned() {
    std::vector<ClipboardClip> clips;
    for (const ClipboardClip& clip : m_clips)
        if (clip.isPinned) clips.push_back(clip);
    replaceClips(std::move(clips));
}

void ClipboardHistory::replaceClips(std::vector<ClipboardClip> clips) {
    replace(std::move(clips), StoreWrite::now);
}

void ClipboardHistory::replace(std::vector<ClipboardClip> clips, StoreWrite write) {
    // Taken before apply overwrites the list. If A and B were named before and only B is after, A
    // is left over and a sweep is due; a change that frees no image costs no folder scan.
    QSet<QString> before = namedImages(m_clips);
    const QSet<QString> after = namedImages(clips);
    apply(std::move(clips), write);
    if (!before.subtract(after).isEmpty()) sweepOrphans();
}

void ClipboardHistory::apply(std::vector<ClipboardClip> clips, StoreWrite write) {
    // An equal list ends here, so listeners are not told of a change that did not happen.
    if (clips == m_clips) return;
    m_clips = std::move(clips);
    {
        // The file thread may be sweeping at this moment and reads the same set, so it is replaced
        // under the lock.
        QMutexLocker lock(&m_kept->mutex);
        m_kept->named = namedImages(m_clips);
    }
    writeStored(write);
    Q_EMIT changed();
}

// A paced write goes out at once if the last one is long enough ago; otherwise one timer is set
// for the rest of the interval and later calls join it. With an interval of 10 seconds, a write at
// 0 and paced calls at 3 and 5, the timer is set at 3 for 7 seconds. At 10 it saves the list as it
// then stands.
void ClipboardHistory::writeStored(StoreWrite write) {
    const std::chrono::nanoseconds now = m_platform.clock().monotonicNow();
    if (write == StoreWrite::paced &&
        (m_pendingStoreWrite || (m_lastStoreWrite && now - *m_lastStoreWrite < recordedWriteInterval))) {
        if (!m_pendingStoreWrite) {
            const QPointer<ClipboardHistory> self(this);
            m_pendingStoreWrite =
                m_platform.scheduler().scheduleAfter(*m_lastStoreWrite + recordedWriteInterval - now, [self] {
                    if (!self) return;
                    // Cleared first, so that writeStoredNow does not cancel a timer that has
                    // already fired.
                    self->m_pendingStoreWrite = 0;
                    self->writeStoredNow();
                });
        }
        return;
    }
    writeStoredNow();
}

void ClipboardHistory::writeStoredNow() {
    // This write saves the current list, so it covers what the timer was waiting to save.
    if (m_pendingStoreWrite) m_platform.scheduler().cancel(std::exchange(m_pendingStoreWrite, 0));
    m_lastStoreWrite = m_platform.clock().monotonicNow();
    if (m_keepsAcrossRestarts) {
        m_store->setValue(m_clips);
        return;
    }
    std::vector<ClipboardClip> pinned;
    for (const ClipboardClip& clip : m_clips)
        if (clip.isPinned) pinned.push_back(clip);
    m_store->setValue(std::move(pinned));
}

void ClipboardHistory::storeChanged() {
    // Our own writes come back equal; another value came from outside (an import of the settings).
    std::vector<ClipboardClip> stored = m_store->value();
    // In this mode the store has no unpinned clips, so they are carried over from memory;
    // otherwise taking over the stored value would drop them from the list.
    if (!m_keepsAcrossRestarts)
        for (const ClipboardClip& clip : m_clips)
            if (!clip.isPinned) stored.push_back(clip);
    if (stored == m_clips) return;
    m_clips = std::move(stored);
    {
        QMutexLocker lock(&m_kept->mutex);
        m_kept->named = namedImages(m_clips);
    }
    Q_EMIT changed();
}

void ClipboardHistory::setKeepsAcrossRestarts(bool keeps) {
    if (keeps == m_keepsAcrossRestarts) return;
    // Set before the two calls below, which both read it to decide what is stored and where images
    // belong.
    m_keepsAcrossRestarts = keeps;
    writeStored();
    placeImages();
}

// Looks in both folders, because the image may lie in either one while a move is still queued. No
// result means that there is no file to read now.
std::optional<QString> ClipboardHistory::imagePath(const ClipboardClip& clip) const {
    if (!clip.imageFile) return std::nullopt;
    for (const auto& directory : {m_imagesDirectory, m_temporaryImagesDirectory}) {
        if (!directory) continue;
        const QString path = *directory + u'/' + *clip.imageFile;
        if (QFileInfo(path).isFile()) return path;
    }
    return std::nullopt;
}

bool ClipboardHistory::saveImage(const QString& directory, const QString& name, const QByteArray& data) {
    if (!ensurePrivateFolder(directory)) return false;
    // The write reports a failure by a value that tests true, hence the negation.
    return !platform::writeFileWhole(directory + u'/' + name, data, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void ClipboardHistory::recordImage(const QByteArray& data, const QString& type, const std::optional<QString>& sourceApp,
                                   int limit) {
    // Chosen here and not in the task, which must not read members that can change while it waits.
    const std::optional<QString> directory = m_keepsAcrossRestarts ? m_imagesDirectory : m_temporaryImagesDirectory;
    const QPointer<ClipboardHistory> self(this);
    // The task shares ownership of the record, so the lock and the sets stay valid for as long as
    // it needs them.
    const std::shared_ptr<Kept> kept = m_kept;
    m_fileWork.start([self, kept, data, type, sourceApp, limit, directory] {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        // Asks for the image's size through the reader, which moves the buffer on; it is rewound
        // so that the thumbnail reads from the start.
        const QSize size = QImageReader(&buffer).size();
        buffer.seek(0);
        const std::optional<QImage> thumbnail = imageThumbnail(&buffer, 192);
        // Data that can't be read as an image leaves no clip at all.
        if (!thumbnail || thumbnail->isNull()) return;
        QByteArray png;
        QBuffer pngBuffer(&png);
        pngBuffer.open(QIODevice::WriteOnly);
        if (!thumbnail->save(&pngBuffer, "PNG")) return;
        ClipboardClip clip;
        clip.id = QUuid::createUuid();
        clip.kind = ClipboardClip::Kind::image;
        clip.thumbnail = png;
        clip.imageType = type;
        clip.pixelWidth = size.isValid() ? size.width() : 0;
        clip.pixelHeight = size.isValid() ? size.height() : 0;
        clip.sourceApp = sourceApp;
        // An image over the size limit is still recorded, but without a file: copying it later
        // gives the thumbnail.
        if (directory && data.size() <= maximumImageBytes) {
            {
                // Marked before the file exists. The clip is not in the list yet, so a sweep that
                // runs between the save and the callback would otherwise delete the file as
                // unused.
                QMutexLocker lock(&kept->mutex);
                kept->pending.insert(clip.idString());
            }
            if (saveImage(*directory, clip.idString(), data)) clip.imageFile = clip.idString();
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, kept, clip, limit]() mutable {
                {
                    QMutexLocker lock(&kept->mutex);
                    kept->pending.remove(clip.idString());
                }
                if (!self) return;
                clip.date = self->m_platform.clock().wallNow();
                self->record(clip, limit);
                // Spares nothing of a clip merged into an older one, nor of those the limit dropped.
                self->sweepOrphans();
            },
            Qt::QueuedConnection);
    });
}

// Deletes files that no clip names and no save has announced, from both folders. The paths are
// copied into the task, which touches nothing of the history but the shared record.
void ClipboardHistory::sweepOrphans() {
    const std::shared_ptr<Kept> kept = m_kept;
    const QList<QString> directories = {m_imagesDirectory.value_or(QString()),
                                        m_temporaryImagesDirectory.value_or(QString())};
    m_fileWork.start([kept, directories] {
        for (const QString& directory : directories) {
            if (directory.isEmpty()) continue;
            const QStringList names = QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System);
            // Held over both the test and the removal, so a name can't come into use between them.
            QMutexLocker lock(&kept->mutex);
            for (const QString& name : names)
                if (!kept->named.contains(name) && !kept->pending.contains(name))
                    QFile::remove(directory + u'/' + name);
        }
    });
}

void ClipboardHistory::placeImages() {
    // Each image goes where its clip is to live: with the kept history, or in the temporary folder.
    if (!m_imagesDirectory || !m_temporaryImagesDirectory || m_imagesDirectory == m_temporaryImagesDirectory) return;
    QList<std::pair<QString, bool>> images;
    // The destinations are settled here from the list and the flag. With the history not kept, a
    // pinned clip's image goes to the images folder and an unpinned one's to the temporary folder.
    for (const ClipboardClip& clip : m_clips)
        if (clip.imageFile) images.append({*clip.imageFile, m_keepsAcrossRestarts || clip.isPinned});
    const QString kept = *m_imagesDirectory;
    const QString temporary = *m_temporaryImagesDirectory;
    m_fileWork.start([images, kept, temporary] {
        for (const auto& [name, persistent] : images) {
            const QString from = (persistent ? temporary : kept) + u'/' + name;
            const QString to = (persistent ? kept : temporary) + u'/' + name;
            // An image already in its place has no file at the source and is skipped, so a
            // repeated call does no harm.
            if (!QFileInfo(from).isFile() || !ensurePrivateFolder(persistent ? kept : temporary)) continue;
            // Neither rename nor copy replaces an existing file in Qt, so an older one at the
            // target has to go first.
            QFile::remove(to);
            if (QFile::rename(from, to) || QFile::copy(from, to)) {
                QFile::setPermissions(to, ownerOnlyFile);
                // After a copy this removes the source; after a rename there is nothing left to
                // remove.
                QFile::remove(from);
            }
        }
    });
}

// Blocks until the queued tasks are done. Callbacks they have posted still wait for the event
// loop, so an image just recorded may not be in the list when this returns.
void ClipboardHistory::waitForFileWork() {
    m_fileWork.waitForDone();
}

} // namespace quayline
