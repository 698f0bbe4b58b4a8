#pragma once

#include <QByteArray>

#include <cerrno>

#include <unistd.h>

namespace platform {

// Writes all of `bytes` to `fd`, going on after short writes and interruptions; false (errno set) on an error.
inline bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t count = ::write(fd, data, std::size_t(left));
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += count;
        left -= count;
    }
    return true;
}

} // namespace platform
