#pragma once

#include "model/IconImage.h"
#include "platform/UserFolders.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QRectF;

class QLayout;
class QScrollArea;
class QWidget;

namespace platform {
class DesktopPicture;
class Platform;
class ScreenPicker;
} // namespace platform

namespace quayline {

struct WidgetWindowInfo;

// The platform the file widgets' models read from, set by the service container; null before and after.
struct FilesPlatform {
    static platform::Platform* installed();
    // Null also drops the screen picker and the folders set.
    static void install(platform::Platform* platform);
    // The picker of the screenshots' selection and window modes, owned here; null until installed.
    static platform::ScreenPicker* screenPicker();
    static void installScreenPicker(std::unique_ptr<platform::ScreenPicker> picker);
    // The desktop's picture, for the wallpaper widget's workers; null until installed.
    static std::shared_ptr<platform::DesktopPicture> desktopPicture();
    static void installDesktopPicture(std::shared_ptr<platform::DesktopPicture> picture);
    // The user's folders: those set, else as the installed platform's locations name them (read afresh).
    static platform::UserFolders userFolders();
    static void setUserFolders(std::optional<platform::UserFolders> folders);
};

// "Just now" under a minute (and for dates ahead of the reference), else a short named age: "5 min. ago",
// "yesterday", "3 wk. ago".
QString relativeDateText(const QDateTime& date, const QDateTime& reference);

// The image reduced so that its longer side is `maximum` pixels, each side at least 1; unchanged when `maximum` is
// not positive or not smaller than its longer side.
QImage downsampledImage(const QImage& image, int maximum);

// The picture filling the box with its aspect kept, centred, cut to the painter's clip.
void paintAspectFill(QPainter& painter, const QImage& image, const QRectF& box);

// The picture in a regular file decoded with its longer side at most max(16, ⌈maxPixelSize⌉); none when it is no
// readable picture. Blocks: call it off the main thread.
std::optional<QImage> decodeDownsampledImage(const QString& path, double maxPixelSize);

// The desktop's thumbnail of the file at `pointSize` × `scale` pixels, else the file decoded at that size on the
// shared pool; a picture of more pixels than any is decoded at gives none. Made once for a file as it is and a size,
// for every widget that shows it. `done` runs on the main thread, with none when neither gives a picture.
void loadFileThumbnail(const QUrl& fileUrl, double pointSize, double scale,
                       std::function<void(std::optional<QImage>)> done);

// The icon of the window's application: by its bundle identifier when it has one, else of the running application
// with its pid; the generic application icon when neither gives one. Main thread.
IconImage windowAppIcon(const WidgetWindowInfo& window);

// The desktop's icon for the file's type, by its name (never by reading it), at 128 points.
IconImage fileTypeIcon(const QString& path);
// The desktop's icon for a folder, at 128 points.
IconImage folderIcon();

// The small progress indicator of a files panel that waits for its first results, centred in at least `minimumHeight`.
QWidget* filesProgressArea(int minimumHeight);
// Takes every item out of the layout, its widgets deleted on a later turn (one may be sending the click that led here).
void removeLayoutItems(QLayout* layout);
// A list of file rows without visible scroll bars: as tall as its `rowCount` rows of `rowHeight`, at most `maxHeight`.
QScrollArea* filesRowList(QWidget* column, int rowCount, int rowHeight, int maxHeight);

} // namespace quayline
