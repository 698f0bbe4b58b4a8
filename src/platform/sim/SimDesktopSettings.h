#pragma once

#include "platform/DesktopSettings.h"

#include <QMap>
#include <QSet>

namespace platform::sim {

// Schemas and their values as the test installs them; a write or an outside change tells `changed` for watched
// schemas.
class SimDesktopSettings final : public DesktopSettings {
    Q_OBJECT

public:
    void installSchema(const QString& schema, const QMap<QString, QVariant>& values);
    // Another program's change.
    void setFromOutside(const QString& schema, const QString& key, const QVariant& value);

    bool has(const QString& schema, const QString& key) const override;
    std::optional<QVariant> read(const QString& schema, const QString& key) const override;
    bool writeBool(const QString& schema, const QString& key, bool value) override;
    bool writeString(const QString& schema, const QString& key, const QString& value) override;
    void watch(const QString& schema) override { m_watched.insert(schema); }

private:
    bool write(const QString& schema, const QString& key, const QVariant& value, QMetaType::Type type);

    QMap<QString, QMap<QString, QVariant>> m_schemas;
    QSet<QString> m_watched;
};

} // namespace platform::sim
