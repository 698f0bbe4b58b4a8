/*
 * Loads, shrinks and caches custom icons, copies chosen images into the app's own folder and keeps
 * a size factor per icon path. Two process-wide stores, each with its own mutex, carry the state:
 * a cache of decoded images by path and a table from bundle identifier to path. Looking up an
 * app's icon goes through the table to a path and then through the cache to the image.
 * rebuildAppIconTable has to run after pinned items change, since lookups by bundle identifier see
 * only what it last stored.
 */
#include "model/CustomIconManager.h"

#include "model/DockProfile.h"
#include "platform/FileLocations.h"
#include "platform/RegularFile.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCache>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Keeps the file's date and size as they were before decoding, so that a later lookup can tell
// whether the file has changed.
struct CachedIcon {
    IconImage image;
    IconFileMetadata metadata;
};

// The mutex is needed for lookups as well, because QCache::object changes the order in which
// entries are dropped.
struct IconCache {
    QMutex mutex;
    QCache<QString, CachedIcon> entries{int(CustomIconManager::cacheCostLimit)};
};

IconCache& cache() {
    static IconCache instance;
    return instance;
}

struct AppIconTable {
    QMutex mutex;
    std::map<QString, QString> entries;
};

AppIconTable& appIconTableStore() {
    static AppIconTable instance;
    return instance;
}

// Locks the cache itself, so it must not be called while the cache's mutex is held: QMutex is not
// recursive.
void evict(const QString& path) {
    IconCache& store = cache();
    QMutexLocker locker(&store.mutex);
    store.entries.remove(path);
}

qint64 costOf(const QImage& image) {
    // Widened to 64 bits before multiplying, at four bytes a pixel: 512 by 512 costs 1,048,576.
    return qint64(image.width()) * image.height() * 4;
}

// At most 512 pixels on the longer side, keeping the aspect of the image's size.
QImage reduceLargeImage(const QImage& loaded) {
    const int largest = std::max(loaded.width(), loaded.height());
    const QSizeF size = loaded.deviceIndependentSize();
    // Small images go back unchanged, and the size test keeps the division below away from zero.
    if (largest <= CustomIconManager::largestPixelSide || size.width() <= 0 || size.height() <= 0) return loaded;
    const double ratio = size.width() / size.height();
    const int side = CustomIconManager::largestPixelSide;
    // An image of 2048 by 1024 has ratio 2 and becomes 512 by 256. A very thin one, 4000 by 2,
    // would round down to a height of 0, so each side is at least 1.
    const QSize pixels = ratio >= 1 ? QSize(side, std::max(1, int(std::floor(side / ratio))))
                                    : QSize(std::max(1, int(std::floor(side * ratio))), side);
    QImage reduced(pixels, QImage::Format_ARGB32_Premultiplied);
    // If the smaller image cannot be allocated, the unreduced one is used.
    if (reduced.isNull()) return loaded;
    reduced.fill(Qt::transparent);
    QPainter painter(&reduced);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), loaded);
    painter.end();
    return reduced;
}

// Names that importIcon gives: an upper-case UUID, a full stop and the source's extension.
bool hasImportedName(const QString& fileName) {
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.[^/]*$"));
    return pattern.match(fileName).hasMatch();
}

// A regular file (not a link) whose folder, links resolved, is the icons folder itself.
bool isOwnIconFile(const QString& folder, const QString& path) {
    const QFileInfo file(path);
    // isFile follows links and is true for a link to a file, so links have to be ruled out
    // separately.
    if (file.isSymLink() || !file.isFile() || !hasImportedName(file.fileName())) return false;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalParent = QFileInfo(file.absolutePath()).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist; without the first test two
    // empty paths would count as a match.
    return !canonicalFolder.isEmpty() && canonicalParent == canonicalFolder;
}

} // namespace

std::optional<IconFileMetadata> CustomIconManager::fileMetadata(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    IconFileMetadata metadata;
    const QDateTime modified = info.lastModified();
    if (modified.isValid()) metadata.modificationDate = modified;
    metadata.fileSize = std::uint64_t(info.size());
    return metadata;
}

bool CustomIconManager::iconFileExists(const QString& path) {
    return fileMetadata(path).has_value();
}

std::optional<IconImage> CustomIconManager::image(const QString& path) {
    // Taken before the file is read: if the file changes in between, the entry carries the old
    // stamp and the next call loads it again.
    const auto metadata = fileMetadata(path);
    if (!metadata) {
        evict(path);
        return std::nullopt;
    }
    {
        IconCache& store = cache();
        QMutexLocker locker(&store.mutex);
        if (const CachedIcon* cached = store.entries.object(path)) {
            // The cache owns the entry, so the image is copied out while the lock is held. A
            // different date or size drops the entry.
            if (cached->metadata == *metadata) return cached->image;
            store.entries.remove(path);
        }
    }

    // Loaded without holding the cache's lock.
    // Decoded at no more than the cached size: a huge picture never lands in memory whole.
    QImage loaded = platform::readPictureFile(path, largestPixelSide);
    if (loaded.isNull()) {
        evict(path);
        return std::nullopt;
    }
    IconImage icon{reduceLargeImage(loaded), QSizeF(nominalPointSize, nominalPointSize)};

    IconCache& store = cache();
    QMutexLocker locker(&store.mutex);
    // The cache takes ownership and deletes an entry at once if it alone exceeds the limit, so the
    // local icon is returned instead. Two threads may decode the same path; the later insert
    // replaces the earlier.
    store.entries.insert(path, new CachedIcon{icon, *metadata}, qsizetype(costOf(icon.pixels)));
    return icon;
}

std::map<QString, QString> CustomIconManager::appIconTable() {
    AppIconTable& table = appIconTableStore();
    QMutexLocker locker(&table.mutex);
    // Returns a copy, so callers can search it without holding the lock.
    return table.entries;
}

std::optional<IconImage> CustomIconManager::imageForApp(const QString& bundleIdentifier,
                                                        const std::optional<QString>& customIconPath) {
    // A custom path whose image cannot be loaded falls through to the table instead of ending the
    // lookup.
    if (customIconPath)
        if (auto icon = image(*customIconPath)) return icon;
    const auto table = appIconTable();
    const auto entry = table.find(bundleIdentifier);
    if (entry == table.end()) return std::nullopt;
    return image(entry->second);
}

std::optional<QString> CustomIconManager::resolvedIconPath(const QString& bundleIdentifier,
                                                           const std::optional<QString>& customIconPath) {
    // Unlike imageForApp, this does not touch the file: the path is returned even if no image can
    // be loaded from it.
    if (customIconPath) return customIconPath;
    const auto table = appIconTable();
    const auto entry = table.find(bundleIdentifier);
    if (entry == table.end()) return std::nullopt;
    return entry->second;
}

QString CustomIconManager::iconsFolder(const platform::FileLocations& locations) {
    return locations.productSupportDirectory() + QStringLiteral("/CustomIcons");
}

void CustomIconManager::chooseIcon(const platform::FileLocations& locations, QWidget* parent,
                                   std::function<void(const IconChoice&)> completion) {
    auto* dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Any image the decoder reads, then the four formats icons usually come in.
    dialog->setNameFilters({QStringLiteral("Images (*.png *.jpg *.jpeg *.tif *.tiff *.icns *.gif *.bmp *.svg *.webp)"),
                            QStringLiteral("ICNS (*.icns)"), QStringLiteral("PNG (*.png)"),
                            QStringLiteral("JPEG (*.jpg *.jpeg)"), QStringLiteral("TIFF (*.tif *.tiff)")});
    //: Custom icon picker message
    dialog->setWindowTitle(QCoreApplication::translate(
        "Quayline", "Select an image to use as a custom icon. The image will be copied into the app's local storage."));
    //: Open panel select button
    dialog->setLabelText(QFileDialog::Accept, QCoreApplication::translate("Quayline", "Select"));
    // The caller's locations may not outlive the dialog.
    const platform::FileLocations locationsCopy = locations;
    // The dialog is opened without blocking, so the result arrives only through completion.
    // Cancelling calls it too, with an empty choice, so a caller can tell that the dialog is done.
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, locationsCopy, completion = std::move(completion)](int result) {
                         const QStringList chosen = dialog->selectedFiles();
                         if (result != QDialog::Accepted || chosen.isEmpty()) {
                             completion({});
                             return;
                         }
                         completion(acceptChosenIcon(locationsCopy, chosen.first()));
                     });
    dialog->open();
}

IconChoice CustomIconManager::acceptChosenIcon(const platform::FileLocations& locations, const QString& chosenPath) {
    if (const auto problem = iconFileProblem(chosenPath)) return {std::nullopt, problem};
    // If the copy fails, the chosen path itself is used, and the icon then depends on that file
    // staying where it is.
    return {importIcon(locations, chosenPath).value_or(chosenPath), std::nullopt};
}

// Goes from cheap tests to a full decode. A folder exists but is not a file, so it is reported as
// not an image, not as missing.
std::optional<IconFileProblem> CustomIconManager::iconFileProblem(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return IconFileProblem::missing;
    if (!info.isFile()) return IconFileProblem::notAnImage;
    const std::unique_ptr<QFile> file = platform::openRegularFile(path);
    if (!file) return IconFileProblem::unreadable;
    // Decoded in full: a file whose header looks right but whose data is damaged draws nothing either.
    QImageReader reader(file.get());
    if (reader.read().isNull()) return IconFileProblem::notAnImage;
    return std::nullopt;
}

QString CustomIconManager::problemMessage(IconFileProblem problem) {
    switch (problem) {
    case IconFileProblem::missing:
        //: Custom icon picker error
        return QCoreApplication::translate("Quayline", "The chosen file no longer exists. Choose another image.");
    case IconFileProblem::unreadable:
        //: Custom icon picker error
        return QCoreApplication::translate(
            "Quayline", "The chosen file cannot be read. Check its permissions or choose another image.");
    case IconFileProblem::notAnImage:
        break;
    }
    //: Custom icon picker error
    return QCoreApplication::translate("Quayline",
                                       "The chosen file is not an image. Choose a PNG, JPEG or TIFF image.");
}

std::optional<QString> CustomIconManager::importIcon(const platform::FileLocations& locations,
                                                     const QString& sourcePath) {
    const QString folder = iconsFolder(locations);
    if (!QDir().mkpath(folder)) return std::nullopt;
    // A fresh UUID for each import: the same picture chosen twice gives two files, and deleting
    // one leaves the other. The form must keep matching hasImportedName, or deleteIcon would leave
    // the copies on disk.
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('.') +
                         QFileInfo(sourcePath).suffix();
    const QString destination = folder + QLatin1Char('/') + name;
    if (!QFileInfo(sourcePath).isFile() || !QFile::copy(sourcePath, destination)) return std::nullopt;
    return destination;
}

void CustomIconManager::deleteIcon(const platform::FileLocations& locations, const QString& path) {
    // The stored scale goes for any path, but the file is removed only when it is one of the
    // imported copies, so a picture used from its original place stays.
    removeIconScale(path);
    const QString folder = iconsFolder(locations);
    if (!isOwnIconFile(folder, path)) return;
    evict(path);
    QFile::remove(path);
}

bool CustomIconManager::rebuildAppIconTable(const std::vector<DockProfile>& profiles) {
    std::map<QString, QString> rebuilt;
    for (const DockProfile& profile : profiles)
        for (const DockItem& item : profile.configuration.pinnedItems)
            if (item.kind == DockItem::Kind::app && !item.bundleIdentifier.isEmpty() && item.customIconPath)
                rebuilt.emplace(item.bundleIdentifier, *item.customIconPath);

    const auto current = appIconTable();
    if (rebuilt == current) return false;

    // Old paths minus those still in use: if two apps shared a path and one of them keeps it, the
    // cached image stays.
    QSet<QString> dropped;
    for (const auto& [bundleIdentifier, path] : current)
        dropped.insert(path);
    for (const auto& [bundleIdentifier, path] : rebuilt)
        dropped.remove(path);
    // evict takes the cache's lock, and the table's lock is taken only afterwards, so the two are
    // not nested.
    for (const QString& path : dropped)
        evict(path);

    AppIconTable& table = appIconTableStore();
    QMutexLocker locker(&table.mutex);
    table.entries = std::move(rebuilt);
    return true;
}

void CustomIconManager::setIconScale(const QString& path, double scale) {
    const double clamped = std::clamp(scale, 0.5, 1.5);
    auto scales = SettingsStore::read(SettingsKeys::customIconScales());
    // A missing entry stands for 1, so values next to it are erased, not stored: 1.0005 removes
    // the entry, while 2 is clamped and stored as 1.5.
    if (std::abs(clamped - 1) < 0.001)
        scales.erase(path);
    else
        scales[path] = clamped;
    SettingsStore::write(SettingsKeys::customIconScales(), scales);
}

void CustomIconManager::removeIconScale(const QString& path) {
    auto scales = SettingsStore::read(SettingsKeys::customIconScales());
    // Skips the write when the path had no scale.
    if (scales.erase(path) == 0) return;
    SettingsStore::write(SettingsKeys::customIconScales(), scales);
}

// Clears both memory stores, one lock after the other; icon files and stored scales are left
// alone.
void CustomIconManager::reset() {
    {
        IconCache& store = cache();
        QMutexLocker locker(&store.mutex);
        store.entries.clear();
    }
    AppIconTable& table = appIconTableStore();
    QMutexLocker locker(&table.mutex);
    table.entries.clear();
}

// Does not compare dates or sizes, so an entry whose file has since changed still counts.
bool CustomIconManager::isCached(const QString& path) {
    IconCache& store = cache();
    QMutexLocker locker(&store.mutex);
    return store.entries.contains(path);
}

} // namespace quayline
