/*
 * Collects debug lines from any thread and writes them in batches to a log file in the temporary
 * folder. A logging call tests one atomic flag, takes a reference to the installed Logger and
 * queues the line; the queue then formats it, holds it and flushes it. A session start replaces
 * the file and writes a header, and until then a launch can have its lines held in memory. Install
 * the logger before starting observation or a session, because without one those calls do nothing.
 * Export flushes first, then copies the file through a temporary one.
 */
#include "core/DebugLogger.h"

#include "core/DebugLogSession.h"
#include "core/SystemDescription.h"
#include "platform/Clock.h"
#include "platform/FileIO.h"
#include "platform/FileLocations.h"
#include "platform/SerialQueue.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"

#include "BuildInfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {

namespace {

using namespace std::chrono_literals;

// A batch is written once 200 lines wait, or once 100 ms pass without a new line.
constexpr std::size_t batchLineCount = 200;
constexpr std::chrono::nanoseconds quietPeriod = 100ms;
constexpr std::size_t maxHeldLines = 1000;
const QString logFileName = QStringLiteral("VovudidaZov-Debug.log");
const QString timestampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// Read without a lock on every log call; written by the settings observation.
std::atomic<bool> enabled{false};

// The file holds window titles and the like: only ours (0600), and never through a planted link.
int openLogFile(const QString& path, int flags) {
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        // O_NOFOLLOW makes the open fail when the last path component is a symbolic link, and
        // O_NONBLOCK keeps it from waiting for a reader if the path is a FIFO.
        fd = ::open(native.constData(), flags | O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat info {};
    // These checks use the open descriptor, not the path, so they describe the very file that will
    // be written. The mode passed to open applies only to a file it creates, so an existing 0644
    // file is brought to 0600 here or refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid() ||
        ((info.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QString systemReason(const char* step, int code) {
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(code)));
}

int retryingOpen(const QByteArray& path, int flags) {
    int fd;
    do {
        fd = ::open(path.constData(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Everything of `from` into `to`; the reason of the first failure, none when all of it arrived.
std::optional<QString> copyContents(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return systemReason("Reading the log", errno);
        if (count == 0) return std::nullopt;
        // fromRawData wraps the buffer without copying it, so the write has to finish before the
        // next read overwrites those bytes.
        if (!platform::writeAll(to, QByteArray::fromRawData(buffer, count)))
            return systemReason("Writing the copy", errno);
    }
}

// Pending lines, descriptor, session state and flush bookkeeping are touched only in work run on
// m_queue, which is why they need no lock. The destructor uses them directly once the queue has
// gone.
class Logger {
public:
    Logger(const platform::FileLocations& locations, platform::Scheduler& scheduler, const platform::Clock& clock)
        : m_clock(clock)
        , m_queue(std::make_unique<platform::SerialQueue>(QStringLiteral("DebugLogger"), scheduler)) {
        if (const auto folder = locations.temporaryDirectory()) m_logPath = *folder + QLatin1Char('/') + logFileName;
    }

    ~Logger() {
        // The observation ends first so that no setting change arrives during teardown. Lines
        // still queued are appended while the queue drains, and the flush after it writes what
        // they left pending.
        m_observation.reset();
        m_queue.reset(); // runs what is queued, then stops its thread
        flush();
        closeFile();
    }

    void observeSetting() {
        m_observation =
            SettingsStore::observe(SettingsKeys::debugModeEnabled(), {SettingsObservationOption::initial},
                                   [](const SettingsKeyChange<bool>& change) { enabled = change.newValue; });
    }

    void queueStartSession() {
        m_queue->async([this] { startSession(); });
    }

    // Queued like the lines themselves, so it takes effect in order with them: lines logged after
    // this call find the held state.
    void holdUntilSession() {
        m_queue->async([this] { m_sessionState = SessionState::held; });
    }

    void queueLine(const QString& message, const QString& details) {
        // The timestamp is taken when the queue runs this work, not at the moment of the logging
        // call.
        m_queue->async([this, message, details] { appendLine(formatLine(message, details)); });
    }

    void stopObserving() { m_observation.reset(); }

    const std::optional<QString>& logPath() const { return m_logPath; }

    void writePending() {
        // Lines queued earlier run before this work, so they are part of the flush. In the held
        // state they stay in memory all the same.
        m_queue->sync([this] {
            cancelScheduledFlush();
            flush();
        });
    }

private:
    QString timestamp() const { return m_clock.wallNow().toLocalTime().toString(timestampFormat); }

    QString formatLine(const QString& message, const QString& details) const {
        QString line = QLatin1Char('[') + timestamp() + QStringLiteral("] ") + message;
        // Null and empty differ: null details add nothing, while an empty string still adds the
        // separator.
        if (!details.isNull()) line += QStringLiteral(" - ") + details;
        return line;
    }

    void appendLine(QString line) {
        m_pendingLines.push_back(std::move(line));
        if (m_pendingLines.size() >= batchLineCount) {
            cancelScheduledFlush();
            flush();
            return;
        }
        // One timer at a time: it moves itself on to the last line's deadline instead of one timer per line.
        m_flushDeadline = m_clock.monotonicNow() + quietPeriod;
        if (!m_flushScheduled) scheduleFlush(quietPeriod);
    }

    void scheduleFlush(std::chrono::nanoseconds delay) {
        m_flushScheduled = true;
        const std::uint64_t generation = m_flushGeneration;
        // The queue drops delayed work once it is gone, so `this` outlives every run of this.
        m_queue->asyncAfter(delay, [this, generation] { flushWhenQuiet(generation); });
    }

    void flushWhenQuiet(std::uint64_t generation) {
        if (generation != m_flushGeneration) return; // cancelled
        const auto now = m_clock.monotonicNow();
        // With lines at 0 ms and 60 ms, the timer set at 0 runs at 100, finds the deadline at 160
        // and waits 60 ms more.
        if (now < m_flushDeadline) {
            scheduleFlush(m_flushDeadline - now);
            return;
        }
        m_flushScheduled = false;
        flush();
    }

    // Delayed work is not taken off the queue; raising the generation makes it return as soon as
    // it runs. Otherwise an old timer could flush or reschedule alongside a newer one.
    void cancelScheduledFlush() {
        m_flushScheduled = false;
        ++m_flushGeneration;
    }

    void flush() {
        if (m_sessionState == SessionState::held) {
            // Only the launch's first steps log before the session starts; a flood is cut, not kept.
            if (m_pendingLines.size() > maxHeldLines)
                m_pendingLines.erase(m_pendingLines.begin(), m_pendingLines.end() - maxHeldLines);
            return;
        }
        if (m_pendingLines.empty()) return;
        QByteArray bytes;
        for (const QString& line : m_pendingLines) {
            bytes += line.toUtf8();
            bytes += '\n';
        }
        m_pendingLines.clear();
        // Opens on demand, either before a session has started or after startSession() was left
        // without a descriptor. Existing content is kept and the batch goes after it.
        if (m_fd < 0 && m_logPath) m_fd = openLogFile(*m_logPath, O_CREAT | O_APPEND);
        if (m_fd < 0) return; // this batch is lost; the next one tries again
        platform::writeAll(m_fd, bytes);
    }

    void startSession() {
        // A repeated start must stop here, because going on would unlink the log of the running
        // session.
        if (m_sessionState == SessionState::started) return;
        const bool wasHeld = m_sessionState == SessionState::held;
        m_sessionState = SessionState::started;
        cancelScheduledFlush();
        // Lines left over without a hold belong to the time before the session and are dropped;
        // held lines stay and follow the header.
        if (!wasHeld) m_pendingLines.clear();
        closeFile();
        if (!m_logPath) return;
        // unlink removes a planted link itself, and O_EXCL refuses whatever appears in its place.
        ::unlink(QFile::encodeName(*m_logPath).constData());
        m_fd = openLogFile(*m_logPath, O_CREAT | O_EXCL);
        if (m_fd < 0) return;
        // If the header cannot be written and synced, the descriptor is given up, and the flush
        // below opens the file again when lines are waiting.
        if (!platform::writeAll(m_fd, sessionHeader().toUtf8()) || ::fsync(m_fd) != 0) closeFile();
        flush();
    }

    QString sessionHeader() const {
        const QString rule(37, QLatin1Char('='));
        const QString version = QString::fromUtf8(BuildInfo::version);
        const QString shownVersion = version.isEmpty() ? QStringLiteral("Unknown") : version;
        const SystemDescription system = SystemDescription::current();
        const QStringList lines{
            rule,
            QStringLiteral("VovudidaZov Session Start"),
            QStringLiteral("Version: ") + shownVersion + QStringLiteral(" (") + shownVersion + QLatin1Char(')'),
            system.operatingSystemLine(),
            system.hardwareLine(),
            QStringLiteral("Date: ") + timestamp(),
            QStringLiteral("Debug logging: ") + (enabled ? QStringLiteral("enabled") : QStringLiteral("disabled")),
            rule,
        };
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

    void closeFile() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

    const platform::Clock& m_clock;
    std::optional<QString> m_logPath; // none when the temporary folder is refused
    std::vector<QString> m_pendingLines;
    bool m_flushScheduled = false;
    std::uint64_t m_flushGeneration = 0;
    std::chrono::nanoseconds m_flushDeadline{};
    int m_fd = -1;
    // Lines are written only once the session has started; before startObserving() they go to whatever file is there.
    enum class SessionState { unstarted, held, started };
    SessionState m_sessionState = SessionState::unstarted;
    std::unique_ptr<SettingsObservation> m_observation;
    // Last, so that it stops before the state that its work touches.
    std::unique_ptr<platform::SerialQueue> m_queue;
};

std::mutex instanceMutex;

// Never destroyed: main() uninstalls the logger, and a process that ends without that (exit() called
// from a library) must not wait in a static destructor for the logger's thread.
std::shared_ptr<Logger>& instance() {
    // The result is a reference to the shared pointer itself, so callers hold instanceMutex for as
    // long as they use it.
    static auto* installed = new std::shared_ptr<Logger>;
    return *installed;
}

// The returned copy keeps the logger alive for its caller even if another thread uninstalls it
// meanwhile.
std::shared_ptr<Logger> installedLogger() {
    std::lock_guard lock(instanceMutex);
    return instance();
}

} // namespace

void DebugLogger::install(const platform::FileLocations& locations, platform::Scheduler& scheduler,
                          const platform::Clock& clock) {
    uninstall();
    // Read before any observation exists, so lines logged between install() and startObserving()
    // already follow the stored setting.
    enabled = SettingsStore::read(SettingsKeys::debugModeEnabled());
    auto logger = std::make_shared<Logger>(locations, scheduler, clock);
    std::lock_guard lock(instanceMutex);
    instance() = std::move(logger);
}

void DebugLogger::uninstall() {
    std::shared_ptr<Logger> logger;
    {
        std::lock_guard lock(instanceMutex);
        // Once the pointer is moved out, new calls find no logger. The flush then runs outside the
        // lock, so it does not block threads asking for the instance.
        logger = std::move(instance());
    }
    if (logger) {
        logger->stopObserving();
        logger->writePending();
    }
    enabled = false;
}

void DebugLogger::writePending() {
    if (const auto logger = installedLogger()) logger->writePending();
}

void DebugLogger::startObserving() {
    if (const auto logger = installedLogger()) {
        logger->observeSetting();
        logger->queueStartSession();
    }
}

void DebugLogSession::startObservingBeforeSession() {
    if (const auto logger = installedLogger()) {
        logger->observeSetting();
        logger->holdUntilSession();
    }
}

void DebugLogSession::start() {
    if (const auto logger = installedLogger()) logger->queueStartSession();
}

void DebugLogger::log(const QString& message, const QString& details) {
    // Relaxed order is enough because the flag publishes no other data; a call racing with a
    // change of the setting may go either way.
    if (!enabled.load(std::memory_order_relaxed)) return;
    if (const auto logger = installedLogger()) logger->queueLine(message, details);
}

void DebugLogger::logPackageMessage(const QString& level, const QString& message, const QString& details) {
    log(QStringLiteral("[Paneforge:") + level + QStringLiteral("] ") + message, details);
}

bool DebugLogger::isEnabled() {
    return enabled.load(std::memory_order_relaxed);
}

std::optional<QString> DebugLogger::logFilePath() {
    const auto logger = installedLogger();
    if (!logger || !logger->logPath()) return std::nullopt;
    const QFileInfo file(*logger->logPath());
    // isFile() follows links and is true for a link to a regular file, hence the separate link
    // test.
    if (!file.isFile() || file.isSymLink()) return std::nullopt;
    return file.filePath();
}

// Returns the reason of the first failure, or none on success. The copy is built under a temporary
// name and renamed over the destination at the end, so a failure before that leaves an existing
// file there untouched.
std::optional<QString> DebugLogger::exportLog(const QString& destination) {
    // Lines still waiting for their batch would otherwise be missing from the copy.
    writePending();
    const auto source = logFilePath();
    if (!source) return QStringLiteral("There is no log file to export.");
    const int from = retryingOpen(QFile::encodeName(*source), O_RDONLY | O_NOFOLLOW);
    if (from < 0) return systemReason("Opening the log", errno);

    const QFileInfo target(destination);
    // The temporary sits in the destination's folder because rename cannot cross file systems. For
    // "log.txt" the template is ".log.txt.XXXXXX", whose X's mkostemp replaces in place.
    QByteArray temporary =
        QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    const int to = ::mkostemp(temporary.data(), O_CLOEXEC); // 0600
    if (to < 0) {
        // Saved first, since close() may overwrite errno.
        const int code = errno;
        ::close(from);
        return systemReason("Creating the copy", code);
    }
    std::optional<QString> failure = copyContents(from, to);
    ::close(from);
    if (!failure && ::fchmod(to, 0600) != 0) failure = systemReason("Protecting the copy", errno);
    if (!failure && ::fsync(to) != 0) failure = systemReason("Saving the copy", errno);
    // The close runs whatever happened before, to release the descriptor, but its error is
    // reported only when no earlier step failed.
    if (::close(to) != 0 && !failure) failure = systemReason("Saving the copy", errno);
    if (!failure && ::rename(temporary.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        failure = systemReason("Replacing the file", errno);
    if (failure) {
        ::unlink(temporary.constData());
        return failure;
    }
    // The rename itself reaches the disk with its folder.
    const int folder = retryingOpen(QFile::encodeName(target.absolutePath()), O_RDONLY | O_DIRECTORY);
    // The copy is already in place by now, so trouble with syncing the folder is not reported as a
    // failed export.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}

} // namespace quayline
