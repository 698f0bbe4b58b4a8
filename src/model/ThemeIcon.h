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
    // GUI application, as icon themes render through QPixmap.
    static std::optional<IconImage> find(const QStringList& names);
    // The theme's generic icon ("application-x-executable", "system-file-manager"), else a picture of
    // our own: never null, never empty.
    static IconImage generic(GenericIcon kind);
};

} // namespace quayline
