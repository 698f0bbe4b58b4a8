#pragma once

#include "model/DockItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

class QMimeData;

namespace platform {
class DesktopEntries;
}

namespace quayline {

// The readers every drop target of the dock uses for the addresses a drag carries.

// The drag types the dock takes, in its order: file address, address, image, data.
QStringList dockAcceptedDropTypes();

// The path of a file address on this machine: a "file" address with no host, "localhost" or this machine's
// name. Any other host names another machine (Qt would still call it a local file).
std::optional<QString> localFilePathOfURL(const QUrl& url);

// The file addresses on the drag, each as a plain local address; empty when it carries none (addresses of
// other machines and other schemes are left out).
QList<QUrl> draggedFileURLs(const QMimeData& mimeData);

// The addresses on the drag in its order, each text once; without any, the plain text trimmed of blanks when it
// reads as an address with a scheme.
QList<QUrl> droppedURLs(const QMimeData& mimeData);

// The dock items a drag from another application carries: an app for a desktop entry, a folder or a file for
// other local files, a link for a web address. Empty when the drag carries no address or any one of them
// cannot be brought to the dock (only local files and http/https links can).
std::vector<DockItem> dockItemsFromDroppedURLs(const platform::DesktopEntries& entries, const QMimeData& mimeData);

// An item's name in log lines: its stored name, a stack reference's title from the stack library (else the
// built-in stack's, else "Widget Stack"), empty for the kinds without a name.
QString dockItemLogName(const DockItem& item);

// One line about a drag for the log: "editMode=… types=[…] urls=[…] items=[…]", the items only while editing.
QString dropDebugDescription(const platform::DesktopEntries& entries, const QMimeData& mimeData,
                             bool profileEditingActive);

} // namespace quayline
