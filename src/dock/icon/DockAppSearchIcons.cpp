/*
 * Serves the app search's icon lookups, stores and square renderings from the dock's icon memo.
 * Lookup and store build their key in the same helper, so what one stores the other can find.
 */
#include "dock/icon/DockAppSearchIcons.h"

#include "dock/icon/DockItemIconMemo.h"
#include "services/search/AppSearchService.h"

namespace quayline {
namespace {

DockItemIconMemo::Key memoKey(const QString& path, platform::ColorScheme scheme) {
    DockItemIconMemo::Key key;
    // The prefix sets these ids apart from a bare path. Version and point size are fixed, so
    // entries differ by path and colour scheme.
    key.itemID = QStringLiteral("picker:") + path;
    key.colorScheme = scheme;
    key.customIconVersion = 0;
    key.pointSize = AppSearchService::iconPointSize;
    return key;
}

} // namespace

std::shared_ptr<const AppSearchIcons> DockAppSearchIcons::shared() {
    static const auto icons = std::make_shared<const DockAppSearchIcons>();
    return icons;
}

std::optional<QImage> DockAppSearchIcons::remembered(const QString& path, platform::ColorScheme scheme) const {
    return DockItemIconMemo::image(memoKey(path, scheme));
}

void DockAppSearchIcons::remember(const QImage& icon, const QString& path, platform::ColorScheme scheme) const {
    DockItemIconMemo::store(icon, memoKey(path, scheme));
}

QImage DockAppSearchIcons::square(const QImage& picture, double pointSize) const {
    DockItemIconMemo::RenderSource source;
    source.image = picture;
    return DockItemIconMemo::makeImage(source, pointSize);
}

} // namespace quayline
