#pragma once

#include "kit/PanelSpacingMetrics.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace platform {
class Platform;
}

namespace quayline {

class DrawerActionRow;

// The pieces the item action panels are built of: rows with a symbol of size 22 at scale 1, the sections that
// stack them, and the file rows and actions that several panels share.
namespace ActionPanelRows {

DrawerActionRow* row(QString title, const char* symbol, const PanelSpacingMetrics& metrics,
                     std::function<void()> action, bool isDestructive = false);
// A card holding the rows one below the other.
QWidget* section(const PanelSpacingMetrics& metrics, const QList<QWidget*>& rows);
// Fills `panel` with a column 240 to 360 wide of the sections.
void layOut(QWidget& panel, const PanelSpacingMetrics& metrics, const QList<QWidget*>& sections);

// "Copy Path": the URL's file-system path as plain text, then `dismiss`.
DrawerActionRow* copyPathRow(platform::Platform& platform, const QUrl& url, const PanelSpacingMetrics& metrics,
                             std::function<void()> dismiss);
// "Copy File": the URL as a file a file manager pastes, then `dismiss`.
DrawerActionRow* copyFileRow(platform::Platform& platform, const QUrl& url, const PanelSpacingMetrics& metrics,
                             std::function<void()> dismiss);
// Shows the URL in the file manager, then `dismiss`.
void reveal(const QUrl& url, const std::function<void()>& dismiss);
// Moves the URL to the Trash (a failure is ignored), then `completion` when given, then `dismiss`.
void moveToTrash(platform::Platform& platform, const QUrl& url, const std::function<void()>& completion,
                 const std::function<void()>& dismiss);

} // namespace ActionPanelRows

} // namespace quayline
