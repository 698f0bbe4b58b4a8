/*
 * Paints a row of window-action glyphs from one stored style, with an optional capsule behind
 * them. The size hint and the glyph centres are both worked out from that style, and painting
 * takes its positions from the centres, so what is drawn follows the hinted size. A new style has
 * to go through the setter, which asks for both a new layout and a repaint.
 */
#include "settingswindow/PreviewAppearanceActionPreview.h"

#include "kit/DockBackgroundView.h"
#include "kit/PanelPalette.h"
#include "kit/PreviewActionTrafficLightGlyph.h"
#include "kit/WidgetTextStyle.h"

#include <QPainter>

#include <cmath>

namespace quayline {

PreviewAppearanceActionPreview::PreviewAppearanceActionPreview(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

PreviewAppearanceActionPreview::PreviewAppearanceActionPreview(std::vector<PreviewAction> actions, bool useMonochrome,
                                                               bool usePillStyle, double buttonSize, QWidget* parent)
    : PreviewAppearanceActionPreview(parent) {
    m_style = {std::move(actions), useMonochrome, usePillStyle, buttonSize};
}

void PreviewAppearanceActionPreview::setStyle(const Style& style) {
    // An equal style returns early, so setting the same values again costs no layout pass.
    if (style == m_style) return;
    m_style = style;
    updateGeometry();
    update();
}

QSize PreviewAppearanceActionPreview::sizeHint() const {
    const int count = int(m_style.actions.size());
    // Gaps lie only between glyphs: three of 18 take 3 * 18 + 2 * 6 = 66, and the pill makes that
    // 82 by 26. An empty pill still asks for 16 by 8.
    double width = count * m_style.buttonSize + std::max(0, count - 1) * spacing;
    double height = count > 0 ? m_style.buttonSize : 0;
    if (m_style.pillStyle) {
        width += 2 * pillInsetX;
        height += 2 * pillInsetY;
    }
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

std::vector<QPointF> PreviewAppearanceActionPreview::glyphCentres() const {
    std::vector<QPointF> centres;
    const double side = m_style.buttonSize;
    // The count becomes a double before 1 is taken off, since an unsigned 0 - 1 would wrap.
    const double rowWidth = m_style.actions.size() * side + std::max<double>(0, double(m_style.actions.size()) - 1) * spacing;
    // The row sits in the middle of whatever size the strip was given.
    double x = (width() - rowWidth) / 2 + side / 2;
    for (std::size_t i = 0; i < m_style.actions.size(); ++i, x += side + spacing)
        centres.emplace_back(x, height() / 2.0);
    return centres;
}

void PreviewAppearanceActionPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const platform::ColorScheme scheme = colorSchemeOf(palette());
    if (m_style.pillStyle) {
        const QRectF capsule(rect());
        const double radius = capsule.height() / 2;
        PanelPalette::fillRounded(painter, capsule, radius,
                                  DockBackgroundView::materialColor(DockBackgroundMaterial::ultraThin, scheme));
        PanelPalette::strokeInside(painter, capsule, radius,
                                   PanelPalette::withAlpha(palette().color(QPalette::WindowText), 0.08), 1);
    }
    const std::vector<QPointF> centres = glyphCentres();
    // There is one centre per action, so the index fits both lists.
    for (std::size_t i = 0; i < centres.size(); ++i) {
        PreviewActionTrafficLightGlyph glyph;
        glyph.colorScheme = scheme;
        glyph.action = m_style.actions[i];
        glyph.useMonochrome = m_style.monochrome;
        glyph.scale = 1;
        glyph.size = m_style.buttonSize;
        glyph.paint(painter, centres[i]);
    }
}

} // namespace quayline
