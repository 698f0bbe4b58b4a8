#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

// The desktop's own settings, by schema and key (GSettings on x11): read, switched and watched. Values come as
// plain Qt values: booleans, integers, doubles and strings as themselves, arrays and tuples as lists. Main thread.
class DesktopSettings : public QObject {
    Q_OBJECT

public:
    ~DesktopSettings() override = default;

    // The schema is installed and has the key.
    virtual bool has(const QString& schema, const QString& key) const = 0;
    // None when the schema or the key is missing.
    virtual std::optional<QVariant> read(const QString& schema, const QString& key) const = 0;
    // False, and nothing written, when the schema or key is missing or the key holds no Boolean.
    virtual bool writeBool(const QString& schema, const QString& key, bool value) = 0;
    // False likewise for a key that holds no string.
    virtual bool writeString(const QString& schema, const QString& key, const QString& value) = 0;
    // From now on `changed` tells every change of the schema's keys, ours and other programs' alike.
    virtual void watch(const QString& schema) = 0;

Q_SIGNALS:
    void changed(const QString& schema, const QString& key);

protected:
    DesktopSettings() = default;
};

} // namespace platform
