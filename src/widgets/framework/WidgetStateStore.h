#pragma once

#include "widgets/framework/WidgetStateCoding.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace quayline {

// What every widget state store has, whatever its value type: the preferences key, the change signal and
// the process-wide table that hands out one store per key. Main thread only.
class WidgetStateStoreBase : public QObject {
    Q_OBJECT

public:
    ~WidgetStateStoreBase() override;

    // "builtInWidget.<scope>.<key>".
    const QString& fullKey() const { return m_fullKey; }
    static QString fullKey(const QString& scope, const QString& key);

    // Removes every stored entry, and the table's store, whose scope is not in `keeping`. Keys that are the
    // prefix alone, or have no full stop after it, are left alone.
    static void removeOrphanedKeys(const QSet<QString>& keeping);
    // Every store takes in its stored entry again (after the settings were replaced by an import),
    // announcing those whose value changed.
    static void reloadAllStored();

Q_SIGNALS:
    void valueChanged();

protected:
    explicit WidgetStateStoreBase(QString fullKey);

    // The stored JSON under the key, when there is a data entry that parses.
    std::optional<QJsonValue> readStored() const;
    void writeStored(const QJsonValue& json) const;
    virtual void reloadStored() = 0;

    static std::shared_ptr<WidgetStateStoreBase> registered(const QString& fullKey);
    static void registerStore(const QString& fullKey, std::shared_ptr<WidgetStateStoreBase> store);

private:
    QString m_fullKey;
};

// One piece of widget state kept across launches as JSON in the preferences domain and shared by every view
// that asks for the same scope and key. The scope is an instance id (state of one placed widget) or a
// module's id (state all its instances share).
template <class T> class WidgetStateStore : public WidgetStateStoreBase {
public:
    // The shared store; made on first use from the stored entry, or from `defaultValue` when there is none or
    // it doesn't decode. Making one writes nothing; a later default for the same key is ignored.
    static std::shared_ptr<WidgetStateStore> store(const QString& scope, const QString& key, T defaultValue) {
        const QString full = fullKey(scope, key);
        if (auto existing = std::dynamic_pointer_cast<WidgetStateStore>(registered(full))) return existing;
        std::shared_ptr<WidgetStateStore> made(new WidgetStateStore(full, std::move(defaultValue)));
        registerStore(full, made);
        return made;
    }

    const T& value() const { return m_value; }

    // An equal value changes nothing and writes nothing; any other is announced and saved at once. A value
    // that can't be encoded leaves the saved entry as it was.
    void setValue(T value) {
        if (value == m_value) return;
        m_value = std::move(value);
        Q_EMIT valueChanged();
        if (const auto json = WidgetStateCoding<T>::toJson(m_value)) writeStored(*json);
    }

private:
    WidgetStateStore(const QString& fullKey, T defaultValue)
        : WidgetStateStoreBase(fullKey)
        , m_default(defaultValue)
        , m_value(std::move(defaultValue)) {
        m_value = storedOrDefault();
    }

    T storedOrDefault() const {
        if (const auto stored = readStored())
            if (auto decoded = WidgetStateCoding<T>::fromJson(*stored)) return std::move(*decoded);
        return m_default;
    }

    void reloadStored() override {
        T value = storedOrDefault();
        if (value == m_value) return;
        m_value = std::move(value);
        Q_EMIT valueChanged();
    }

    T m_default;
    T m_value;
};

} // namespace quayline
