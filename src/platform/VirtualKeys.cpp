#include "platform/VirtualKeys.h"

#include "platform/KeyTap.h"

#include <QChar>

#include <utility>

namespace platform {

namespace {

struct VirtualKey {
    quint32 code;
    quint32 keysym;
};

// Virtual key codes of the ANSI layout and the keysym at each position of a US keyboard.
constexpr VirtualKey virtualKeys[] = {
    {0, 'a'},      {1, 's'},      {2, 'd'},      {3, 'f'},      {4, 'h'},      {5, 'g'},      {6, 'z'},
    {7, 'x'},      {8, 'c'},      {9, 'v'},      {11, 'b'},     {12, 'q'},     {13, 'w'},     {14, 'e'},
    {15, 'r'},     {16, 'y'},     {17, 't'},     {18, '1'},     {19, '2'},     {20, '3'},     {21, '4'},
    {22, '6'},     {23, '5'},     {24, '='},     {25, '9'},     {26, '7'},     {27, '-'},     {28, '8'},
    {29, '0'},     {30, ']'},     {31, 'o'},     {32, 'u'},     {33, '['},     {34, 'i'},     {35, 'p'},
    {36, 0xff0d},  {37, 'l'},     {38, 'j'},     {39, '\''},    {40, 'k'},     {41, ';'},     {42, '\\'},
    {43, ','},     {44, '/'},     {45, 'n'},     {46, 'm'},     {47, '.'},     {48, 0xff09},  {49, ' '},
    {50, '`'},     {51, 0xff08},  {53, 0xff1b},  {76, 0xff8d},  {96, 0xffc2},  {97, 0xffc3},  {98, 0xffc4},
    {99, 0xffc0},  {100, 0xffc5}, {101, 0xffc6}, {103, 0xffc8}, {109, 0xffc7}, {111, 0xffc9}, {115, 0xff50},
    {116, 0xff55}, {117, 0xffff}, {118, 0xffc1}, {119, 0xff57}, {120, 0xffbf}, {121, 0xff56}, {122, 0xffbe},
    {123, 0xff51}, {124, 0xff53}, {125, 0xff54}, {126, 0xff52},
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

QString KeyTap::keyDisplayText(quint32 virtualKeyCode) {
    const auto keysym = VirtualKeys::keysymOf(virtualKeyCode);
    if (!keysym) return QString();
    if (*keysym > ' ' && *keysym < 0x7f) return QString(QChar(char16_t(*keysym))).toUpper();
    // The symbols keyboards and menus print for keys without a character.
    static constexpr std::pair<quint32, char16_t> symbols[] = {
        {0xff0d, u'\u21a9'}, {0xff8d, u'\u21a9'}, {0xff09, u'\u21e5'}, {0xff08, u'\u232b'}, {0xff1b, u'\u238b'},
        {0xffff, u'\u2326'}, {0xff51, u'\u2190'}, {0xff53, u'\u2192'}, {0xff54, u'\u2193'}, {0xff52, u'\u2191'},
    };
    if (*keysym == ' ') return QStringLiteral("Space");
    for (const auto& [named, symbol] : symbols)
        if (named == *keysym) return QString(QChar(symbol));
    // F1 to F12.
    if (*keysym >= 0xffbe && *keysym <= 0xffc9) return QStringLiteral("F%1").arg(*keysym - 0xffbe + 1);
    return QString();
}

} // namespace platform
