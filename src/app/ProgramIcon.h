#pragma once

#include <QIcon>

namespace quayline {

// The program's own icon, drawn at each size its windows carry (_NET_WM_ICON) and named in the installed theme
// by the desktop entry.
QIcon programIcon();

// The icon's name in the theme: the desktop entry's Icon key.
inline constexpr const char* programIconName = "com.vovudidazov.quayline";

} // namespace quayline
