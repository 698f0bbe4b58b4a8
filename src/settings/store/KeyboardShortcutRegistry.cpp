#include "settings/store/KeyboardShortcutRegistry.h"

#include "settings/store/SettingsKey.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/StoredJson.h"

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
