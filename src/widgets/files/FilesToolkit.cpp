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

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QMimeDatabase>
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

std::optional<platform::UserFolders>& setFolders() {
    static std::optional<platform::UserFolders> folders;
    return folders;
}

} // namespace

platform::Platform* FilesPlatform::installed() {
    return installedPlatform();
}

void FilesPlatform::install(platform::Platform* platform) {
    installedPlatform() = platform;
    if (platform) return;
    installedPicker().reset();
    installedDesktopPicture().reset();
    setFolders().reset();
}

std::shared_ptr<platform::DesktopPicture> FilesPlatform::desktopPicture() {
    return installedDesktopPicture();
}

void FilesPlatform::installDesktopPicture(std::shared_ptr<platform::DesktopPicture> picture) {
    installedDesktopPicture() = std::move(picture);
}

platform::ScreenPicker* FilesPlatform::screenPicker() {
    return installedPicker().get();
}

void FilesPlatform::installScreenPicker(std::unique_ptr<platform::ScreenPicker> picker) {
    installedPicker() = std::move(picker);
}

platform::UserFolders FilesPlatform::userFolders() {
    if (setFolders()) return *setFolders();
    if (platform::Platform* platform = installedPlatform()) return platform::UserFolders::of(platform->fileLocations());
    return platform::UserFolders::of(platform::FileLocations::fromEnvironment());
}

void FilesPlatform::setUserFolders(std::optional<platform::UserFolders> folders) {
    setFolders() = std::move(folders);
}

QString relativeDateText(const QDateTime& date, const QDateTime& reference) {
    const qint64 seconds = date.secsTo(reference);
    //: An age of under a minute
    if (seconds < 60) return filesText("Just now");
    if (seconds < 3600) return ago("%lld min. ago", seconds / 60);
    if (seconds < 86400) return ago("%lld hr. ago", seconds / 3600);
    // Days, months and years count calendar days, as "yesterday" does.
    const qint64 days = date.date().daysTo(reference.date());
    if (days <= 1) return filesText("yesterday");
    if (days < 7) return ago("%lld days ago", days);
    if (days < 14) return filesText("last week");
    if (days < 31) return ago("%lld wk. ago", days / 7);
    const qint64 months = qint64(reference.date().year() - date.date().year()) * 12 + reference.date().month() -
                          date.date().month() - (reference.date().day() < date.date().day() ? 1 : 0);
    if (months <= 1) return filesText("last month");
    if (months < 12) return ago("%lld mo. ago", months);
    if (months < 24) return filesText("last year");
    return ago("%lld yr. ago", months / 12);
}

void paintAspectFill(QPainter& painter, const QImage& image, const QRectF& box) {
    if (image.isNull() || box.isEmpty()) return;
    const QSizeF filled = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF(box.center() - QPointF(filled.width() / 2, filled.height() / 2), filled), image);
}

QImage downsampledImage(const QImage& image, int maximum) {
    const int longer = std::max(image.width(), image.height());
    if (maximum <= 0 || maximum >= longer) return image;
    const double factor = double(maximum) / double(longer);
    const int width = std::max(1, int(std::lround(image.width() * factor)));
    const int height = std::max(1, int(std::lround(image.height() * factor)));
    QImage reduced(width, height, QImage::Format_ARGB32_Premultiplied);
    if (reduced.isNull()) return image;
    reduced.fill(Qt::transparent);
    QPainter painter(&reduced);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, width, height), image);
    painter.end();
    return reduced;
}

std::optional<QImage> decodeDownsampledImage(const QString& path, double maxPixelSize) {
    const QImage image = platform::readPictureFile(path, thumbnailMaxPixelSize(maxPixelSize));
    if (image.isNull()) return std::nullopt;
    return image;
}

void loadFileThumbnail(const QUrl& fileUrl, double pointSize, double scale,
                       std::function<void(std::optional<QImage>)> done) {
    const double pixels = pointSize * scale;
    generateQuickLookThumbnail(
        fileUrl, QSizeF(pointSize, pointSize), scale,
        [fileUrl, pixels, done = std::move(done)](const std::optional<QImage>& thumbnail, const QString&) {
            if (thumbnail && !thumbnail->isNull()) {
                done(thumbnail);
                return;
            }
            // The main thread's context: the decoded picture comes back to the thread that asked.
            QObject* context = QCoreApplication::instance();
            QThreadPool::globalInstance()->start([fileUrl, pixels, done, context = QPointer<QObject>(context)] {
                std::optional<QImage> image = decodeDownsampledImage(fileUrl.toLocalFile(), pixels);
                if (context)
                    QMetaObject::invokeMethod(
                        context, [done, image = std::move(image)] { done(image); }, Qt::QueuedConnection);
            });
        });
}

IconImage windowAppIcon(const WidgetWindowInfo& window) {
    std::optional<IconImage> icon;
    if (platform::Platform* platform = FilesPlatform::installed()) {
        QString name;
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

IconImage fileTypeIcon(const QString& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    IconImage icon = ThemeIcon::find({type.iconName(), type.genericIconName(), QStringLiteral("text-x-generic")})
                         .value_or(ThemeIcon::generic(GenericIcon::fileManager));
    icon.size = QSizeF(ThemeIcon::side, ThemeIcon::side);
    return icon;
}

QWidget* filesProgressArea(int minimumHeight) {
    auto* progress = new QProgressBar;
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
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
}

QScrollArea* filesRowList(QWidget* column, int rowCount, int rowHeight, int maxHeight) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(column);
    scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    scroll->setFixedHeight(std::min(maxHeight, rowCount * rowHeight));
    return scroll;
}

} // namespace quayline
