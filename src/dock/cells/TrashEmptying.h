#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class FileLocations;
class Platform;
} // namespace platform

namespace quayline {

// Emptying the user's trash folders without asking anyone else: each entry of a trash folder's `files/`
// goes with its `.trashinfo` in `info/`. Links are unlinked, never followed; folders go through
// removeOwnedTreeAt. A trash folder that is a link or not the user's is left alone.
namespace TrashEmptying {

struct Result {
    int removed = 0;     // entries of `files/` that went
    QStringList refused; // trash folders or entries left, with the reason

    bool operator==(const Result&) const = default;
};

// The trash folders (those holding `files/` and `info/`): the user's, then each mounted volume's.
QStringList trashFolders(const platform::FileLocations& locations);
// Empties one trash folder; a missing one holds nothing. Blocks on the file system.
Result emptyTrashFolder(const QString& trashFolder);
// Empties every trash folder. Blocks on the file system.
Result emptyAll(const platform::FileLocations& locations);

} // namespace TrashEmptying

// Empties the Trash after the alert "Empty Trash?" while `confirmEmptyTrash` is on (at once when it is off);
// the emptying runs off the main thread and `finished` gets its result on the main thread. A cancelled alert
// changes nothing and `finished` is not called.
void emptyTrashWithConfirmation(platform::Platform& platform,
                                std::function<void(const TrashEmptying::Result&)> finished = {});

} // namespace quayline
