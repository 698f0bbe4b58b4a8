/*
 * Turns one clipboard entry into its stored JSON form and back, and gives views its title, picture
 * and symbol. Reading is strict: a required field that is missing, or a field of the wrong type,
 * rejects the whole clip, while an image name that is no id is merely dropped. A file clip keeps
 * its paths in the text, split again at each use. Pictures are shared between copies of a clip
 * through a cache keyed by the id.
 */
#include "widgets/appdata/ClipboardClip.h"

#include "widgets/appdata/AppDataText.h"

#include "core/SafeLocalizedFormat.h"
#include "settings/store/StoredJson.h"

#include <QCache>
#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMutex>
#include <QStringList>

namespace quayline {

namespace {

// Icons are made once per clip; a clip's id never names another picture.
struct IconCache {
    // Held for a look-up or an insert, not while a picture is being made, so a slow icon does not
    // hold up other threads.
    QMutex mutex;
    // Each insert counts with the default cost of 1, so the limit means 256 pictures; the least
    // recently used goes first.
    QCache<QString, QImage> images{256};
};

IconCache& iconCache() {
    static IconCache cache;
    return cache;
}

} // namespace

QString clipText(const char* text) {
    return QCoreApplication::translate("ClipboardWidget", text);
}

// These names are in the saved history: with one changed, fromJson would reject the clips stored
// under the old name.
QString ClipboardClip::kindName(Kind kind) {
    switch (kind) {
    case Kind::text:
        return QStringLiteral("text");
    case Kind::url:
        return QStringLiteral("url");
    case Kind::image:
        return QStringLiteral("image");
    case Kind::file:
        return QStringLiteral("file");
    }
    return {};
}

// Searches through kindName, so the two directions can't drift apart. A new kind must be added to
// this list as well, or its clips are saved but not read back.
std::optional<ClipboardClip::Kind> ClipboardClip::kindNamed(const QString& name) {
    for (Kind kind : {Kind::text, Kind::url, Kind::image, Kind::file})
        if (kindName(kind) == name) return kind;
    return std::nullopt;
}

// The JSON id, the image file's name and the cache key share this spelling. File names are
// compared as exact strings, so another case would make saved images look unused.
QString ClipboardClip::idString() const {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QJsonObject ClipboardClip::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("id"), idString());
    json.insert(QStringLiteral("kind"), kindName(kind));
    json.insert(QStringLiteral("text"), text);
    // An empty optional field is left out of the object, and fromJson takes its absence as empty
    // again.
    if (thumbnail) json.insert(QStringLiteral("thumbnail"), StoredJson::fromData(*thumbnail));
    if (imageFile) json.insert(QStringLiteral("imageFile"), *imageFile);
    if (imageType) json.insert(QStringLiteral("imageType"), *imageType);
    if (pixelWidth) json.insert(QStringLiteral("pixelWidth"), double(*pixelWidth));
    if (pixelHeight) json.insert(QStringLiteral("pixelHeight"), double(*pixelHeight));
    json.insert(QStringLiteral("date"), StoredJson::fromDate(date));
    if (sourceApp) json.insert(QStringLiteral("sourceApp"), *sourceApp);
    json.insert(QStringLiteral("isPinned"), isPinned);
    return json;
}

std::optional<ClipboardClip> ClipboardClip::fromJson(const QJsonObject& json) {
    ClipboardClip clip;
    const QJsonValue id = json.value(QStringLiteral("id"));
    if (!id.isString()) return std::nullopt;
    clip.id = QUuid::fromString(id.toString());
    // A malformed id parses to the null id, so this test catches both.
    if (clip.id.isNull()) return std::nullopt;
    const auto kind = kindNamed(json.value(QStringLiteral("kind")).toString());
    if (!kind) return std::nullopt;
    clip.kind = *kind;
    const QJsonValue text = json.value(QStringLiteral("text"));
    if (!text.isString()) return std::nullopt;
    clip.text = text.toString();
    const auto date = StoredJson::toDate(json.value(QStringLiteral("date")));
    if (!date) return std::nullopt;
    clip.date = *date;
    const QJsonValue pinned = json.value(QStringLiteral("isPinned"));
    if (!pinned.isBool()) return std::nullopt;
    clip.isPinned = pinned.toBool();

    // False means present but of the wrong type. An absent value is fine and leaves the field
    // empty.
    const auto optionalString = [&json](const char* key, std::optional<QString>& field) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (StoredJson::isAbsent(value)) return true;
        if (!value.isString()) return false;
        field = value.toString();
        return true;
    };
    const auto optionalInteger = [&json](const char* key, std::optional<qint64>& field) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (StoredJson::isAbsent(value)) return true;
        field = StoredJson::toInteger<qint64>(value);
        return field.has_value();
    };
    if (!optionalString("imageFile", clip.imageFile) || !optionalString("imageType", clip.imageType) ||
        !optionalString("sourceApp", clip.sourceApp) || !optionalInteger("pixelWidth", clip.pixelWidth) ||
        !optionalInteger("pixelHeight", clip.pixelHeight))
        return std::nullopt;
    const QJsonValue thumbnail = json.value(QStringLiteral("thumbnail"));
    if (!StoredJson::isAbsent(thumbnail)) {
        clip.thumbnail = StoredJson::toData(thumbnail);
        if (!clip.thumbnail) return std::nullopt;
    }
    // A stored file name is only ever a clip id: anything else would reach outside the images folder.
    if (clip.imageFile && QUuid::fromString(*clip.imageFile).isNull()) clip.imageFile.reset();
    return clip;
}

QList<QUrl> ClipboardClip::fileURLs() const {
    QList<QUrl> urls;
    if (kind != Kind::file) return urls;
    for (const QString& path : text.split(u'\n', Qt::SkipEmptyParts))
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

// Three paths starting with /tmp/a.png give "a.png and 2 more" before translation. Text and links
// become one line.
QString ClipboardClip::displayTitle() const {
    switch (kind) {
    case Kind::image:
        if (pixelWidth && pixelHeight)
            return SafeLocalizedFormat::format("Image %lld × %lld", *pixelWidth, *pixelHeight);
        //: An image clip without its size
        return clipText("Image");
    case Kind::file: {
        const QStringList paths = text.split(u'\n', Qt::SkipEmptyParts);
        if (paths.isEmpty()) return {};
        const QString first = QFileInfo(paths.first()).fileName();
        if (paths.size() == 1) return first;
        return SafeLocalizedFormat::format("%@ and %lld more", first, qint64(paths.size() - 1));
    }
    case Kind::text:
    case Kind::url:
        break;
    }
    const QStringList lines = trimmedNonEmptyLines(text);
    QString joined = lines.join(u' ');
    // The limit counts UTF-16 units, not characters: an emoji in units 300 and 301 moves the cut
    // to 299 and is left out whole.
    if (joined.size() > 300) {
        qsizetype cut = 300;
        // Never between the halves of a surrogate pair.
        if (joined[cut - 1].isHighSurrogate()) --cut;
        joined.truncate(cut);
    }
    return joined;
}

// Two threads can both miss the cache and both make the picture; the later insert then replaces
// the earlier one.
QImage ClipboardClip::icon() const {
    IconCache& cache = iconCache();
    const QString key = idString();
    {
        QMutexLocker lock(&cache.mutex);
        // Copied while the lock is held, because an insert from another thread may delete the
        // cached object. The copy shares its pixels.
        if (const QImage* found = cache.images.object(key)) return *found;
    }
    QImage made;
    if (kind == Kind::image && thumbnail) {
        made = QImage::fromData(*thumbnail, "PNG");
    } else if (kind == Kind::file) {
        const QStringList paths = text.split(u'\n', Qt::SkipEmptyParts);
        // File icons need a GUI application. Under a plain core application the result stays null.
        if (!paths.isEmpty() && QCoreApplication::instance() &&
            QCoreApplication::instance()->inherits("QGuiApplication")) {
            const QIcon icon = QFileIconProvider().icon(QFileInfo(paths.first()));
            if (!icon.isNull()) made = icon.pixmap(64, 64).toImage();
        }
    }
    // A failure is not cached, so the next call tries again.
    if (made.isNull()) return made;
    QMutexLocker lock(&cache.mutex);
    cache.images.insert(key, new QImage(made));
    return made;
}

QString ClipboardClip::symbol(Kind kind) {
    switch (kind) {
    case Kind::text:
        return QStringLiteral("text.alignleft");
    case Kind::url:
        return QStringLiteral("link");
    case Kind::image:
        return QStringLiteral("photo");
    case Kind::file:
        return QStringLiteral("doc");
    }
    return {};
}

} // namespace quayline
