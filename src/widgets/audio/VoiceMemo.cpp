/*
 * Lists the m4a files of a folder as memos, newest first, and takes each duration from the file's
 * MP4 boxes without decoding audio. readDuration() finds the "moov" box, then "mvhd" inside it,
 * and reads the time from there. readBox() checks each box against the range around it, so a
 * damaged size ends the search. Failures give 0 or false, not an error.
 */
#include "widgets/audio/VoiceMemo.h"

#include "core/SharedFormatting.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quayline {

QDateTime VoiceMemo::distantPast() {
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

namespace VoiceMemoFiles {

namespace {

// The array of 5 is four characters and the terminator. "moov" becomes 0x6d6f6f76, the value that
// a big-endian read of the file gives.
constexpr quint32 fourCC(const char (&code)[5]) {
    return quint32(quint8(code[0])) << 24 | quint32(quint8(code[1])) << 16 | quint32(quint8(code[2])) << 8 |
           quint32(quint8(code[3]));
}

// `start` is a position in the file, and `size` includes the `header` bytes, so the content runs
// from start + header to start + size.
struct Box {
    quint32 type = 0;
    qint64 start = 0;
    qint64 header = 0;
    qint64 size = 0;
};

// The box at `at`, which must end by `end`; nothing when its header is cut short or its size does not fit.
std::optional<Box> readBox(QIODevice& file, qint64 at, qint64 end) {
    if (end - at < 8 || !file.seek(at)) return std::nullopt;
    uchar bytes[16];
    if (file.read(reinterpret_cast<char*>(bytes), 8) != 8) return std::nullopt;
    Box box{qFromBigEndian<quint32>(bytes + 4), at, 8, 0};
    quint64 size = qFromBigEndian<quint32>(bytes);
    // A size of 1 means that the real size follows as 64 bits, which makes the header 16 bytes
    // long. A size of 0 means that the box reaches to the end of the range.
    if (size == 1) {
        if (end - at < 16 || file.read(reinterpret_cast<char*>(bytes + 8), 8) != 8) return std::nullopt;
        size = qFromBigEndian<quint64>(bytes + 8);
        box.header = 16;
    } else if (size == 0) {
        size = quint64(end - at);
    }
    // Rejecting sizes below the header, such as 4, means findChild() moves on by at least 8 bytes
    // per box. The upper limit also keeps the cast to qint64 in range.
    if (size < quint64(box.header) || size > quint64(end - at)) return std::nullopt;
    box.size = qint64(size);
    return box;
}

// Looks only at boxes side by side in the range, not inside them, and gives up at the first
// unreadable one or after maximumBoxes.
std::optional<Box> findChild(QIODevice& file, qint64 from, qint64 end, quint32 type) {
    qint64 at = from;
    for (int count = 0; count < maximumBoxes && at < end; ++count) {
        const std::optional<Box> box = readBox(file, at, end);
        if (!box) return std::nullopt;
        if (box->type == type) return box;
        at += box->size;
    }
    return std::nullopt;
}

double movieHeaderDuration(QIODevice& file, const Box& header) {
    const qint64 body = header.size - header.header;
    if (body < 4 || !file.seek(header.start + header.header)) return 0;
    uchar bytes[32];
    const qint64 wanted = std::min<qint64>(body, 32);
    if (file.read(reinterpret_cast<char*>(bytes), wanted) != wanted) return 0;
    quint32 timescale = 0;
    quint64 duration = 0;
    // Version 1 has 64-bit times, which moves the timescale from byte 12 to 20 and the duration
    // from 16 to 24. A duration with all bits set means unknown and gives 0. A duration of 90500
    // at a timescale of 1000 is 90.5 seconds.
    if (bytes[0] == 1) {
        if (wanted < 32) return 0;
        timescale = qFromBigEndian<quint32>(bytes + 20);
        duration = qFromBigEndian<quint64>(bytes + 24);
        if (duration == ~quint64(0)) return 0;
    } else {
        if (wanted < 20) return 0;
        timescale = qFromBigEndian<quint32>(bytes + 12);
        duration = qFromBigEndian<quint32>(bytes + 16);
        if (duration == 0xffffffffu) return 0;
    }
    if (timescale == 0) return 0;
    const double seconds = double(duration) / double(timescale);
    return std::isfinite(seconds) ? seconds : 0;
}

// Not every file system records a creation time, so the modification time stands in, and a file
// with neither sorts last.
QDateTime memoDate(const QFileInfo& info) {
    const QDateTime created = info.birthTime();
    if (created.isValid()) return created;
    const QDateTime modified = info.lastModified();
    return modified.isValid() ? modified : VoiceMemo::distantPast();
}

} // namespace

double readDuration(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return readDuration(file);
}

double readDuration(QIODevice& file) {
    if (file.isSequential()) return 0;
    const qint64 end = file.size();
    const std::optional<Box> movie = findChild(file, 0, end, fourCC("moov"));
    if (!movie) return 0;
    const std::optional<Box> header =
        findChild(file, movie->start + movie->header, movie->start + movie->size, fourCC("mvhd"));
    return header ? movieHeaderDuration(file, *header) : 0;
}

// Tells a file without a movie header from one whose duration is 0, which readDuration() cannot
// do.
bool isIndexed(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential()) return false;
    const std::optional<Box> movie = findChild(file, 0, file.size(), fourCC("moov"));
    return movie && findChild(file, movie->start + movie->header, movie->start + movie->size, fourCC("mvhd"));
}

std::vector<VoiceMemo> listMemos(const QString& folder) {
    std::vector<VoiceMemo> memos;
    QDirIterator entries(folder, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    // The limit counts every file looked at, including those that are not m4a.
    for (int seen = 0; seen < maximumListed && entries.hasNext(); ++seen) {
        const QString path = entries.next();
        const QFileInfo info = entries.fileInfo();
        if (info.suffix().toLower() != QLatin1String("m4a")) continue;
        memos.push_back({QUrl::fromLocalFile(path), memoDate(info), readDuration(path)});
    }
    std::stable_sort(memos.begin(), memos.end(),
                     [](const VoiceMemo& a, const VoiceMemo& b) { return a.date > b.date; });
    return memos;
}

// A `copy` of 1 or less gives the plain name; 2 adds " 2" before the extension.
QString memoFileName(const QDateTime& start, int copy) {
    const QString stem = QStringLiteral("Memo ") + fileTimestamp(start);
    return (copy > 1 ? stem + QLatin1Char(' ') + QString::number(copy) : stem) + QStringLiteral(".m4a");
}

} // namespace VoiceMemoFiles

} // namespace quayline
