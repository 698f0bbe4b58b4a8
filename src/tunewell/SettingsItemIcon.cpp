/*
 * Builds fixed-size list icons from either a named symbol or an image, each through its own
 * factory function.
 */
#include "tunewell/SettingsItemIcon.h"

#include "core/SymbolCatalog.h"

#include <QPixmap>

namespace tunewell {

SettingsItemIcon::SettingsItemIcon(QWidget* parent)
    : QLabel(parent) {
    setFixedSize(side, side);
    setAlignment(Qt::AlignCenter);
}

// The smaller of frame and font height is used: a 30-pixel font height still gives 22.
SettingsItemIcon* SettingsItemIcon::symbol(const QString& systemName, const QColor& tint, QWidget* parent) {
    auto* icon = new SettingsItemIcon(parent);
    icon->m_symbolName = systemName;
    // The symbol at the body text's size, centred in the 22-point frame.
    const int points = std::min(side, icon->fontMetrics().height());
    icon->setPixmap(quayline::SymbolCatalog::icon(systemName, tint).pixmap(points, points));
    return icon;
}

SettingsItemIcon* SettingsItemIcon::image(const QImage& image, QWidget* parent) {
    auto* icon = new SettingsItemIcon(parent);
    // A null image leaves an empty icon that still takes up its frame; a 44 by 22 image becomes 22
    // by 11.
    if (!image.isNull())
        icon->setPixmap(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

} // namespace tunewell
