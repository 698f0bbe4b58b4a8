/*
 * Keeps a marker file of two lines, a bundle's path and a reason word, for as long as that
 * bundle's code is on trial. arm writes it with "crash" as the presumed reason, writeMarker can
 * replace it with a more exact one, and disarm removes it once the code has returned.
 * quarantineLeftover reads what an earlier run left and renames the bundle it names. It has to run
 * before the next arm, which overwrites the marker.
 */
#include "widgets/framework/marketplace/PluginCrashGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstring>

namespace quayline {
namespace {

// Syncing a file does not by itself make its directory entry durable, so the folder needs an fsync
// of its own.
bool syncFolder(const char* folder) {
    const int descriptor = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool synced = fsync(descriptor) == 0;
    close(descriptor);
    return synced;
}

// An unknown or empty word counts as a crash.
PluginCrashGuard::Reason reasonOf(const QByteArray& word) {
    if (word == "deadline") return PluginCrashGuard::Reason::deadline;
    if (word == "memory") return PluginCrashGuard::Reason::memory;
    return PluginCrashGuard::Reason::crash;
}

} // namespace

PluginCrashGuard::PluginCrashGuard(QString markerPath)
    : m_markerPath(std::move(markerPath)) {}

const char* PluginCrashGuard::reasonWord(Reason reason) {
    switch (reason) {
    case Reason::crash:
        return "crash";
    case Reason::deadline:
        return "deadline";
    case Reason::memory:
        return "memory";
    }
    return "crash";
}

bool PluginCrashGuard::writeMarker(const char* markerPath, const char* bundlePath, Reason reason) {
    // An earlier marker is truncated, so the last writer's reason stands. O_NOFOLLOW makes the
    // open fail when the marker's name is a symbolic link.
    const int descriptor = open(markerPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return false;
    const char* word = reasonWord(reason);
    char newline[] = "\n";
    iovec parts[] = {{const_cast<char*>(bundlePath), std::strlen(bundlePath)},
                     {newline, 1},
                     {const_cast<char*>(word), std::strlen(word)},
                     {newline, 1}};
    // The 2 stands for the newlines: "/w/a.bundle" and "crash" make 11 + 5 + 2 = 18 bytes. A
    // shorter write counts as failure.
    const ssize_t expected = ssize_t(parts[0].iov_len + parts[2].iov_len + 2);
    const bool written = writev(descriptor, parts, 4) == expected;
    const bool synced = written && fsync(descriptor) == 0;
    close(descriptor);
    if (!synced) return false;
    // The folder too, so the marker's name survives what comes next.
    char folder[4096];
    const char* slash = std::strrchr(markerPath, '/');
    if (!slash) return true;
    const std::size_t length = std::size_t(slash - markerPath);
    // For "/data/marker" the folder is "/data". Where no folder name can be cut out, or it does
    // not fit with its terminator, the result rests on the synced file alone.
    if (length == 0 || length >= sizeof folder) return true;
    std::memcpy(folder, markerPath, length);
    folder[length] = '\0';
    return syncFolder(folder);
}

bool PluginCrashGuard::arm(const QString& bundlePath) {
    if (!QDir().mkpath(QFileInfo(m_markerPath).absolutePath())) return false;
    return writeMarker(QFile::encodeName(m_markerPath).constData(), QFile::encodeName(bundlePath).constData(),
                       Reason::crash);
}

void PluginCrashGuard::disarm() {
    QFile::remove(m_markerPath);
}

// "a.bundle.quarantined.2" matches; ".bundle.quarantined" does not, as something must precede
// ".bundle".
bool PluginCrashGuard::isSetAsideName(const QString& folderName) {
    static const QRegularExpression pattern(QStringLiteral("^.+\\.bundle\\.quarantined(\\.[0-9]+)?$"));
    return pattern.match(folderName).hasMatch();
}

std::optional<PluginCrashGuard::SetAside> PluginCrashGuard::quarantineLeftover() {
    QFile marker(m_markerPath);
    if (!marker.exists()) return std::nullopt;
    QByteArray named;
    if (marker.open(QIODevice::ReadOnly)) named = marker.read(64 * 1024);
    marker.close();
    // Removed before the bundle is looked at, so a marker that turns out unusable, or a rename
    // that fails, is not met again at the next launch.
    disarm();
    const qsizetype lineEnd = named.indexOf('\n');
    // A marker without a newline is taken whole as the path, with a crash as the reason.
    const Reason reason = lineEnd < 0 ? Reason::crash : reasonOf(named.mid(lineEnd + 1).trimmed());
    const QString bundle = QFile::decodeName(lineEnd < 0 ? named : named.left(lineEnd));
    const QFileInfo info(bundle);
    // Only an absolute path to a real folder ending in ".bundle" is renamed, whatever else the
    // marker may hold.
    if (bundle.isEmpty() || !info.isAbsolute() || !bundle.endsWith(QLatin1String(".bundle")) || info.isSymLink() ||
        !info.isDir())
        return std::nullopt;
    QString target = bundle + QLatin1String(quarantineSuffix);
    // exists() follows links and is false for a dangling one, hence the second test. Taken names
    // lead to ".quarantined.2", then ".quarantined.3".
    for (int attempt = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++attempt)
        target = bundle + QLatin1String(quarantineSuffix) + QLatin1Char('.') + QString::number(attempt);
    if (!QDir().rename(bundle, target)) return std::nullopt;
    return SetAside{target, reason};
}

} // namespace quayline
