#pragma once

#include "platform/DesktopEntry.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QStringList>

#include <optional>

namespace platform {

class FileLocations;

// The applications of the XDG application folders, indexed by desktop-file id. The index is read on
// first use and again whenever one of its folders changed. Any thread may ask.
class DesktopEntries {
public:
    // `applicationFolders` in order of precedence: for an id found in several, the first wins, and a
    // Hidden entry there hides the id.
    explicit DesktopEntries(QStringList applicationFolders, QStringList localeNames = systemLocaleNames());
    ~DesktopEntries();
    DesktopEntries(const DesktopEntries&) = delete;
    DesktopEntries& operator=(const DesktopEntries&) = delete;

    // $XDG_DATA_HOME/applications, then the "applications" folder of every $XDG_DATA_DIRS entry.
    static QStringList standardApplicationFolders(const FileLocations& locations);
    // The user's language for localized keys, most specific first ("de_DE", "de").
    static QStringList systemLocaleNames();
    // The desktop-file id of `path` found under `folder`: the relative path with "/" made "-",
    // without ".desktop".
    static QString idForFile(const QString& folder, const QString& path);

    const QStringList& applicationFolders() const { return m_folders; }
    const QStringList& localeNames() const { return m_localeNames; }

    std::optional<DesktopEntry> entry(const QString& id) const;
    QList<DesktopEntry> entries() const;
    // Reads the entry file at `path`, indexed or not; its id comes from the application folder that
    // holds it, else from its file name.
    std::optional<DesktopEntry> read(const QString& path) const;
    // The one entry whose TryExec or Exec program is this executable. None when no entry or several
    // name it, and for launchers and interpreters (env, sh, flatpak, python, …), which start other
    // applications' code.
    std::optional<DesktopEntry> entryForExecutable(const QString& executablePath) const;
    // The entry whose StartupWMClass is `windowClass`, else the one whose id equals it ignoring case.
    std::optional<DesktopEntry> entryForWindowClass(const QString& windowClass) const;

private:
    struct FolderStamp {
        QString path;
        qint64 modifiedNsecs = -1; // -1: missing
        bool operator==(const FolderStamp&) const = default;
    };

    void refreshLocked() const;
    void rescanLocked() const;

    QStringList m_folders;
    QStringList m_localeNames;
    mutable QMutex m_mutex;
    mutable bool m_scanned = false;
    mutable bool m_racy = false;
    mutable QList<FolderStamp> m_stamps;
    mutable QList<DesktopEntry> m_entries;
    mutable QHash<QString, qsizetype> m_byId;
    mutable QHash<QString, QStringList> m_idsByProgram;
};

} // namespace platform
