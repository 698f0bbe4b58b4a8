#pragma once

#include "platform/PreferencesDomain.h"

#include <QByteArray>

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QSocketNotifier;
struct stat;

namespace platform {

class Scheduler;
class SerialQueue;

// The preferences domain of both backends: in memory only, or backed by a binary property list.
//
// A file-backed domain changes memory at once and saves on its own serial queue, one save per
// burst of writes; flush() saves at once. Another process's change of the file is re-read and
// applied on the main thread (a domain built on another thread moves itself there; destroy it on the
// main thread); keys written here since the last save keep their local values. A save that finds the file
// replaced by another writer (before it writes, just before its rename, or in what its rename replaced) merges
// that writer's values for the other keys and writes again.
//
// A key changes on one thread at a time, from its prior notice to its change notice. The thread making
// the change may change the key again from a notice; a receiver must not wait for another thread that
// changes the same key.
class PropertyListPreferencesDomain final : public PreferencesDomain {
public:
    // In memory only: nothing is read or saved.
    explicit PropertyListPreferencesDomain(QString name);
    // How an open waits for a file that does not decode at first: in the constructor, or (on the main thread,
    // with an application) on the event loop while isOpening() says so.
    enum class OpenWait { inConstructor, onEventLoop };
    // Opens `filePath`. A file that does not decode is read again once it has been still for a moment (another
    // program may be rewriting it in place); one that stays damaged is moved aside and the domain starts empty.
    PropertyListPreferencesDomain(QString name, QString filePath, Scheduler& scheduler,
                                  OpenWait wait = OpenWait::inConstructor);
    ~PropertyListPreferencesDomain() override; // saves pending changes

    QString name() const override;
    // Empty for a domain in memory.
    QString filePath() const;

    std::optional<PlistValue> value(const QString& key) const override;
    std::optional<PlistValue> persistentValue(const QString& key) const override;
    PlistValue::Dictionary persistentSnapshot() const override;

    void setValue(const QString& key, const PlistValue& value) override;
    void removeValue(const QString& key) override;

    void registerDefaults(const PlistValue::Dictionary& defaults) override;
    void registerDefaultOnce(const QString& key,
                             const std::function<std::optional<PlistValue>()>& storedDefault) override;

    bool flush() override;
    bool isOpening() const override;

    // How long a burst of writes may last before it is saved.
    static constexpr std::chrono::milliseconds saveDelay{100};
    // A save that failed is tried again after the first delay, then after twice the last, at most the longest,
    // for as long as changes are left unsaved; a change made meanwhile is tried after saveDelay as any change is.
    // The delays start again from the first after a save that writes.
    static constexpr std::chrono::milliseconds firstRetryDelay{500};
    static constexpr std::chrono::milliseconds longestRetryDelay{4000};

    // Where a save stands when the hook below runs: its temporary file written, then (after its last look at the
    // file) about to put it in the file's place. The hook runs on the saving thread, at each step of every round.
    enum class SaveStep { temporaryWritten, aboutToPlace };
    void setSaveStepHookForTesting(std::function<void(SaveStep)> hook);
    // How many keys' last writes the domain still keeps apart from another writer's values.
    std::size_t trackedWriteCountForTesting() const;
    // How many saves have failed to write the file.
    std::size_t failedSaveCountForTesting() const;

private:
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        off_t size = -1;
        bool operator==(const FileIdentity& other) const;
    };
    struct Registration {
        bool done = false;
        std::thread::id builder;
    };
    struct Notice {
        QString key;
        std::optional<PlistValue> oldValue;
        std::optional<PlistValue> newValue;
    };
    struct ChangeClaim {
        std::thread::id thread;
        int depth = 0;
    };
    using Prediction = std::function<std::optional<PlistValue>(const QString& key)>;

    static FileIdentity identityOf(const struct stat& info);
    std::optional<PlistValue> effectiveLocked(const QString& key) const;
    // Applies `apply` under the lock, with a prior notice before and a change notice after for each of
    // `keys` whose effective value `predict` (called under the lock) says changes.
    void change(const std::vector<QString>& keys, const Prediction& predict, const std::function<void()>& apply);
    void writeLocked(const QString& key, const std::optional<PlistValue>& value);

    void openFile(OpenWait wait);
    // One look of an open waiting on the event loop (main thread).
    void settleOpening();
    void finishOpening();
    // One line on standard error either way; false when the file stayed where it is.
    bool moveDamagedFileAside(const QString& reason, bool atOpen);
    void scheduleSaveLocked();
    void scheduleRetryLocked();
    enum class ScheduledSave { none, change, retry };
    void scheduleSaveAfterLocked(ScheduledSave kind, std::chrono::milliseconds delay);
    // True when nothing is left unsaved. A failure is reported once per run of failures, or always
    // with `reportFailure`. `scheduledTicket`: the save that scheduleSaveLocked or scheduleRetryLocked asked for,
    // which does nothing once a sooner one has taken its place.
    bool save(bool reportFailure, std::optional<std::uint64_t> scheduledTicket);
    void watchFolder();
    void startWatching();
    void folderChanged();
    void reread(bool evenIfOwnSave);
    // Takes in what the file holds, read when the saves and re-reads had reached these counts (main thread).
    void takeInFile(const PlistValue::Dictionary& file, const FileIdentity& identity, std::uint64_t savedAtRead,
                    std::uint64_t saveCountAtRead);
    // A re-read has taken in what it read (or given up): the writes saved meanwhile need no keeping for it.
    void endRead();
    // Drops the writes that are saved, unless a re-read still counts them as newer than its file.
    void forgetSavedWritesLocked();

    QString m_name;
    QString m_filePath;

    mutable std::mutex m_mutex;
    PlistValue::Dictionary m_persistent;
    PlistValue::Dictionary m_registered;
    std::map<QString, Registration> m_registrations;
    std::condition_variable m_registrationDone;
    std::map<QString, ChangeClaim> m_changing; // keys between their prior and change notices
    std::condition_variable m_changeDone;
    // Write generations: a key is local (unsaved) while its last write is newer than the last save.
    std::uint64_t m_writeGeneration = 0;
    std::uint64_t m_savedGeneration = 0;
    std::uint64_t m_saveCount = 0;
    // The last write of each key written since the last save, or since the file a re-read in flight is reading.
    std::map<QString, std::uint64_t> m_lastWrite;
    int m_readsInFlight = 0; // re-reads between their look at m_savedGeneration and taking in their file
    // The scheduled save still to run: what asked for it, and the ticket that tells it from one it replaced.
    ScheduledSave m_scheduledSave = ScheduledSave::none;
    std::uint64_t m_scheduledSaveTicket = 0;
    bool m_savingDisabled = false;
    bool m_reportedSaveFailure = false;
    bool m_announcedSaveFailure = false;      // saveFailed went out for the present run of failures
    std::chrono::milliseconds m_retryDelay{}; // the last retry's delay in a run of failures, else zero
    std::size_t m_failedSaves = 0;
    FileIdentity m_knownFile; // what we last wrote or read
    // At open the file kept changing: saving waits for a re-read that decodes it.
    bool m_waitingForReadableFile = false;
    FileIdentity m_undecodableFile; // the last file a re-read could not decode (main thread)
    // An open waiting on the event loop: the last undecodable read and when it gives up waiting (main thread).
    std::atomic<bool> m_opening{false};
    QByteArray m_openingBytes;
    QString m_openingError;
    FileIdentity m_openingFile;
    std::chrono::steady_clock::time_point m_openingGivesUp;
    // A re-read that found a save holding the file is tried again on a timer (main thread).
    bool m_rereadAgainScheduled = false;
    bool m_rereadAgainEvenIfOwnSave = false;

    std::mutex m_fileMutex;                       // one file operation at a time
    std::function<void(SaveStep)> m_saveStepHook; // under m_fileMutex
    std::unique_ptr<SerialQueue> m_queue;
    int m_inotify = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace platform
