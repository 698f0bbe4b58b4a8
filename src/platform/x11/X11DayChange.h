#pragma once

#include "platform/DayChange.h"

#include <QDateTime>
#include <QString>

class QSocketNotifier;

namespace platform::x11 {

// Linux posts no change of day: a CLOCK_REALTIME timerfd waits for the next local midnight as an absolute time
// and is cancelled by the kernel when the clock is set; an inotify watch on the zone's folder sees the zone file
// replaced (it is renamed over, not written). Each of these, and recheck() (called at a wake), looks at the date and
// arms the timer again. The timer and the watch exist only while something listens to `dayChanged`: they are opened
// when the first listener comes and closed once the last has gone, each on the next pass of the event loop (Qt may
// tell of a connection with its own lock held, where nothing of QObject may be called). Main thread.
class X11DayChange : public DayChange {
    Q_OBJECT
public:
    struct Options {
        QString zoneFolder = QStringLiteral("/etc");
        QString zoneFile = QStringLiteral("localtime");
    };

    explicit X11DayChange(Options options, QObject* parent = nullptr);
    ~X11DayChange() override;

    // Looks at the date (reporting a change) and waits for the next local midnight again; nothing while nothing
    // listens.
    void recheck();
    // The local midnight the timer waits for; invalid while nothing listens or when the kernel gave no timer.
    QDateTime armedFor() const { return m_armedFor; }
    // Whether the timer or the zone watch is open.
    bool isWatching() const { return m_timerFd >= 0 || m_inotifyFd >= 0; }
    // Whether something listens to `dayChanged`, as last followed (the files may have failed to open).
    bool isListened() const { return m_listened; }

Q_SIGNALS:
    // The zone file changed and the timer was armed for the new zone's midnight.
    void zoneChanged();

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void followListenersSoon();
    void followListeners();
    void startWatching();
    void stopWatching();
    void arm();
    void timerReady();
    void zoneFolderReady();

    Options m_options;
    int m_timerFd = -1;
    int m_inotifyFd = -1;
    QSocketNotifier* m_timerNotifier = nullptr;
    QSocketNotifier* m_zoneNotifier = nullptr;
    QDateTime m_armedFor;
    bool m_followPending = false;
    bool m_listened = false;
};

} // namespace platform::x11
