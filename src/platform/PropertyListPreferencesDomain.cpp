#include "platform/PropertyListPreferencesDomain.h"

#include "platform/FileIO.h"
#include "platform/PropertyListCoding.h"
#include "platform/Scheduler.h"
#include "platform/SerialQueue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>
#include <utility>

namespace platform {

bool PropertyListPreferencesDomain::FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec && size == other.size;
}

PropertyListPreferencesDomain::PropertyListPreferencesDomain(QString name)
    : m_name(std::move(name)) {}

PropertyListPreferencesDomain::PropertyListPreferencesDomain(QString name, QString filePath, Scheduler& scheduler,
                                                             OpenWait wait)
    : m_name(std::move(name))
    , m_filePath(std::move(filePath))
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("com.vovudidazov.preferences"), scheduler)) {
    openFile(wait);
    watchFolder();
}

PropertyListPreferencesDomain::~PropertyListPreferencesDomain() {
    m_notifier.reset();
    if (m_inotify >= 0) ::close(m_inotify);
    if (m_queue) {
        flush();
        m_queue.reset(); // drains a save that was already queued; delayed ones are dropped with the queue
    }
}

QString PropertyListPreferencesDomain::name() const {
    return m_name;
}

QString PropertyListPreferencesDomain::filePath() const {
    return m_filePath;
}

std::optional<PlistValue> PropertyListPreferencesDomain::effectiveLocked(const QString& key) const {
    if (auto it = m_persistent.find(key); it != m_persistent.end()) return it->second;
    if (auto it = m_registered.find(key); it != m_registered.end()) return it->second;
    return std::nullopt;
}

std::optional<PlistValue> PropertyListPreferencesDomain::value(const QString& key) const {
    std::lock_guard lock(m_mutex);
    return effectiveLocked(key);
}

std::optional<PlistValue> PropertyListPreferencesDomain::persistentValue(const QString& key) const {
    std::lock_guard lock(m_mutex);
    if (auto it = m_persistent.find(key); it != m_persistent.end()) return it->second;
    return std::nullopt;
}

PlistValue::Dictionary PropertyListPreferencesDomain::persistentSnapshot() const {
    std::lock_guard lock(m_mutex);
    return m_persistent;
}

void PropertyListPreferencesDomain::change(const std::vector<QString>& keys, const Prediction& predict,
                                           const std::function<void()>& apply) {
    const std::thread::id self = std::this_thread::get_id();
    std::vector<Notice> notices;
    {
        std::unique_lock lock(m_mutex);
        // A key changes on one thread at a time, so that its prior and change notices agree and no other
        // change comes between them.
        m_changeDone.wait(lock, [&] {
            return std::all_of(keys.begin(), keys.end(), [&](const QString& key) {
                const auto it = m_changing.find(key);
                return it == m_changing.end() || it->second.thread == self;
            });
        });
        for (const QString& key : keys) {
            auto before = effectiveLocked(key);
            if (predict(key) != before) notices.push_back({key, std::move(before), {}});
        }
        if (notices.empty()) {
            apply(); // the persistent layer may still change (a value equal to its default)
            return;
        }
        for (const Notice& notice : notices) {
            ChangeClaim& claim = m_changing[notice.key];
            claim.thread = self;
            ++claim.depth;
        }
    }
    struct Release {
        PropertyListPreferencesDomain* domain;
        const std::vector<Notice>& notices;
        ~Release() {
            {
                std::lock_guard lock(domain->m_mutex);
                for (const Notice& notice : notices) {
                    const auto it = domain->m_changing.find(notice.key);
                    if (--it->second.depth == 0) domain->m_changing.erase(it);
                }
            }
            domain->m_changeDone.notify_all();
        }
    } release{this, notices};

    // Notices go out without the lock, so that receivers may read and write the domain.
    for (const Notice& notice : notices)
        Q_EMIT valueAboutToChange(notice.key, notice.oldValue);
    std::vector<Notice> changes;
    {
        std::lock_guard lock(m_mutex);
        // Only a receiver on this thread can have changed a key since its prior notice, and that change
        // told its own notices: report what this one replaces.
        for (Notice& notice : notices)
            notice.oldValue = effectiveLocked(notice.key);
        apply();
        for (const Notice& notice : notices) {
            auto newValue = effectiveLocked(notice.key);
            if (newValue != notice.oldValue) changes.push_back({notice.key, notice.oldValue, std::move(newValue)});
        }
    }
    for (const Notice& change : changes)
        Q_EMIT valueChanged(change.key, change.newValue, change.oldValue);
}

void PropertyListPreferencesDomain::writeLocked(const QString& key, const std::optional<PlistValue>& value) {
    auto it = m_persistent.find(key);
    if (value) {
        if (it != m_persistent.end() && it->second == *value) return;
        m_persistent.insert_or_assign(key, *value);
    } else {
        if (it == m_persistent.end()) return;
        m_persistent.erase(it);
    }
    if (!m_queue) return;
    m_lastWrite[key] = ++m_writeGeneration;
    scheduleSaveLocked();
}

void PropertyListPreferencesDomain::setValue(const QString& key, const PlistValue& value) {
    QString error;
    if (!PropertyListCoding::canEncode(value, &error)) {
        std::fprintf(stderr, "Preferences domain %s: refused a value for \"%s\": %s\n", qPrintable(m_name),
                     qPrintable(key), qPrintable(error));
        return;
    }
    change(
        {key}, [&](const QString&) { return std::optional<PlistValue>(value); }, [&] { writeLocked(key, value); });
}

void PropertyListPreferencesDomain::removeValue(const QString& key) {
    change(
        {key},
        [&](const QString&) -> std::optional<PlistValue> {
            if (auto it = m_registered.find(key); it != m_registered.end()) return it->second;
            return std::nullopt;
        },
        [&] { writeLocked(key, std::nullopt); });
}

void PropertyListPreferencesDomain::registerDefaults(const PlistValue::Dictionary& defaults) {
    std::vector<QString> keys;
    keys.reserve(defaults.size());
    for (const auto& entry : defaults)
        keys.push_back(entry.first);
    change(
        keys,
        [&](const QString& key) -> std::optional<PlistValue> {
            if (auto it = m_persistent.find(key); it != m_persistent.end()) return it->second;
            return defaults.at(key);
        },
        [&] {
            for (const auto& [key, value] : defaults)
                m_registered.insert_or_assign(key, value);
        });
}

void PropertyListPreferencesDomain::registerDefaultOnce(
    const QString& key, const std::function<std::optional<PlistValue>()>& storedDefault) {
    {
        std::unique_lock lock(m_mutex);
        auto [it, inserted] = m_registrations.try_emplace(key);
        if (!inserted) {
            // Another thread may still be building this default: readers after us must see it.
            if (it->second.builder != std::this_thread::get_id()) {
                const Registration& registration = it->second;
                m_registrationDone.wait(lock, [&] { return registration.done; });
            }
            return;
        }
        it->second.builder = std::this_thread::get_id();
    }
    struct Finish {
        PropertyListPreferencesDomain* domain;
        const QString& key;
        ~Finish() {
            {
                std::lock_guard lock(domain->m_mutex);
                auto& registration = domain->m_registrations[key];
                registration.done = true;
                registration.builder = {};
            }
            domain->m_registrationDone.notify_all();
        }
    } finish{this, key};
    // Built without the lock: a default may come from code that reads this domain.
    if (auto value = storedDefault()) registerDefaults({{key, *value}});
}

bool PropertyListPreferencesDomain::isOpening() const {
    return m_opening.load();
}

bool PropertyListPreferencesDomain::flush() {
    if (!m_queue) return true;
    bool saved = false;
    m_queue->sync([&] { saved = save(true, std::nullopt); });
    return saved;
}

void PropertyListPreferencesDomain::setSaveStepHookForTesting(std::function<void(SaveStep)> hook) {
    std::lock_guard fileLock(m_fileMutex);
    m_saveStepHook = std::move(hook);
}

std::size_t PropertyListPreferencesDomain::trackedWriteCountForTesting() const {
    std::lock_guard lock(m_mutex);
    return m_lastWrite.size();
}

std::size_t PropertyListPreferencesDomain::failedSaveCountForTesting() const {
    std::lock_guard lock(m_mutex);
    return m_failedSaves;
}

void PropertyListPreferencesDomain::scheduleSaveLocked() {
    // A change is saved a moment after it even while a failed save waits longer for its retry; the retry, left in
    // the queue, then finds itself replaced and does nothing.
    if (m_scheduledSave == ScheduledSave::change) return;
    scheduleSaveAfterLocked(ScheduledSave::change, saveDelay);
}

void PropertyListPreferencesDomain::scheduleRetryLocked() {
    if (m_scheduledSave != ScheduledSave::none) return;
    m_retryDelay = m_retryDelay.count() == 0 ? firstRetryDelay : std::min(m_retryDelay * 2, longestRetryDelay);
    scheduleSaveAfterLocked(ScheduledSave::retry, m_retryDelay);
}

void PropertyListPreferencesDomain::scheduleSaveAfterLocked(ScheduledSave kind, std::chrono::milliseconds delay) {
    m_scheduledSave = kind;
    const std::uint64_t ticket = ++m_scheduledSaveTicket;
    m_queue->asyncAfter(delay, [this, ticket] { save(false, ticket); });
}

namespace {

// TooLarge: a regular file past PropertyListCoding::maximumFileSize, not read; no preferences file is that large.
enum class ReadStatus { Missing, Failed, TooLarge, Read };

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    QByteArray bytes;
    struct stat info {};
    QString error;
};

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

bool statFile(const QByteArray& path, struct stat& info, int& error) {
    if (::stat(path.constData(), &info) == 0) return true;
    error = errno;
    return false;
}

FileRead readFile(const QString& path, bool withContents = true) {
    FileRead result;
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO put in the file's place must not hang us; it is refused below.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = systemError(errno);
        return result;
    }
    result.status = ReadStatus::Read;
    if (::fstat(fd, &result.info) != 0 || !S_ISREG(result.info.st_mode)) {
        result.status = ReadStatus::Failed;
        result.error = QStringLiteral("not a regular file");
    } else if (withContents) {
        const auto tooLarge = [&] {
            result.status = ReadStatus::TooLarge;
            result.error = QStringLiteral("it is larger than %1 MiB").arg(PropertyListCoding::maximumFileSize >> 20);
            result.bytes.clear();
        };
        if (result.info.st_size > PropertyListCoding::maximumFileSize) tooLarge();
        char buffer[65536];
        while (result.status == ReadStatus::Read) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count == 0) break;
            if (count < 0) {
                if (errno == EINTR) continue;
                result.status = ReadStatus::Failed;
                result.error = systemError(errno);
                break;
            }
            result.bytes.append(buffer, count);
            if (result.bytes.size() > PropertyListCoding::maximumFileSize) tooLarge(); // it grew while read
        }
    }
    ::close(fd);
    return result;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// A program that rewrites the file in place leaves it half-written for a moment: a file that does not decode is
// damaged only once it has stayed the same for stillPeriod. A file that keeps changing is waited for up to
// settleLimit.
constexpr std::chrono::milliseconds stillPeriod{250};
constexpr std::chrono::seconds settleLimit{3};
// How soon a re-read that found a save at work looks again.
constexpr std::chrono::milliseconds busyRetryPeriod{50};

struct DecodedFile {
    FileRead file;
    std::optional<PlistValue::Dictionary> contents;
    QString error;              // why it does not decode
    bool stillChanging = false; // it changed at every look until settleLimit
};

void decodeInto(DecodedFile& result) {
    result.contents.reset();
    result.error.clear();
    if (result.file.status == ReadStatus::TooLarge) result.error = result.file.error;
    if (result.file.status != ReadStatus::Read) return;
    const auto value = PropertyListCoding::decode(result.file.bytes, &result.error);
    if (value && value->dictionary())
        result.contents = *value->dictionary();
    else if (value)
        result.error = QStringLiteral("it holds no dictionary");
}

// Reads and decodes the file; one that does not decode is read again after stillPeriod until two reads agree.
// Blocks for that long: for opening and saving, never for the main thread's re-reads.
DecodedFile readDecoded(const QString& path) {
    DecodedFile result;
    result.file = readFile(path);
    decodeInto(result);
    const auto giveUp = std::chrono::steady_clock::now() + settleLimit;
    while (result.file.status == ReadStatus::Read && !result.contents) {
        std::this_thread::sleep_for(stillPeriod);
        FileRead again = readFile(path);
        const bool still = again.status == ReadStatus::Read && sameFile(again.info, result.file.info) &&
                           again.bytes == result.file.bytes;
        result.file = std::move(again);
        if (still) break;
        decodeInto(result);
        if (!result.contents && std::chrono::steady_clock::now() >= giveUp) {
            result.stillChanging = result.file.status == ReadStatus::Read;
            break;
        }
    }
    return result;
}

// Creates the missing folders of `path`, each for the user alone.
bool makeFolders(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    for (qsizetype slash = native.indexOf('/', 1);; slash = native.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? native : native.left(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST) return false;
        if (slash < 0) return true;
    }
}

// A temporary file in the file's folder holding `bytes`, flushed to disk. The rename over the file comes after,
// so a crash at any moment leaves either the old file or the new one.
struct TemporaryFile {
    QByteArray path;
    struct stat info {};
};

std::optional<TemporaryFile> writeTemporary(const QString& path, const QByteArray& bytes, QString* error) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!makeFolders(folder)) {
        *error = systemError(errno);
        return std::nullopt;
    }
    TemporaryFile temporary;
    temporary.path = QFile::encodeName(folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary.path.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = systemError(errno);
        return std::nullopt;
    }
    const bool ok =
        ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0 && ::fstat(fd, &temporary.info) == 0;
    const int writeError = errno;
    ::close(fd);
    if (!ok) {
        *error = systemError(writeError);
        ::unlink(temporary.path.constData());
        return std::nullopt;
    }
    return temporary;
}

enum class Placed { placed, displaced, lookAgain, failed };

// Puts the temporary file in the file's place. Where the file system can swap the two names, the file it replaced
// stays at the temporary path and `displaced` tells what it was (Placed::displaced), so that a change another
// writer made after our last look is seen and not lost; the caller removes it. Where no file is there, the rename
// never replaces one that another writer put there meanwhile (Placed::lookAgain).
Placed placeFile(const TemporaryFile& temporary, const QString& path, struct stat& displaced, QString* error) {
    const QByteArray target = QFile::encodeName(path);
    if (::renameat2(AT_FDCWD, temporary.path.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
        // Through a link, as the looks at the file go: a link to a file kept elsewhere stands for that file.
        if (::stat(temporary.path.constData(), &displaced) == 0) return Placed::displaced;
        ::unlink(temporary.path.constData()); // a link to nothing
        return Placed::placed;
    }
    int code = errno;
    if (code == ENOENT) {
        if (::renameat2(AT_FDCWD, temporary.path.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return Placed::placed;
        code = errno;
        if (code == EEXIST) return Placed::lookAgain;
    }
    // A file system that cannot swap names or refuse to replace: a plain rename.
    if ((code == EINVAL || code == ENOSYS) && ::rename(temporary.path.constData(), target.constData()) == 0)
        return Placed::placed;
    if (code == EINVAL || code == ENOSYS) code = errno;
    *error = systemError(code);
    return Placed::failed;
}

void flushFolderOf(const QString& path) {
    const int folderFd =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return;
    ::fsync(folderFd);
    ::close(folderFd);
}

// Temporary files that a killed save left behind; a minute old, so that no save in progress is touched.
void removeStaleTemporaryFiles(const QString& path) {
    const QFileInfo info(path);
    const QString prefix = QStringLiteral(".") + info.fileName() + QStringLiteral(".");
    const QDir folder(info.absolutePath());
    const auto entries = folder.entryInfoList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    const QDateTime limit = QDateTime::currentDateTime().addSecs(-60);
    for (const QFileInfo& entry : entries)
        if (entry.lastModified() < limit) QFile::remove(entry.absoluteFilePath());
}

bool moveWithoutReplacing(const QByteArray& from, const QByteArray& to, int& error) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
    error = errno;
    if (error != EINVAL && error != ENOSYS) return false;
    // A file system without RENAME_NOREPLACE: a hard link never replaces either.
    if (::link(from.constData(), to.constData()) != 0) {
        error = errno;
        return false;
    }
    ::unlink(from.constData());
    return true;
}

} // namespace

PropertyListPreferencesDomain::FileIdentity PropertyListPreferencesDomain::identityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_mtim, info.st_size};
}

void PropertyListPreferencesDomain::openFile(OpenWait wait) {
    makeFolders(QFileInfo(m_filePath).absolutePath());
    removeStaleTemporaryFiles(m_filePath);
    const QCoreApplication* application = QCoreApplication::instance();
    const bool onEventLoop =
        wait == OpenWait::onEventLoop && application && QThread::currentThread() == application->thread();
    DecodedFile read;
    if (onEventLoop) {
        read.file = readFile(m_filePath);
        decodeInto(read);
    } else {
        read = readDecoded(m_filePath);
    }
    if (read.file.status == ReadStatus::Missing) return;
    if (read.file.status == ReadStatus::Failed) {
        // Never overwrite what we could not read.
        m_savingDisabled = true;
        std::fprintf(
            stderr,
            "Preferences file %s could not be read (%s); starting with empty preferences, which are not saved\n",
            qPrintable(m_filePath), qPrintable(read.file.error));
        return;
    }
    if (onEventLoop && !read.contents && read.file.status == ReadStatus::Read) {
        // Perhaps another program is rewriting it in place: nothing is decided, and nothing saved, until it decodes
        // or has been still for a moment; the event loop runs meanwhile.
        m_savingDisabled = true;
        m_waitingForReadableFile = true;
        m_opening = true;
        m_openingBytes = read.file.bytes;
        m_openingError = read.error;
        m_openingFile = identityOf(read.file.info);
        m_openingGivesUp = std::chrono::steady_clock::now() + settleLimit;
        QTimer::singleShot(stillPeriod, this, [this] { settleOpening(); });
        return;
    }
    if (read.stillChanging) {
        // Another program is still writing it: its values come in with the re-read once it is done.
        m_savingDisabled = true;
        m_waitingForReadableFile = true;
        std::fprintf(stderr,
                     "Preferences file %s kept changing while it was read; starting with empty preferences, which are "
                     "not saved until it can be read\n",
                     qPrintable(m_filePath));
        return;
    }
    if (!read.contents) {
        if (!moveDamagedFileAside(read.error, true)) m_savingDisabled = true;
        return;
    }
    m_persistent = *read.contents;
    m_knownFile = identityOf(read.file.info);
}

void PropertyListPreferencesDomain::settleOpening() {
    if (!m_opening) return;
    bool waiting = false;
    {
        std::lock_guard lock(m_mutex);
        waiting = m_waitingForReadableFile;
    }
    // A re-read took the whole file in meanwhile.
    if (!waiting) {
        finishOpening();
        return;
    }
    std::unique_lock fileLock(m_fileMutex, std::try_to_lock);
    if (!fileLock.owns_lock()) {
        QTimer::singleShot(busyRetryPeriod, this, [this] { settleOpening(); });
        return;
    }
    DecodedFile read;
    read.file = readFile(m_filePath);
    if (read.file.status == ReadStatus::Missing || read.file.status == ReadStatus::Failed) {
        {
            std::lock_guard lock(m_mutex);
            m_waitingForReadableFile = false;
            // Gone: nothing left to overwrite. Unreadable: never overwritten.
            m_savingDisabled = read.file.status == ReadStatus::Failed;
        }
        fileLock.unlock();
        if (read.file.status == ReadStatus::Failed)
            std::fprintf(
                stderr,
                "Preferences file %s could not be read (%s); starting with empty preferences, which are not saved\n",
                qPrintable(m_filePath), qPrintable(read.file.error));
        finishOpening();
        return;
    }
    const bool still = read.file.status == ReadStatus::Read && identityOf(read.file.info) == m_openingFile &&
                       read.file.bytes == m_openingBytes;
    if (!still) decodeInto(read);
    if (read.contents) {
        std::uint64_t savedAtRead = 0;
        std::uint64_t saveCountAtRead = 0;
        {
            std::lock_guard lock(m_mutex);
            savedAtRead = m_savedGeneration;
            saveCountAtRead = m_saveCount;
            ++m_readsInFlight;
        }
        fileLock.unlock();
        takeInFile(*read.contents, identityOf(read.file.info), savedAtRead, saveCountAtRead);
        endRead();
        finishOpening();
        return;
    }
    if (still || read.file.status == ReadStatus::TooLarge) {
        const bool moved = moveDamagedFileAside(still ? m_openingError : read.error, true);
        {
            std::lock_guard lock(m_mutex);
            m_waitingForReadableFile = false;
            m_savingDisabled = !moved;
        }
        fileLock.unlock();
        finishOpening();
        return;
    }
    m_openingBytes = read.file.bytes;
    m_openingError = read.error;
    m_openingFile = identityOf(read.file.info);
    fileLock.unlock();
    // The wait is on the event loop and costs nothing: starting before the file is whole would start with empty
    // preferences, and a first start's onboarding over the user's settings. It is said once.
    if (std::chrono::steady_clock::now() >= m_openingGivesUp) {
        std::fprintf(stderr, "Preferences file %s keeps changing; waiting until it is whole or still\n",
                     qPrintable(m_filePath));
        m_openingGivesUp = std::chrono::steady_clock::time_point::max();
    }
    QTimer::singleShot(stillPeriod, this, [this] { settleOpening(); });
}

void PropertyListPreferencesDomain::finishOpening() {
    if (!m_opening.exchange(false)) return;
    m_openingBytes.clear();
    Q_EMIT opened();
}

bool PropertyListPreferencesDomain::moveDamagedFileAside(const QString& reason, bool atOpen) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = m_filePath + QStringLiteral(".damaged-") + stamp;
    const QByteArray from = QFile::encodeName(m_filePath);
    const char* const how = atOpen ? "is damaged" : "changed on disk and is damaged";
    int error = 0;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString target = attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        if (moveWithoutReplacing(from, QFile::encodeName(target), error)) {
            std::fprintf(stderr, "Preferences file %s %s (%s); moved it to %s and %s\n", qPrintable(m_filePath), how,
                         qPrintable(reason), qPrintable(target),
                         atOpen ? "started with empty preferences" : "saved these preferences in its place");
            return true;
        }
        if (error != EEXIST) break;
    }
    std::fprintf(stderr, "Preferences file %s %s (%s) and could not be moved aside (%s); %s\n", qPrintable(m_filePath),
                 how, qPrintable(reason), qPrintable(systemError(error)),
                 atOpen ? "starting with empty preferences, which are not saved"
                        : "it is left as it is and preferences are no longer saved");
    return false;
}

bool PropertyListPreferencesDomain::save(bool reportFailure, std::optional<std::uint64_t> scheduledTicket) {
    std::lock_guard fileLock(m_fileMutex);
    PlistValue::Dictionary contents;
    std::uint64_t generation = 0;
    FileIdentity known;
    std::set<QString> local;
    {
        std::lock_guard lock(m_mutex);
        // A flush leaves a scheduled save as it is: it runs later all the same.
        if (scheduledTicket) {
            if (*scheduledTicket != m_scheduledSaveTicket) return m_writeGeneration == m_savedGeneration;
            m_scheduledSave = ScheduledSave::none;
        }
        if (m_writeGeneration == m_savedGeneration) return true;
        if (m_savingDisabled) {
            if (reportFailure)
                std::fprintf(
                    stderr,
                    "Preferences file %s was not saved: saving stopped as the file could not be read or moved aside\n",
                    qPrintable(m_filePath));
            return false;
        }
        contents = m_persistent;
        generation = m_writeGeneration;
        known = m_knownFile;
        for (const auto& [key, written] : m_lastWrite)
            if (written > m_savedGeneration) local.insert(key);
    }
    // The changes stay in memory and local, and the save is tried again shortly: a disk that was full may have
    // room again before anything else is written, and a kill meanwhile would lose them.
    auto failed = [&](const QString& error) {
        bool announce = false;
        {
            std::lock_guard lock(m_mutex);
            if (reportFailure || !m_reportedSaveFailure)
                std::fprintf(stderr, "Preferences file %s could not be saved: %s; trying again shortly\n",
                             qPrintable(m_filePath), qPrintable(error));
            m_reportedSaveFailure = true;
            ++m_failedSaves;
            announce = !std::exchange(m_announcedSaveFailure, true);
            scheduleRetryLocked();
        }
        if (announce) Q_EMIT saveFailed(error);
        return false;
    };
    // Another process may have replaced the file and we have not re-read it yet: keep its values for the
    // keys not written here, as the re-read will. A file we cannot read is never replaced.
    const PlistValue::Dictionary mine = contents;
    FileIdentity base = known; // the file whose values `contents` holds
    bool merged = false;
    auto takeIn = [&](const PlistValue::Dictionary& other, const FileIdentity& identity) {
        PlistValue::Dictionary result = other;
        for (const QString& key : local) {
            if (auto it = mine.find(key); it != mine.end())
                result.insert_or_assign(key, it->second);
            else
                result.erase(key);
        }
        contents = std::move(result);
        base = identity;
        merged = true;
    };
    // Nothing was written; our changes stay in memory and local, and a later save tries again.
    auto keepTrying = [&] {
        std::lock_guard lock(m_mutex);
        scheduleSaveLocked();
        if (reportFailure || !m_reportedSaveFailure)
            std::fprintf(stderr,
                         "Preferences file %s could not be saved: another program keeps replacing it; trying again "
                         "shortly\n",
                         qPrintable(m_filePath));
        m_reportedSaveFailure = true;
        return false;
    };
    enum class Look { same, changed, stop };
    // Takes the file in when it is no longer the one `contents` was built on.
    auto look = [&]() -> Look {
        struct stat current {};
        int statError = 0;
        if (!statFile(QFile::encodeName(m_filePath), current, statError) || identityOf(current) == base)
            return Look::same;
        const DecodedFile file = readDecoded(m_filePath);
        if (file.file.status == ReadStatus::Failed) {
            failed(QStringLiteral("it changed on disk and could not be read (%1); it is left as it is")
                       .arg(file.file.error));
            return Look::stop;
        }
        if (file.file.status == ReadStatus::Missing) return Look::same;
        if (file.contents) {
            takeIn(*file.contents, identityOf(file.file.info));
            return Look::changed;
        }
        if (file.stillChanging) {
            keepTrying();
            return Look::stop;
        }
        if (moveDamagedFileAside(file.error, false)) return Look::same;
        std::lock_guard lock(m_mutex);
        m_savingDisabled = true;
        return Look::stop;
    };
    // Another writer may replace the file at any moment: look before writing, again just before the rename, and
    // at what the rename replaced; a change seen is merged and written again, a bounded number of times.
    constexpr int rounds = 16;
    std::optional<struct stat> written;
    for (int round = 1; !written; ++round) {
        const bool lastRound = round >= rounds; // and one round more after it, to write what it found
        if (look() == Look::stop) return false;
        QString error;
        const auto bytes = PropertyListCoding::encodeBinary(PlistValue(contents), &error);
        if (!bytes) return failed(error);
        const std::optional<TemporaryFile> temporary = writeTemporary(m_filePath, *bytes, &error);
        if (!temporary) return failed(error);
        if (m_saveStepHook) m_saveStepHook(SaveStep::temporaryWritten);
        const Look before = lastRound ? Look::same : look();
        if (before != Look::same) {
            ::unlink(temporary->path.constData());
            if (before == Look::stop) return false;
            continue;
        }
        if (m_saveStepHook) m_saveStepHook(SaveStep::aboutToPlace);
        struct stat displaced {};
        switch (placeFile(*temporary, m_filePath, displaced, &error)) {
        case Placed::failed:
            ::unlink(temporary->path.constData());
            return failed(error);
        case Placed::lookAgain:
            ::unlink(temporary->path.constData());
            if (lastRound) return keepTrying();
            continue;
        case Placed::placed:
            written = temporary->info;
            break;
        case Placed::displaced: {
            if (identityOf(displaced) == base) {
                ::unlink(temporary->path.constData());
                written = temporary->info;
                break;
            }
            const QByteArray target = QFile::encodeName(m_filePath);
            const char* const aside = temporary->path.constData();
            // Another writer replaced the file after our last look. While rounds are left its file goes back in
            // place at once and the next round merges it; should yet another file have come meanwhile, the newest
            // is the one kept.
            if (!lastRound && ::renameat2(AT_FDCWD, aside, AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
                struct stat back {};
                const bool oursCameBack = ::lstat(aside, &back) == 0 && identityOf(back) == identityOf(temporary->info);
                if (oursCameBack || ::renameat2(AT_FDCWD, aside, AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0)
                    ::unlink(aside);
                continue;
            }
            // Else ours stays the file: what the other writer wrote is merged and written once more, without
            // further looks.
            const FileRead other = readFile(QFile::decodeName(temporary->path));
            ::unlink(aside);
            const auto value =
                other.status == ReadStatus::Read ? PropertyListCoding::decode(other.bytes) : std::nullopt;
            if (value && value->dictionary()) takeIn(*value->dictionary(), identityOf(temporary->info));
            if (round <= rounds) continue;
            written = temporary->info;
            std::fprintf(stderr,
                         "Preferences file %s kept changing while it was saved; another program's last change to it "
                         "may be lost\n",
                         qPrintable(m_filePath));
            break;
        }
        }
    }
    flushFolderOf(m_filePath);
    {
        std::lock_guard lock(m_mutex);
        if (m_announcedSaveFailure)
            std::fprintf(stderr, "Preferences file %s is saved again\n", qPrintable(m_filePath));
        m_reportedSaveFailure = false;
        m_announcedSaveFailure = false;
        m_retryDelay = {};
        // Memory holds another writer's values only once the re-read has run: until then the file is not the
        // one memory knows, so that a save before it merges them again and the re-read is not taken for our own.
        if (!merged) m_knownFile = identityOf(*written);
        m_savedGeneration = generation;
        ++m_saveCount;
        forgetSavedWritesLocked();
    }
    if (merged)
        QMetaObject::invokeMethod(
            this, [this] { reread(true); }, Qt::QueuedConnection);
    return true;
}

void PropertyListPreferencesDomain::watchFolder() {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    // Re-reads are applied on the main thread whichever thread opened the domain; the notifier has to be
    // made on the thread it serves.
    if (thread() != application->thread()) {
        moveToThread(application->thread());
        QMetaObject::invokeMethod(
            this, [this] { startWatching(); }, Qt::QueuedConnection);
        return;
    }
    startWatching();
}

void PropertyListPreferencesDomain::startWatching() {
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0) return;
    // The folder, not the file: saves replace the file, and a watch on it would end with the first one.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_filePath).absolutePath());
    if (::inotify_add_watch(m_inotify, folder.constData(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        ::close(m_inotify);
        m_inotify = -1;
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_inotify, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { folderChanged(); });
}

void PropertyListPreferencesDomain::folderChanged() {
    const QByteArray fileName = QFile::encodeName(QFileInfo(m_filePath).fileName());
    bool ours = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(m_inotify, buffer, sizeof buffer);
        if (count <= 0) break;
        for (ssize_t offset = 0; offset < count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->len > 0 && fileName == event->name) ours = true;
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (ours) reread(false);
}

void PropertyListPreferencesDomain::reread(bool evenIfOwnSave) {
    PlistValue::Dictionary file;
    std::uint64_t savedAtRead = 0;
    std::uint64_t saveCountAtRead = 0;
    FileIdentity identity;
    bool reading = false;
    const auto readDone = qScopeGuard([&] {
        if (reading) endRead();
    });
    {
        // A save holds the lock while it waits for an outside writer to finish the file, seconds at worst: the
        // main thread never waits for it, it looks again shortly.
        std::unique_lock fileLock(m_fileMutex, std::try_to_lock);
        if (!fileLock.owns_lock()) {
            m_rereadAgainEvenIfOwnSave = m_rereadAgainEvenIfOwnSave || evenIfOwnSave;
            if (!m_rereadAgainScheduled) {
                m_rereadAgainScheduled = true;
                QTimer::singleShot(busyRetryPeriod, this, [this] {
                    m_rereadAgainScheduled = false;
                    reread(std::exchange(m_rereadAgainEvenIfOwnSave, false));
                });
            }
            return;
        }
        // Only the file's identity first: most changes seen here are our own saves.
        const FileRead probe = readFile(m_filePath, false);
        // A removed file changes nothing here; the next save writes it again.
        if (probe.status != ReadStatus::Read) return;
        {
            std::lock_guard lock(m_mutex);
            if (!evenIfOwnSave && identityOf(probe.info) == m_knownFile) return;
            savedAtRead = m_savedGeneration;
            saveCountAtRead = m_saveCount;
            ++m_readsInFlight;
            reading = true;
        }
        const FileRead read = readFile(m_filePath);
        if (read.status != ReadStatus::Read) return;
        identity = identityOf(read.info);
        const auto contents = PropertyListCoding::decode(read.bytes);
        if (!contents || !contents->dictionary()) {
            // A writer that is not done yet, or damage: keep what we have, and look again once the file has been
            // still for a moment, as a writer in place may close it before it is done.
            if (identity == m_undecodableFile) return;
            m_undecodableFile = identity;
            QTimer::singleShot(stillPeriod, this, [this] { reread(false); });
            return;
        }
        m_undecodableFile = {};
        file = *contents->dictionary();
    }
    takeInFile(file, identity, savedAtRead, saveCountAtRead);
}

void PropertyListPreferencesDomain::endRead() {
    std::lock_guard lock(m_mutex);
    --m_readsInFlight;
    forgetSavedWritesLocked();
}

void PropertyListPreferencesDomain::forgetSavedWritesLocked() {
    if (m_readsInFlight > 0) return;
    std::erase_if(m_lastWrite, [&](const auto& entry) { return entry.second <= m_savedGeneration; });
}

void PropertyListPreferencesDomain::takeInFile(const PlistValue::Dictionary& file, const FileIdentity& identity,
                                               std::uint64_t savedAtRead, std::uint64_t saveCountAtRead) {
    {
        std::lock_guard lock(m_mutex);
        if (m_waitingForReadableFile) {
            m_waitingForReadableFile = false;
            m_savingDisabled = false;
        }
    }
    std::vector<QString> keys;
    {
        std::lock_guard lock(m_mutex);
        std::set<QString> all;
        for (const auto& entry : file)
            all.insert(entry.first);
        for (const auto& entry : m_persistent)
            all.insert(entry.first);
        keys.assign(all.begin(), all.end());
    }
    // Keys written here after the file was last saved keep their local values.
    auto isLocal = [&](const QString& key) {
        auto it = m_lastWrite.find(key);
        return it != m_lastWrite.end() && it->second > savedAtRead;
    };
    change(
        keys,
        [&](const QString& key) -> std::optional<PlistValue> {
            if (isLocal(key)) return effectiveLocked(key);
            if (auto it = file.find(key); it != file.end()) return it->second;
            if (auto it = m_registered.find(key); it != m_registered.end()) return it->second;
            return std::nullopt;
        },
        [&] {
            for (const QString& key : keys) {
                if (isLocal(key)) continue;
                if (auto it = file.find(key); it != file.end())
                    m_persistent.insert_or_assign(key, it->second);
                else
                    m_persistent.erase(key);
            }
            if (m_saveCount == saveCountAtRead) m_knownFile = identity;
        });
}

} // namespace platform
