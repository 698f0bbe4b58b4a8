/*
 * Keeps schemas as nested maps that stand in for a settings store. Keys exist only through
 * installSchema; program writes and outside changes can alter a known key but not create one, and
 * both signal only for watched schemas.
 */
#include "platform/sim/SimDesktopSettings.h"

namespace platform::sim {

// Replaces the whole schema, dropping keys absent from the new map, and emits nothing even when it
// is watched.
void SimDesktopSettings::installSchema(const QString& schema, const QMap<QString, QVariant>& values) {
    m_schemas.insert(schema, values);
}

void SimDesktopSettings::setFromOutside(const QString& schema, const QString& key, const QVariant& value) {
    if (!has(schema, key)) return;
    // The type is not checked here, so an outside change can alter which typed write the key
    // accepts afterwards.
    m_schemas[schema][key] = value;
    if (m_watched.contains(schema)) Q_EMIT changed(schema, key);
}

bool SimDesktopSettings::has(const QString& schema, const QString& key) const {
    const auto found = m_schemas.constFind(schema);
    return found != m_schemas.constEnd() && found->contains(key);
}

std::optional<QVariant> SimDesktopSettings::read(const QString& schema, const QString& key) const {
    if (!has(schema, key)) return std::nullopt;
    return m_schemas.value(schema).value(key);
}

bool SimDesktopSettings::write(const QString& schema, const QString& key, const QVariant& value, QMetaType::Type type) {
    if (!has(schema, key) || m_schemas[schema][key].typeId() != type) return false;
    // Writing an equal value succeeds silently, while setFromOutside signals even then.
    if (m_schemas[schema][key] == value) return true;
    m_schemas[schema][key] = value;
    if (m_watched.contains(schema)) Q_EMIT changed(schema, key);
    return true;
}

bool SimDesktopSettings::writeBool(const QString& schema, const QString& key, bool value) {
    return write(schema, key, value, QMetaType::Bool);
}

bool SimDesktopSettings::writeString(const QString& schema, const QString& key, const QString& value) {
    return write(schema, key, value, QMetaType::QString);
}

} // namespace platform::sim
