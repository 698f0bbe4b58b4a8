/*
 * Shows an app group's icon in a widget of fixed size. The constructor settles on the resolved
 * custom icon or the grid of members, and sets exactly one of the two pointers, which painting
 * relies on. Only the custom icon follows the colour scheme, at construction and again when the
 * palette changes.
 */
#include "settingswindow/pages/SettingsAppGroupIconThumbnail.h"

#include "dock/cells/AppGroupIcon.h"
#include "dock/icon/DockItemIcon.h"
#include "model/DockItemIconPresentation.h"
#include "tunewell/SettingsAppearance.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace quayline {

SettingsAppGroupIconThumbnail::SettingsAppGroupIconThumbnail(const platform::Platform& platform, Inputs inputs,
                                                             QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {
    // Rounded up so that a fractional size fits: 22.5 gives a widget 23 across, and paintEvent()
    // insets the square by 0.25 on each side.
    const int side = int(std::ceil(m_inputs.size));
    setFixedSize(side, side);
    if (resolvedCustomIconPath(m_inputs.item)) {
        ResolvedDockItemIcon::Inputs icon;
        icon.item = m_inputs.item;
        icon.size = m_inputs.size;
        icon.metrics = m_inputs.iconMetrics;
        icon.renderMode = DockItemIcon::CustomIconRenderMode::dockSlot;
        m_customIcon = std::make_unique<ResolvedDockItemIcon>(platform, std::move(icon));
        m_customIcon->setFrame(QRectF(0, 0, m_inputs.size, m_inputs.size));
        followColorScheme();
    } else {
        m_miniIcon = std::make_unique<AppGroupMiniIcon>(
            AppGroupMiniIcon::forMembers(platform, m_inputs.items, m_inputs.iconMetrics, m_inputs.size));
    }
}

// Defined here, where the types held by both pointers are complete.
SettingsAppGroupIconThumbnail::~SettingsAppGroupIconThumbnail() = default;

QSize SettingsAppGroupIconThumbnail::sizeHint() const {
    return size();
}

void SettingsAppGroupIconThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centred in the widget, which may be a fraction of a point larger than the square.
    const QRectF square(QPointF((width() - m_inputs.size) / 2, (height() - m_inputs.size) / 2),
                        QSizeF(m_inputs.size, m_inputs.size));
    if (m_customIcon) {
        // The custom icon's frame starts at 0, 0, so the painter is moved instead.
        painter.translate(square.topLeft());
        m_customIcon->paint(painter);
    } else {
        m_miniIcon->paint(painter, square);
    }
}

void SettingsAppGroupIconThumbnail::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) followColorScheme();
}

void SettingsAppGroupIconThumbnail::followColorScheme() {
    if (!m_customIcon) return;
    ResolvedDockItemIcon::Inputs icon = m_customIcon->inputs();
    const platform::ColorScheme scheme =
        tunewell::isDarkAppearance(palette()) ? platform::ColorScheme::dark : platform::ColorScheme::light;
    // A palette change that stays within dark or light ends here, without new inputs or a repaint.
    if (icon.colorScheme == scheme) return;
    icon.colorScheme = scheme;
    m_customIcon->setInputs(std::move(icon));
    update();
}

} // namespace quayline
