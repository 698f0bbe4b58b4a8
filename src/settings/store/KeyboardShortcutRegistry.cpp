#include "settings/store/KeyboardShortcutRegistry.h"

#include "settings/store/SettingsKey.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/StoredJson.h"

#include "platform/PreferencesDomain.h"

#include <QHash>

#include <memory>

namespace quayline {
namespace {

// Keys are made per name on first use and kept for the process, as declared keys are.
const SettingsKey<QString>& entryKey(const QString& name) {
    static QHash<QString, std::shared_ptr<SettingsKey<QString>>> keys;
    auto& key = keys[name];
    if (!key) key = std::make_shared<SettingsKey<QString>>(KeyboardShortcutRegistry::storedName(name), QString());
    return *key;
}

bool recordingFlag = false;
ModifierKeySide modifierSideValue = ModifierKeySide::both;

} // namespace

namespace {

struct CarbonBit {
    quint64 modifier;
    quint32 carbon;
};
// Shift, control, option, command.
constexpr CarbonBit carbonBits[] = {{0x20000, 0x200}, {0x40000, 0x1000}, {0x80000, 0x800}, {0x100000, 0x100}};

} // namespace

KeyboardShortcut KeyboardShortcut::fromCarbon(std::uint16_t keyCode, quint32 carbonModifiers) {
    KeyboardShortcut shortcut{keyCode, 0};
    for (const CarbonBit& bit : carbonBits)
        if (carbonModifiers & bit.carbon) shortcut.modifiers |= bit.modifier;
    return shortcut;
}

quint32 KeyboardShortcut::carbonModifiers(quint64 modifiers) {
    quint32 carbon = 0;
    for (const CarbonBit& bit : carbonBits)
        if (modifiers & bit.modifier) carbon += bit.carbon;
    return carbon;
}

QJsonObject KeyboardShortcut::toJson() const {
    return QJsonObject{{QStringLiteral("keyCode"), int(keyCode)}, {QStringLiteral("modifiers"), double(modifiers)}};
}

std::optional<KeyboardShortcut> KeyboardShortcut::fromJson(const QJsonObject& object) {
    const auto keyCode = StoredJson::toInteger<std::uint16_t>(object.value(QStringLiteral("keyCode")));
    const auto modifiers = StoredJson::toInteger<quint64>(object.value(QStringLiteral("modifiers")));
    if (!keyCode || !modifiers) return std::nullopt;
    return KeyboardShortcut{*keyCode, *modifiers & modifierMask};
}

std::optional<KeyboardShortcut> KeyboardShortcutRegistry::shortcut(const QString& name) {
    const QString text = SettingsStore::read(entryKey(name));
    if (text.isEmpty()) return std::nullopt;
    const auto json = StoredJson::parse(text.toUtf8());
    if (!json || !json->isObject()) return std::nullopt;
    return KeyboardShortcut::fromJson(json->toObject());
}

bool KeyboardShortcutRegistry::hasStoredEntry(const QString& name) {
    return !SettingsStore::read(entryKey(name)).isEmpty();
}

void KeyboardShortcutRegistry::setShortcut(const QString& name, const std::optional<KeyboardShortcut>& shortcut) {
    const auto text = StoredJson::encode(shortcut ? shortcut->toJson() : QJsonObject());
    if (text) SettingsStore::write(entryKey(name), *text);
}

void KeyboardShortcutRegistry::removeShortcut(const QString& name) {
    SettingsStore::remove(entryKey(name));
}

bool KeyboardShortcutRegistry::declare(const QString& name, const std::optional<KeyboardShortcut>& defaultShortcut) {
    if (!defaultShortcut || hasStoredEntry(name)) return false;
    setShortcut(name, defaultShortcut);
    return true;
}

QStringList KeyboardShortcutRegistry::storedNames() {
    QStringList names;
    const platform::PreferencesDomain* domain = SettingsStore::domain();
    if (!domain) return names;
    const QString prefix = storedName(QString());
    for (const auto& [key, value] : domain->persistentSnapshot())
        if (key.startsWith(prefix) && key.size() > prefix.size() && hasStoredEntry(key.mid(prefix.size())))
            names << key.mid(prefix.size());
    names.sort();
    return names;
}

const AnySettingsKey& KeyboardShortcutRegistry::storedEntry(const QString& name) {
    return entryKey(name);
}

bool KeyboardShortcutRegistry::isRecording() {
    return recordingFlag;
}

void KeyboardShortcutRegistry::setRecording(bool recording) {
    recordingFlag = recording;
}

ModifierKeySide KeyboardShortcutRegistry::modifierSide() {
    return modifierSideValue;
}

void KeyboardShortcutRegistry::setModifierSide(ModifierKeySide side) {
    modifierSideValue = side;
}

} // namespace quayline
