#pragma once

#include <QString>

#include <optional>

namespace platform {

// Every path of the product, from one place, so tests can point them at a temporary folder.
class FileLocations {
public:
    struct Roots {
        QString configHome;   // $XDG_CONFIG_HOME, else ~/.config
        QString dataHome;     // $XDG_DATA_HOME, else ~/.local/share ("Application Support")
        QString runtimeDir;   // $XDG_RUNTIME_DIR; empty when unset
        QString tmpRoot;      // where the fallback temporary folder goes: /tmp
        QString home{};       // the user's home folder; empty: $HOME
        QString mountTable{}; // the mounted volumes; empty: /proc/self/mountinfo
        QString cacheHome{};  // $XDG_CACHE_HOME, else ~/.cache; empty: no cache folder
        // The kernel's counters, read by the system monitors; empty: /proc, /sys and /dev/disk/by-label.
        // $QUAYLINE_PROC_ROOT, $QUAYLINE_SYS_ROOT and $QUAYLINE_DISK_LABELS_ROOT put fixture trees in their place.
        QString procRoot{};
        QString sysRoot{};
        QString diskLabelsRoot{};
    };

    static FileLocations fromEnvironment();
    explicit FileLocations(Roots roots);

    const Roots& roots() const { return m_roots; }

    // $XDG_CONFIG_HOME/VovudidaZov
    QString preferencesDirectory() const;
    // $XDG_CONFIG_HOME/VovudidaZov/<domain>.plist
    QString preferencesFile(const QString& domainName) const;
    // $XDG_CONFIG_HOME/autostart/com.vovudidazov.quayline.desktop: the entry that starts us at login
    QString loginItemFile() const;
    // ~/.local/share/VovudidaZov
    QString productSupportDirectory() const;
    // ~/.local/share/Quayline Pro/Voice Memos: the voice memos, in a folder of their own name (with a blank)
    QString voiceMemosDirectory() const;
    // ~/.local/share/VovudidaZov/Backups
    QString backupsDirectory() const;
    // $XDG_DATA_HOME/Trash/files: the user's Trash, where the desktop keeps trashed items
    QString trashDirectory() const;
    // The user's home folder.
    QString homeDirectory() const;
    // $XDG_DATA_HOME/recently-used.xbel: the desktop's list of recently used files
    QString recentlyUsedBookmarksFile() const;
    // The kernel's table of mounted volumes (mountinfo format).
    QString mountTableFile() const;
    // /proc, /sys and /dev/disk/by-label, or the trees that stand in for them.
    QString procDirectory() const;
    QString sysDirectory() const;
    QString diskLabelsDirectory() const;
    // ~/.local/share/VovudidaZov/Updater.json: the updater's own choices (automatic checks, last check)
    QString updaterStateFile() const;
    // $XDG_CACHE_HOME/com.vovudidazov.quayline: files that can be fetched again. Without a cache home, the
    // temporary folder; nothing when neither can be had.
    std::optional<QString> cachesDirectory() const;
    // $XDG_RUNTIME_DIR, else /tmp/quayline-<uid> (mode 0700, created when missing). Gives nothing
    // when that folder is a link or not the user's own.
    std::optional<QString> temporaryDirectory() const;

private:
    Roots m_roots;
};

} // namespace platform
