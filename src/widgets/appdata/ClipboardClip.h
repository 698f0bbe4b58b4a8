#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace quayline {

// The clipboard widget's texts, translated in its context.
QString clipText(const char* text);

// One entry of the clipboard history: a text, a link, an image (a small thumbnail kept here, the full image in a
// file named after the id) or a list of files.
struct ClipboardClip {
    enum class Kind { text, url, image, file };

    QUuid id;
    Kind kind = Kind::text;
    QString text;                        // text: as copied; url: trimmed; file: the paths, one a line; image: empty
    std::optional<QByteArray> thumbnail; // PNG, at most 192 pixels on the longer side
    std::optional<QString> imageFile;
    std::optional<QString> imageType;
    std::optional<qint64> pixelWidth;
    std::optional<qint64> pixelHeight;
    QDateTime date;
    std::optional<QString> sourceApp;
    bool isPinned = false;

    bool operator==(const ClipboardClip&) const = default;

    // "text", "url", "image", "file".
    static QString kindName(Kind kind);
    static std::optional<Kind> kindNamed(const QString& name);

    QJsonObject toJson() const;
    static std::optional<ClipboardClip> fromJson(const QJsonObject& json);

    // The id as a file name: upper case, hyphenated, no braces.
    QString idString() const;

    // A file clip's paths as file URLs; empty for other kinds.
    QList<QUrl> fileURLs() const;
    // The one-line title of faces, rows and the panel's search.
    QString displayTitle() const;
    // The thumbnail of an image clip, the first file's icon of a file clip, else null; kept per clip once made.
    QImage icon() const;

    // The symbol that stands for a kind.
    static QString symbol(Kind kind);
};

} // namespace quayline
