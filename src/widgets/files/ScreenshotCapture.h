#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace quayline {

// The ways a capture takes its picture, listed in this order everywhere.
enum class ScreenshotCaptureMode { selection, window, screen };

struct ScreenshotCaptureModes {
    static const QList<ScreenshotCaptureMode>& all();
    static QString title(ScreenshotCaptureMode mode);
    static QString symbolName(ScreenshotCaptureMode mode);
};

// "Screenshot 2024-05-17 at 09.41.07.png".
QString screenshotFileName(const QDateTime& date);

// Writes the picture as a PNG into the folder (made when missing) under `name`, never replacing a file there: it is
// written to a hidden file first and moved in without replacing; a name already taken gives the next free one
// ("… 2.png"). The path it went to; none when it could not be written. Blocks; any thread.
std::optional<QString> saveScreenshot(const QImage& image, const QString& folder, const QString& name);

// Takes one screenshot into the screenshot folder with the installed platform: the display under the pointer at
// once, or what the user picks with the screen picker. Not awaited: `done` (may be empty) runs on the main thread
// with the new file's path, or none when nothing was taken (cancelled, refused, no display, not written). Nothing is
// reported to the user. Main thread.
void captureScreenshot(ScreenshotCaptureMode mode, std::function<void(std::optional<QString>)> done = {});

// Puts a screenshot on the clipboard as a PNG picture (another picture format is converted) together with its file,
// or, when it cannot be read as a picture, as its file alone. The file is read off the main thread. Main thread.
void copyScreenshotToPasteboard(const QUrl& url);

// Moves the file to the Trash at once (one rename). Main thread.
void moveScreenshotToTrash(const QUrl& url);

} // namespace quayline
