/*
 * Connects the widget SDK's reads to the preferences domain. WidgetDefaults finds the installed
 * object by its object name and calls the read methods by theirs, so a rename here still builds
 * but makes widgets fall back to their defaults. Reads are given the full stored key, while
 * store() builds it with the same storedKey() the SDK uses. Without a domain, reads give an
 * invalid value and store() does nothing.
 */
#include "widgets/framework/marketplace/WidgetDefaultsHost.h"

#include "platform/PreferencesDomain.h"
#include "settings/store/SettingsStore.h"
#include "widgets/framework/sdk/QuaylineWidgetProvider.h"

#include <QCoreApplication>

#include <optional>

namespace quayline {

namespace {

// Widget settings have run-time names and no registered default: read what is stored, nothing else.
std::optional<platform::PlistValue> storedValue(const QString& storedKey) {
    platform::PreferencesDomain* domain = SettingsStore::domain();
    if (!domain) return std::nullopt;
    return domain->persistentValue(storedKey);
}

// An invalid QVariant makes the SDK use the caller's default; a stored false or 0 is valid and
// wins over it.
template <class T> QVariant variantOf(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

WidgetDefaultsHost::WidgetDefaultsHost(QObject* parent)
    : QObject(parent) {
    setObjectName(QLatin1String(sdk::WidgetDefaults::hostObjectName));
}

void WidgetDefaultsHost::install() {
    QCoreApplication* application = QCoreApplication::instance();
    // Needs the application object to exist, and looks among its direct children only, as the
    // SDK's own lookup does.
    if (!application ||
        application->findChild<WidgetDefaultsHost*>(QLatin1String(sdk::WidgetDefaults::hostObjectName),
                                                    Qt::FindDirectChildrenOnly))
        return;
    new WidgetDefaultsHost(application);
}

void WidgetDefaultsHost::store(const QString& widgetId, const QString& key, const platform::PlistValue& value) {
    if (platform::PreferencesDomain* domain = SettingsStore::domain())
        domain->setValue(sdk::WidgetDefaults::storedKey(key, widgetId), value);
}

QVariant WidgetDefaultsHost::readBool(const QString& storedKey) const {
    const std::optional<platform::PlistValue> value = storedValue(storedKey);
    return value ? variantOf(value->toBool()) : QVariant();
}

QVariant WidgetDefaultsHost::readDouble(const QString& storedKey) const {
    const std::optional<platform::PlistValue> value = storedValue(storedKey);
    return value ? variantOf(value->toDouble()) : QVariant();
}

QVariant WidgetDefaultsHost::readString(const QString& storedKey) const {
    const std::optional<platform::PlistValue> value = storedValue(storedKey);
    return value ? variantOf(value->toString()) : QVariant();
}

} // namespace quayline
