#pragma once

#include "widgets/appdata/ClipboardClip.h"
#include "widgets/framework/WidgetStateStore.h"

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

using ClipboardClipStore = WidgetStateStore<std::vector<ClipboardClip>>;

// The clipboard history all clipboard widgets share: newest first, pinned clips wherever they fall, kept in the
// widget state store under "clipboard"/"history" with the full images in files beside it. While it is not kept
// across restarts the store holds the pinned clips alone and the unpinned clips' images sit in a private folder of
// the temporary directory, removed as the history goes. Main thread, except the file work, which runs in order on
// a thread of its own.
class ClipboardHistory : public QObject {
    Q_OBJECT
public:
    // Made over the platform by the application's container, dropped with nullptr (which waits for the file work
    // and removes the temporary images).
    static void install(platform::Platform* platform);
    // None before install().
    static ClipboardHistory* shared();

    explicit ClipboardHistory(platform::Platform& platform, QObject* parent = nullptr);
    ~ClipboardHistory() override;

    static std::shared_ptr<ClipboardClipStore> store();

    const std::vector<ClipboardClip>& clips() const { return m_clips; }
    // Pinned clips in history order, then the others in history order.
    std::vector<ClipboardClip> orderedClips() const;
    // The clip with the latest date (the first of them on a tie).
    std::optional<ClipboardClip> newestClip() const;

    // Adds a captured clip, or moves the clip it duplicates to the front, and keeps `limit` unpinned clips.
    void record(const ClipboardClip& clip, int limit);
    // Puts the clip on the clipboard (not recorded again) and moves it to the front, dated now.
    void copyToPasteboard(const ClipboardClip& clip);
    void togglePin(const QUuid& id);
    void remove(const QUuid& id);
    void clearUnpinned();
    void replaceClips(std::vector<ClipboardClip> clips);

    bool keepsAcrossRestarts() const { return m_keepsAcrossRestarts; }
    void setKeepsAcrossRestarts(bool keeps);

    // Where kept images go: the caches folder's ClipboardWidget, and the temporary one. Made 0700 when missing.
    std::optional<QString> imagesDirectory() const { return m_imagesDirectory; }
    std::optional<QString> temporaryImagesDirectory() const { return m_temporaryImagesDirectory; }
    // The file that holds the clip's full image now, if any.
    std::optional<QString> imagePath(const ClipboardClip& clip) const;

    // Images larger than this keep their thumbnail alone.
    static constexpr qsizetype maximumImageBytes = 26'214'400;
    // What copies add reaches the store at most once in this time (a program that copies without pause would
    // otherwise have the whole preferences file rewritten each time); what the user does reaches it at once.
    static constexpr std::chrono::milliseconds recordedWriteInterval{2000};

    // Makes an image clip of pasteboard data off the main thread and records it; nothing when it doesn't decode.
    void recordImage(const QByteArray& data, const QString& type, const std::optional<QString>& sourceApp, int limit);

    // Runs on the file thread after the work queued so far (tests wait for it).
    void waitForFileWork();

    platform::Platform& platform() const { return m_platform; }

Q_SIGNALS:
    void changed();

private:
    enum class StoreWrite { now, paced };
    void apply(std::vector<ClipboardClip> clips, StoreWrite write = StoreWrite::now);
    void replace(std::vector<ClipboardClip> clips, StoreWrite write);
    void writeStored(StoreWrite write = StoreWrite::now);
    void writeStoredNow();
    void storeChanged();
    void sweepOrphans();
    void placeImages();
    // Writes `data` as the file `name` (0600) in `directory`; false on any failure.
    static bool saveImage(const QString& directory, const QString& name, const QByteArray& data);

    platform::Platform& m_platform;
    std::shared_ptr<ClipboardClipStore> m_store;
    std::vector<ClipboardClip> m_clips;
    bool m_keepsAcrossRestarts = true;
    std::optional<QString> m_imagesDirectory;
    std::optional<QString> m_temporaryImagesDirectory;
    QThreadPool m_fileWork;
    std::optional<std::chrono::nanoseconds> m_lastStoreWrite; // on the monotonic clock
    quint64 m_pendingStoreWrite = 0;                          // the scheduler's token of a paced write

    // What a sweep spares when it runs: the files the history names, and those written for clips not recorded yet.
    struct Kept {
        QMutex mutex;
        QSet<QString> named;
        QSet<QString> pending;
    };
    std::shared_ptr<Kept> m_kept = std::make_shared<Kept>();
};

} // namespace quayline
