/*
 * Finds the picture file for an icon name and pixel size, and reads pictures into images. shared()
 * keeps one listing for the current theme settings and replaces it when they change or, after a
 * miss, once it is old enough. The listing fills itself on the first find() or sides(), under the
 * mutex: loadTheme() takes each theme and its parents in search order, using a current name cache
 * where a search path has one and listing folders elsewhere. placesOf() merges both sources,
 * distance() rates the directories, and plain pixmap folders are asked last.
 */
#include "core/IconThemeFiles.h"

#include "core/IconThemeCache.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {
namespace {

const QString baseTheme = QStringLiteral("hicolor");

// The picture types a theme holds, best first.
constexpr const char* extensions[] = {".png", ".svg", ".xpm"};

// A lower rank is a better type, and -1 means no picture. The suffixes are matched in lower case
// only and are all four characters long, which the callers that cut off the last four rely on.
// placesOf() uses the same numbers for cached types.
int extensionRank(const QString& file) {
    for (int i = 0; i < int(std::size(extensions)); ++i)
        if (file.endsWith(QLatin1String(extensions[i]))) return i;
    return -1;
}

// The groups of an index.theme: group -> key -> value. Localized keys are not needed here.
using IniGroups = QHash<QString, QHash<QString, QString>>;

// An index larger than this is none: the largest themes' are a few tens of kilobytes.
constexpr qint64 maximumIndexBytes = 1 << 20;

// An unreadable or oversized file gives no groups, which callers treat like an empty index. A key
// repeated within a group keeps its last value.
IniGroups readIni(const QString& path) {
    IniGroups groups;
    const std::optional<QByteArray> bytes = platform::readRegularFile(path, maximumIndexBytes);
    if (!bytes) return groups;
    QHash<QString, QString>* group = nullptr;
    for (const QByteArray& raw : bytes->split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Adding a group may move the others inside the hash, so the pointer is taken anew at
            // each heading and not kept beyond the next one.
            group = &groups[line.mid(1, line.size() - 2)];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Drops lines before the first heading and lines without a key. Only the first equals sign
        // splits, so a value may contain more of them.
        if (!group || equals <= 0) continue;
        group->insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return groups;
}

// Blank items vanish: "16x16/apps, ,48x48/apps," gives two folders.
QStringList listValue(const QString& value) {
    QStringList items;
    for (const QString& item : value.split(u',', Qt::SkipEmptyParts))
        if (const QString trimmed = item.trimmed(); !trimmed.isEmpty()) items << trimmed;
    return items;
}

// A missing key and a value that is not wholly a number, such as "48px", both give the fallback.
int intValue(const QHash<QString, QString>& group, const QString& key, int fallback) {
    bool ok = false;
    const int value = group.value(key).toInt(&ok);
    return ok ? value : fallback;
}

// Where a theme folder's file is: the search path it is under and its type.
constexpr int typeBits = 2;
// Packs both into one byte, the rank in the low two bits: search path 3 with rank 1 is 3 * 4 + 1 =
// 13, and 13 splits back into 3 and 1. Six bits remain for the search path, so it must stay below
// 64.
quint8 placeOf(int searchPath, int rank) {
    return quint8(searchPath << typeBits | rank);
}
int searchPathOf(quint8 place) {
    return place >> typeBits;
}
int rankOf(quint8 place) {
    return place & ((1 << typeBits) - 1);
}
// More search paths than a place can name are not listed.
constexpr int mostSearchPaths = 1 << (8 - typeBits);

// The names of a folder's files (links followed), unsorted. Read straight from the folder: a theme holds thousands
// of pictures, and a check of each one's permissions would cost a call per file before the first icon draws.
QStringList fileNames(const QString& folder) {
    QStringList names;
    // A folder that cannot be opened gives an empty list; most themes have no part under some of
    // the search paths.
    const int listing = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return names;
    // From here the stream owns the descriptor and closedir() closes it, so it is closed by hand
    // only when this call fails.
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (entry->d_name[0] == '.') continue; // hidden, as a listing shows them
        bool file = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            // Flag 0 follows links, so a link to a regular file counts while a broken one or one
            // to a folder does not. File systems that report no entry type also end up here.
            file = ::fstatat(listing, entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
        }
        if (file) names << QFile::decodeName(entry->d_name);
    }
    ::closedir(entries);
    return names;
}

// The pictures of one folder by icon name, the better type kept where a name comes in several.
void addFiles(const QString& folder, int searchPath, QHash<QString, quint8>& files) {
    const QStringList names = fileNames(folder);
    for (const QString& fileName : names) {
        const int rank = extensionRank(fileName);
        if (rank < 0) continue;
        const QString name = fileName.left(fileName.size() - 4);
        const auto found = files.constFind(name);
        // Only a strictly better type replaces an entry. As search paths are added in order, the
        // earlier path keeps its place between equal types: a .png in path 1 beats an .svg in path
        // 0, but not a .png there.
        if (found == files.constEnd() || rankOf(*found) > rank) files.insert(name, placeOf(searchPath, rank));
    }
}

// The same for a plain picture folder, by path.
void addFiles(const QString& folder, QHash<QString, QString>& files) {
    const QStringList names = fileNames(folder);
    for (const QString& fileName : names) {
        const int rank = extensionRank(fileName);
        if (rank < 0) continue;
        const QString name = fileName.left(fileName.size() - 4);
        const auto found = files.constFind(name);
        if (found == files.constEnd() || extensionRank(*found) > rank) files.insert(name, folder + u'/' + fileName);
    }
}

} // namespace

// Gathers the settings that a listing depends on; shared() compares them to tell whether its
// listing still applies.
IconThemeFiles::Sources IconThemeFiles::current() {
    Sources sources;
    for (const QString& theme : {QIcon::themeName(), QIcon::fallbackThemeName()})
        if (!theme.isEmpty() && !sources.themes.contains(theme)) sources.themes << theme;
    // Paths beginning with a colon are Qt resources, which the system calls used for listing
    // cannot open.
    for (const QString& path : QIcon::themeSearchPaths())
        if (!path.startsWith(u':')) sources.searchPaths << path;
    // The icon theme rules' last stop: every data folder's "pixmaps".
    sources.pixmapFolders = QIcon::fallbackSearchPaths();
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString folder = QDir::cleanPath(data + QStringLiteral("/pixmaps"));
        if (!sources.pixmapFolders.contains(folder)) sources.pixmapFolders << folder;
    }
    return sources;
}

// Without `afterMiss` a listing is reused for as long as the settings stay the same. With it, a
// listing at least 30 seconds old is replaced, so newly installed icons turn up while repeated
// misses cannot cause a relisting each time. Callers holding the earlier listing keep it alive
// through their own pointer.
std::shared_ptr<const IconThemeFiles> IconThemeFiles::shared(bool afterMiss) {
    static std::shared_ptr<const IconThemeFiles> files;
    static QElapsedTimer listed;
    static Sources listedSources;
    constexpr qint64 relistAfterMissMs = 30'000;
    Sources sources = current();
    const bool same = files && sources.themes == listedSources.themes &&
                      sources.searchPaths == listedSources.searchPaths &&
                      sources.pixmapFolders == listedSources.pixmapFolders;
    if (same && !(afterMiss && listed.elapsed() >= relistAfterMissMs)) return files;
    // Must copy before the next statement moves `sources` away.
    listedSources = sources;
    files = std::make_shared<const IconThemeFiles>(std::move(sources));
    listed.start();
    return files;
}

// Gives a null image when the file cannot be read or decoded. An SVG is drawn to fill the `pixels`
// square and needs a positive size; other pictures are only ever scaled down, and keep their
// natural size when `pixels` is 0 or less.
QImage IconThemeFiles::readPicture(const QString& file, int pixels) {
    const std::optional<QByteArray> bytes = platform::readRegularFile(file, maximumFileBytes);
    if (!bytes || bytes->isEmpty()) return {};
    if (file.endsWith(QLatin1String(".svg")) || file.endsWith(QLatin1String(".svgz"))) {
        QSvgRenderer renderer(*bytes);
        if (!renderer.isValid() || pixels <= 0) return {};
        QSizeF fitted = renderer.defaultSize();
        if (fitted.isEmpty()) fitted = QSizeF(pixels, pixels);
        fitted.scale(QSizeF(pixels, pixels), Qt::KeepAspectRatio);
        // Keeps at least one pixel each way: a 1000 x 1 drawing fitted to 48 rounds to 48 x 0,
        // which would be no image at all.
        QImage image(fitted.toSize().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        return image;
    }
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(file).suffix().toLower().toLatin1());
    const QSize natural = reader.size();
    if (natural.isValid()) {
        // Counts at least 32 bits a pixel, also when the format is unknown. At that depth 8192 x
        // 8192 needs 256 MiB, which just passes a limit of 256.
        const int bits = std::max(32, int(QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel()));
        const qint64 needed = qint64(natural.width()) * natural.height() * (bits / 8);
        const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        // Judged by the full size, before scaling is asked for, so a huge picture is refused even
        // when a small result is wanted. A limit of 0 turns the check off.
        if (limit > 0 && needed > limit) return {};
        if (pixels > 0 && std::max(natural.width(), natural.height()) > pixels)
            reader.setScaledSize(natural.scaled(pixels, pixels, Qt::KeepAspectRatio).expandedTo({1, 1}));
    }
    QImage picture = reader.read();
    // Catches pictures whose size the reader could not tell beforehand, so that no scaled size was
    // set for them.
    if (!picture.isNull() && pixels > 0 && std::max(picture.width(), picture.height()) > pixels)
        picture = picture.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

IconThemeFiles::IconThemeFiles(Sources sources)
    : m_sources(std::move(sources)) {}

IconThemeFiles::~IconThemeFiles() = default;

// Appends the theme, then its parents depth first, so m_themes ends up in search order. `seen`
// loads each name once and stops themes that inherit from each other from recursing for ever. A
// theme without an index has no folders and adds nothing.
void IconThemeFiles::loadTheme(const QString& name, QStringList& seen) const {
    if (name.isEmpty() || seen.contains(name)) return;
    seen << name;
    // The first folder that holds the theme's index describes it; its folders may be spread over all of them.
    IniGroups index;
    for (const QString& base : m_sources.searchPaths) {
        const QString indexPath = base + u'/' + name + QStringLiteral("/index.theme");
        if (QFileInfo::exists(indexPath)) {
            index = readIni(indexPath);
            break;
        }
    }
    const QHash<QString, QString> header = index.value(QStringLiteral("Icon Theme"));
    Theme theme;
    QStringList folders = listValue(header.value(QStringLiteral("Directories")));
    folders << listValue(header.value(QStringLiteral("ScaledDirectories")));
    folders.removeDuplicates();
    // Each search path's part of the theme is listed unless its cache is current.
    const int searchPaths = std::min(int(m_sources.searchPaths.size()), mostSearchPaths);
    // Decided for each search path on its own: one with a current cache is answered from it, and
    // the others have their folders listed below.
    std::vector<Cache> caches;
    QList<bool> listed(searchPaths, true);
    for (int base = 0; base < searchPaths; ++base) {
        const QString themeFolder = m_sources.searchPaths.at(base) + u'/' + name;
        if (std::shared_ptr<const IconThemeCache> names = IconThemeCache::open(themeFolder, folders)) {
            caches.push_back({base, std::move(names), {}});
            listed[base] = false;
        }
    }
    QHash<QString, int> indexOfFolder;
    for (const QString& folder : std::as_const(folders)) {
        const QHash<QString, QString> group = index.value(folder);
        Directory directory;
        directory.size = intValue(group, QStringLiteral("Size"), 0);
        // A directory without a positive size cannot be rated by distance(), so it is left out.
        if (directory.size <= 0) continue;
        directory.scale = std::max(1, intValue(group, QStringLiteral("Scale"), 1));
        directory.minSize = intValue(group, QStringLiteral("MinSize"), directory.size);
        directory.maxSize = intValue(group, QStringLiteral("MaxSize"), directory.size);
        directory.threshold = intValue(group, QStringLiteral("Threshold"), 2);
        const QString type = group.value(QStringLiteral("Type"), QStringLiteral("Threshold"));
        directory.type = type == QLatin1String("Fixed")      ? SizeType::fixed
                         : type == QLatin1String("Scalable") ? SizeType::scalable
                                                             : SizeType::threshold;
        directory.folder = name + u'/' + folder;
        for (int base = 0; base < searchPaths; ++base)
            if (listed.at(base))
                addFiles(m_sources.searchPaths.at(base) + u'/' + directory.folder, base, directory.files);
        bool cached = false;
        for (const Cache& cache : caches)
            cached = cached || cache.names->directories().contains(folder);
        // Directories with no file in the listed paths and no mention in a cache are dropped,
        // which spares later lookups from visiting them.
        if (directory.files.isEmpty() && !cached) continue;
        indexOfFolder.insert(folder, int(theme.directories.size()));
        theme.directories << std::move(directory);
    }
    // Caches number directories in their own order, so each position is translated into one in
    // theme.directories. Those dropped above become -1, which placesOf() skips.
    for (Cache& cache : caches)
        for (const QString& folder : cache.names->directories())
            cache.directoryOf << indexOfFolder.value(folder, -1);
    theme.caches = std::move(caches);
    if (!theme.directories.isEmpty()) m_themes << std::move(theme);
    QStringList parents = listValue(header.value(QStringLiteral("Inherits")));
    for (const QString& parent : std::as_const(parents))
        loadTheme(parent, seen);
}

// Callers hold m_mutex. The work happens once, on the first lookup, and the lists do not change
// afterwards, so pointers into them stay good.
void IconThemeFiles::loadLocked() const {
    if (m_loaded) return;
    m_loaded = true;
    QStringList seen;
    for (const QString& theme : m_sources.themes)
        loadTheme(theme, seen);
    // Comes after the chosen themes as the common fallback; if one of them already inherited it,
    // it keeps that earlier position.
    loadTheme(baseTheme, seen);
    for (const QString& folder : m_sources.pixmapFolders) {
        QHash<QString, QString> files;
        addFiles(folder, files);
        // Earlier folders win.
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            if (!m_pixmaps.contains(it.key())) m_pixmaps.insert(it.key(), it.value());
    }
}

// Gives each directory of the theme that holds the name, once, with its best place. The pointers
// lead into `theme`, so they must not outlive it or a change to its list.
QList<std::pair<const IconThemeFiles::Directory*, quint8>> IconThemeFiles::placesOf(const Theme& theme,
                                                                                     const QString& name) const {
    QList<std::pair<const Directory*, quint8>> places;
    for (const Directory& directory : theme.directories)
        if (const auto found = directory.files.constFind(name); found != directory.files.constEnd())
            places.append({&directory, *found});
    for (const Cache& cache : theme.caches) {
        for (const IconThemeCache::Entry& entry : cache.names->lookup(name)) {
            const int index = cache.directoryOf.value(entry.directory, -1);
            if (index < 0) continue;
            int rank = -1;
            // A cache entry may have several types set; the best one is taken, with ranks that
            // must match the order of `extensions`.
            if (entry.types & IconThemeCache::png) rank = 0;
            else if (entry.types & IconThemeCache::svg) rank = 1;
            else if (entry.types & IconThemeCache::xpm) rank = 2;
            if (rank < 0) continue;
            const Directory* directory = &theme.directories.at(index);
            const quint8 place = placeOf(cache.searchPath, rank);
            const auto same =
                std::find_if(places.begin(), places.end(), [&](const auto& p) { return p.first == directory; });
            // Several search paths may hold the same directory. The better type wins, then the
            // earlier search path, the same rule addFiles() applies to listed files, so results do
            // not depend on which paths have a cache.
            if (same == places.end())
                places.append({directory, place});
            else if (rankOf(place) < rankOf(same->second) ||
                     (rankOf(place) == rankOf(same->second) && searchPathOf(place) < searchPathOf(same->second)))
                same->second = place;
        }
    }
    // In the theme's order of directories, which settles ties between them.
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return places;
}

// Rebuilds the path from its parts, since storing full paths for thousands of pictures would cost
// far more memory than one byte each. The file is not looked for on disk here.
QString IconThemeFiles::fileOf(const Directory& directory, const QString& name, quint8 place) const {
    return m_sources.searchPaths.at(searchPathOf(place)) + u'/' + directory.folder + u'/' + name +
           QLatin1String(extensions[rankOf(place)]);
}

// How far the directory's pictures are from the wanted size, in real pixels with the scale
// applied; 0 is a match. A fixed directory of size 24 at scale 2 is 16 away from 32 pixels.
int IconThemeFiles::distance(const Directory& directory, int pixels) {
    const int scale = directory.scale;
    switch (directory.type) {
    case SizeType::fixed:
        return std::abs(directory.size * scale - pixels);
    case SizeType::scalable:
        if (pixels < directory.minSize * scale) return directory.minSize * scale - pixels;
        if (pixels > directory.maxSize * scale) return pixels - directory.maxSize * scale;
        return 0;
    case SizeType::threshold:
        // Inside the threshold the distance is 0, outside it is measured from the nominal size
        // rather than from the edge: with size 48 and threshold 2, 46 gives 0 but 45 gives 3.
        if (pixels < (directory.size - directory.threshold) * scale) return directory.size * scale - pixels;
        if (pixels > (directory.size + directory.threshold) * scale) return pixels - directory.size * scale;
        return 0;
    }
    return INT_MAX;
}

// The distinct pixel sizes, ascending, in which the first theme holding the name offers it. Later
// themes and the pixmap folders are not consulted, matching where find() would stop.
QList<int> IconThemeFiles::sides(const QString& name) const {
    QList<int> found;
    if (name.isEmpty() || QDir::isAbsolutePath(name)) return found;
    QString iconName = name;
    if (extensionRank(iconName) >= 0) iconName.chop(4);
    QMutexLocker lock(&m_mutex);
    loadLocked();
    for (const Theme& theme : std::as_const(m_themes)) {
        const QList<std::pair<const Directory*, quint8>> places = placesOf(theme, iconName);
        for (const auto& [directory, place] : places) {
            const int side = directory->size * directory->scale;
            // A scalable directory has no size of its own to report, but it still ends the search,
            // so an icon found only there gives an empty list.
            if (directory->type != SizeType::scalable && !found.contains(side)) found << side;
        }
        if (!places.isEmpty()) break;
    }
    std::sort(found.begin(), found.end());
    return found;
}

// An absolute path is returned as it stands when it is a file. For a name, the first theme that
// holds it at all decides, even if a later one has a closer size; an empty string means nothing
// was found.
QString IconThemeFiles::find(const QString& name, int pixels) const {
    if (name.isEmpty()) return {};
    if (QDir::isAbsolutePath(name)) return QFileInfo(name).isFile() ? name : QString();
    // Some entries name a picture file rather than an icon: look it up by its name.
    QString iconName = name;
    if (extensionRank(iconName) >= 0) iconName.chop(4);
    QMutexLocker lock(&m_mutex);
    loadLocked();
    for (const Theme& theme : std::as_const(m_themes)) {
        const Directory* best = nullptr;
        quint8 bestPlace = 0;
        int bestDistance = INT_MAX;
        int bestPixels = 0;
        for (const auto& [directory, place] : placesOf(theme, iconName)) {
            const int d = distance(*directory, pixels);
            // For 32 pixels, fixed directories of 24 and 40 are both 8 away and 40 is taken. With
            // equal sides too, the directory listed first in the theme stays.
            const int side = directory->size * directory->scale;
            // Of two as close, the larger: a picture scaled down looks better than one scaled up.
            if (d < bestDistance || (d == bestDistance && side > bestPixels)) {
                best = directory;
                bestPlace = place;
                bestDistance = d;
                bestPixels = side;
            }
        }
        if (best) return fileOf(*best, iconName, bestPlace);
    }
    // No theme holds the name, so a plain picture is given whatever its size, or an empty string
    // when there is none.
    return m_pixmaps.value(iconName);
}

} // namespace quayline
