#pragma once

#include <QObject>

#include <chrono>

class QSocketNotifier;

namespace platform::x11 {

// A one-shot timer on CLOCK_BOOTTIME (a timerfd read by the event loop): unlike QTimer it goes on counting while the
// machine sleeps, so a moment that passed in a suspend fires soon after waking. Lives on the thread that made it.
class BootTimeTimer : public QObject {
    Q_OBJECT
public:
    explicit BootTimeTimer(QObject* parent = nullptr);
    ~BootTimeTimer() override;

    // False when the kernel gave no timer; start() then does nothing.
    bool isValid() const { return m_fd >= 0; }
    // Fires once `delay` from now; a delay of zero or less fires at once (on the next pass of the event loop).
    void start(std::chrono::nanoseconds delay);

Q_SIGNALS:
    void timeout();

private:
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform::x11
