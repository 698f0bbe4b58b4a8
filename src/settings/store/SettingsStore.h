#pragma once

#include "platform/PlistValue.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsKey.h"
#include "settings/store/SettingsObservation.h"
#include "settings/store/SettingsUpdates.h"
#include "settings/store/StoredForm.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {
class PreferencesDomain;
}

namespace quayline {

// Reads, writes and observes settings through their keys, over the preferences domain that `main`
// (or a test fixture) installs. Every operation first registers the key's default in the domain,
// once per domain. Safe from any thread; observers are told on the thread that made the change.
class SettingsStore {
public:
    SettingsStore() = delete;

    // nullptr uninstalls. The domain must outlive its installation; observations carry over to the
    // next domain installed.
    static void install(platform::PreferencesDomain* domain);
    static platform::PreferencesDomain* domain();

    // The key's default when nothing is installed, or the entry is absent or unreadable.
    template <class T> static T read(const SettingsKey<T>& key) { return valueOf(key, storedValue(key)); }

    // The same for a list read element by element; `leftOut` is how many stored elements did not read (1 for a
    // stored value that is no list at all).
    template <class T> static std::vector<T> read(const SettingsKey<std::vector<T>>& key, std::size_t& leftOut) {
        leftOut = 0;
        const std::optional<platform::PlistValue> stored = storedValue(key);
        if (!stored) return key.defaultValue();
        if (auto value = StoredForm<std::vector<T>>::fromStored(*stored, &leftOut))
            return key.bounded(std::move(*value));
        leftOut = 1;
        return key.defaultValue();
    }

    // Stores the value also when it equals the default. No value of an optional type, or a value that
    // cannot be converted, removes the entry. A list or dictionary read element by element keeps the stored
    // elements that do not read, and the stored form of those that read as the value written.
    template <class T> static void write(const SettingsKey<T>& key, const std::type_identity_t<T>& value) {
        if constexpr (KeepsUnreadStoredElements<T>) {
            if (const std::optional<platform::PlistValue> previous = persistentValue(key)) {
                storeValue(key, StoredForm<T>::toStoredOver(value, *previous));
                return;
            }
        }
        storeValue(key, StoredForm<T>::toStored(value));
    }

    static void remove(const AnySettingsKey& key);

    // The entry as stored, for readers that keep the readable elements of a list another process may have
    // edited; nothing when absent.
    static std::optional<platform::PlistValue> readStored(const AnySettingsKey& key) { return storedValue(key); }

    // Calls back for every change of the key's entry, on the writing thread; with `initial` once at
    // once, with `prior` also before each change. Ends when the returned object is released.
    template <class T>
    static std::unique_ptr<SettingsObservation>
    observe(const SettingsKey<T>& key, SettingsObservationOptions options,
            std::type_identity_t<std::function<void(const SettingsKeyChange<T>&)>> callback) {
        auto onChange = [&key, callback](const std::optional<platform::PlistValue>& newValue,
                                         const std::optional<platform::PlistValue>& oldValue, bool isPrior) {
            callback(SettingsKeyChange<T>{SettingsChangeKind::setting, valueOf(key, newValue), valueOf(key, oldValue),
                                          isPrior});
        };
        std::function<void()> initial;
        if (options.initial)
            initial = [&key, &callback] {
                const T current = read(key);
                callback(SettingsKeyChange<T>{SettingsChangeKind::setting, current, current, false});
            };
        return observeStored(key, options.prior, std::move(onChange), initial);
    }

    // The key's value after every change (the current value first when asked), queued to the
    // sequence's thread.
    template <class T>
    static std::unique_ptr<SettingsUpdates<T>> updates(const SettingsKey<T>& key, bool beginWithCurrent) {
        std::unique_ptr<SettingsUpdates<T>> sequence(new SettingsUpdates<T>());
        SettingsUpdateSequence* target = sequence.get();
        std::function<void()> first;
        if (beginWithCurrent) first = [&key, target] { target->post(QVariant::fromValue(read(key))); };
        target->m_observation = observeStored(
            key, false,
            [&key, target](const std::optional<platform::PlistValue>& newValue, const auto&, bool) {
                target->post(QVariant::fromValue(valueOf(key, newValue)));
            },
            first);
        return sequence;
    }

    // One event for every change of any of the keys (and one at the start when asked), queued to the
    // stream's thread.
    static std::unique_ptr<SettingsChanges> changes(const std::vector<const AnySettingsKey*>& keys, bool beginAtOnce);

    // The value of a stored form of the key (inside the key's range), or its default.
    template <class T> static T valueOf(const SettingsKey<T>& key, const std::optional<platform::PlistValue>& stored) {
        if (stored)
            if (auto value = StoredForm<T>::fromStored(*stored)) return key.bounded(std::move(*value));
        return key.defaultValue();
    }

private:
    using StoredCallback = std::function<void(const std::optional<platform::PlistValue>& newValue,
                                              const std::optional<platform::PlistValue>& oldValue, bool isPrior)>;

    static std::optional<platform::PlistValue> storedValue(const AnySettingsKey& key);
    static std::optional<platform::PlistValue> persistentValue(const AnySettingsKey& key);
    // Nothing removes the entry.
    static void storeValue(const AnySettingsKey& key, const std::optional<platform::PlistValue>& stored);
    // `starting` runs once the observation is registered and before any of its callbacks.
    static std::unique_ptr<SettingsObservation> observeStored(const AnySettingsKey& key, bool prior,
                                                              StoredCallback callback,
                                                              const std::function<void()>& starting);
};

} // namespace quayline
