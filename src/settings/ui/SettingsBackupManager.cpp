#include "settings/ui/SettingsBackupManager.h"

#include "platform/PreferencesDomain.h"
#include "platform/PropertyListCoding.h"
#include "settings/store/SettingsStore.h"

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

bool SettingsBackupManager::includesKey(const QString& key) {
    return !excludedKeys().contains(key);
}

QByteArray SettingsBackupManager::exportData(const QDateTime& exportedAt) {
    platform::PreferencesDomain* domain = SettingsStore::domain();
    if (QLatin1String(BuildInfo::bundleIdentifier).isEmpty() || !domain)
        throw SettingsBackupError{SettingsBackupError::Case::missingBundleIdentifier};

    platform::PlistValue::Dictionary defaults;
    for (auto& [key, value] : domain->persistentSnapshot())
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
