#include "platform/ProgramVersionStamp.h"

#include "platform/UpdateFeed.h"

#include <QByteArray>
#include <QFile>

namespace platform {
namespace {

// A stamp ends at a NUL, or at a line's end in a program that is a script.
qsizetype stampEnd(const QByteArray& bytes, qsizetype from) {
    for (qsizetype at = from; at < bytes.size(); ++at)
        if (bytes[at] == '\0' || bytes[at] == '\n') return at;
    return -1;
}

} // namespace

std::optional<QString> ProgramVersionStamp::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray wanted(marker.data(), qsizetype(marker.size()));
    // Each block keeps the tail of the one before, so a stamp across two reads is still seen whole.
    const qsizetype overlap = wanted.size() + maxVersionLength + 1;
    std::optional<QString> found;
    QByteArray window;
    bool atEnd = false;
    while (!atEnd) {
        const QByteArray block = file.read(1 << 20);
        if (block.isEmpty()) atEnd = true;
        window += block;
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = window.indexOf(wanted, from);
            if (at < 0) break;
            const qsizetype start = at + wanted.size();
            qsizetype end = stampEnd(window, start);
            // Cut off by the block's end: read again with the next block.
            if (end < 0 && !atEnd && window.size() - start <= maxVersionLength) break;
            from = start;
            if (end < 0 && atEnd) end = window.size();
            if (end < 0 || end - start > maxVersionLength || end == start) continue;
            const QString version = QString::fromLatin1(window.mid(start, end - start));
            if (!UpdateFeed::compareVersions(version, version)) continue;
            if (found && *found != version) return std::nullopt;
            found = version;
        }
        if (!atEnd) window = window.right(std::min(overlap, window.size()));
    }
    return found;
}

} // namespace platform
