#pragma once

#include "platform/KeyTap.h"

#include <QString>
#include <QStringList>

#include <optional>

class QKeyEvent;

namespace quayline {

// Menu shortcuts as the apps' menus name them, held as a key and a mask: Shift 1, Alt 2, Super 4, and 8 when
// Ctrl is not held. Ctrl plays the part another desktop gives a Command key, so an app's Ctrl+S has mask 0.
struct MenuShortcut {
    static constexpr unsigned shiftBit = 1;
    static constexpr unsigned altBit = 2;
    static constexpr unsigned superBit = 4;
    static constexpr unsigned noCtrlBit = 8;
    static constexpr unsigned knownBits = 15;

    QString key;
    unsigned mask = noCtrlBit;

    // A chord of modifier and key names (keysym names such as "Control", "plus", or Qt's "Ctrl", "F5"), one Qt
    // key text ("Ctrl+Shift+S") or one GTK accelerator ("<Primary><Shift>s"). Nothing without a key.
    static std::optional<MenuShortcut> parse(const QStringList& parts);

    // The Qt key of a key name; nothing for a name no key has.
    static std::optional<int> qtKey(const QString& key);
    // "Ctrl+Shift+S"; nothing when the key has no Qt key.
    static std::optional<QString> display(const QString& key, unsigned mask);
    // Whether a key press is this key with exactly these modifiers. Only key presses match.
    static bool matches(const QKeyEvent& event, const QString& key, unsigned mask);

    // The same for the key taps, which know a key by its virtual key code: the key whose symbol in the current
    // layout is the one a US keyboard has there. Keys without such a position (F13, "+") have no chord.
    static std::optional<platform::KeyChord> keyChord(const QString& key, unsigned mask);
    static bool matches(const platform::KeyTapEvent& event, const QString& key, unsigned mask);

    bool operator==(const MenuShortcut&) const = default;
};

} // namespace quayline
