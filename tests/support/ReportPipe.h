#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace quayline::test {

// Starts `process` with a pipe whose write end the child inherits, and reads the first line the
// child writes to it (Xvfb's -displayfd, dbus-daemon's --print-address). `arguments` gets the
// descriptor number. Gives nothing when the child wrote no line before `timeout`.
std::optional<QByteArray> startAndReadReport(QProcess& process, const QString& program,
                                             const std::function<QStringList(int fd)>& arguments,
                                             std::chrono::milliseconds timeout);

} // namespace quayline::test
