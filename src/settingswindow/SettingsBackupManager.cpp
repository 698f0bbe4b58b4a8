#include "settingswindow/SettingsBackupManager.h"

#include "core/FreedMemoryRelease.h"
#include "model/DockProfileManager.h"
#include "model/RovOzuviController.h"
#include "platform/PreferencesDomain.h"
#include "platform/PropertyListCoding.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/SettingsStore.h"
#include "widgets/framework/WidgetStateStore.h"

#include "BuildInfo.h"

#include <QCoreApplication>
#include <QSet>

namespace quayline {

QString SettingsBackupError::localizedDescription() const {
    switch (kind) {
    case Case::malformedFile:
        //: Backup import error: malformed file
        return QCoreApplication::translate("Quayline", "The selected file is not a valid Quayline Pro backup.");
    case Case::missingBundleIdentifier:
        break;
    }
    //: Backup error: missing bundle identifier
    return QCoreApplication::translate("Quayline", "Could not determine the app's preferences domain.");
}

QString PropertyListReadError::localizedDescription() const {
    //: Backup import error: the file could not be read; %1 is the reason, e.g. "nested too deeply"
    return QCoreApplication::translate("Quayline", "The selected file could not be read: %1.").arg(reason);
}

QString SettingsSaveError::localizedDescription() const {
    switch (kind) {
    case Case::safetyBackupNotWritten:
        if (reason.isEmpty())
            //: Backup error: the safety backup before an import or reset could not be written
            return QCoreApplication::translate(
                "Quayline", "A safety backup of the current settings could not be written, so nothing was changed.");
        //: Backup error: the safety backup could not be written; %1 is the file error
        return QCoreApplication::translate(
                   "Quayline",
                   "A safety backup of the current settings could not be written (%1), so nothing was changed.")
            .arg(reason);
    case Case::preferencesNotSaved:
        break;
    }
    //: Backup error: the preferences file could not be saved after an import or reset
    return QCoreApplication::translate("Quayline", "The settings could not be saved, so nothing was changed.");
}

namespace {

// Onboarding and the settings window, the menu-command usage record, the system Dock's state, the
// installed marketplace widgets, diagnostics and the backups' own date. The updater keeps its state
// in a file of its own, not in the domain, so it needs no entry here.
const QSet<QString>& excludedKeys() {
    static const QSet<QString> keys{
        QStringLiteral("hasCompletedOnboarding"),
        QStringLiteral("settingsWindowVisible"),
        QStringLiteral("seenNewSettingIDs"),
        QStringLiteral("knownSettingsSearchIDs"),
        QStringLiteral("menuBarCommandUsage"),
        QStringLiteral("nativeDockDisabled"),
        QStringLiteral("nativeDockPosition"),
        QStringLiteral("restoreNativeDockOnQuit"),
        QStringLiteral("nativeDockWasAutohidden"),
        QStringLiteral("installedMarketplaceWidgetHashes"),
        QStringLiteral("marketplaceWidgetGeneration"),
        QStringLiteral("marketplaceWidgetIdsWithUpdates"),
        QStringLiteral("debugModeEnabled"),
        QStringLiteral("lastAutomaticBackupDate"),
    };
    return keys;
}

} // namespace

const QStringList& SettingsBackupManager::excludedKeyPrefixes() {
    static const QStringList prefixes{QStringLiteral("NSWindow "), QStringLiteral("NSToolbar "),
                                      QStringLiteral("NSSplitView "), QStringLiteral("NSStatusItem ")};
    return prefixes;
}

bool SettingsBackupManager::includesKey(const QString& key) {
    if (excludedKeys().contains(key)) return false;
    for (const QString& prefix : excludedKeyPrefixes())
        if (key.startsWith(prefix)) return false;
    return true;
}

namespace {

platform::PreferencesDomain& requireDomain() {
    platform::PreferencesDomain* domain = SettingsStore::domain();
    if (QLatin1String(BuildInfo::bundleIdentifier).isEmpty() || !domain)
        throw SettingsBackupError{SettingsBackupError::Case::missingBundleIdentifier};
    return *domain;
}

void writeSafetyBackup(const SettingsBackupHooks& hooks, const QByteArray& data) {
    // An import or reset without its safety net could lose every setting for good.
    if (!hooks.writeBackup) throw SettingsSaveError{SettingsSaveError::Case::safetyBackupNotWritten, {}};
    try {
        hooks.writeBackup(data);
    } catch (const SettingsSaveError&) {
        throw;
    } catch (...) {
        // A writer's own error type (the application's file error) is unknown to the pages that show ours.
        throw SettingsSaveError{SettingsSaveError::Case::safetyBackupNotWritten, {}};
    }
}

// An import or a reset copies every setting a few times over (the file's tree, the snapshot, the safety backup):
// once the copies are gone the heap gives their pages back, or it keeps its high mark for the life of the program.
struct FreedMemoryReleaseAtEnd {
    FreedMemoryReleaseAtEnd() = default;
    FreedMemoryReleaseAtEnd(const FreedMemoryReleaseAtEnd&) = delete;
    FreedMemoryReleaseAtEnd& operator=(const FreedMemoryReleaseAtEnd&) = delete;
    ~FreedMemoryReleaseAtEnd() { FreedMemoryRelease::now(); }
};

// Puts every key back as `before` had it, in memory: after a failed save, so that memory again
// matches the file, which the failed save left as it was.
void restoreSnapshot(platform::PreferencesDomain& domain, const platform::PlistValue::Dictionary& before) {
    for (const auto& [key, value] : domain.persistentSnapshot())
        if (!before.contains(key)) domain.removeValue(key);
    for (const auto& [key, value] : before)
        if (domain.persistentValue(key) != value) domain.setValue(key, value);
}

// Saves now; a failed save is undone in memory and reported.
void saveOrRestore(platform::PreferencesDomain& domain, const platform::PlistValue::Dictionary& before) {
    if (domain.flush()) return;
    restoreSnapshot(domain, before);
    throw SettingsSaveError{SettingsSaveError::Case::preferencesNotSaved, {}};
}

} // namespace

SettingsBackupManager::Contents SettingsBackupManager::readBackup(const QByteArray& bytes) {
    QString reason;
    const std::optional<platform::PlistValue> root = platform::PropertyListCoding::decode(bytes, &reason);
    if (!root) throw PropertyListReadError{reason};
    const platform::PlistValue::Dictionary* entries = root->dictionary();
    if (!entries) throw SettingsBackupError{SettingsBackupError::Case::malformedFile};
    const auto defaults = entries->find(QStringLiteral("defaults"));
    if (defaults == entries->end() || !defaults->second.dictionary())
        throw SettingsBackupError{SettingsBackupError::Case::malformedFile};
    // What the preferences file could not save (a NUL in a string) is refused before anything is written.
    if (!platform::PropertyListCoding::canEncode(defaults->second, &reason)) throw PropertyListReadError{reason};

    Contents contents;
    contents.defaults = *defaults->second.dictionary();
    const auto version = entries->find(QStringLiteral("formatVersion"));
    if (version != entries->end() && version->second.toInt()) contents.versionMismatch = *version->second.toInt() != 1;
    const auto appVersion = entries->find(QStringLiteral("appVersion"));
    if (appVersion != entries->end() && appVersion->second.toString())
        contents.exportedAppVersion = *appVersion->second.toString();
    return contents;
}

SettingsBackupManager::ImportResult
SettingsBackupManager::importBackup(const QByteArray& bytes, const SettingsBackupHooks& hooks, const QDateTime& now) {
    // First, so that it runs after every copy below has gone, a refused file's included.
    const FreedMemoryReleaseAtEnd release;
    const Contents contents = readBackup(bytes);
    platform::PreferencesDomain& domain = requireDomain();
    writeSafetyBackup(hooks, exportData(now));

    // A replace, as the page promises: a setting at its default in the backup is absent from it, so a
    // value stored now is removed. All in one turn and one save, so the file never holds half of each.
    ImportResult result;
    result.versionMismatch = contents.versionMismatch;
    result.exportedAppVersion = contents.exportedAppVersion;
    const platform::PlistValue::Dictionary before = domain.persistentSnapshot();
    for (const auto& [key, value] : before)
        if (includesKey(key) && !contents.defaults.contains(key)) domain.removeValue(key);
    for (const auto& [key, value] : contents.defaults) {
        if (!includesKey(key)) continue;
        domain.setValue(key, value);
        ++result.keyCount;
    }
    saveOrRestore(domain, before);

    WidgetStateStoreBase::reloadAllStored();
    if (DockProfileManager* profiles = DockProfileManager::shared()) {
        profiles->rovOzuvi().endSession();
        profiles->reloadStoredRecords();
        result.profileCount = std::int64_t(profiles->profiles().size());
    }
    return result;
}

void SettingsBackupManager::resetAllSettings(const SettingsBackupHooks& hooks, const QDateTime& now) {
    const FreedMemoryReleaseAtEnd release;
    platform::PreferencesDomain& domain = requireDomain();
    writeSafetyBackup(hooks, exportData(now));
    const platform::PlistValue::Dictionary before = domain.persistentSnapshot();
    const bool givesDockBack = SettingsStore::read(SettingsKeys::nativeDockDisabled());
    if (givesDockBack) SettingsStore::write(SettingsKeys::nativeDockDisabled(), false);
    for (const auto& [key, value] : before)
        if (includesKey(key)) domain.removeValue(key);
    // The system Dock comes back only once the settings that say it was hidden are saved.
    saveOrRestore(domain, before);
    if (givesDockBack && hooks.restoreNativeDock) hooks.restoreNativeDock();
}

QByteArray SettingsBackupManager::exportData(const QDateTime& exportedAt) {
    platform::PreferencesDomain& domain = requireDomain();

    platform::PlistValue::Dictionary defaults;
    for (auto& [key, value] : domain.persistentSnapshot())
        if (includesKey(key)) defaults.emplace(key, std::move(value));

    QString version = QString::fromLatin1(BuildInfo::version);
    if (version.isEmpty()) version = QStringLiteral("Unknown");

    const platform::PlistValue root(platform::PlistValue::Dictionary{
        {QStringLiteral("formatVersion"), platform::PlistValue(1)},
        {QStringLiteral("appVersion"), platform::PlistValue(version)},
        {QStringLiteral("exportedAt"), platform::PlistValue(platform::PlistDate::fromDateTime(exportedAt))},
        {QStringLiteral("defaults"), platform::PlistValue(std::move(defaults))},
    });
    QString error;
    const std::optional<QByteArray> bytes = platform::PropertyListCoding::encodeBinary(root, &error);
    if (!bytes) throw PropertyListWriteError{error};
    return *bytes;
}

} // namespace quayline
