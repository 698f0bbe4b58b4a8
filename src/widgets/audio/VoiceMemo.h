#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <vector>

class QIODevice;

namespace quayline {

// One recorded memo: its file in the memos folder, when it was made and how long it plays.
struct VoiceMemo {
    QUrl url;
    QDateTime date;      // the file's creation date, else its modification date, else distantPast()
    double duration = 0; // seconds; 0 when the file does not say

    bool operator==(const VoiceMemo&) const = default;

    static QDateTime distantPast();
};

// The memos folder's files. Blocking: for the thread pool.
namespace VoiceMemoFiles {

// Listing and a duration read stop after this many entries and boxes, whatever the folder or file holds.
inline constexpr int maximumListed = 10000;
inline constexpr int maximumBoxes = 256;

// The length that the file's movie header (moov/mvhd) gives; 0 when the file has none, is damaged or says
// nothing finite. Reads only box headers and the movie header, never the media.
double readDuration(const QString& path);
// The same over an open, seekable device.
double readDuration(QIODevice& device);
// Whether the file has its movie header, which a player needs to play it at all: a recording that ended before
// any sound came has one that says 0 seconds.
bool isIndexed(const QString& path);
// The folder's memos (files ending in ".m4a" in any case, not hidden, not links), newest first; equal dates keep
// the folder's order. Nothing when the folder cannot be read.
std::vector<VoiceMemo> listMemos(const QString& folder);
// "Memo <start time>.m4a" for the first copy; " 2", " 3" … before ".m4a" for later ones of the same second.
QString memoFileName(const QDateTime& start, int copy);

} // namespace VoiceMemoFiles

} // namespace quayline
