/*
 * Holds what the file widgets share: the installed platform services, the wording of ages, image
 * scaling, thumbnails, icons and small layout helpers. The services sit in function-local statics
 * that FilesPlatform reads and sets; windowAppIcon and userFolders fall back to other sources when
 * no platform is installed. A thumbnail request goes from loadFileThumbnail to a pool thread,
 * through the shared FileThumbnails cache, and back by a queued call to the application object.
 * The cache has a lock because pool threads share it; the statics have none.
 */
#include "widgets/files/FilesToolkit.h"

#include "core/QuickLookThumbnail.h"
#include "core/SafeLocalizedFormat.h"
#include "core/Thumbnails.h"
#include "model/ThemeIcon.h"
#include "platform/DesktopEntries.h"
#include "platform/DesktopPicture.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"
#include "platform/ScreenPicker.h"
#include "platform/Workspace.h"
#include "widgets/framework/WidgetWindowInfo.h"

#include <QCache>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Returned by reference so that install can write it. The platform isn't owned here: whoever
// installs it must keep it alive until it is replaced or uninstalled.
platform::Platform*& installedPlatform() {
    static platform::Platform* platform = nullptr;
    return platform;
}

QString filesText(const char* text) {
    return QCoreApplication::translate("FilesWidgets", text);
}

QString ago(const char* format, qint64 count) {
    return SafeLocalizedFormat::format(format, count);
}

std::unique_ptr<platform::ScreenPicker>& installedPicker() {
    static std::unique_ptr<platform::ScreenPicker> picker;
    return picker;
}

std::shared_ptr<platform::DesktopPicture>& installedDesktopPicture() {
    static std::shared_ptr<platform::DesktopPicture> picture;
    return picture;
}

// Empty means that no folders were set, and userFolders then works them out.
std::optional<platform::UserFolders>& setFolders() {
    static std::optional<platform::UserFolders> folders;
    return folders;
}

} // namespace

platform::Platform* FilesPlatform::installed() {
    return installedPlatform();
}

// Uninstalling with null also drops the screen picker, the desktop picture and the set folders.
// Installing a platform, even over another one, leaves them as they are.
void FilesPlatform::install(platform::Platform* platform) {
    installedPlatform() = platform;
    if (platform) return;
    installedPicker().reset();
    installedDesktopPicture().reset();
    setFolders().reset();
}

// Ownership is shared, so a caller that holds the picture keeps it alive after it has been
// replaced or uninstalled.
std::shared_ptr<platform::DesktopPicture> FilesPlatform::desktopPicture() {
    return installedDesktopPicture();
}

void FilesPlatform::installDesktopPicture(std::shared_ptr<platform::DesktopPicture> picture) {
    installedDesktopPicture() = std::move(picture);
}

// Borrowed, and null when none is installed: the next installScreenPicker or install(nullptr)
// destroys the picker, so the pointer shouldn't be kept.
platform::ScreenPicker* FilesPlatform::screenPicker() {
    return installedPicker().get();
}

void FilesPlatform::installScreenPicker(std::unique_ptr<platform::ScreenPicker> picker) {
    installedPicker() = std::move(picker);
}

// Folders set by setUserFolders win, then the platform's locations, then those of the environment,
// so there is an answer even without a platform.
platform::UserFolders FilesPlatform::userFolders() {
    if (setFolders()) return *setFolders();
    if (platform::Platform* platform = installedPlatform()) return platform::UserFolders::of(platform->fileLocations());
    return platform::UserFolders::of(platform::FileLocations::fromEnvironment());
}

void FilesPlatform::setUserFolders(std::optional<platform::UserFolders> folders) {
    setFolders() = std::move(folders);
}

// The tests run from the shortest age to the longest, and each relies on the earlier ones having
// failed. A date after the reference gives negative seconds and so reads "Just now".
QString relativeDateText(const QDateTime& date, const QDateTime& reference) {
    const qint64 seconds = date.secsTo(reference);
    //: An age of under a minute
    if (seconds < 60) return filesText("Just now");
    // Whole units, rounded down: 7199 seconds are 1 hr. These two steps ignore midnight, so 23
    // hours ago is still given in hours.
    if (seconds < 3600) return ago("%lld min. ago", seconds / 60);
    if (seconds < 86400) return ago("%lld hr. ago", seconds / 3600);
    // Days, months and years count calendar days, as "yesterday" does.
    const qint64 days = date.date().daysTo(reference.date());
    // At least 24 hours have passed here, but the calendar decides: from Monday 23:00 to Wednesday
    // 00:00 is 25 hours and two days, so it reads as 2 days, not "yesterday".
    if (days <= 1) return filesText("yesterday");
    if (days < 7) return ago("%lld days ago", days);
    if (days < 14) return filesText("last week");
    // Days 14 to 30 give 2 to 4 weeks.
    if (days < 31) return ago("%lld wk. ago", days / 7);
    // A month counts once its day has been reached: from 31 January to 3 March is 2 by month
    // numbers, less 1 because 3 < 31, which makes "last month".
    const qint64 months = qint64(reference.date().year() - date.date().year()) * 12 + reference.date().month() -
                          date.date().month() - (reference.date().day() < date.date().day() ? 1 : 0);
    if (months <= 1) return filesText("last month");
    if (months < 12) return ago("%lld mo. ago", months);
    if (months < 24) return filesText("last year");
    // From 24 months on, so the count starts at 2; 35 months are still 2 years.
    return ago("%lld yr. ago", months / 12);
}

// Covers the box with the image, centred, its proportions kept. No clip is set here: a 200 × 100
// image in a 100 × 100 box reaches 50 beyond it on the left and right, so the caller clips.
void paintAspectFill(QPainter& painter, const QImage& image, const QRectF& box) {
    if (image.isNull() || box.isEmpty()) return;
    const QSizeF filled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF(box.center() - QPointF(filled.width() / 2, filled.height() / 2), filled), image);
}

// Only ever shrinks: 4000 × 3000 with a maximum of 1000 becomes 1000 × 750. A maximum of zero or
// less means no limit.
QImage downsampledImage(const QImage& image, int maximum) {
    const int longer = std::max(image.width(), image.height());
    // A null image has a longer side of 0 and also returns here, so the division below never meets
    // zero.
    if (maximum <= 0 || maximum >= longer) return image;
    const double factor = double(maximum) / double(longer);
    // At least one pixel a side: a 4000 × 1 strip reduced to 100 would otherwise round to a height
    // of 0 and give a null image.
    const int width = std::max(1, int(std::lround(image.width() * factor)));
    const int height = std::max(1, int(std::lround(image.height() * factor)));
    QImage reduced(width, height, QImage::Format_ARGB32_Premultiplied);
    if (reduced.isNull()) return image;
    // A new QImage holds undefined pixels, which would show through wherever the source is
    // transparent.
    reduced.fill(Qt::transparent);
    QPainter painter(&reduced);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, width, height), image);
    painter.end();
    return reduced;
}

// Failure has one form for the callers: a null image becomes nullopt.
std::optional<QImage> decodeDownsampledImage(const QString& path, double maxPixelSize) {
    const QImage image = platform::readPictureFile(path, thumbnailMaxPixelSize(maxPixelSize));
    if (image.isNull()) return std::nullopt;
    return image;
}

namespace {

// The thumbnails the file widgets made, shared by every tile and panel: a file is decoded once for a size while it
// stays as it was (its size and modification time are part of the key), and asked for again while its decoding
// runs, it waits for that one. The least recently used go first, beyond `costLimit` bytes of pixels.
class FileThumbnails {
public:
    using Done = std::function<void(std::optional<QImage>)>;
    static constexpr qint64 costLimit = 32LL * 1024 * 1024;

    // Pool threads may arrive here together on first use; C++ initializes a local static once and
    // makes the others wait.
    static FileThumbnails& shared() {
        static FileThumbnails thumbnails;
        return thumbnails;
    }

    // On a pool thread: the answer, at once when it is kept, else after the one decoding for the key.
    void thumbnail(const QString& path, const QUrl& url, int pixels, const Done& done) {
        const QFileInfo file(path);
        // An empty path, a folder or a missing file is answered at once and not kept, so a file
        // that appears later is found by the next request.
        if (path.isEmpty() || !file.isFile()) return done(std::nullopt);
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(path)
                                .arg(pixels)
                                .arg(file.lastModified().toMSecsSinceEpoch())
                                .arg(file.size());
        {
            QMutexLocker lock(&m_mutex);
            if (const std::optional<QImage>* kept = m_kept.object(key)) {
                // Copied under the lock, because the cache owns the object and an insertion by
                // another thread may delete it. The copy shares the pixels.
                const std::optional<QImage> answer = *kept;
                // Released before the callback, which could otherwise deadlock by asking for
                // another thumbnail.
                lock.unlock();
                return done(answer);
            }
            if (const auto waiting = m_waiting.find(key); waiting != m_waiting.end()) {
                // The thread that is decoding this key will answer this callback too, so this pool
                // thread is free for other work.
                waiting->push_back(done);
                return;
            }
            // The entry marks the key as being decoded, and must be there before the lock is
            // released.
            m_waiting.insert(key, {done});
        }
        // Done without the lock, so that requests for other files aren't held up by a slow
        // decoding.
        std::optional<QImage> image = quickLookThumbnail(url, QSize(pixels, pixels));
        // When no quick look picture comes, the file itself is decoded.
        if (!image || image->isNull()) image = decodeDownsampledImage(path, pixels);
        if (image && image->isNull()) image.reset();
        QList<Done> waiters;
        {
            QMutexLocker lock(&m_mutex);
            // Taken out and kept under one lock: in a gap between the two, a new request would
            // find the key neither waiting nor kept and decode the file again.
            waiters = m_waiting.take(key);
            // A failure is kept as well, at the smallest cost, so an undecodable file isn't tried
            // again while its entry lasts and the file is unchanged.
            const qint64 cost = image ? std::max<qint64>(1, image->sizeInBytes()) : 1;
            // The cache owns the new object and deletes it at once if it alone exceeds the limit;
            // the waiters get the local image, so they are served either way.
            m_kept.insert(key, new std::optional<QImage>(image), cost);
        }
        for (const Done& waiter : waiters)
            waiter(image);
    }

private:
    FileThumbnails() { m_kept.setMaxCost(costLimit); }

    mutable QMutex m_mutex;
    QCache<QString, std::optional<QImage>> m_kept;
    QHash<QString, QList<Done>> m_waiting;
};

} // namespace

// Returns at once, and `done` comes later through the application's event loop even for a kept
// thumbnail. It gets nullopt when there is no picture, as for a URL that isn't a local file.
void loadFileThumbnail(const QUrl& fileUrl, double pointSize, double scale,
                       std::function<void(std::optional<QImage>)> done) {
    const int pixels = thumbnailMaxPixelSize(pointSize * scale);
    // The main thread's context: the picture comes back to the thread that asked.
    QObject* context = QCoreApplication::instance();
    const QString path = fileUrl.isLocalFile() ? fileUrl.toLocalFile() : QString();
    QThreadPool::globalInstance()->start(
        [fileUrl, path, pixels, done = std::move(done), context = QPointer<QObject>(context)] {
            FileThumbnails::shared().thumbnail(path, fileUrl, pixels, [done, context](std::optional<QImage> image) {
                if (context)
                    QMetaObject::invokeMethod(
                        context, [done, image = std::move(image)] { done(image); }, Qt::QueuedConnection);
            });
        });
}

// Falls back to the generic application icon when there is no platform, no matching application or
// no themed icon, so there is always an icon to draw.
IconImage windowAppIcon(const WidgetWindowInfo& window) {
    std::optional<IconImage> icon;
    if (platform::Platform* platform = FilesPlatform::installed()) {
        QString name;
        // An identifier settles the source: if it has no desktop entry, the process isn't tried
        // and the generic icon is used.
        if (window.bundleIdentifier) {
            if (const std::optional<platform::DesktopEntry> entry =
                    platform->desktopEntries().entry(*window.bundleIdentifier))
                name = entry->icon;
        } else if (const std::optional<platform::RunningApp> app =
                       platform->workspace().runningApplication(window.pid)) {
            name = app->iconName;
        }
        if (!name.isEmpty()) icon = ThemeIcon::find({name});
    }
    IconImage made = icon.value_or(ThemeIcon::generic(GenericIcon::application));
    made.size = QSizeF(ThemeIcon::side, ThemeIcon::side);
    return made;
}

namespace {
IconImage typeIcon(const QMimeType& type, const QString& fallback) {
    // Tried from the most specific name to the fallback, then the generic icon, so the result is
    // never empty.
    IconImage icon = ThemeIcon::find({type.iconName(), type.genericIconName(), fallback})
                         .value_or(ThemeIcon::generic(GenericIcon::fileManager));
    icon.size = QSizeF(ThemeIcon::side, ThemeIcon::side);
    return icon;
}
} // namespace

IconImage fileTypeIcon(const QString& path) {
    // Matched by the name alone, so the file isn't opened and needn't exist.
    return typeIcon(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension),
                    QStringLiteral("text-x-generic"));
}

IconImage folderIcon() {
    return typeIcon(QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")), QStringLiteral("folder"));
}

// Returned without a parent, so the caller must place it in a layout or delete it.
QWidget* filesProgressArea(int minimumHeight) {
    auto* progress = new QProgressBar;
    // Equal limits make QProgressBar show a busy indicator instead of a share done.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(60, 6);
    auto* holder = new QWidget;
    holder->setMinimumHeight(minimumHeight);
    auto* layout = new QVBoxLayout(holder);
    layout->addWidget(progress, 0, Qt::AlignCenter);
    return holder;
}

void removeLayoutItems(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Deleted later, because the list may be rebuilt from a signal of one of these widgets,
        // which must survive until its handler returns.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        // takeAt hands the item over to the caller; deleting it leaves its widget alone.
        delete item;
    }
}

// Puts the column in a scroll area, which takes ownership of it, as tall as its rows up to the
// maximum. Both scroll bars are hidden, so the list scrolls by wheel or from code.
QScrollArea* filesRowList(QWidget* column, int rowCount, int rowHeight, int maxHeight) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(column);
    scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget, which turns the column's background filling on.
    column->setAutoFillBackground(false);
    // With rows of 38 and a maximum of 342, 3 rows give 114, 9 fill it exactly, and 10 would need
    // 380 and scroll.
    scroll->setFixedHeight(std::min(maxHeight, rowCount * rowHeight));
    return scroll;
}

} // namespace quayline
