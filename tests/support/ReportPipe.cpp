#include "support/ReportPipe.h"

#include <QDeadlineTimer>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace quayline::test {

std::optional<QByteArray> startAndReadReport(QProcess& process, const QString& program,
                                             const std::function<QStringList(int fd)>& arguments,
                                             std::chrono::milliseconds timeout) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const int writeEnd = fds[1];
    process.setChildProcessModifier([writeEnd] {
        // A test that crashes must not leave its servers behind (nor keep ctest's pipe open).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        fcntl(writeEnd, F_SETFD, 0);
    });
    process.start(program, arguments(writeEnd));
    close(writeEnd); // the child holds the only write end now, so its exit ends the read
    QByteArray report;
    const QDeadlineTimer deadline(timeout);
    pollfd readable{fds[0], POLLIN, 0};
    while (!report.contains('\n') && !deadline.hasExpired()) {
        const int ready = poll(&readable, 1, int(std::min<qint64>(deadline.remainingTime(), 100)));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char buffer[256];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        report.append(buffer, n);
    }
    close(fds[0]);
    if (!report.contains('\n')) return std::nullopt;
    return report.left(report.indexOf('\n'));
}

} // namespace quayline::test
