#include "widgets/files/ScreenshotCapture.h"

#include "core/NoReplaceFileMove.h"
#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "core/UniqueDestinationURL.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"
#include "platform/ScreenPicker.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/files/ScreenshotsModel.h"
#include "widgets/files/FilesWidgetTexts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryFile>
#include <QThreadPool>

namespace quayline {

namespace {

// A name someone takes between choosing it and moving in gets the next free one, a few times over.
constexpr int freeNameAttempts = 5;

void deliver(std::function<void(std::optional<QString>)> done, std::optional<QString> path) {
    // Nothing to tell once the program is ending.
    if (!done || !QCoreApplication::instance()) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done = std::move(done), path = std::move(path)] { done(path); },
        Qt::QueuedConnection);
}

// Encodes and writes on the pool, then tells the main thread.
void saveOnPool(QImage image, std::function<void(std::optional<QString>)> done) {
    const platform::UserFolders folders = FilesPlatform::userFolders();
    platform::Platform* platform = FilesPlatform::installed();
    const QDateTime now = platform ? platform->clock().wallNow() : QDateTime::currentDateTime();
    QThreadPool::globalInstance()->start([image = std::move(image), folders, now, done = std::move(done)]() mutable {
        const QString folder = ScreenshotsModel::screenshotFolder(folders);
        deliver(std::move(done), saveScreenshot(image, folder, screenshotFileName(now)));
    });
}

} // namespace

const QList<ScreenshotCaptureMode>& ScreenshotCaptureModes::all() {
    static const QList<ScreenshotCaptureMode> modes{ScreenshotCaptureMode::selection, ScreenshotCaptureMode::window,
                                                    ScreenshotCaptureMode::screen};
    return modes;
}

QString ScreenshotCaptureModes::title(ScreenshotCaptureMode mode) {
    switch (mode) {
    case ScreenshotCaptureMode::selection:
        //: A capture mode: a rectangle the user drags
        return screenshotsText("Selection");
    case ScreenshotCaptureMode::window:
        //: A capture mode: one window
        return screenshotsText("Window");
    case ScreenshotCaptureMode::screen:
        //: A capture mode: the whole screen
        return screenshotsText("Screen");
    }
    return {};
}

QString ScreenshotCaptureModes::symbolName(ScreenshotCaptureMode mode) {
    switch (mode) {
    case ScreenshotCaptureMode::selection:
        return QStringLiteral("rectangle.dashed");
    case ScreenshotCaptureMode::window:
        return QStringLiteral("macwindow");
    case ScreenshotCaptureMode::screen:
        return QStringLiteral("display");
    }
    return {};
}

QString screenshotFileName(const QDateTime& date) {
    //: The name of a new screenshot file, before its extension; %@ is the date and time
    return SafeLocalizedFormat::format("Screenshot %@", fileTimestamp(date)) +
           QStringLiteral(".png");
}

std::optional<QString> saveScreenshot(const QImage& image, const QString& folder, const QString& name) {
    if (image.isNull() || name.isEmpty() || name.contains(QLatin1Char('/'))) return std::nullopt;
    if (!QDir().mkpath(folder)) return std::nullopt;
    // Hidden while it is written, so no one lists half a picture.
    QTemporaryFile hidden(folder + QStringLiteral("/.screenshot-XXXXXX.png"));
    hidden.setAutoRemove(true);
    if (!hidden.open() || !image.save(&hidden, "PNG") || !hidden.flush()) return std::nullopt;
    const QString source = hidden.fileName();
    QString destination = folder + QLatin1Char('/') + name;
    for (int attempt = 0; attempt < freeNameAttempts; ++attempt) {
        const NoReplaceOutcome outcome = moveWithoutReplacing(source, destination);
        if (outcome.arrived()) {
            hidden.setAutoRemove(false);
            return destination;
        }
        if (outcome.status != NoReplaceStatus::DestinationExists) return std::nullopt;
        const QUrl next = uniqueDestinationURL(name, QUrl::fromLocalFile(folder));
        if (next.isEmpty()) return std::nullopt;
        destination = next.toLocalFile();
    }
    return std::nullopt;
}

void captureScreenshot(ScreenshotCaptureMode mode, std::function<void(std::optional<QString>)> done) {
    platform::Platform* platform = FilesPlatform::installed();
    if (!platform) {
        deliver(std::move(done), std::nullopt);
        return;
    }
    if (mode == ScreenshotCaptureMode::screen) {
        const std::optional<platform::DisplayInfo> display = platform->displays().displayUnderPointer();
        std::optional<QImage> image;
        if (display) image = platform->windowCapture().captureDisplay(display->displayID, {}, 0);
        if (!image || image->isNull()) {
            deliver(std::move(done), std::nullopt);
            return;
        }
        saveOnPool(std::move(*image), std::move(done));
        return;
    }
    platform::ScreenPicker* picker = FilesPlatform::screenPicker();
    const platform::ScreenPicker::Mode pickMode = mode == ScreenshotCaptureMode::window
                                                      ? platform::ScreenPicker::Mode::window
                                                      : platform::ScreenPicker::Mode::region;
    // A pick already under way takes this click too.
    auto finished = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(done));
    if (!picker || !picker->pick(pickMode, [finished](const platform::ScreenPick& pick) {
            if (pick.outcome != platform::ScreenPick::Outcome::picked || pick.image.isNull()) {
                deliver(std::move(*finished), std::nullopt);
                return;
            }
            saveOnPool(pick.image, std::move(*finished));
        }))
        deliver(std::move(*finished), std::nullopt);
}

void copyScreenshotToPasteboard(const QUrl& url) {
    if (!FilesPlatform::installed() || !url.isLocalFile()) return;
    const QString path = url.toLocalFile();
    QThreadPool::globalInstance()->start([url, path] {
        QByteArray png;
        // Only a regular file: a FIFO or a device named like a picture is never read.
        if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
            png = platform::readRegularFile(path, qint64(256) << 20).value_or(QByteArray());
        if (png.isEmpty()) {
            const QImage image = platform::readPictureFile(path, 0);
            QBuffer buffer(&png);
            if (!image.isNull() && buffer.open(QIODevice::WriteOnly)) image.save(&buffer, "PNG");
        }
        // Nothing to put anywhere once the program is ending.
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return;
        QMetaObject::invokeMethod(
            application,
            [url, png = std::move(png)] {
                platform::Platform* platform = FilesPlatform::installed();
                if (!platform) return;
                // The file goes with the picture every time, so a file manager pastes the file itself.
                if (!png.isEmpty())
                    platform->pasteboard().writeDataWithFiles(QStringLiteral("image/png"), png, {url});
                else
                    platform->pasteboard().writeURLs({url});
            },
            Qt::QueuedConnection);
    });
}

void moveScreenshotToTrash(const QUrl& url) {
    platform::Platform* platform = FilesPlatform::installed();
    if (!platform || !url.isLocalFile()) return;
    // One rename into the volume's Trash, as every other trash move of the program makes it: here, where the
    // viewer is known to be alive, never on a worker that may outlive it.
    platform->fileViewer().moveToTrash(url);
}

} // namespace quayline
