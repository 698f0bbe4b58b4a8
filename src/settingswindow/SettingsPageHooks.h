#pragma once

#include "settings/store/NativeDockPosition.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QByteArray;
class QWidget;

namespace quayline {

// What the settings pages need of the application above this folder, filled by the application. A hook left
// empty reads as nothing and does nothing.
struct SettingsPageHooks {
    // The system Dock's preferences and the helpers that hide, restore and move it (each waits for the Dock).
    std::function<std::optional<QString>(const QString& key)> readNativeDockPreference;
    std::function<void()> hideNativeDock;
    std::function<void()> restoreNativeDock;
    std::function<void(NativeDockPosition)> applyNativeDockPosition;
    // Settings backups: one new dated file (throws the file error), and the existing files oldest first.
    std::function<void(const QByteArray&)> writeBackup;
    std::function<QStringList()> listBackups;
    // The Interactions page's "File Manager" section.
    std::function<QWidget*()> makeFileManagerSettingsSection;
    // The preferred file manager's reveal command ("Show in Files"), for the gesture actions' pickers.
    std::function<QString()> fileManagerRevealTitle;
    // Shows a file or folder in the preferred file manager.
    std::function<void(const QString& path)> revealInFileManager;

    std::optional<QString> nativeDockPreference(const QString& key) const {
        return readNativeDockPreference ? readNativeDockPreference(key) : std::nullopt;
    }
};

} // namespace quayline
