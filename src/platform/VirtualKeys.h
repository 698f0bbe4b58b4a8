#pragma once

#include <QtGlobal>

#include <optional>

namespace platform {

// Virtual key codes are the ANSI layout's key positions (Return = 36, the slash key = 44). A key is known by the
// X keysym a US keyboard has at that position; these convert between the two.
namespace VirtualKeys {
std::optional<quint32> keysymOf(quint32 virtualKeyCode);
// Letters of either case.
std::optional<quint32> virtualKeyOf(quint32 keysym);
} // namespace VirtualKeys

} // namespace platform
