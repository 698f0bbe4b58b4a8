/*
 * Turns SIGTERM and SIGINT into a Qt signal: the handler writes a byte to a socket pair, and the
 * event loop wakes at the other end, where ordinary code may run. The first live watch installs
 * the handlers and the last one restores the earlier ones; in between, only the newest watch is
 * told.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// The write end of the newest watch's socket pair; only async-signal-safe calls touch it.
volatile sig_atomic_t g_writeFd = -1;
// The live watches, oldest first, and the handlers from before the first of them.
std::vector<const TerminationSignals*> g_watches;
struct sigaction g_previousTerm;
struct sigaction g_previousInt;

void onSignal(int signalNumber) {
    // write() may change errno under the code that was interrupted, so it is put back before
    // returning.
    const int savedErrno = errno;
    const int fd = g_writeFd;
    if (fd >= 0) {
        const char byte = char(signalNumber);
        // Non-blocking: a full socket loses the byte, but those already waiting wake the reader
        // anyway.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0) {
        qWarning("Cannot watch SIGTERM and SIGINT: socketpair failed");
        m_fds[0] = m_fds[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    // Set before the handlers go in, so the first signal already finds a descriptor.
    g_writeFd = m_fds[1];
    if (g_watches.empty()) {
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, &g_previousTerm);
        sigaction(SIGINT, &action, &g_previousInt);
    }
    g_watches.push_back(this);
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier) return;
    g_watches.erase(std::find(g_watches.begin(), g_watches.end(), this));
    if (g_watches.empty()) {
        sigaction(SIGTERM, &g_previousTerm, nullptr);
        sigaction(SIGINT, &g_previousInt, nullptr);
        g_writeFd = -1;
    } else {
        // With watches A and B, ending B hands signals back to A; ending A leaves them with B.
        g_writeFd = g_watches.back()->m_fds[1];
    }
    delete m_notifier;
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void TerminationSignals::drain() {
    char buffer[64];
    // Signals that pile up before this runs merge: three waiting bytes give one raised().
    while (::read(m_fds[0], buffer, sizeof buffer) > 0) {
    }
    Q_EMIT raised();
}

} // namespace platform
