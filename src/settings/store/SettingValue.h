#pragma once

#include "settings/store/SettingsStore.h"

#include <QObject>

#include <memory>

namespace quayline {

// The change signal of a SettingValue, which cannot carry one itself as a template.
class AnySettingValue : public QObject {
    Q_OBJECT
public:
    ~AnySettingValue() override;

Q_SIGNALS:
    // Emitted on the writing thread whenever the key's entry changes, whoever changed it; receivers
    // on another thread get it queued.
    void changed();

protected:
    explicit AnySettingValue(QObject* parent)
        : QObject(parent) {}
    void startObserving(std::unique_ptr<SettingsObservation> observation) { m_observation = std::move(observation); }
    // Static so that it needs only the base, which outlives the observation.
    static void notifyChanged(AnySettingValue* value) { Q_EMIT value->changed(); }

private:
    std::unique_ptr<SettingsObservation> m_observation;
};

// A view's binding to one key: reads the current value on every call, writes through the store.
template <class T> class SettingValue final : public AnySettingValue {
public:
    explicit SettingValue(const SettingsKey<T>& key, QObject* parent = nullptr)
        : AnySettingValue(parent)
        , m_key(key) {
        AnySettingValue* self = this;
        startObserving(SettingsStore::observe(m_key, {}, [self](const SettingsKeyChange<T>&) { notifyChanged(self); }));
    }

    const SettingsKey<T>& key() const { return m_key; }
    T value() const { return SettingsStore::read(m_key); }
    // Always writes, so that a value equal to the default is stored as the user's choice.
    void setValue(const T& value) { SettingsStore::write(m_key, value); }
    // The reset value of a control.
    const T& defaultValue() const { return m_key.defaultValue(); }

private:
    const SettingsKey<T>& m_key;
};

} // namespace quayline
