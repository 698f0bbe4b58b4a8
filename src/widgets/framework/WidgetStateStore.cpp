/*
 * Holds the untyped half of the state stores: building keys, reading and writing the preferences,
 * and the table that shares one store per key. The typed stores call readStored and writeStored
 * and do the value coding themselves. Without a preferences domain, reads give nothing and writes
 * and the clean-up do nothing.
 */
#include "widgets/framework/WidgetStateStore.h"

#include "settings/store/SettingsStore.h"
#include "settings/store/StoredJsonWriter.h"

#include "platform/PreferencesDomain.h"

#include <QHash>

namespace quayline {

namespace {

const QString prefix = QStringLiteral("builtInWidget.");

// One store per full key, for the life of the process or until the clean-up drops it.
QHash<QString, std::shared_ptr<WidgetStateStoreBase>>& stores() {
    static QHash<QString, std::shared_ptr<WidgetStateStoreBase>> table;
    return table;
}

} // namespace

WidgetStateStoreBase::WidgetStateStoreBase(QString fullKey)
    : m_fullKey(std::move(fullKey)) {}

WidgetStateStoreBase::~WidgetStateStoreBase() = default;

QString WidgetStateStoreBase::fullKey(const QString& scope, const QString& key) {
    return prefix + scope + QLatin1Char('.') + key;
}

std::optional<QJsonValue> WidgetStateStoreBase::readStored() const {
    platform::PreferencesDomain* domain = SettingsStore::domain();
    if (!domain) return std::nullopt;
    const auto stored = domain->persistentValue(m_fullKey);
    // A missing entry and one that isn't data end the same way, and the typed store then uses its
    // default.
    const auto data = stored ? stored->toData() : std::nullopt;
    if (!data) return std::nullopt;
    return StoredJson::parse(*data);
}

void WidgetStateStoreBase::writeStored(const QJsonValue& json) const {
    platform::PreferencesDomain* domain = SettingsStore::domain();
    if (!domain) return;
    const auto text = StoredJsonWriter::write(json);
    if (!text) return; // NaN or infinity: keep what was saved
    domain->setValue(m_fullKey, *text);
}

std::shared_ptr<WidgetStateStoreBase> WidgetStateStoreBase::registered(const QString& fullKey) {
    // An unknown key gives a null pointer, which tells the typed store to make and register a new
    // one.
    return stores().value(fullKey);
}

void WidgetStateStoreBase::registerStore(const QString& fullKey, std::shared_ptr<WidgetStateStoreBase> store) {
    stores().insert(fullKey, std::move(store));
}

void WidgetStateStoreBase::reloadAllStored() {
    // A copy: a listener may make or drop stores while it hears of the change.
    const auto table = stores();
    // The copied pointers also keep each store alive until the loop ends, even if it is dropped
    // from the table meanwhile.
    for (const auto& store : table)
        store->reloadStored();
}

void WidgetStateStoreBase::removeOrphanedKeys(const QSet<QString>& keeping) {
    platform::PreferencesDomain* domain = SettingsStore::domain();
    if (!domain) return;
    for (const auto& [key, value] : domain->persistentSnapshot()) {
        if (!key.startsWith(prefix)) continue;
        const QStringView rest = QStringView(key).mid(prefix.size());
        // The scope ends at the first full stop: "builtInWidget.abc.x.y" has scope "abc", so the
        // scopes in `keeping` must contain none themselves.
        const qsizetype stop = rest.indexOf(QLatin1Char('.'));
        if (rest.isEmpty() || stop < 0) continue;
        if (keeping.contains(rest.left(stop).toString())) continue;
        domain->removeValue(key);
        // This releases only the table's share; a view still holding the store keeps it, while the
        // next request for the key makes a new one.
        stores().remove(key);
    }
}

} // namespace quayline
