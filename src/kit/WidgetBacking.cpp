/*
 * Draws a widget's card in two stages: settings become Inputs, and plan() turns those into a fill
 * kind, a colour and opacities, which paint() then lays down in a fixed order. The static plan()
 * depends only on its arguments, while the member overload adds the stored inputs and whether the
 * picture has loaded. The picture lives in a BackgroundImageOverlay that setInputs() keeps in step
 * with the inputs. Hover reaches paint() only as a progress number, which a HoverFade held by the
 * owner can supply.
 */
#include "kit/WidgetBacking.h"

#include "kit/CardGlimmerGradient.h"
#include "kit/DockBackgroundView.h"
#include "kit/LiquidGlass.h"
#include "kit/PanelPalette.h"
#include "model/ProfileKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// NaN and both infinities become 0, so a broken setting makes its layer vanish; std::clamp alone
// would let NaN through.
double clamp01(double value) {
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

} // namespace

// The result is a snapshot: a later settings change shows only after this is called again and the
// result is handed to setInputs().
WidgetBacking::Inputs WidgetBacking::Inputs::fromSettings(DockIconHoverState* hoverState, double cornerRadius) {
    namespace K = SettingsKeys;
    Inputs in;
    in.fill = SettingsStore::read(K::widgetCardBackgroundFill());
    in.standardOpacity = SettingsStore::read(K::widgetCardBackgroundOpacity());
    in.glassFlavor = SettingsStore::read(K::widgetLiquidGlassFlavor());
    in.refractiveGlass = SettingsStore::read(K::widgetGlassRefraction());
    in.color = SettingsStore::read(K::widgetCardBackgroundColor());
    in.imagePath = SettingsStore::read(K::widgetCardBackgroundImagePath());
    in.imageScale = SettingsStore::read(K::widgetCardBackgroundImageScale());
    in.customOpacity = SettingsStore::read(K::widgetCardCustomBackgroundOpacity());
    in.showStroke = SettingsStore::read(K::widgetCardStrokeEnabled());
    in.showGlimmer = SettingsStore::read(K::widgetCardGlimmerEnabled());
    in.hoverState = hoverState;
    in.cornerRadius = cornerRadius;
    return in;
}

WidgetBacking::WidgetBacking(const Inputs& inputs) {
    setInputs(inputs);
}

void WidgetBacking::setInputs(const Inputs& inputs) {
    m_inputs = inputs;
    // The path is passed on only for an image fill, so a path left over from an earlier choice is
    // withheld while another fill is selected.
    m_image.setPath(inputs.fill == WidgetCardBackgroundFill::image ? inputs.imagePath : std::nullopt);
    // The overlay gets its opacity here because paint() does not pass it the plan's fillOpacity.
    m_image.setOpacity(clamp01(inputs.customOpacity));
    m_image.setScale(inputs.imageScale);
}

WidgetBacking::Plan WidgetBacking::plan(const Inputs& in, platform::ColorScheme scheme, bool imageLoaded) {
    Plan plan;
    // An image fill without a path counts as standard and follows the standard opacity, not the
    // custom one.
    const bool standard =
        in.fill == WidgetCardBackgroundFill::standard || (in.fill == WidgetCardBackgroundFill::image && !in.imagePath);
    if (standard) {
        const double o = clamp01(in.standardOpacity);
        // When no glass comes back for this flavour, the thin material takes its place.
        if (const auto glass = LiquidGlass::glass(in.glassFlavor, in.refractiveGlass)) {
            plan.fill = Fill::glass;
            plan.fillColor = glass->fill;
        } else {
            plan.fill = Fill::material;
            plan.fillColor = DockBackgroundView::materialColor(DockBackgroundMaterial::ultraThin, scheme);
        }
        plan.fillOpacity = o;
        // A standard fill that is not there takes its borders with it.
        const double borders = in.standardOpacity > 0 ? std::min(o, 1.0) : 0.0;
        // The borders scale with the fill: at a standard opacity of 0.5 the stroke is drawn at
        // 0.09 and the glimmer at 0.14.
        plan.strokeOpacity = in.showStroke ? borders * strokeOpacity : 0;
        plan.glimmerOpacity = in.showGlimmer ? borders * glimmerOpacity : 0;
        if (!(o > 0)) plan.fill = Fill::none;
        return plan;
    }
    if (in.fill == WidgetCardBackgroundFill::solidColor) {
        plan.fill = Fill::solidColor;
        plan.fillColor = QColor::fromRgbF(float(clamp01(in.color.red)), float(clamp01(in.color.green)),
                                          float(clamp01(in.color.blue)), 1.0f);
    } else {
        // While the picture is missing the card has no fill, yet the borders below keep their full
        // strength, since here they don't depend on the fill or its opacity.
        plan.fill = imageLoaded ? Fill::image : Fill::none;
    }
    plan.fillOpacity = plan.fill == Fill::none ? 0 : clamp01(in.customOpacity);
    plan.strokeOpacity = in.showStroke ? strokeOpacity : 0;
    plan.glimmerOpacity = in.showGlimmer ? glimmerOpacity : 0;
    return plan;
}

WidgetBacking::Plan WidgetBacking::plan(platform::ColorScheme scheme) const {
    return plan(m_inputs, scheme, m_image.hasImage());
}

// The radius is held between 0 and half the shorter side: a radius of 40 on a 100 by 30 card
// becomes 15.
QPainterPath WidgetBacking::shape(const QRectF& rect, double cornerRadius) {
    const double radius =
        std::clamp(std::isfinite(cornerRadius) ? cornerRadius : 0.0, 0.0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void WidgetBacking::paint(QPainter& painter, const QRectF& rect, const QPalette& palette, double hoverProgress,
                          const std::function<void(QPainter&)>& content) {
    // An empty rectangle returns before the content callback, which is then not run at all.
    if (rect.isEmpty()) return;
    const Plan p = plan(colorSchemeOf(palette));
    const QPainterPath card = shape(rect, m_inputs.cornerRadius);
    const QColor primary = palette.color(QPalette::WindowText);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    switch (p.fill) {
    case Fill::none:
        break;
    case Fill::glass:
    case Fill::material:
    case Fill::solidColor:
        painter.fillPath(card, PanelPalette::scaledAlpha(p.fillColor, p.fillOpacity));
        break;
    case Fill::image:
        m_image.paint(painter, rect, card);
        break;
    }
    if (content) {
        // The inner save and restore keep the card's clip, and whatever state the callback sets,
        // away from the tint and borders. Intersecting respects a clip the caller already had.
        painter.save();
        painter.setClipPath(card, Qt::IntersectClip);
        content(painter);
        painter.restore();
    }
    const double tint = hoverTintOpacity * clamp01(hoverProgress);
    if (tint > 0) painter.fillPath(card, PanelPalette::scaledAlpha(primary, tint));
    // Both borders lie inside the card: stroked along an outline inset by half the line.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // The radius shrinks with the inset so the curves stay concentric: 12 becomes 11.5, and a
    // square corner's -0.5 is raised to 0 by shape().
    const QPainterPath edge = shape(inner, m_inputs.cornerRadius - 0.5);
    if (p.strokeOpacity > 0) painter.strokePath(edge, QPen(PanelPalette::scaledAlpha(primary, p.strokeOpacity), 1));
    if (p.glimmerOpacity > 0) {
        // QPainter::setOpacity replaces the old value, so it is multiplied in here; the restore
        // below undoes it.
        painter.setOpacity(painter.opacity() * p.glimmerOpacity);
        painter.strokePath(edge, QPen(QBrush(cardGlimmerGradientFor(inner)), 1));
    }
    painter.restore();
}

// Progress starts at the current hover state, so a card created under the pointer is tinted at
// once. Both connections use m_progress as their context and end with it, which keeps the captured
// `this` from outliving the fade. With a null hoverState progress stays 0.
WidgetBacking::HoverFade::HoverFade(DockIconHoverState* hoverState, std::function<void()> changed)
    : m_progress(hoverState && hoverState->isHovered() ? 1 : 0) {
    if (changed) QObject::connect(&m_progress, &SpringValueAnimation::valueChanged, &m_progress, std::move(changed));
    if (!hoverState) return;
    QObject::connect(hoverState, &DockIconHoverState::isHoveredChanged, &m_progress, [this](bool hovered) {
        m_progress.animateTo(hovered ? 1 : 0, SpringValueAnimation::scaledResponse(hoverResponse), 1);
    });
}

} // namespace quayline
