/*
 * Turns the shortcut texts found in app menus into a key name with a modifier mask, then shows
 * such a pair as text or tests key events against it. Texts come in through parse; the other
 * public methods take a stored key and mask and resolve the name again through qtKey, so two
 * spellings of one key meet at the same Qt key. Qt key events are compared by that code, key-tap
 * events by a virtual key code that keyChord reaches through a keysym. What cannot be resolved
 * gives nullopt or false.
 */
#include "services/menus/MenuShortcut.h"

#include "platform/VirtualKeys.h"

#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QRegularExpression>

namespace quayline {

namespace {

enum class Modifier { ctrl, shift, alt, super_ };

// Case is folded first, and left and right keys count as one modifier. Nullopt only means that the
// name is no modifier: in a list of parts, parse then takes it for the key, while between angle
// brackets it makes the whole text fail.
std::optional<Modifier> modifierNamed(QString name) {
    name = name.toLower();
    if (name == QLatin1String("control") || name == QLatin1String("ctrl") || name == QLatin1String("primary") ||
        name == QLatin1String("control_l") || name == QLatin1String("control_r"))
        return Modifier::ctrl;
    if (name == QLatin1String("shift") || name == QLatin1String("shift_l") || name == QLatin1String("shift_r"))
        return Modifier::shift;
    if (name == QLatin1String("alt") || name == QLatin1String("mod1") || name == QLatin1String("alt_l") ||
        name == QLatin1String("alt_r"))
        return Modifier::alt;
    // Meta goes with Super because fromKeyText files Qt's MetaModifier under the same bit, so both
    // routes give one mask.
    if (name == QLatin1String("super") || name == QLatin1String("meta") || name == QLatin1String("mod4") ||
        name == QLatin1String("hyper") || name == QLatin1String("super_l") || name == QLatin1String("super_r"))
        return Modifier::super_;
    return std::nullopt;
}

// Keysym names of keys whose Qt name differs; letters, digits and function keys read the same in both.
const QHash<QString, int>& keysymKeys() {
    // Built on the first call and shared afterwards. The lookup minds case, but a miss is not the
    // end: qtKey then hands the name to QKeySequence.
    static const QHash<QString, int> keys{
        {QStringLiteral("plus"), Qt::Key_Plus},
        {QStringLiteral("minus"), Qt::Key_Minus},
        {QStringLiteral("equal"), Qt::Key_Equal},
        {QStringLiteral("comma"), Qt::Key_Comma},
        {QStringLiteral("period"), Qt::Key_Period},
        {QStringLiteral("slash"), Qt::Key_Slash},
        {QStringLiteral("backslash"), Qt::Key_Backslash},
        {QStringLiteral("semicolon"), Qt::Key_Semicolon},
        {QStringLiteral("colon"), Qt::Key_Colon},
        {QStringLiteral("apostrophe"), Qt::Key_Apostrophe},
        {QStringLiteral("quotedbl"), Qt::Key_QuoteDbl},
        {QStringLiteral("grave"), Qt::Key_QuoteLeft},
        {QStringLiteral("asciitilde"), Qt::Key_AsciiTilde},
        {QStringLiteral("bracketleft"), Qt::Key_BracketLeft},
        {QStringLiteral("bracketright"), Qt::Key_BracketRight},
        {QStringLiteral("braceleft"), Qt::Key_BraceLeft},
        {QStringLiteral("braceright"), Qt::Key_BraceRight},
        {QStringLiteral("parenleft"), Qt::Key_ParenLeft},
        {QStringLiteral("parenright"), Qt::Key_ParenRight},
        {QStringLiteral("less"), Qt::Key_Less},
        {QStringLiteral("greater"), Qt::Key_Greater},
        {QStringLiteral("question"), Qt::Key_Question},
        {QStringLiteral("exclam"), Qt::Key_Exclam},
        {QStringLiteral("at"), Qt::Key_At},
        {QStringLiteral("numbersign"), Qt::Key_NumberSign},
        {QStringLiteral("dollar"), Qt::Key_Dollar},
        {QStringLiteral("percent"), Qt::Key_Percent},
        {QStringLiteral("asciicircum"), Qt::Key_AsciiCircum},
        {QStringLiteral("ampersand"), Qt::Key_Ampersand},
        {QStringLiteral("asterisk"), Qt::Key_Asterisk},
        {QStringLiteral("underscore"), Qt::Key_Underscore},
        {QStringLiteral("bar"), Qt::Key_Bar},
        {QStringLiteral("space"), Qt::Key_Space},
        {QStringLiteral("BackSpace"), Qt::Key_Backspace},
        {QStringLiteral("Return"), Qt::Key_Return},
        {QStringLiteral("KP_Enter"), Qt::Key_Enter},
        {QStringLiteral("Escape"), Qt::Key_Escape},
        {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Delete"), Qt::Key_Delete},
        {QStringLiteral("Insert"), Qt::Key_Insert},
        {QStringLiteral("Home"), Qt::Key_Home},
        {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("Page_Up"), Qt::Key_PageUp},
        {QStringLiteral("Prior"), Qt::Key_PageUp},
        {QStringLiteral("Page_Down"), Qt::Key_PageDown},
        {QStringLiteral("Next"), Qt::Key_PageDown},
        {QStringLiteral("Left"), Qt::Key_Left},
        {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("Up"), Qt::Key_Up},
        {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Print"), Qt::Key_Print},
        {QStringLiteral("Menu"), Qt::Key_Menu},
    };
    return keys;
}

// The Ctrl bit is stored the other way round, set when Ctrl is absent. Ctrl+Shift+S gives 1,
// Alt+F4 gives 2 | 8 = 10 and a bare F5 gives 8, so mask 0 means Ctrl alone, not a lack of
// modifiers.
unsigned maskOf(bool ctrl, bool shift, bool alt, bool super_) {
    return (shift ? MenuShortcut::shiftBit : 0u) | (alt ? MenuShortcut::altBit : 0u) |
           (super_ ? MenuShortcut::superBit : 0u) | (ctrl ? 0u : MenuShortcut::noCtrlBit);
}

std::optional<MenuShortcut> fromKeyText(const QString& text) {
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // A sequence can hold several chords, as "Ctrl+K, Ctrl+C" does with a count of 2; one key and
    // mask cannot express those.
    if (sequence.count() != 1) return std::nullopt;
    const QKeyCombination combination = sequence[0];
    if (combination.key() == Qt::Key_unknown || combination.key() == 0) return std::nullopt;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    // The key is written back without its modifiers, in the portable spelling that qtKey can read
    // again: "Ctrl+Shift+S" becomes key "S" with mask 1.
    return MenuShortcut{QKeySequence(combination.key()).toString(QKeySequence::PortableText),
                        maskOf(modifiers & Qt::ControlModifier, modifiers & Qt::ShiftModifier,
                               modifiers & Qt::AltModifier, modifiers & Qt::MetaModifier)};
}

} // namespace

std::optional<MenuShortcut> MenuShortcut::parse(const QStringList& parts) {
    bool ctrl = false, shift = false, alt = false, super_ = false;
    QString key;
    const auto note = [&](Modifier modifier) {
        switch (modifier) {
        case Modifier::ctrl:
            ctrl = true;
            break;
        case Modifier::shift:
            shift = true;
            break;
        case Modifier::alt:
            alt = true;
            break;
        case Modifier::super_:
            super_ = true;
            break;
        }
    };
    // A lone "<" comes in here too; the pattern does not match it, so the loop body does not run
    // and "<" itself is the key.
    if (parts.size() == 1 && parts.first().startsWith(u'<')) {
        static const QRegularExpression modifierPattern(QStringLiteral("^<([^>]+)>"));
        QString rest = parts.first();
        // Each pass takes one bracketed name off the front: "<Primary><Shift>s" notes Ctrl, then
        // Shift, and leaves "s".
        for (auto match = modifierPattern.match(rest); match.hasMatch(); match = modifierPattern.match(rest)) {
            const auto modifier = modifierNamed(match.captured(1));
            // Skipping an unknown modifier would leave a shortcut that answers to the wrong key
            // press, so the whole text is refused.
            if (!modifier) return std::nullopt;
            note(*modifier);
            rest.remove(0, match.capturedLength());
        }
        key = rest;
    } else if (parts.size() == 1 && parts.first().size() > 1 && parts.first().contains(u'+')) {
        // The length test keeps a lone "+" out of this branch; it falls to the one below and
        // becomes the key.
        return fromKeyText(parts.first());
    } else {
        // Modifiers may stand anywhere in the list and repeat without effect; the first other name
        // is the key. A single name such as "F5" ends here too, with mask 8.
        for (const QString& part : parts) {
            if (const auto modifier = modifierNamed(part))
                note(*modifier);
            else if (key.isEmpty())
                key = part;
            else
                return std::nullopt; // two keys: not a chord
        }
    }
    // The key is still empty after an empty list or after modifiers alone, such as "<Primary>"
    // with nothing behind it.
    if (key.isEmpty() || !qtKey(key)) return std::nullopt;
    // The key keeps the spelling it came in: "s" from here and "S" from fromKeyText differ as
    // text, though qtKey gives 0x53 for both.
    return MenuShortcut{key, maskOf(ctrl, shift, alt, super_)};
}

std::optional<int> MenuShortcut::qtKey(const QString& key) {
    if (key.isEmpty()) return std::nullopt;
    // Qt's codes for the basic Latin letters are those of the capitals, so "s" gives 0x53,
    // Qt::Key_S; digits and signs pass unchanged.
    if (key.size() == 1) return int(key.at(0).toUpper().unicode());
    if (const auto named = keysymKeys().constFind(key); named != keysymKeys().cend()) return *named;
    const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
    // Text that brings its own modifiers, such as "Ctrl+S", is a chord and not a key name.
    if (sequence.count() != 1 || sequence[0].keyboardModifiers() != Qt::NoModifier) return std::nullopt;
    const int code = int(sequence[0].key());
    if (code == 0 || code == Qt::Key_unknown) return std::nullopt;
    return code;
}

// Undoes maskOf: "F4" with mask 10 has the no-Ctrl and Alt bits and reads as Alt+F4. The native
// text may vary with platform and language, so it is for showing, not for storing.
std::optional<QString> MenuShortcut::display(const QString& key, unsigned mask) {
    const std::optional<int> code = qtKey(key);
    if (!code) return std::nullopt;
    Qt::KeyboardModifiers modifiers;
    if (!(mask & noCtrlBit)) modifiers |= Qt::ControlModifier;
    if (mask & shiftBit) modifiers |= Qt::ShiftModifier;
    if (mask & altBit) modifiers |= Qt::AltModifier;
    if (mask & superBit) modifiers |= Qt::MetaModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(*code))).toString(QKeySequence::NativeText);
}

bool MenuShortcut::matches(const QKeyEvent& event, const QString& key, unsigned mask) {
    if (event.type() != QEvent::KeyPress) return false;
    const std::optional<int> code = qtKey(key);
    if (!code || event.key() != *code) return false;
    const Qt::KeyboardModifiers held = event.modifiers();
    // The modifiers must agree both ways: mask 1 wants Ctrl and Shift down and also Alt and Super
    // up. Other Qt modifiers, such as the keypad one, are not looked at.
    return bool(held & Qt::ControlModifier) == !(mask & noCtrlBit) &&
           bool(held & Qt::ShiftModifier) == bool(mask & shiftBit) &&
           bool(held & Qt::AltModifier) == bool(mask & altBit) &&
           bool(held & Qt::MetaModifier) == bool(mask & superBit);
}

namespace {

// The keysym a US keyboard prints for a Qt key: its character for the printable ones, else the named key's.
std::optional<quint32> keysymOfQtKey(int key) {
    // In this range Qt key codes, characters and keysyms share their numbers, except that Qt uses
    // the capital and an unshifted key gives the small letter: Key_S, 0x53, becomes 0x73.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) return quint32(QChar(char16_t(key)).toLower().unicode());
    // Both series run without gaps, so F5 is 0xffbe + 4 = 0xffc2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return quint32(0xffbe + (key - Qt::Key_F1));
    static const QHash<int, quint32> named{
        {Qt::Key_Return, 0xff0d}, {Qt::Key_Enter, 0xff8d},    {Qt::Key_Tab, 0xff09},  {Qt::Key_Backspace, 0xff08},
        {Qt::Key_Escape, 0xff1b}, {Qt::Key_Delete, 0xffff},   {Qt::Key_Home, 0xff50}, {Qt::Key_End, 0xff57},
        {Qt::Key_PageUp, 0xff55}, {Qt::Key_PageDown, 0xff56}, {Qt::Key_Left, 0xff51}, {Qt::Key_Up, 0xff52},
        {Qt::Key_Right, 0xff53},  {Qt::Key_Down, 0xff54},
    };
    // A key outside the two ranges and this table, such as Insert, ends without a keysym and so
    // without a chord.
    if (const auto found = named.constFind(key); found != named.cend()) return *found;
    return std::nullopt;
}

// The flags a chord can hold. An event's other flag bits are cleared with this before comparing,
// or they would spoil an otherwise equal chord.
constexpr quint64 chordModifiers = platform::KeyTapModifier::shift | platform::KeyTapModifier::control |
                                   platform::KeyTapModifier::option | platform::KeyTapModifier::command;

} // namespace

// Goes from name to Qt key to keysym to virtual key, for "s" by way of 0x53 and 0x73. A miss at
// one step passes nullopt down to the single test below.
std::optional<platform::KeyChord> MenuShortcut::keyChord(const QString& key, unsigned mask) {
    const std::optional<int> code = qtKey(key);
    const std::optional<quint32> keysym = code ? keysymOfQtKey(*code) : std::nullopt;
    const std::optional<quint32> virtualKey = keysym ? platform::VirtualKeys::virtualKeyOf(*keysym) : std::nullopt;
    if (!virtualKey) return std::nullopt;
    quint64 flags = 0;
    if (!(mask & noCtrlBit)) flags |= platform::KeyTapModifier::control;
    if (mask & shiftBit) flags |= platform::KeyTapModifier::shift;
    if (mask & altBit) flags |= platform::KeyTapModifier::option;
    if (mask & superBit) flags |= platform::KeyTapModifier::command;
    return platform::KeyChord{*virtualKey, flags};
}

bool MenuShortcut::matches(const platform::KeyTapEvent& event, const QString& key, unsigned mask) {
    if (event.type != platform::KeyTapEventType::keyDown) return false;
    const std::optional<platform::KeyChord> chord = keyChord(key, mask);
    // Equality after masking asks for exactly the chord's modifiers: an additional Shift fails, a
    // flag outside the four does not.
    return chord && chord->keyCode == event.keyCode && chord->modifierFlags == (event.modifierFlags & chordModifiers);
}

} // namespace quayline
