/*
 * Turns the setting and the Mission Control state into commands for a helper process.
 * applySetting() starts or closes the helper; sessionBegan(true) engages the hold and starts the
 * keep-alive timer, and sessionBegan(false) leads through sessionEnded() to a delayed release().
 * After a release, a short watch polls the expose probe and calls m_onSessionMayBegin if a session
 * shows again. m_isEngaged ties these steps together: it is set when "engage" is sent and cleared
 * on release and whenever the helper goes away. Timer callbacks hold a QPointer, so one that fires
 * after destruction does nothing.
 */
#include "dock/windows/NativeDockMissionControlHider.h"

#include "core/DebugLogger.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/SystemDock.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace quayline {

namespace {

// Applies to each closing helper in turn, so two that hang can hold up the destructor for 4
// seconds.
constexpr auto helperEndWait = std::chrono::milliseconds(2000);

// Writes without a broken-pipe signal: SIGPIPE is blocked on this thread for the one write, and the signal
// a write to a vanished reader raises is taken back. Ignoring SIGPIPE for the whole process instead would
// pass the ignored signal on to every program the dock launches. Gives errno, or 0.
int writeWithoutBrokenPipeSignal(int fd, const QByteArray& bytes) {
    sigset_t brokenPipe, previousMask, pending;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &previousMask);
    sigpending(&pending);
    // A SIGPIPE that was pending before the write is not ours to take back; it stays pending and
    // is delivered once the mask allows.
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;

    ssize_t written;
    do
        written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    while (written < 0 && errno == EINTR);
    int error = written < 0 ? errno : 0;
    if (written >= 0 && written < bytes.size()) error = EAGAIN; // a full pipe: the line did not go out whole

    if (error == EPIPE && !wasPending) {
        const timespec noWait{0, 0};
        while (sigtimedwait(&brokenPipe, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    // Must come after the signal was taken back: unblocking with it still pending would deliver it
    // at once.
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    return error;
}

} // namespace

QString NativeDockMissionControlHider::defaultHelperProgram() {
    // Worked out once and kept, so the first call must come after the application object exists.
    static const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/fendrel");
    return program;
}

bool NativeDockMissionControlHider::isSupported(const platform::Platform& platform) {
    return platform.systemDock().isAvailable();
}

NativeDockMissionControlHider::NativeDockMissionControlHider(platform::Platform& platform, ExposeProbe probe,
                                                             QString helperProgram)
    : m_platform(platform)
    , m_probe(std::move(probe))
    , m_helperProgram(std::move(helperProgram)) {
    QPointer<NativeDockMissionControlHider> self(this);
    m_swipeTap.onSwipeBegan = [self] {
        if (self && self->m_onSessionMayBegin) self->m_onSessionMayBegin();
    };
    m_swipeTap.onSwipeEnded = [self] {
        if (!self || !self->m_releaseAfterSwipe) return;
        // Cleared first, because sessionEnded() returns early while the flag is set. The release
        // delay then runs in full from the end of the swipe.
        self->m_releaseAfterSwipe = false;
        self->sessionEnded();
    };
    auto updates = SettingsStore::updates(SettingsKeys::hideNativeDockInMissionControl(), true);
    updates->onValue(this, [this](bool value) { applySetting(value); });
    m_settingsTask = std::move(updates);
}

NativeDockMissionControlHider::~NativeDockMissionControlHider() {
    // Goes first, so that no setting value can start a helper during the teardown.
    m_settingsTask.reset();
    removeClickMonitor();
    cancelKeepAlive();
    cancelReleaseWork();
    cancelReentryWatch();
    closeHelper();
    // A helper that has seen the end of its input releases and exits at once; only one that hangs is killed.
    for (const std::unique_ptr<QProcess>& process : m_closingHelpers) {
        // Waiting can emit finished, and the handler from closeHelper() would then erase from the
        // list this loop walks.
        process->disconnect(this);
        process->waitForFinished(int(helperEndWait.count()));
    }
}

std::chrono::nanoseconds NativeDockMissionControlHider::now() const {
    // A monotonic clock keeps the waits and deadlines right when the system time is changed.
    return m_platform.clock().monotonicNow();
}

void NativeDockMissionControlHider::applySetting(bool value) {
    m_isEnabled = value && isSupported(m_platform);
    if (!m_isEnabled) {
        // The order matters: m_isEnabled is already false, so release() starts no new watch, and
        // "release" goes out while the pipe is still open.
        release();
        closeHelper();
        m_swipeTap.stop();
        // An earlier release may have left a watch running.
        cancelReentryWatch();
        return;
    }
    // Lets the probe record where the system Dock rests.
    if (m_probe.read) m_probe.read(true, [](bool) {});
    startHelper();
    if (!m_swipeTap.hasTap()) m_swipeTap.start();
}

void NativeDockMissionControlHider::startHelper() {
    // Switched off, nothing would ever close it again.
    if (m_helper || !m_isEnabled) return;
    const QFileInfo program(m_helperProgram);
    if (!program.isFile() || !program.isExecutable()) return;
    const std::chrono::nanoseconds current = now();
    // After an unexpected exit at 100 s, for example, launches are refused until 105 s, so a
    // helper that keeps crashing is not restarted in a tight loop.
    if (m_lastUnexpectedExit && current - *m_lastUnexpectedExit < relaunchGuard) return;
    if (m_launchRetryAfter && current < *m_launchRetryAfter) return;

    int fds[2];
    // Close-on-exec keeps both ends out of other programs launched from here. A stray copy of the
    // write end would keep the helper from seeing the end of its input.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const int readEnd = fds[0], writeEnd = fds[1];
    // A helper that stops reading must not block the main thread: a full pipe fails the write instead.
    fcntl(writeEnd, F_SETFL, fcntl(writeEnd, F_GETFL) | O_NONBLOCK);

    auto process = std::make_unique<QProcess>();
    process->setProgram(program.absoluteFilePath());
    process->setArguments({});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The pipe's read end becomes the helper's standard input; the write end stays ours alone.
    process->setChildProcessModifier([readEnd] { ::dup2(readEnd, STDIN_FILENO); });
    QProcess* raw = process.get();
    connect(raw, &QProcess::finished, this, [this, raw] { handleHelperExit(raw); });
    process->start();
    // Our copy of the read end is closed whether or not the start succeeded: while it stayed open,
    // writing to a dead helper would not fail with a broken pipe.
    const bool started = process->waitForStarted();
    ::close(readEnd);
    if (!started) {
        ::close(writeEnd);
        DebugLogger::log(QStringLiteral("[Fendrel] helper launch failed"), process->errorString());
        process->disconnect(this);
        // Failures in a row wait 5, 10, 20, 40 and then 60 seconds: the first doubling of 0 is
        // raised to the guard, and 80 is cut to the limit.
        m_launchBackoff = std::clamp(m_launchBackoff * 2, std::chrono::milliseconds(relaunchGuard), launchBackoffLimit);
        m_launchRetryAfter = current + m_launchBackoff;
        return;
    }
    m_launchBackoff = std::chrono::milliseconds(0);
    m_launchRetryAfter.reset();
    m_input = writeEnd;
    m_helper = std::move(process);
    DebugLogger::log(QStringLiteral("[Fendrel] helper started"),
                     QStringLiteral("pid=%1").arg(qint64(m_helper->processId())));
}

// Does nothing without an open pipe. A failed write is logged and changes no state; a lost helper
// is handled in handleHelperExit().
void NativeDockMissionControlHider::send(const char* command) {
    if (m_input < 0) return;
    const QByteArray word(command);
    const int error = writeWithoutBrokenPipeSignal(m_input, word + '\n');
    if (error != 0) {
        DebugLogger::log(QStringLiteral("[Fendrel] write failed"),
                         QString::fromLatin1(word) + QStringLiteral(": ") + qt_error_string(error));
        return;
    }
    if (word != "keepAlive") DebugLogger::log(QStringLiteral("[Fendrel] ") + QString::fromLatin1(word));
}

void NativeDockMissionControlHider::startKeepAlive() {
    cancelKeepAlive();
    QPointer<NativeDockMissionControlHider> self(this);
    std::function<void()> fire = [self] {
        if (!self) return;
        // This token has fired, so it is dropped before startKeepAlive() would try to cancel it.
        self->m_keepAlive.reset();
        self->startKeepAlive(); // the next firing first, so that a failed write keeps the beat
        self->send("keepAlive");
    };
    m_keepAlive = m_platform.scheduler().scheduleAfter(keepAliveInterval, fire);
}

void NativeDockMissionControlHider::cancelKeepAlive() {
    if (m_keepAlive) m_platform.scheduler().cancel(*m_keepAlive);
    m_keepAlive.reset();
}

void NativeDockMissionControlHider::cancelReleaseWork() {
    if (m_releaseWork) m_platform.scheduler().cancel(*m_releaseWork);
    m_releaseWork.reset();
}

void NativeDockMissionControlHider::sessionBegan(bool active) {
    if (!active) {
        if (m_isEngaged) sessionEnded();
        return;
    }
    // A session that returns within the delay keeps its hold: ended at 0 ms and active again at
    // 100 ms, the release due at 250 ms is cancelled and no second "engage" is sent.
    cancelReleaseWork();
    m_releaseAfterSwipe = false;
    if (m_isEngaged || !m_isEnabled || !m_helper) return;
    // A probe without this function counts as revealed, so the hold is not engaged on a guess.
    if (!m_probe.mayBeRevealed || m_probe.mayBeRevealed()) {
        DebugLogger::log(QStringLiteral("[Fendrel] skipped"), QStringLiteral("native Dock may be revealed"));
        return;
    }
    m_isEngaged = true;
    cancelReentryWatch();
    send("engage");
    startKeepAlive();
    if (!m_clickMonitor && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        m_clickMonitor = true;
    }
}

bool NativeDockMissionControlHider::eventFilter(QObject* watched, QEvent* event) {
    // Only the first click of a session yields.
    if (m_clickMonitor && event->type() == QEvent::MouseButtonPress) {
        // Removed before sending, since the application-wide filter can see one click several
        // times as Qt passes it from window to widget. The click itself is not consumed.
        removeClickMonitor();
        send("yield");
    }
    return QObject::eventFilter(watched, event);
}

void NativeDockMissionControlHider::sessionEnded() {
    // A release is already on its way; a repeated end must not restart its delay.
    if (m_releaseWork || m_releaseAfterSwipe) return;
    if (m_swipeTap.isSwipeActive()) {
        m_releaseAfterSwipe = true;
        return;
    }
    QPointer<NativeDockMissionControlHider> self(this);
    m_releaseWork = m_platform.scheduler().scheduleAfter(releaseDelay, [self] {
        if (!self) return;
        // The token is spent. Left set, it would make the sessionEnded() call at the end of a
        // swipe return early, and the hold would never be released.
        self->m_releaseWork.reset();
        // A swipe may have begun during the delay, so it is checked again before the Dock is given
        // back.
        if (self->m_swipeTap.isSwipeActive())
            self->m_releaseAfterSwipe = true;
        else
            self->release();
    });
}

void NativeDockMissionControlHider::release() {
    // This cleanup runs even when nothing is engaged, so a pending release or click filter never
    // survives the call; the command and the watch need an engaged hold.
    cancelReleaseWork();
    m_releaseAfterSwipe = false;
    removeClickMonitor();
    m_unansweredReadings = 0;
    if (!m_isEngaged) return;
    m_isEngaged = false;
    cancelKeepAlive();
    send("release");
    startReentryWatch();
}

void NativeDockMissionControlHider::startReentryWatch() {
    cancelReentryWatch();
    if (!m_isEnabled) return;
    // With a tick every 40 ms, 8000 ms allow about 200 ticks.
    m_reentryDeadline = now() + reentryDuration;
    QPointer<NativeDockMissionControlHider> self(this);
    m_reentryWatch = m_platform.scheduler().scheduleAfter(reentryInterval, [self] {
        if (self) self->reentryTick();
    });
}

void NativeDockMissionControlHider::cancelReentryWatch() {
    if (m_reentryWatch) m_platform.scheduler().cancel(*m_reentryWatch);
    m_reentryWatch.reset();
}

void NativeDockMissionControlHider::reentryTick() {
    m_reentryWatch.reset();
    if (now() > m_reentryDeadline || !m_isEnabled) return;
    QPointer<NativeDockMissionControlHider> self(this);
    // Armed before the read, because the completion takes a set token as the sign that the watch
    // still runs.
    m_reentryWatch = m_platform.scheduler().scheduleAfter(reentryInterval, [self] {
        if (self) self->reentryTick();
    });
    // A read slower than the interval makes ticks pass without a new one, so requests don't pile
    // up in the probe. The flag is cleared by the completion alone, not by cancelling the watch.
    if (m_reentryReadInFlight || !m_probe.read) return;
    m_reentryReadInFlight = true;
    m_probe.read(false, [self](bool active) {
        if (!self) return;
        self->m_reentryReadInFlight = false;
        // An answer that arrives after the watch was cancelled or ran out is dropped.
        if (!self->m_reentryWatch || !active) return;
        self->cancelReentryWatch();
        if (self->m_onSessionMayBegin) self->m_onSessionMayBegin();
    });
}

void NativeDockMissionControlHider::closeHelper() {
    cancelKeepAlive();
    if (m_input >= 0) ::close(m_input);
    m_input = -1;
    if (m_helper) {
        // It sees the end of its input, releases and exits; that exit is neither logged nor counted.
        QProcess* raw = m_helper.get();
        // Replaces handleHelperExit() with a handler that merely cleans up, so this exit does not
        // hold back the next launch.
        raw->disconnect(this);
        connect(raw, &QProcess::finished, this, [this, raw] {
            const auto found = std::find_if(m_closingHelpers.begin(), m_closingHelpers.end(),
                                            [raw](const auto& process) { return process.get() == raw; });
            if (found == m_closingHelpers.end()) return;
            // The process is emitting this very signal, so it must be deleted later and not by the
            // erase below.
            found->release()->deleteLater();
            m_closingHelpers.erase(found);
        });
        // Leaves m_helper empty, so a new helper can start while the old one is still ending.
        m_closingHelpers.push_back(std::move(m_helper));
    }
    m_isEngaged = false;
    removeClickMonitor();
}

void NativeDockMissionControlHider::removeClickMonitor() {
    if (!m_clickMonitor) return;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    m_clickMonitor = false;
}

void NativeDockMissionControlHider::handleHelperExit(QProcess* process) {
    if (process != m_helper.get()) return;
    process->disconnect(this);
    // Deletion waits for the event loop, which is why the exit code can still be read below.
    m_helper.release()->deleteLater();
    if (m_input >= 0) ::close(m_input);
    m_input = -1;
    m_isEngaged = false;
    removeClickMonitor();
    cancelKeepAlive();
    // Starts the relaunch guard. Nothing is relaunched here; that is left to a later startHelper()
    // call.
    m_lastUnexpectedExit = now();
    DebugLogger::log(QStringLiteral("[Fendrel] helper exited"), QStringLiteral("status=%1").arg(process->exitCode()));
}

void NativeDockMissionControlHider::stop() {
    // With the subscription gone, no later setting value can switch the hold on again.
    m_settingsTask.reset();
    m_isEnabled = false;
    release();
    closeHelper();
    m_swipeTap.stop();
    cancelReentryWatch();
}

} // namespace quayline
