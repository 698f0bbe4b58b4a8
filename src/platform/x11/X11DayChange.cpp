#include "platform/x11/X11DayChange.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace platform::x11 {

namespace {
Q_LOGGING_CATEGORY(dayChangeLog, "quayline.platform.daychange", QtInfoMsg)
}

X11DayChange::X11DayChange(Options options, QObject* parent)
    : DayChange(QDate::currentDate())
    , m_options(std::move(options)) {
    setParent(parent);
}

X11DayChange::~X11DayChange() {
    stopWatching();
}

void X11DayChange::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&DayChange::dayChanged)) followListenersSoon();
}

void X11DayChange::disconnectNotify(const QMetaMethod& signal) {
    // An invalid method: everything was disconnected at once.
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&DayChange::dayChanged)) followListenersSoon();
}

void X11DayChange::followListenersSoon() {
    if (m_followPending) return;
    m_followPending = true;
    QMetaObject::invokeMethod(this, &X11DayChange::followListeners, Qt::QueuedConnection);
}

void X11DayChange::followListeners() {
    m_followPending = false;
    const bool listened = isSignalConnected(QMetaMethod::fromSignal(&DayChange::dayChanged));
    if (listened == m_listened) return;
    // Listened to even when neither file opens: a wake still moves the day on.
    m_listened = listened;
    if (listened)
        startWatching();
    else
        stopWatching();
}

void X11DayChange::startWatching() {
    m_timerFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd >= 0) {
        m_timerNotifier = new QSocketNotifier(m_timerFd, QSocketNotifier::Read, this);
        connect(m_timerNotifier, &QSocketNotifier::activated, this, &X11DayChange::timerReady);
    } else {
        qCWarning(dayChangeLog) << "No real-time timer:" << std::strerror(errno) << "; the day moves on only at a wake";
    }
    m_inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotifyFd >= 0) {
        const QByteArray folder = QFile::encodeName(m_options.zoneFolder);
        // The zone file is a link replaced by a rename, or a copy written in place.
        if (inotify_add_watch(m_inotifyFd, folder.constData(),
                              IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_CLOSE_WRITE | IN_ATTRIB | IN_ONLYDIR) < 0) {
            qCInfo(dayChangeLog).noquote() << "Cannot watch" << m_options.zoneFolder << "for zone changes:"
                                           << std::strerror(errno);
            ::close(m_inotifyFd);
            m_inotifyFd = -1;
        } else {
            m_zoneNotifier = new QSocketNotifier(m_inotifyFd, QSocketNotifier::Read, this);
            connect(m_zoneNotifier, &QSocketNotifier::activated, this, &X11DayChange::zoneFolderReady);
        }
    }
    // The date went unseen while nothing listened.
    recheck();
}

void X11DayChange::stopWatching() {
    delete m_timerNotifier;
    m_timerNotifier = nullptr;
    delete m_zoneNotifier;
    m_zoneNotifier = nullptr;
    if (m_timerFd >= 0) ::close(m_timerFd);
    if (m_inotifyFd >= 0) ::close(m_inotifyFd);
    m_timerFd = -1;
    m_inotifyFd = -1;
    m_armedFor = {};
}

void X11DayChange::recheck() {
    if (!m_listened) return;
    // The C library reads the zone file again only when asked; Qt's local time goes through it.
    ::tzset();
    noteToday(QDate::currentDate());
    arm();
}

void X11DayChange::arm() {
    if (m_timerFd < 0) return;
    // The calendar's next day, never 86,400 s on: a day of a daylight-saving change is 23 or 25 hours.
    const QDateTime midnight = QDate::currentDate().addDays(1).startOfDay();
    const qint64 msecs = midnight.toMSecsSinceEpoch();
    itimerspec due{};
    due.it_value.tv_sec = static_cast<time_t>(msecs / 1000);
    due.it_value.tv_nsec = static_cast<long>((msecs % 1000) * 1000000);
    if (timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &due, nullptr) != 0) {
        qCWarning(dayChangeLog) << "Cannot arm the day's timer:" << std::strerror(errno);
        m_armedFor = {};
        return;
    }
    m_armedFor = midnight;
}

void X11DayChange::timerReady() {
    std::uint64_t expirations = 0;
    const ssize_t read = ::read(m_timerFd, &expirations, sizeof expirations);
    // ECANCELED: the clock was set, and the timer stays cancelled until armed again. Anything else that reads
    // nothing is a spurious wake-up.
    if (read == sizeof expirations || (read < 0 && errno == ECANCELED)) recheck();
}

void X11DayChange::zoneFolderReady() {
    // Bounded: the rest of a long burst is read at the next activation.
    alignas(inotify_event) char buffer[4096];
    const ssize_t length = ::read(m_inotifyFd, buffer, sizeof buffer);
    if (length <= 0) return;
    const QByteArray name = QFile::encodeName(m_options.zoneFile);
    bool zone = false;
    for (ssize_t offset = 0; offset + ssize_t(sizeof(inotify_event)) <= length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        const ssize_t size = ssize_t(sizeof(inotify_event)) + event->len;
        if (offset + size > length) break;
        // The name is padded with NULs within its length.
        if ((event->mask & IN_Q_OVERFLOW) || (event->len > 0 && QByteArray(event->name) == name)) zone = true;
        offset += size;
    }
    if (!zone) return;
    recheck();
    Q_EMIT zoneChanged();
}

} // namespace platform::x11
