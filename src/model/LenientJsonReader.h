#pragma once

#include "settings/store/StoredJson.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace quayline {

// Reads the optional keys of a stored record: an absent or null key keeps the field's default, a key of the
// wrong JSON type (or an enumeration string that is none of its raw values) fails the whole record.
class LenientJsonReader {
public:
    explicit LenientJsonReader(const QJsonObject& object)
        : m_object(object) {}

    void read(const char* key, bool& field) {
        readWith(key, field, [](const QJsonValue& v) { return v.isBool() ? std::optional(v.toBool()) : std::nullopt; });
    }
    void read(const char* key, double& field) {
        readWith(key, field,
                 [](const QJsonValue& v) { return v.isDouble() ? std::optional(v.toDouble()) : std::nullopt; });
    }
    void read(const char* key, QString& field) {
        readWith(key, field,
                 [](const QJsonValue& v) { return v.isString() ? std::optional(v.toString()) : std::nullopt; });
    }
    void read(const char* key, std::optional<QString>& field) {
        if (!present(key)) return;
        QString value;
        read(key, value);
        if (!m_error) field = value;
    }
    template <OptionEnumerationType E> void read(const char* key, E& field) {
        readWith(key, field, [](const QJsonValue& v) { return StoredJson::toOption<E>(v); });
    }

    bool present(const char* key) const { return !StoredJson::isAbsent(m_object.value(QLatin1String(key))); }
    QJsonValue value(const char* key) const { return m_object.value(QLatin1String(key)); }
    void fail(const QString& message) {
        if (!m_error) m_error = message;
    }

    // The record when every key read well; else nothing, with the first failure in `error`.
    template <class T> std::optional<T> finish(T record, QString* error) const {
        if (!m_error) return record;
        if (error) *error = *m_error;
        return std::nullopt;
    }

private:
    template <class T, class Convert> void readWith(const char* key, T& field, Convert convert) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (StoredJson::isAbsent(value)) return;
        if (std::optional<T> converted = convert(value)) {
            field = std::move(*converted);
            return;
        }
        fail(QStringLiteral("Type mismatch: ") + QLatin1String(key));
    }

    const QJsonObject& m_object;
    std::optional<QString> m_error;
};

} // namespace quayline
