#include "app/LaunchHousekeeping.h"

#include "core/DebugLogSession.h"
#include "core/DebugLogger.h"
#include "model/ControlPanelSectionKeys.h"
#include "model/ShelfKeys.h"
#include "platform/Platform.h"
#include "platform/PreferencesDomain.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"

#include "BuildInfo.h"

#include <QRegularExpression>

#include <cstdio>

namespace quayline {

QString normalizedBundleIdentifier(const QString& bundleIdentifier) {
    static const QLatin1String debugSuffix(".debug");
    return bundleIdentifier.endsWith(debugSuffix) ? bundleIdentifier.chopped(debugSuffix.size()) : bundleIdentifier;
}

// The session bus does the single-instance rule: the name moves to the newest copy, the copy that loses
// it quits politely, and one that has not ended after the hand-over time is forced. Without a bus there
// is no check, which is logged once.
platform::InstanceNameStatus terminateOtherInstances(platform::Platform& platform) {
    const QString own = normalizedBundleIdentifier(QString::fromLatin1(BuildInfo::bundleIdentifier));
    platform::AppLifecycle& lifecycle = platform.appLifecycle();
    if (own.isEmpty()) {
        DebugLogSession::start();
        return lifecycle.instanceNameStatus();
    }
    const platform::InstanceNameStatus status = lifecycle.claimSingleInstanceName();
    // A copy that hands over leaves the log file to the one it hands over to.
    if (status != platform::InstanceNameStatus::handedOver) DebugLogSession::start();
    if (status == platform::InstanceNameStatus::busUnavailable)
        DebugLogger::log(QStringLiteral("[Instance] ") + lifecycle.busUnavailableNote());
    // Its log file is the running copy's: the hand-over is told on the terminal alone.
    if (status == platform::InstanceNameStatus::handedOver)
        std::fprintf(stderr, "quayline: handed over to the running copy of %s\n", qPrintable(own));
    if (const int count = lifecycle.replacedInstanceCount(); count > 0)
        DebugLogger::log(QStringLiteral("[Instance] terminating %1 other instance(s) of %2").arg(count).arg(own));
    return status;
}

// Qt's text widgets bring Cut, Copy, Paste and Select All with their standard shortcuts, and an
// accessory application shows no menu bar to hold an Edit menu.
void installEditMenu() {}

namespace {

bool isUuidText(const QString& text) {
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return uuid.match(text).hasMatch();
}

// A non-zero unsigned 32-bit decimal number, with at most a leading "+".
bool isNonZeroSerial(const QString& text) {
    const QStringView digits = text.startsWith(QLatin1Char('+')) ? QStringView(text).mid(1) : QStringView(text);
    if (digits.isEmpty()) return false;
    quint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        value = value * 10 + quint64(c.unicode() - '0');
        if (value > 0xFFFFFFFFull) return false;
    }
    return value != 0;
}

const AnySettingsKey* keyOf(DisplayKeyedSetting setting) {
    switch (setting) {
    case DisplayKeyedSetting::displayDockEnabledMapping:
        return &SettingsKeys::displayDockEnabledMapping();
    case DisplayKeyedSetting::displayProfileMapping:
        return &SettingsKeys::displayProfileMapping();
    case DisplayKeyedSetting::displayDockPositionMapping:
        return &SettingsKeys::displayDockPositionMapping();
    case DisplayKeyedSetting::displayDockPinOffsetMapping:
        break;
    }
    return &SettingsKeys::displayDockPinOffsetMapping();
}

} // namespace

QString migrateDisplayKey(const QString& key, const QStringList& currentScreenIdentifiers) {
    // At most four parts: everything after the third hyphen is the fourth, hyphens included.
    QStringList parts;
    qsizetype from = 0;
    while (parts.size() < 3) {
        const qsizetype hyphen = key.indexOf(QLatin1Char('-'), from);
        if (hyphen < 0) break;
        parts << key.mid(from, hyphen - from);
        from = hyphen + 1;
    }
    parts << key.mid(from);
    if (parts.size() != 4) return key;
    const QString& serial = parts[2];
    if (serial.isEmpty() || !isNonZeroSerial(serial)) return key;
    // A vendor-model-UUID key whose UUID begins with digits looks like a serial and a rest.
    if (isUuidText(serial + QLatin1Char('-') + parts[3])) return key;

    const QString byUuid = parts[0] + QLatin1Char('-') + parts[1] + QLatin1Char('-') + parts[3];
    if (currentScreenIdentifiers.contains(byUuid)) return byUuid;
    return parts[0] + QLatin1Char('-') + parts[1] + QLatin1Char('-') + serial;
}

void migrateDisplayKeyedSettings(DisplayKeyedSetting setting, const QStringList& currentScreenIdentifiers) {
    if (const AnySettingsKey* key = keyOf(setting)) migrateDisplayKeyedSettings(*key, currentScreenIdentifiers);
}

// Works on the stored dictionary itself, so that every value, readable or not, is kept as it is.
void migrateDisplayKeyedSettings(const AnySettingsKey& key, const QStringList& currentScreenIdentifiers) {
    platform::PreferencesDomain* domain = SettingsStore::domain();
    if (!domain) return;
    key.registerIn(*domain);
    const std::optional<platform::PlistValue> stored = domain->persistentValue(key.name());
    const platform::PlistValue::Dictionary* entries = stored ? stored->dictionary() : nullptr;
    if (!entries || entries->empty()) return;

    platform::PlistValue::Dictionary result;
    bool changed = false;
    for (const auto& [storedKey, value] : *entries) {
        const QString migrated = migrateDisplayKey(storedKey, currentScreenIdentifiers);
        if (migrated != storedKey) changed = true;
        // An entry that needed no migration wins over one migrated onto its key; of two migrated
        // entries that meet, the first stays.
        if (migrated == storedKey)
            result.insert_or_assign(migrated, value);
        else
            result.emplace(migrated, value);
    }
    if (changed) domain->setValue(key.name(), platform::PlistValue(std::move(result)));
}

// An absent page list stays absent: the shelf then derives its pages from the older setting.
void reconcileStoredLists() {
    if (auto sections = ControlPanelSection::reconcile(SettingsStore::read(SettingsKeys::controlPanelSections())))
        SettingsStore::write(SettingsKeys::controlPanelSections(), *sections);
    if (const auto pages = SettingsStore::read(SettingsKeys::shelfPageList()))
        if (auto merged = ShelfPage::reconcile(*pages)) SettingsStore::write(SettingsKeys::shelfPageList(), merged);
}

} // namespace quayline
