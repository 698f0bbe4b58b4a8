#pragma once

#include "settings/store/SettingsObservation.h"

#include <QObject>
#include <QVariant>

#include <memory>
#include <utility>

namespace quayline {

class SettingsStore;

// The values of one key, from SettingsStore::updates: each change of the key's entry (and the
// current value first, when asked) becomes one queued `updated` signal on this object's thread.
// Nothing is dropped; the sequence ends when the object is destroyed.
class SettingsUpdateSequence : public QObject {
    Q_OBJECT
public:
    ~SettingsUpdateSequence() override;

Q_SIGNALS:
    void updated(const QVariant& value);

protected:
    SettingsUpdateSequence() = default;

private:
    friend class SettingsStore;
    // Safe from any thread.
    void post(QVariant value);

    std::unique_ptr<SettingsObservation> m_observation;
};

template <class T> class SettingsUpdates final : public SettingsUpdateSequence {
public:
    static T valueOf(const QVariant& value) { return value.value<T>(); }

    // Calls `receiver` with each value, on the thread of `context`.
    template <class Receiver> QMetaObject::Connection onValue(const QObject* context, Receiver receiver) {
        return connect(this, &SettingsUpdateSequence::updated, context,
                       [receiver = std::move(receiver)](const QVariant& value) { receiver(valueOf(value)); });
    }

private:
    friend class SettingsStore;
    SettingsUpdates() = default;
};

} // namespace quayline
