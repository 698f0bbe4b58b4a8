/*
 * Ties a timerfd to the Qt event loop through a socket notifier. start() arms the descriptor and
 * enables the notifier; on expiry the count is read, the notifier goes off and timeout() is
 * emitted.
 */
#include "platform/x11/BootTimeTimer.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform::x11 {

BootTimeTimer::BootTimeTimer(QObject* parent)
    : QObject(parent)
    , m_fd(timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (m_fd < 0) return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    m_notifier->setEnabled(false);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        std::uint64_t expirations = 0;
        // Non-blocking: a spurious wake-up reads nothing and fires nothing.
        if (::read(m_fd, &expirations, sizeof expirations) != sizeof expirations || expirations == 0) return;
        // Switched off before the signal, so a slot that calls start() again keeps its notifier
        // enabled.
        m_notifier->setEnabled(false);
        Q_EMIT timeout();
    });
}

BootTimeTimer::~BootTimeTimer() {
    // QObject would delete this child only after the destructor body, when the descriptor it
    // watches is already closed.
    delete m_notifier;
    if (m_fd >= 0) ::close(m_fd);
}

void BootTimeTimer::start(std::chrono::nanoseconds delay) {
    if (m_fd < 0) return;
    // An all-zero value disarms a timerfd: the shortest wait stands for "now".
    const auto wait = std::max(delay, std::chrono::nanoseconds(1));
    // tv_nsec must stay below one second: 2.5 s splits into 2 s and 500,000,000 ns.
    const auto whole = std::chrono::floor<std::chrono::seconds>(wait);
    itimerspec spec{};
    spec.it_value.tv_sec = static_cast<time_t>(whole.count());
    spec.it_value.tv_nsec = static_cast<long>((wait - whole).count());
    if (timerfd_settime(m_fd, 0, &spec, nullptr) != 0) return;
    m_notifier->setEnabled(true);
}

} // namespace platform::x11
