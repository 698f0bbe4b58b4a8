#pragma once

#include "platform/DayChange.h"

#include <QDateTime>
#include <QString>

class QSocketNotifier;

namespace platform::x11 {

// Linux posts no change of day: a CLOCK_REALTIME timerfd waits for the next local midnight as an absolute time
// and is cancelled by the kernel when the clock is set; an inotify watch on the zone's folder sees the zone file
// replaced (it is renamed over, not written). Each of these, and recheck() (called at a wake), looks at the date and
// arms the timer again. Main thread.
class X11DayChange : public DayChange {
    Q_OBJECT
public:
    struct Options {
        QString zoneFolder = QStringLiteral("/etc");
        QString zoneFile = QStringLiteral("localtime");
    };

    explicit X11DayChange(Options options, QObject* parent = nullptr);
    ~X11DayChange() override;

    // Looks at the date (reporting a change) and waits for the next local midnight again.
    void recheck();
    // The local midnight the timer waits for; invalid when the kernel gave no timer.
    QDateTime armedFor() const { return m_armedFor; }

Q_SIGNALS:
    // The zone file changed and the timer was armed for the new zone's midnight.
    void zoneChanged();

private:
    void arm();
    void timerReady();
    void zoneFolderReady();

    Options m_options;
    int m_timerFd = -1;
    int m_inotifyFd = -1;
    QSocketNotifier* m_timerNotifier = nullptr;
    QSocketNotifier* m_zoneNotifier = nullptr;
    QDateTime m_armedFor;
};

} // namespace platform::x11
