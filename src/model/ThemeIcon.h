#pragma once

#include "model/IconImage.h"

#include <QStringList>

#include <optional>

namespace quayline {

// The stand-ins for an icon that cannot be found.
enum class GenericIcon { application, fileManager };

// Pictures from the desktop's icon theme: the one place where dock items' icons are looked up there.
struct ThemeIcon {
    static constexpr int side = 128; // rendered and drawn at this many pixels and points

    // The first of `names` that the icon theme has; nothing when it has none of them, and without a
    // GUI application or off its thread, as icon themes render through QPixmap.
    static std::optional<IconImage> find(const QStringList& names);
    // The icon theme names a symbol is drawn from, best first. Symbols the table does not know are taken
    // as theme names themselves (a link's own icon name may be one).
    static QStringList namesForSymbol(const QString& symbol);
    // The symbol from the icon theme where the table names theme pictures for it, else the symbol catalogue's
    // glyph on a plain tile of our own, else the theme's icon of that name, else the plain tile with a widget grid:
    // never the generic application icon. Drawn at 128 × 128 points.
    static IconImage symbol(const QString& symbol);
    // The theme's generic icon ("application-x-executable", "system-file-manager"), else a picture of
    // our own: never null, never empty.
    static IconImage generic(GenericIcon kind);
};

} // namespace quayline
