/*
 * Converts single-key preview bindings to JSON and back, supplies the built-in ones and lists the
 * key codes that a recorded binding may not take. Merging a stored list with the built-ins is left
 * to the shared reconcileWithDefaults helper. The reserved set is built anew on each call, because
 * part of it follows the current window-cycling keys.
 */
#include "model/PreviewKeyboardActionBinding.h"

#include "model/DefaultsReconcilable.h"
#include "model/WindowCycleKeyCodes.h"
#include "settings/store/StoredJson.h"

namespace quayline {

QJsonObject PreviewKeyboardActionBinding::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), qint64(id)},
        {QStringLiteral("action"), StoredJson::fromOption(action)},
        {QStringLiteral("keyCode"), int(keyCode)},
        {QStringLiteral("isEnabled"), isEnabled},
    };
}

std::optional<PreviewKeyboardActionBinding> PreviewKeyboardActionBinding::fromJson(const QJsonObject& object) {
    const auto id = StoredJson::toInteger<std::int64_t>(object.value(QLatin1String("id")));
    const auto action = StoredJson::toOption<PreviewAction>(object.value(QLatin1String("action")));
    const auto keyCode = StoredJson::toInteger<std::uint16_t>(object.value(QLatin1String("keyCode")));
    const QJsonValue enabled = object.value(QLatin1String("isEnabled"));
    // One missing or unreadable member rejects the whole binding; no field falls back to its
    // default here.
    if (!id || !action || !keyCode || !enabled.isBool()) return std::nullopt;
    return PreviewKeyboardActionBinding{*id, *action, *keyCode, enabled.toBool()};
}

const std::vector<PreviewKeyboardActionBinding>& PreviewKeyboardActionBinding::defaultBindings() {
    static const std::vector<PreviewKeyboardActionBinding> bindings{
        {0, PreviewAction::close, 12, true},     // Q
        {1, PreviewAction::minimize, 46, true},  // M
        {2, PreviewAction::fullscreen, 3, true}, // F
    };
    return bindings;
}

std::optional<std::vector<PreviewKeyboardActionBinding>>
PreviewKeyboardActionBinding::reconcile(const std::vector<PreviewKeyboardActionBinding>& stored) {
    return reconcileWithDefaults(stored);
}

std::set<std::uint16_t> PreviewKeyboardActionBinding::reservedKeyCodes() {
    // Escape, left, right, up, down, Return, keypad Enter, Delete, Tab.
    std::set<std::uint16_t> codes{53, 123, 124, 126, 125, 36, 76, 51, 48};
    // Either cycling key may have no code, and then adds nothing. A key that equals one of the
    // nine fixed codes, such as 48, changes nothing either, since a set keeps one copy.
    if (const auto confirm = currentWindowCycleConfirmKeyCode()) codes.insert(*confirm);
    if (const auto back = currentWindowCycleBackKeyCode()) codes.insert(*back);
    return codes;
}

} // namespace quayline
