/*
 * Wraps one widget instance in a one-entry stack and lets a dock tile draw it at a given span and
 * extent. The constructor clamps the size, builds the stack and the tile's inputs, and places the
 * tile under the canvas root; the instance is not replaced afterwards. Painting clips to a rounded
 * rectangle, adds the optional card, then uses the tile's content kind to choose between the
 * tile's own drawing and a symbol face. Tile, card and clip all take their width from runWidth, so
 * they cover the same area.
 */
#include "settingswindow/WidgetPreviewRenderer.h"

#include "dock/cells/WidgetStackView.h"
#include "model/WidgetStackConfig.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "settingswindow/WidgetSymbolFace.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quayline {

namespace {

// The constructor passes a span already clamped to 1..3; a value outside that range would still
// land on the nearest size.
WidgetStackConfig::SlotSize slotSizeFor(int span) {
    if (span >= 3) return WidgetStackConfig::SlotSize::triple;
    if (span == 2) return WidgetStackConfig::SlotSize::double_;
    return WidgetStackConfig::SlotSize::single;
}

} // namespace

WidgetPreviewRenderer::WidgetPreviewRenderer(const WidgetInstance& instance, int span, double extent, bool showsCard,
                                             Services services, QWidget* parent)
    : DockNodeCanvas(parent)
    , m_instance(instance)
    , m_span(std::clamp(span, 1, 3))
    , m_extent(std::max(0.0, extent))
    , m_showsCard(showsCard) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    WidgetStackConfig stack;
    stack.id = QStringLiteral("preview-") + instance.id;
    stack.slotSize = slotSizeFor(m_span);
    stack.widgetInstances = {instance};
    stack.activeIndex = 0;

    WidgetStackView::Inputs inputs;
    inputs.platform = services.platform;
    inputs.resolvedStack = stack;
    // The closure holds its own copy of the stack, so it outlives this constructor and keeps
    // giving the instance as it was passed in.
    inputs.stack = [stack] { return stack; };
    inputs.iconSize = m_extent;
    inputs.layoutSlotSpan = m_span;
    inputs.dockPosition = DockPosition::bottom;
    // paintEvent draws the card when one is wanted, so the tile must not add its own.
    inputs.drawsCard = false;
    inputs.mediaService = services.mediaService;
    inputs.audioService = services.audioService;
    inputs.services = services.widgetServices;
    // Only the generation: a preview shows no update dot and no card style of the dock.
    inputs.settings.marketplaceGeneration = SettingsStore::read(SettingsKeys::marketplaceWidgetGeneration());
    auto tile = std::make_unique<WidgetStackView>(std::move(inputs));
    // Taken before the move, which leaves `tile` empty; m_tile is a plain pointer that does not
    // own the tile.
    m_tile = tile.get();
    root().addChild(std::move(tile));
    const QSizeF size(runWidth(m_span, m_extent), m_extent);
    m_tile->setFrame(QRectF(QPointF(0, 0), size));
    setContentSize(size);
}

WidgetPreviewRenderer::~WidgetPreviewRenderer() = default;

// The services are captured by value, but the pointers inside them must outlive every preview
// made. Each call returns a new widget without a parent, so the caller has to take ownership of
// it.
MarketplaceWidgetDetailView::LivePreview WidgetPreviewRenderer::livePreview(Services services) {
    return [services](const WidgetInstance& instance, int span, qreal extent, bool showsCard) -> QWidget* {
        return new WidgetPreviewRenderer(instance, span, extent, showsCard, services);
    };
}

// Uses the setting's default rather than its stored value, so the user's icon size does not change
// how previews are laid out.
double WidgetPreviewRenderer::designExtent() {
    static const double extent = SettingsKeys::dockIconSize().defaultValue();
    return extent;
}

// Gaps lie only between slots: three slots of 48 give 144 + 8 = 152, and a single slot gives just
// its extent.
double WidgetPreviewRenderer::runWidth(int span, double extent) {
    return span * extent + 4 * std::max(span - 1, 0);
}

void WidgetPreviewRenderer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(QPointF(0, 0), QSizeF(runWidth(m_span, m_extent), m_extent));
    QPainterPath clip;
    clip.addRoundedRect(bounds, cornerRadius(), cornerRadius());
    painter.setClipPath(clip);
    if (m_showsCard) {
        const QColor primary = palette().color(QPalette::WindowText);
        QColor fill = primary;
        fill.setAlphaF(0.10);
        QColor border = primary;
        border.setAlphaF(0.14);
        painter.fillPath(clip, fill);
        // The border sits inside the shape's edge.
        constexpr double line = 0.75;
        // A pen is centred on its path, so the path moves in by half the line width (0.375) and
        // the radius shrinks by the same amount. On the outer edge itself, the clip would cut away
        // half of the line.
        QPainterPath inner;
        const double r = std::max(0.0, cornerRadius() - line / 2);
        inner.addRoundedRect(bounds.adjusted(line / 2, line / 2, -line / 2, -line / 2), r, r);
        painter.setPen(QPen(border, line));
        painter.drawPath(inner);
    }
    if (const WidgetStackContent::Kind kind = m_tile->content().kind;
        kind == WidgetStackContent::Kind::clear || kind == WidgetStackContent::Kind::unavailable) {
        // Nothing draws this type live: its symbol face, in the content frame the tile would give it.
        const double design = std::max(designExtent(), m_extent);
        // At extent 24 with a design extent of 48, one slot has a 42 by 42 content frame and a
        // scale of 0.5, so 21 by 21 is shown before the instance's own scale. An extent above the
        // design one is laid out at its own size with scale 1.
        const double scale = design > 0 ? m_extent / design : 1;
        const double inset = 3;
        const QSizeF content(std::max(0.0, runWidth(m_span, design) - 2 * inset),
                             std::max(0.0, design - 2 * inset));
        // The clamp keeps the face from growing beyond the content frame, whatever scale the
        // instance carries.
        const QSizeF shown = content * scale * std::clamp(m_instance.contentScale, 0.0, 1.0);
        WidgetSymbolFace::paint(painter, QRectF(bounds.center() - QPointF(shown.width(), shown.height()) / 2, shown),
                                m_instance.typeId, palette());
        return;
    }
    root().paintTree(painter);
}

} // namespace quayline
