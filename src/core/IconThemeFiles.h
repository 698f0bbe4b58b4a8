#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace quayline {

// The picture files of the desktop's icon theme, found without QIcon so that any thread may draw them
// (QIcon renders through QPixmap, which belongs to the main thread). The theme's folders are listed once,
// on the first lookup, and kept for the object's life.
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

    explicit IconThemeFiles(Sources sources);
    IconThemeFiles(const IconThemeFiles&) = delete;
    IconThemeFiles& operator=(const IconThemeFiles&) = delete;

    // The file that draws the icon `name` best at `pixels` pixels: an absolute path as it is, else the
    // closest size of the first theme that has it, else a picture folder's file; empty when none does.
    QString find(const QString& name, int pixels) const;

private:
    enum class SizeType { fixed, scalable, threshold };
    struct Directory {
        int size = 0;
        int scale = 1;
        int minSize = 0;
        int maxSize = 0;
        int threshold = 2;
        SizeType type = SizeType::threshold;
        QHash<QString, QString> files; // icon name -> file, PNG before SVG before XPM
    };
    struct Theme {
        QList<Directory> directories;
    };

    void loadLocked() const;
    void loadTheme(const QString& name, QStringList& seen) const;
    static int distance(const Directory& directory, int pixels);

    Sources m_sources;
    mutable QMutex m_mutex;
    mutable bool m_loaded = false;
    mutable QList<Theme> m_themes; // in lookup order
    mutable QHash<QString, QString> m_pixmaps;
};

} // namespace quayline
