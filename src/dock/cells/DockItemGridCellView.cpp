#include "dock/cells/DockItemGridCellView.h"

#include "dock/icon/MemoizedDockItemIcon.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quayline {
namespace {

constexpr double nameGap = 4;

MemoizedDockItemIcon::Inputs iconInputs(const DockItemGridCellView::Inputs& in) {
    return {in.item, in.iconSize, in.iconMetrics, in.colorScheme};
}

} // namespace

DockItemGridCellView::DockItemGridCellView(const platform::Platform& platform, Inputs inputs)
    : DockNode(inputs.item.id())
    , m_inputs(std::move(inputs)) {
    m_icon = &emplaceChild<MemoizedDockItemIcon>(platform, iconInputs(m_inputs));
    layout();
}

void DockItemGridCellView::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.item.id());
    m_icon->setInputs(iconInputs(m_inputs));
    layout();
    update();
}

void DockItemGridCellView::layout() {
    setFrame(QRectF(frame().topLeft(), QSizeF(m_inputs.cellWidth, m_inputs.cellHeight)));
    m_icon->setFrame(QRectF((m_inputs.cellWidth - m_inputs.iconSize) / 2, 0, m_inputs.iconSize, m_inputs.iconSize));
}

bool DockItemGridCellView::pointerEvent(const DockPointerEvent& event) {
    using Kind = DockPointerEvent::Kind;
    switch (event.kind) {
    case Kind::enter:
    case Kind::leave: {
        const bool hovered = event.kind == Kind::enter;
        if (hovered == m_hovered) return true;
        m_hovered = hovered;
        update();
        // Folder contents preview on hover only where the user asked for it.
        if (m_inputs.onHoverChanged &&
            (!m_inputs.isFolder || SettingsStore::read(SettingsKeys::enableFolderHoverPreview())))
            m_inputs.onHoverChanged(hovered);
        return true;
    }
    case Kind::press:
        if (event.button == Qt::RightButton) {
            if (m_inputs.onRightClick)
                m_inputs.onRightClick();
            else if (m_inputs.onContextMenuAction)
                m_inputs.onContextMenuAction();
            return true;
        }
        m_pressed = event.button == Qt::LeftButton;
        return m_pressed;
    case Kind::release:
        if (m_pressed && event.button == Qt::LeftButton && contains(event.position) && m_inputs.onAction)
            m_inputs.onAction();
        m_pressed = false;
        return true;
    default:
        return false;
    }
}

void DockItemGridCellView::paint(QPainter& painter) const {
    const QRectF nameRect(0, m_inputs.iconSize + nameGap, m_inputs.cellWidth,
                          std::max(0.0, m_inputs.cellHeight - m_inputs.iconSize - nameGap));
    painter.save();
    if (m_hovered) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_inputs.colorScheme == platform::ColorScheme::dark ? QColor(255, 255, 255, 30)
                                                                             : QColor(0, 0, 0, 20));
        painter.drawRoundedRect(bounds(), 8, 8);
    }
    // Names come from the file system and other programs: plain text, elided.
    painter.setPen(m_inputs.colorScheme == platform::ColorScheme::dark ? QColor(Qt::white) : QColor(Qt::black));
    const QString name =
        QFontMetricsF(painter.font()).elidedText(m_inputs.item.displayName(), Qt::ElideMiddle, nameRect.width());
    painter.drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, name);
    if (m_inputs.showsRunningIndicator) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_inputs.colorScheme == platform::ColorScheme::dark ? QColor(255, 255, 255, 200)
                                                                             : QColor(0, 0, 0, 160));
        painter.drawEllipse(QPointF(m_inputs.cellWidth / 2, m_inputs.iconSize + 1.5), 1.5, 1.5);
    }
    painter.restore();
}

} // namespace quayline
