#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quayline {

class IconThemeCache;

// The picture files of the desktop's icon theme, found without QIcon so that any thread may draw them
// (QIcon renders through QPixmap, which belongs to the main thread). The theme's folders are listed once,
// on the first lookup, and kept for the object's life; a theme folder whose cache of names is current is not
// listed: its names are looked up in that cache.
class IconThemeFiles {
public:
    // Where to look: the themes in order (each followed by what it inherits, "hicolor" last), the folders that
    // hold themes, and the plain picture folders tried when no theme has a name.
    struct Sources {
        QStringList themes;
        QStringList searchPaths;
        QStringList pixmapFolders;
    };

    // The application's icon theme and its search paths, as QIcon sees them. Main thread.
    static Sources current();
    // The files of current(), listed once and kept while the sources stay the same, listed again after a miss
    // (`afterMiss`) once the listing is older than half a minute, so that a newly installed icon is found. Main thread.
    static std::shared_ptr<const IconThemeFiles> shared(bool afterMiss = false);

    explicit IconThemeFiles(Sources sources);
    ~IconThemeFiles();
    IconThemeFiles(const IconThemeFiles&) = delete;
    IconThemeFiles& operator=(const IconThemeFiles&) = delete;

    // The file that draws the icon `name` best at `pixels` pixels: an absolute path as it is, else the
    // closest size of the first theme that has it, else a picture folder's file; empty when none does.
    QString find(const QString& name, int pixels) const;
    // The pixel sides at which the first theme that has `name` holds a fixed-size picture of it (a scalable one
    // draws any size), smallest first; empty when no theme has it.
    QList<int> sides(const QString& name) const;

    // A theme file's picture at no more than `pixels` on its longer side (SVG drawn at that size, others never
    // enlarged), read only when it is a regular file of at most `maximumFileBytes`: null otherwise, or when it holds
    // no picture, or would take more memory than the image reader's limit. Any thread.
    static constexpr qint64 maximumFileBytes = 4 << 20;
    static QImage readPicture(const QString& file, int pixels);

private:
    enum class SizeType { fixed, scalable, threshold };
    struct Directory {
        int size = 0;
        int scale = 1;
        int minSize = 0;
        int maxSize = 0;
        int threshold = 2;
        SizeType type = SizeType::threshold;
        // The theme's folder ("Adwaita/16x16/apps"), under one of the search paths.
        QString folder;
        // Icon name -> where its file is, PNG before SVG before XPM (fileOf): kept small, a theme holds thousands.
        QHash<QString, quint8> files;
    };
    // A search path's cache of the theme's names, and for each of its directories the theme's (-1: not the
    // theme's).
    struct Cache {
        int searchPath = 0;
        std::shared_ptr<const IconThemeCache> names;
        QList<int> directoryOf;
    };
    struct Theme {
        QList<Directory> directories;
        std::vector<Cache> caches;
    };
    // Where each directory of the theme holds `name`: the better type, of two as good the earlier search path.
    QList<std::pair<const Directory*, quint8>> placesOf(const Theme& theme, const QString& name) const;

    void loadLocked() const;
    void loadTheme(const QString& name, QStringList& seen) const;
    static int distance(const Directory& directory, int pixels);
    QString fileOf(const Directory& directory, const QString& name, quint8 place) const;

    Sources m_sources;
    mutable QMutex m_mutex;
    mutable bool m_loaded = false;
    mutable QList<Theme> m_themes; // in lookup order
    mutable QHash<QString, QString> m_pixmaps;
};

} // namespace quayline
