/*
 * Finds an application's icon and draws it into a rectangle, choosing between the cached pixels
 * and a fresh rendering of the scalable source by the size needed on the device.
 */
#include "widgets/framework/WidgetAppIcon.h"

#include "core/AppRuntimeIdentity.h"
#include "model/DesktopEntryIcons.h"
#include "model/ThemeIcon.h"

#include <QPainter>

namespace quayline {

IconImage WidgetAppIcon::image() const {
    // Each step can come up empty, and any failure falls through to the generic icon, so callers
    // always get an image to draw.
    if (platform && !bundleIdentifier.isEmpty())
        if (const auto url = AppRuntimeIdentity::applicationURL(*platform, bundleIdentifier, std::nullopt))
            if (auto icon = DesktopEntryIcons::image(*platform, *url)) return *icon;
    return ThemeIcon::generic(GenericIcon::application);
}

void WidgetAppIcon::paint(QPainter& painter, const QRectF& rect) const {
    if (rect.isEmpty()) return;
    const IconImage icon = image();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A scalable icon is drawn again at the size it is shown, not stretched from its cached pixels.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Device pixels, not points: a 24 point rectangle at ratio 2 needs 48, so cached pixels 32
    // wide would be too coarse.
    const QSize pixels = (rect.size() * ratio).toSize();
    if (!icon.source.isNull() && pixels.width() > icon.pixels.width()) {
        // A very flat rectangle can round to a height of 0, so each side is kept at 1 or more.
        const QPixmap sharp = icon.source.pixmap(pixels.expandedTo(QSize(1, 1)));
        painter.drawPixmap(rect, sharp, QRectF(sharp.rect()));
    } else {
        painter.drawImage(rect, icon.pixels);
    }
    painter.restore();
}

} // namespace quayline
