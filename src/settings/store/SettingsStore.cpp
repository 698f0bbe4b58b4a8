/*
 * Connects settings keys to the installed preferences domain and spreads its change signals to
 * observers. The domain's signals reach dispatch, which collects the entries registered under the
 * key's name and calls them on the signalling thread. The registry belongs to the process and not
 * to a domain, so observations stay registered when another domain is installed. Each entry has
 * its own mutex, held during its callback, while the registry's mutex is released before callbacks
 * are made. Where both are held, the entry's is taken first.
 */
#include "settings/store/SettingsStore.h"

#include "platform/PreferencesDomain.h"
#include "settings/store/SettingsEntryObservation.h"

#include <QMetaObject>

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace quayline {

// One registration, shared by the registry, the SettingsObservation handle and a dispatch in
// progress, so it stays alive until the last of them lets go.
struct SettingsObservation::Entry {
    using Callback = std::function<void(const std::optional<platform::PlistValue>&,
                                        const std::optional<platform::PlistValue>&, bool)>;

    Entry(QString name, bool prior, Callback callback)
        : name(std::move(name))
        , prior(prior)
        , callback(std::move(callback)) {}

    const QString name;
    const bool prior;
    const Callback callback;
    // Held while calling back, so that releasing the observation waits for a running callback; recursive
    // because a callback may write the key again or release its own observation.
    std::recursive_mutex mutex;
    // Read and cleared under the mutex above. A dispatch may have copied the entry just before its
    // removal from the registry, and false makes it skip the callback.
    bool active = true;
};

namespace {

using EntryPointer = std::shared_ptr<SettingsObservation::Entry>;

struct Registry {
    // Guards the entries. It is not recursive, so holding it during a callback that adds or
    // releases an observation would lock it twice on one thread.
    std::mutex mutex;
    std::unordered_multimap<QString, EntryPointer> entries;

    // Keeps two installs from mixing their connections.
    std::mutex installMutex;
    QMetaObject::Connection aboutToChange;
    QMetaObject::Connection changed;
};

// Never destroyed: observations held by static objects may end after the other statics are gone.
Registry& registry() {
    static auto* instance = new Registry;
    return *instance;
}

std::atomic<platform::PreferencesDomain*> installedDomain{nullptr};

void dispatch(const QString& key, const std::optional<platform::PlistValue>& newValue,
              const std::optional<platform::PlistValue>& oldValue, bool isPrior) {
    // Shared copies let the callbacks run without the registry lock and keep an entry alive if its
    // observation is released meanwhile.
    std::vector<EntryPointer> targets;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        const auto [begin, end] = r.entries.equal_range(key);
        for (auto it = begin; it != end; ++it)
            if (!isPrior || it->second->prior) targets.push_back(it->second);
    }
    for (const auto& entry : targets) {
        std::lock_guard lock(entry->mutex);
        if (entry->active) entry->callback(newValue, oldValue, isPrior);
    }
}

std::unique_ptr<SettingsObservation> observeEntry(const AnySettingsKey& key, bool prior,
                                                  SettingsObservation::Entry::Callback callback,
                                                  const std::function<void()>& starting) {
    // Without a domain the entry is still registered and starts hearing changes once one is
    // installed.
    if (platform::PreferencesDomain* domain = SettingsStore::domain()) key.registerIn(*domain);
    auto entry = std::make_shared<SettingsObservation::Entry>(key.name(), prior, std::move(callback));
    // Changes made meanwhile on other threads wait until `starting` has run.
    std::lock_guard lock(entry->mutex);
    {
        auto& r = registry();
        std::lock_guard registryLock(r.mutex);
        // Added before `starting` reads the current value; in the other order, a change between
        // the read and the registration would be missed.
        r.entries.emplace(key.name(), entry);
    }
    if (starting) starting();
    return std::make_unique<SettingsObservation>(entry);
}

} // namespace

SettingsObservation::SettingsObservation(std::shared_ptr<Entry> entry)
    : m_entry(std::move(entry)) {}

SettingsObservation::~SettingsObservation() {
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        const auto [begin, end] = r.entries.equal_range(m_entry->name);
        for (auto it = begin; it != end; ++it) {
            // Several observations can share a key name, so the pointer picks out this one.
            if (it->second == m_entry) {
                r.entries.erase(it);
                break;
            }
        }
    }
    // Waits for a callback running on another thread. Inside the observation's own callback the
    // recursive lock is granted at once.
    std::lock_guard lock(m_entry->mutex);
    m_entry->active = false;
}

void SettingsStore::install(platform::PreferencesDomain* domain) {
    auto& r = registry();
    std::lock_guard lock(r.installMutex);
    // Without disconnecting, installing the same domain twice would call each observer twice per
    // change.
    QObject::disconnect(r.aboutToChange);
    QObject::disconnect(r.changed);
    installedDomain.store(domain);
    if (!domain) return;
    // Without a context object these connections are direct: observers hear on the writing thread.
    r.aboutToChange = QObject::connect(domain, &platform::PreferencesDomain::valueAboutToChange,
                                       [](const QString& key, const std::optional<platform::PlistValue>& oldValue) {
                                           // The new value is not passed on before a change, so
                                           // the old one fills both places.
                                           dispatch(key, oldValue, oldValue, true);
                                       });
    r.changed = QObject::connect(
        domain, &platform::PreferencesDomain::valueChanged,
        [](const QString& key, const std::optional<platform::PlistValue>& newValue,
           const std::optional<platform::PlistValue>& oldValue) { dispatch(key, newValue, oldValue, false); });
}

platform::PreferencesDomain* SettingsStore::domain() {
    return installedDomain.load();
}

void SettingsStore::remove(const AnySettingsKey& key) {
    storeValue(key, std::nullopt);
}

std::unique_ptr<SettingsChanges> SettingsStore::changes(const std::vector<const AnySettingsKey*>& keys,
                                                        bool beginAtOnce) {
    std::unique_ptr<SettingsChanges> stream(new SettingsChanges());
    SettingsChanges* target = stream.get();
    // Each listed key gets its own observation, so a key listed twice posts twice per change,
    // while beginAtOnce posts once however many keys there are.
    for (const AnySettingsKey* key : keys)
        target->m_observations.push_back(
            observeStored(*key, false, [target](const auto&, const auto&, bool) { target->post(); }, {}));
    if (beginAtOnce) target->post();
    return stream;
}

std::optional<platform::PlistValue> SettingsStore::storedValue(const AnySettingsKey& key) {
    platform::PreferencesDomain* domain = SettingsStore::domain();
    if (!domain) return std::nullopt;
    key.registerIn(*domain);
    return domain->value(key.name());
}

std::optional<platform::PlistValue> SettingsStore::persistentValue(const AnySettingsKey& key) {
    platform::PreferencesDomain* domain = SettingsStore::domain();
    if (!domain) return std::nullopt;
    return domain->persistentValue(key.name());
}

void SettingsStore::storeValue(const AnySettingsKey& key, const std::optional<platform::PlistValue>& stored) {
    platform::PreferencesDomain* domain = SettingsStore::domain();
    if (!domain) return;
    key.registerIn(*domain);
    if (stored)
        domain->setValue(key.name(), *stored);
    else
        domain->removeValue(key.name());
}

std::unique_ptr<SettingsObservation> SettingsStore::observeStored(const AnySettingsKey& key, bool prior,
                                                                  StoredCallback callback,
                                                                  const std::function<void()>& starting) {
    return observeEntry(key, prior, std::move(callback), starting);
}

std::unique_ptr<SettingsObservation> observeSettingsEntry(const AnySettingsKey& key, std::function<void()> callback) {
    return observeEntry(key, false,
                        [callback = std::move(callback)](const std::optional<platform::PlistValue>&,
                                                         const std::optional<platform::PlistValue>&,
                                                         bool) { callback(); },
                        {});
}

SettingsUpdateSequence::~SettingsUpdateSequence() {
    // Ended before the QObject part is destroyed, so that a change on another thread cannot post
    // to an object that is going away.
    m_observation.reset();
}

void SettingsUpdateSequence::post(QVariant value) {
    // Queued even on the sequence's own thread, so receivers run from its event loop and not
    // inside the write. Qt discards calls still queued when the sequence is destroyed.
    QMetaObject::invokeMethod(
        this, [this, value = std::move(value)] { Q_EMIT updated(value); }, Qt::QueuedConnection);
}

SettingsChanges::~SettingsChanges() {
    // Releasing the observations waits for their running callbacks, after which none can call post
    // on this object.
    m_observations.clear();
}

void SettingsChanges::post() {
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT changed(); }, Qt::QueuedConnection);
}

} // namespace quayline
