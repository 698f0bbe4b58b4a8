#include "settingswindow/PreviewAppearanceActionPreview.h"

#include "core/SymbolCatalog.h"
#include "model/WindowAction.h"

#include <QPainter>
#include <QPainterPath>

namespace quayline {
namespace {

constexpr double spacing = 4;
constexpr double padding = 4;

} // namespace

PreviewAppearanceActionPreview::PreviewAppearanceActionPreview(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PreviewAppearanceActionPreview::setStyle(const Style& style) {
    if (style == m_style) return;
    m_style = style;
    updateGeometry();
    update();
}

QSize PreviewAppearanceActionPreview::sizeHint() const {
    const int count = int(m_style.actions.size());
    const double width = count * m_style.buttonSize + std::max(0, count - 1) * spacing + 2 * padding;
    return QSize(int(std::ceil(width)), int(std::ceil(m_style.buttonSize + 2 * padding)));
}

void PreviewAppearanceActionPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_style.pillStyle && !m_style.actions.empty()) {
        QColor backing = palette().color(QPalette::WindowText);
        backing.setAlphaF(0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(backing);
        painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    }
    const double side = m_style.buttonSize;
    double x = padding;
    for (const PreviewAction action : m_style.actions) {
        const WindowAction presented(action);
        const QRectF button(x, (height() - side) / 2, side, side);
        QColor orb = m_style.monochrome ? QColor(142, 142, 147) : presented.orbColor();
        painter.setPen(Qt::NoPen);
        painter.setBrush(orb);
        painter.drawEllipse(button);
        const QIcon glyph = SymbolCatalog::icon(presented.glyphSymbolName(), QColor(255, 255, 255, 220));
        const double inset = side * 0.22;
        glyph.paint(&painter, button.adjusted(inset, inset, -inset, -inset).toRect());
        x += side + spacing;
    }
}

} // namespace quayline
