#pragma once

#include "settings/store/ModifierKeySide.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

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

    // Built from a key code and the older style of modifier values (control 0x1000, option 0x800, shift 0x200,
    // command 0x100, added together); other bits are dropped.
    static KeyboardShortcut fromCarbon(std::uint16_t keyCode, quint32 carbonModifiers);
    // The older style of modifier values of KeyTapModifier bits.
    static quint32 carbonModifiers(quint64 modifiers);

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
    // Declares a name with its default: a name without a stored entry gets the default stored, once, so
    // an entry the user emptied stays empty. Answers whether it stored.
    static bool declare(const QString& name, const std::optional<KeyboardShortcut>& defaultShortcut);
    // The names that have a stored entry, emptied ones included, sorted.
    static QStringList storedNames();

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
