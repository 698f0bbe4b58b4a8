/*
 * Turns a settings search target into the two ids it names: "apps.item.p1:app:x" gives "p1" and
 * "app:x".
 */
#include "settingswindow/pages/ParseItemSearchTarget.h"

namespace quayline {

std::optional<ItemSearchTarget> parseItemSearchTarget(const QString& target) {
    static const QString prefix = QStringLiteral("apps.item.");
    if (!target.startsWith(prefix)) return std::nullopt;
    const QString rest = target.mid(prefix.size());
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    // No colon gives -1 and a leading one 0; a colon in last place leaves no item id.
    if (colon <= 0 || colon == rest.size() - 1) return std::nullopt;
    return ItemSearchTarget{rest.left(colon), rest.mid(colon + 1)};
}

} // namespace quayline
