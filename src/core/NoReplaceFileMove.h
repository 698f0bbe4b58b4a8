#pragma once

#include <QString>

#include <functional>

namespace quayline {

enum class NoReplaceStatus {
    Done,              // the destination holds the item (and, for a move, the source is gone)
    DestinationExists, // something is at the destination already: nothing was touched, try another name
    SourceKept,        // moved by copying, but the source could not be removed: both are there
    PartlyMoved,       // moved by copying; what was put in (or changed in) the source meanwhile stays there
    Failed,            // nothing at the destination was made (a partial copy is taken away again)
};

struct NoReplaceOutcome {
    NoReplaceStatus status = NoReplaceStatus::Failed;
    QString error;
    bool ok() const { return status == NoReplaceStatus::Done; }
    // The item is at the destination, whether or not the source went.
    bool arrived() const {
        return status == NoReplaceStatus::Done || status == NoReplaceStatus::SourceKept ||
               status == NoReplaceStatus::PartlyMoved;
    }
};

// Moves a file, link or folder to `destination` without ever replacing what is there. A rename where
// the file system allows one without replacing; across file systems (or where the flag is refused) a
// copy made with exclusive creation, links copied as links, modes and times kept, synced and checked
// whole before the source is removed without following links. Only what was copied is removed: an item that
// changed since (type, size, modification time, inode) or was added meanwhile stays, with its folders.
NoReplaceOutcome moveWithoutReplacing(const QString& source, const QString& destination);
// The copy way on its own: the source stays.
NoReplaceOutcome copyWithoutReplacing(const QString& source, const QString& destination);
// Moves by copying even on one file system (what a move across file systems does).
NoReplaceOutcome moveByCopyingWithoutReplacing(const QString& source, const QString& destination);

// Tests: the copy fails when it comes to its `entry`-th item (counted from 1 over files, links and
// folders in the order they are copied); 0 turns it off. Root ignores permission bits, so tests need this.
void failNoReplaceCopyAtEntryForTesting(int entry);
// Tests: runs once a copy is whole, before the source is removed (main thread only).
void setNoReplaceAfterCopyForTesting(std::function<void()> hook);

} // namespace quayline
