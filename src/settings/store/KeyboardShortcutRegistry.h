#pragma once

#include "settings/store/ModifierKeySide.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace quayline {

class AnySettingsKey;

// A recorded global shortcut: a virtual key code and the modifiers held with it (KeyTapModifier bits of
// shift, control, option and command).
struct KeyboardShortcut {
    std::uint16_t keyCode = 0;
    quint64 modifiers = 0;

    static constexpr quint64 modifierMask = 0x1E0000;

    // {"keyCode", "modifiers"}; both required.
    QJsonObject toJson() const;
    static std::optional<KeyboardShortcut> fromJson(const QJsonObject& object);

    bool operator==(const KeyboardShortcut&) const = default;
};

// The named global shortcuts of the application: one preferences entry per name, `shortcut.<name>`, holding
// the shortcut's JSON record, or an empty record where the user cleared the shortcut. Also the flag that a
// shortcut is being recorded and the modifier side that matching uses. Main thread only.
class KeyboardShortcutRegistry {
public:
    // The recorded shortcut; none when nothing is stored or the user cleared it.
    static std::optional<KeyboardShortcut> shortcut(const QString& name);
    // Whether an entry is stored for the name, an emptied one included.
    static bool hasStoredEntry(const QString& name);
    // Stores the shortcut, or an emptied entry for none.
    static void setShortcut(const QString& name, const std::optional<KeyboardShortcut>& shortcut);
    // Forgets the entry altogether.
    static void removeShortcut(const QString& name);

    // The preferences entry of a name, for observers.
    static QString storedName(const QString& name) { return QStringLiteral("shortcut.") + name; }
    static const AnySettingsKey& storedEntry(const QString& name);

    // Set while any recorder in the application is recording a shortcut.
    static bool isRecording();
    static void setRecording(bool recording);

    // Which side's modifier keys count when a shortcut with that modifier is matched.
    static ModifierKeySide modifierSide();
    static void setModifierSide(ModifierKeySide side);
};

} // namespace quayline
