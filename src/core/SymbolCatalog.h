#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QStringList>

namespace quayline {

// The one-colour symbols that views draw by name ("plus", "arrow.up.right", "globe"): the desktop's
// symbolic icons of the Adwaita theme, and a few pictures of our own where it has none. A name without
// an entry, or whose picture is not on this machine, is no symbol: has() is false and nothing is drawn.
// Safe from any thread.
class SymbolCatalog {
public:
    SymbolCatalog() = delete;

    static bool has(const QString& name);
    // The symbols that can be drawn, in the catalogue's order (the symbol picker's list).
    static const QStringList& names();
    // The symbol in `colour` (its alpha included), fitted into `size` with its aspect kept and centred, at
    // `devicePixelRatio`; a null image when has(name) is false or the size is empty.
    static QImage render(const QString& name, QSize size, const QColor& colour, qreal devicePixelRatio = 1);
    // The symbol in `colour` at any size; a null icon when has(name) is false.
    static QIcon icon(const QString& name, const QColor& colour);
};

} // namespace quayline
