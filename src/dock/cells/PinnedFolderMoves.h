#pragma once

#include "core/UniqueDestinationURL.h"
#include "model/FileItem.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace quayline {

class FileTrayState;

// The tray entries a drag out of the tray carries: the whole selection, in tray order, when the dragged entry
// is one of several selected, else the dragged entry alone; none while no drag runs.
QList<FileItem> draggedTrayItems(const FileTrayState& state);

// Moves a file, link or folder into the folder under a free name, never replacing anything there (a name taken
// meanwhile gets the next free one, a few times over); the new URL, or nothing when the item is gone, already
// lies in the folder or could not be moved. When the whole copy arrived but the source could not be removed
// whole (it could not, or things were put in it while it was copied), the move counts as done: what is left
// of the source stays where it is, and the partial move is logged.
std::optional<QUrl> moveItemIntoFolder(const QUrl& source, const QUrl& folder);

// Tests: runs with the chosen destination just before the move, so a test can take that name meanwhile.
void setBeforePinnedFolderMoveForTesting(std::function<void(const QString& destination)> hook);

} // namespace quayline
