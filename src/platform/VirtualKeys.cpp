#include "platform/VirtualKeys.h"

#include "platform/KeyTap.h"

#include <QChar>
#include <QCoreApplication>
#include <QStringList>

#include <xkbcommon/xkbcommon.h>

#include <array>

#include <utility>

namespace platform {

namespace {

struct VirtualKey {
    quint32 code;
    quint32 keysym;
};

// Virtual key codes of the ANSI layout and the keysym at each position of a US keyboard.
constexpr VirtualKey virtualKeys[] = {
    {0, 'a'},
    {1, 's'},
    {2, 'd'},
    {3, 'f'},
    {4, 'h'},
    {5, 'g'},
    {6, 'z'},
    {7, 'x'},
    {8, 'c'},
    {9, 'v'},
    {11, 'b'},
    {12, 'q'},
    {13, 'w'},
    {14, 'e'},
    {15, 'r'},
    {16, 'y'},
    {17, 't'},
    {18, '1'},
    {19, '2'},
    {20, '3'},
    {21, '4'},
    {22, '6'},
    {23, '5'},
    {24, '='},
    {25, '9'},
    {26, '7'},
    {27, '-'},
    {28, '8'},
    {29, '0'},
    {30, ']'},
    {31, 'o'},
    {32, 'u'},
    {33, '['},
    {34, 'i'},
    {35, 'p'},
    {36, 0xff0d},
    {37, 'l'},
    {38, 'j'},
    {39, '\''},
    {40, 'k'},
    {41, ';'},
    {42, '\\'},
    {43, ','},
    {44, '/'},
    {45, 'n'},
    {46, 'm'},
    {47, '.'},
    {48, 0xff09},
    {49, ' '},
    {50, '`'},
    {51, 0xff08},
    {53, 0xff1b},
    {76, 0xff8d},
    {96, 0xffc2},
    {97, 0xffc3},
    {98, 0xffc4},
    {99, 0xffc0},
    {100, 0xffc5},
    {101, 0xffc6},
    {103, 0xffc8},
    {109, 0xffc7},
    {111, 0xffc9},
    {115, 0xff50},
    {116, 0xff55},
    {117, 0xffff},
    {118, 0xffc1},
    {119, 0xff57},
    {120, 0xffbf},
    {121, 0xff56},
    {122, 0xffbe},
    {123, 0xff51},
    {124, 0xff53},
    {125, 0xff54},
    {126, 0xff52},
    // The keypad (digits as with Num Lock on; Clear is the keypad's 5 without it), Help as Insert, F13 to F20.
    {82, 0xffb0},
    {83, 0xffb1},
    {84, 0xffb2},
    {85, 0xffb3},
    {86, 0xffb4},
    {87, 0xffb5},
    {88, 0xffb6},
    {89, 0xffb7},
    {91, 0xffb8},
    {92, 0xffb9},
    {65, 0xffae},
    {75, 0xffaf},
    {67, 0xffaa},
    {69, 0xffab},
    {78, 0xffad},
    {81, 0xffbd},
    {71, 0xff0b},
    {114, 0xff63},
    {105, 0xffca},
    {107, 0xffcb},
    {113, 0xffcc},
    {106, 0xffcd},
    {64, 0xffce},
    {79, 0xffcf},
    {80, 0xffd0},
    {90, 0xffd1},
    // Modifier keys: Super is Command, Alt is Option.
    {55, 0xffeb},
    {54, 0xffec},
    {56, 0xffe1},
    {60, 0xffe2},
    {57, 0xffe5},
    {58, 0xffe9},
    {61, 0xffea},
    {59, 0xffe3},
    {62, 0xffe4},
};

constexpr char16_t keycap = u'\u20e3';

struct KeyName {
    quint32 code;
    const char16_t* text;
};

// Keys whose name is a symbol rather than the character they type.
constexpr KeyName fixedNames[] = {
    {36, u"\u21a9"},  {51, u"\u232b"},   {117, u"\u2326"},      {119, u"\u2198"},
    {53, u"\u238b"},  {114, u"?\u20dd"}, {115, u"\u2196"},      {48, u"\u21e5"},
    {116, u"\u21de"}, {121, u"\u21df"},  {126, u"\u2191"},      {124, u"\u2192"},
    {125, u"\u2193"}, {123, u"\u2190"},  {71, u"\u2612\u20e3"}, {76, u"\u21a9\u20e3"},
};

// Modifier keys pressed alone read as they do in combinations ("Super", not a symbol the desktop does not print).
constexpr std::pair<quint32, quint64> modifierKeys[] = {
    {54, KeyTapModifier::command}, {55, KeyTapModifier::command}, {56, KeyTapModifier::shift},
    {60, KeyTapModifier::shift},   {58, KeyTapModifier::option},  {61, KeyTapModifier::option},
    {59, KeyTapModifier::control}, {62, KeyTapModifier::control},
};

// F1 to F20.
constexpr std::array<quint32, 20> functionKeys{122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                               103, 111, 105, 107, 113, 106, 64, 79,  80,  90};

// The keypad's digits and signs, each shown in a keycap.
constexpr std::pair<quint32, char16_t> keypadKeys[] = {
    {82, u'0'}, {83, u'1'}, {84, u'2'}, {85, u'3'}, {86, u'4'}, {87, u'5'}, {88, u'6'}, {89, u'7'},
    {91, u'8'}, {92, u'9'}, {65, u'.'}, {75, u'/'}, {67, u'*'}, {69, u'+'}, {78, u'-'}, {81, u'='},
};

} // namespace

std::optional<quint32> VirtualKeys::keysymOf(quint32 virtualKeyCode) {
    for (const VirtualKey& key : virtualKeys)
        if (key.code == virtualKeyCode) return key.keysym;
    return std::nullopt;
}

std::optional<quint32> VirtualKeys::virtualKeyOf(quint32 keysym) {
    if (keysym >= 'A' && keysym <= 'Z') keysym += 'a' - 'A';
    for (const VirtualKey& key : virtualKeys)
        if (key.keysym == keysym) return key.code;
    return std::nullopt;
}

std::shared_ptr<void> KeyTap::watchRefusedKeys(std::function<void()> observer) {
    auto watcher = std::make_shared<std::function<void()>>(std::move(observer));
    std::erase_if(m_refusedKeysWatchers, [](const auto& watch) { return watch.expired(); });
    m_refusedKeysWatchers.push_back(watcher);
    return watcher;
}

void KeyTap::refusedKeysChanged() {
    // A watcher may drop its own handle or another's while it runs.
    const std::vector<std::weak_ptr<std::function<void()>>> watchers = m_refusedKeysWatchers;
    for (const auto& watch : watchers)
        if (const auto watcher = watch.lock()) (*watcher)();
}

QString KeyTap::keyDisplayText(quint32 virtualKeyCode) {
    for (const auto& [code, modifier] : modifierKeys)
        if (code == virtualKeyCode) return modifierDisplayName(modifier);
    for (const KeyName& name : fixedNames)
        if (name.code == virtualKeyCode) return QString::fromUtf16(name.text);
    for (std::size_t index = 0; index < functionKeys.size(); ++index)
        if (functionKeys[index] == virtualKeyCode) return QStringLiteral("F%1").arg(index + 1);
    for (const auto& [code, character] : keypadKeys)
        if (code == virtualKeyCode) return QString(QChar(character)) + QChar(keycap);
    const auto keysym = VirtualKeys::keysymOf(virtualKeyCode);
    if (!keysym) return QString();
    if (*keysym == ' ') return QCoreApplication::translate("KeyTap", "Space", "Name of the space key");
    // The character the key types, as the keyboard library spells it.
    char utf8[8] = {};
    if (xkb_keysym_to_utf8(*keysym, utf8, sizeof utf8) <= 1) return QString();
    const QString text = QString::fromUtf8(utf8).toUpper();
    return text.size() == 1 ? text : QString();
}

QString KeyTap::modifierDisplayName(quint64 modifier) {
    switch (modifier) {
    case KeyTapModifier::control:
        return QCoreApplication::translate("KeyTap", "Ctrl", "Modifier key name");
    case KeyTapModifier::option:
        return QCoreApplication::translate("KeyTap", "Alt", "Modifier key name");
    case KeyTapModifier::shift:
        return QCoreApplication::translate("KeyTap", "Shift", "Modifier key name");
    case KeyTapModifier::command:
        return QCoreApplication::translate("KeyTap", "Super", "Modifier key name");
    }
    return QString();
}

QString KeyTap::chordDisplayText(const KeyChord& chord) {
    QStringList parts;
    for (const quint64 modifier :
         {KeyTapModifier::control, KeyTapModifier::option, KeyTapModifier::shift, KeyTapModifier::command})
        if (chord.modifierFlags & modifier) parts << modifierDisplayName(modifier);
    parts << keyDisplayTextOrCode(chord.keyCode);
    return parts.join(QLatin1Char('+'));
}

QString KeyTap::keyDisplayTextOrCode(quint32 virtualKeyCode) {
    const QString name = keyDisplayText(virtualKeyCode);
    if (!name.isEmpty()) return name;
    return QCoreApplication::translate("KeyTap", "Key %1", "Name of a key without a name").arg(virtualKeyCode);
}

} // namespace platform
