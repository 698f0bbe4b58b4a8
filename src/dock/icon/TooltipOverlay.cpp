/*
 * Draws the name pill of the hovered or focused dock item and takes it through placing, sliding,
 * crossfading and dismissal. A request enters through setTooltip, which compares presentations to
 * choose a transition; the shown item stays in m_active after the request has gone, so its pill
 * can fade. syncLayer turns m_active and the placement session into a list of pill layers, where
 * the last one is current unless it is being removed. refreshOffset moves that layer, and a frame
 * ticker repaints while a spring or fade runs. Changes of the visible area go out through a
 * callback.
 */
#include "dock/icon/TooltipOverlay.h"

#include "core/ScreenIdentity.h"
#include "dock/DockAnimationSpeed.h"
#include "dock/magnification/DockEdgeAnchor.h"
#include "dock/magnification/DockMagnificationState.h"
#include "kit/DockAccentColor.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsShownText.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {

namespace {

// The springs attached to the pill's own values; they do not follow the animation speed.
constexpr double showResponse = 0.18, showDamping = 0.73;
constexpr double hideResponse = 0.12, hideDamping = 0.85;
constexpr double offsetResponse = 0.18, offsetDamping = 1.0;
constexpr double widthResponse = 0.12, widthDamping = 0.85;
constexpr double focusSeconds = 0.15;
// The explicit animations of the sequence, scaled by the animation speed.
constexpr double crossfadeSeconds = 0.18;
constexpr double clearSeconds = 0.12;

bool runsHorizontally(DockPosition position) {
    return position == DockPosition::bottom || position == DockPosition::top;
}

// Two parabolas that meet at 0.5: p = 0.25 gives 0.125 and p = 0.75 gives 0.875.
double quadEaseInOut(double p) {
    return p < 0.5 ? 2 * p * p : 1 - std::pow(-2 * p + 2, 2) / 2;
}

double quadEaseOut(double p) {
    return 1 - (1 - p) * (1 - p);
}

} // namespace

// Keeps the fields whose change may call for a transition. Anchor and magnification are left out,
// so an icon that grows or shifts under the pointer yields an equal presentation.
std::optional<TooltipOverlay::TooltipPresentation>
TooltipOverlay::TooltipPresentation::of(const std::optional<TooltipData>& tooltip) {
    if (!tooltip) return std::nullopt;
    return TooltipPresentation{tooltip->name, tooltip->isFocused, tooltip->isSubdued, tooltip->mediaInfo,
                               tooltip->animationStyle};
}

TooltipOverlay::TooltipOverlay(platform::Platform& platform, Inputs inputs, std::optional<TooltipData> tooltip)
    : DockNode(QStringLiteral("tooltipOverlay"))
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_tooltip(std::move(tooltip))
    , m_cleanupWork(platform.scheduler())
    , m_frameTicker(platform, [this] { return frame(); }) {
    if (m_inputs.frameClock) m_frameTicker.setClock(*m_inputs.frameClock);
    observeMagnification();
    // Coming on screen with a request places its pill at once.
    if (m_tooltip) startPlacement();
}

TooltipOverlay::~TooltipOverlay() = default;

TooltipOverlay::Inputs TooltipOverlay::panelInputs(const platform::DisplayInfo& screen) {
    Inputs inputs;
    inputs.dockPosition = DockPosition::bottom;
    inputs.dockStyle = DockStyle::floating;
    inputs.screen = screen;
    inputs.textSize = SettingsStore::read(SettingsKeys::dockAdornmentTextSize());
    inputs.dockEdgePadding = 0;
    inputs.backgroundConfiguration = DockBackgroundConfiguration::current();
    return inputs;
}

std::unique_ptr<TooltipOverlay> TooltipOverlay::forPanel(platform::Platform& platform,
                                                         std::optional<TooltipData> tooltip,
                                                         const platform::DisplayInfo& screen) {
    return std::make_unique<TooltipOverlay>(platform, panelInputs(screen), std::move(tooltip));
}

double TooltipOverlay::now() const {
    return m_platform.clock().monotonicSeconds();
}

double TooltipOverlay::animationSpeed() const {
    return DockAnimationSpeed::current();
}

// An empty result becomes a duration of 0 in syncLayer, which removes the old layer at once and
// shows the new one without a fade.
std::optional<double> TooltipOverlay::explicitDuration(double base) const {
    return DockAnimationSpeed::response(base, animationSpeed());
}

const NamePill* TooltipOverlay::namePill() const {
    if (m_layers.empty() || m_layers.back()->removing) return nullptr;
    return m_layers.back()->pill.get();
}

void TooltipOverlay::observeMagnification() {
    // Destroying the previous observer drops its connections, so a replaced state no longer moves
    // the pill. This comes before the null check, so it also happens when the new inputs have no
    // state.
    m_observer = std::make_unique<QObject>();
    if (!m_inputs.magnificationState) return;
    const auto follow = [this] {
        // The pill follows the magnification of its icon while the request lasts; a change that leaves its
        // place as it was repaints nothing.
        if (m_tooltip && pillOffset() != m_frozenOffset) refreshOffset();
    };
    QObject::connect(m_inputs.magnificationState, &DockMagnificationState::nearestScaleChanged, m_observer.get(),
                     follow);
    QObject::connect(m_inputs.magnificationState, &DockMagnificationState::nearestNudgeChanged, m_observer.get(),
                     follow);
}

void TooltipOverlay::setInputs(Inputs inputs) {
    const bool pillChanges = inputs.textSize != m_inputs.textSize ||
                             !(inputs.backgroundConfiguration == m_inputs.backgroundConfiguration) ||
                             inputs.screen.visibleFrame != m_inputs.screen.visibleFrame;
    const bool stateChanges = inputs.magnificationState != m_inputs.magnificationState;
    m_inputs = std::move(inputs);
    if (m_inputs.frameClock) m_frameTicker.setClock(*m_inputs.frameClock);
    if (stateChanges) observeMagnification();
    // Clearing the identity makes syncLayer build and measure a new pill; its own content check
    // does not look at text size, background or screen.
    if (pillChanges && !m_layers.empty() && !m_layers.back()->removing) m_layers.back()->identity.clear();
    syncLayer(std::nullopt, false);
    refreshOffset();
    repaintPill();
}

void TooltipOverlay::setContainerOrigin(const QPointF& origin) {
    if (origin == m_containerOrigin) return;
    m_containerOrigin = origin;
    refreshOffset();
}

void TooltipOverlay::setTooltip(std::optional<TooltipData> tooltip) {
    if (tooltip == m_tooltip) return;
    // Taken before the request is replaced. An update that only moves the anchor gives equal
    // presentations: handleTooltipChange refreshes the shown item and refreshOffset moves the
    // pill, with no transition.
    const std::optional<TooltipPresentation> oldPresentation = TooltipPresentation::of(m_tooltip);
    m_tooltip = std::move(tooltip);
    handleTooltipChange(m_tooltip);
    const std::optional<TooltipPresentation> newPresentation = TooltipPresentation::of(m_tooltip);
    if (oldPresentation != newPresentation) handlePresentationChange(oldPresentation, newPresentation);
    refreshOffset();
    repaintPill();
}

void TooltipOverlay::setDismissesWithoutGrace(bool dismisses) {
    if (dismisses == m_dismissesWithoutGrace) return;
    m_dismissesWithoutGrace = dismisses;
    handleDismissesWithoutGraceChange();
}

void TooltipOverlay::handleTooltipChange(const std::optional<TooltipData>& tooltip) {
    // Anchor and magnification updates of the shown item refresh it without restarting any animation.
    if (!tooltip || !m_active) return;
    if (TooltipPresentation::of(tooltip) != TooltipPresentation::of(m_active)) return;
    m_active = tooltip;
    syncLayer(std::nullopt, false);
}

void TooltipOverlay::handlePresentationChange(const std::optional<TooltipPresentation>& oldPresentation,
                                              const std::optional<TooltipPresentation>& newPresentation) {
    // One work item serves both the grace time and the later cleanup, so this stops whichever is
    // pending from hiding or clearing the pill of the new request.
    m_cleanupWork.cancel();
    if (!newPresentation || !m_tooltip) {
        scheduleDismissal();
        return;
    }
    const bool hadMedia = m_active && m_active->mediaInfo;
    const bool hasMedia = m_tooltip->mediaInfo.has_value();
    const bool sameIdentity = m_active && m_active->pillIdentity() == m_tooltip->pillIdentity();
    if (m_visible && m_active) {
        // Going straight from one item to the next slides the pill. A crossfade is used when the
        // media part appears or disappears, or when a different item is requested after a gap
        // without a request while the old pill is still up in its grace time.
        if (hadMedia != hasMedia || (!oldPresentation && !sameIdentity)) {
            crossfade();
            return;
        }
        // Moving to the next item keeps the pill and slides it there.
        m_active = m_tooltip;
        setVisible(true, true);
        syncLayer(std::nullopt, false);
        return;
    }
    if (sameIdentity) {
        // Back on the item whose pill is fading: it returns where it is.
        m_active = m_tooltip;
        setVisible(true, true);
        syncLayer(std::nullopt, false);
        return;
    }
    startPlacement();
}

void TooltipOverlay::startPlacement() {
    // No animation: the new pill comes on screen transparent and small, then grows in.
    m_pillSize = QSizeF();
    m_offsetSettled = false;
    // A new session makes syncLayer retire the current layer, here without a fade.
    ++m_placementSession;
    m_fadesInPlace = false;
    // Hidden first, so that the layer made below starts at opacity 0 and hiddenScale and
    // setVisible sees a change to animate.
    m_visible = false;
    m_active = m_tooltip;
    syncLayer(std::nullopt, false);
    // The new pill's appear hook.
    if (m_tooltip) setVisible(true, true);
}

void TooltipOverlay::crossfade() {
    m_offsetSettled = false;
    const std::optional<double> duration = explicitDuration(crossfadeSeconds);
    // setPillSize ignores an unchanged size. Emptying it first lets a new pill of the same size
    // still count as a change and settle the offset; otherwise its later moves would keep jumping.
    m_pillSize = QSizeF();
    ++m_placementSession;
    m_active = m_tooltip;
    // The old pill fades out where it was while the new one fades in at its own place.
    syncLayer(duration, true);
    // m_visible is still true in a crossfade, so the new layer already has full spring opacity and
    // scale and only its transition fades it in.
    if (m_tooltip) setVisible(true, true);
}

void TooltipOverlay::scheduleDismissal() {
    // The pill stays visible and m_active stays set during the grace time, so a request arriving
    // in it can reuse the pill.
    m_cleanupWork.schedule(graceSeconds, [this] { dismiss(); });
}

void TooltipOverlay::dismiss() {
    // Keeps the scale target at 1, so the pill fades at full size instead of shrinking.
    m_fadesInPlace = true;
    setVisible(false, !DockAnimationSpeed::dropsAnimations(animationSpeed()));
    m_cleanupWork.schedule(cleanupSeconds, [this] { clearIfHidden(); });
}

void TooltipOverlay::clearIfHidden() {
    if (m_visible) return;
    m_active.reset();
    syncLayer(explicitDuration(clearSeconds), false);
    reportPillRect();
}

void TooltipOverlay::handleDismissesWithoutGraceChange() {
    // With a request present there is nothing to dismiss. When the request has just been
    // withdrawn, its pending grace timer is replaced by an immediate dismissal.
    if (!m_dismissesWithoutGrace || m_tooltip) return;
    m_cleanupWork.cancel();
    dismiss();
}

void TooltipOverlay::handlePillSizeChange() {
    if (m_pillSize.isEmpty() || m_offsetSettled) return;
    // The first placement of a pill jumps; once its size is known, later moves animate.
    std::weak_ptr<int> alive = m_lifetime;
    // Deferred to a later scheduler turn, so that the refreshOffset calls of the current placement
    // still find the offset unsettled and jump. The token covers an overlay destroyed before the
    // work runs.
    m_platform.scheduler().scheduleAfter(std::chrono::nanoseconds(0), [this, alive] {
        if (alive.expired()) return;
        if (!m_pillSize.isEmpty()) m_offsetSettled = true;
    });
}

void TooltipOverlay::setPillSize(const QSizeF& size) {
    if (size == m_pillSize) return;
    m_pillSize = size;
    handlePillSizeChange();
}

void TooltipOverlay::setVisible(bool visible, bool animated) {
    const bool changed = visible != m_visible;
    m_visible = visible;
    // m_visible is stored even without a current layer, because syncLayer reads it for the next
    // one's starting values.
    if (m_layers.empty() || m_layers.back()->removing) return;
    PillLayer& layer = *m_layers.back();
    const double opacityTarget = m_visible ? 1 : 0;
    const double scaleTarget = (m_visible || m_fadesInPlace) ? 1 : hiddenScale;
    const double t = now();
    const double response = m_visible ? showResponse : hideResponse;
    const double damping = m_visible ? showDamping : hideDamping;
    // Both springs start only on a real change; a repeated animated call leaves them running,
    // apart from a scale whose target has moved.
    if (animated && changed) {
        layer.opacity.animateTo(opacityTarget, response, damping, t);
        layer.scale.animateTo(scaleTarget, response, damping, t);
    } else if (!animated) {
        layer.opacity.jumpTo(opacityTarget);
        layer.scale.jumpTo(scaleTarget);
    } else if (layer.scale.target() != scaleTarget) {
        layer.scale.animateTo(scaleTarget, response, damping, t);
    }
    scheduleFrame();
    repaintPill();
}

void TooltipOverlay::removeLayer(PillLayer& layer, std::optional<double> transition, bool easeInOut) {
    if (layer.removing) return;
    layer.removing = true;
    layer.transitionStart = now();
    layer.transitionDuration = transition.value_or(0);
    layer.transitionEaseInOut = easeInOut;
}

// Brings the layers in line with m_active and the placement session. A layer of an older session
// is retired with the given transition, a missing one is made with the same transition, and the
// pill inside is rebuilt only when its identity or content differs.
void TooltipOverlay::syncLayer(std::optional<double> transition, bool easeInOut) {
    PillLayer* current = m_layers.empty() || m_layers.back()->removing ? nullptr : m_layers.back().get();
    if (current && (!m_active || current->session != m_placementSession)) {
        removeLayer(*current, transition, easeInOut);
        current = nullptr;
    }
    // Layers without a fade go now, since frame() would remove them only if something else kept
    // the ticker running.
    std::erase_if(m_layers, [](const std::unique_ptr<PillLayer>& layer) {
        return layer->removing && layer->transitionDuration <= 0;
    });
    if (!m_active) {
        scheduleFrame();
        repaintPill();
        return;
    }
    const QString identity = m_active->pillIdentity();
    const bool fresh = !current;
    if (fresh) {
        auto layer = std::make_unique<PillLayer>();
        layer->session = m_placementSession;
        layer->opacity.jumpTo(m_visible ? 1 : 0);
        layer->scale.jumpTo((m_visible || m_fadesInPlace) ? 1 : hiddenScale);
        layer->transitionStart = now();
        layer->transitionDuration = transition.value_or(0);
        layer->transitionEaseInOut = easeInOut;
        m_layers.push_back(std::move(layer));
        current = m_layers.back().get();
    }
    // A pinned stack's or profile's name may be megabytes long: the pill lays out a bounded prefix of it, or of
    // its elidable part, keeping what follows that.
    QString name = m_active->name;
    QString elidable = m_active->elidablePart;
    // indexOf finds an empty string at 0, so an empty part is ruled out first. A part that is
    // found is shortened in place, and `elidable` becomes the same shortened text so that it still
    // occurs in the name. If it is not found, the whole name is shortened and no part is passed
    // on.
    if (const qsizetype at = elidable.isEmpty() ? -1 : name.indexOf(elidable); at >= 0) {
        name.replace(at, elidable.size(), tunewell::shownText(elidable));
        elidable = tunewell::shownText(elidable);
    } else {
        name = tunewell::shownText(name);
        elidable.clear();
    }
    const NamePill::Inputs pillInputs{
        name,
        elidable,
        m_active->isFocused,
        m_active->isSubdued,
        m_inputs.textSize,
        m_active->mediaInfo,
        m_inputs.backgroundConfiguration,
        NamePill::maxContentWidth(m_inputs.screen.visibleFrame.width(), m_inputs.textSize)};
    const bool contentChanged = !current->pill || current->pill->inputs().name != pillInputs.name ||
                                current->pill->inputs().elidablePart != pillInputs.elidablePart ||
                                current->pill->inputs().isFocused != pillInputs.isFocused ||
                                current->pill->inputs().isSubdued != pillInputs.isSubdued ||
                                current->pill->inputs().mediaInfo != pillInputs.mediaInfo;
    if (fresh || contentChanged || current->identity != identity) {
        // A new identity makes a new pill that measures itself; content changes inside one are not animated,
        // apart from its measured width (once it had one) and its focus look.
        const bool samePill = !fresh && current->pill && current->identity == identity;
        const bool hadWidth = samePill && current->pill->measuredWidth().has_value();
        const double t = now();
        // Read before the ease is overwritten, so a focus change halfway through another goes on
        // from the look on screen: 0.075 s into a change from 0 to 1 the amount is 0.5, and a
        // return to 0 starts there.
        const double focusBefore = samePill ? focusAmount(*current, t) : 0;
        current->identity = identity;
        current->style = m_active->animationStyle;
        current->pill = std::make_unique<NamePill>(pillInputs);
        // The cached picture identifies its pill by address, which the new pill may happen to
        // reuse; an empty raster makes paint draw it again.
        current->raster = QImage();
        current->pill->measure();
        const double width = current->pill->measuredWidth().value_or(0);
        if (hadWidth && current->contentWidth.target() != width)
            current->contentWidth.animateTo(width, widthResponse, widthDamping, t);
        else if (!hadWidth)
            current->contentWidth.jumpTo(width);
        const double focus = pillInputs.isFocused ? 1 : 0;
        if (samePill && current->focusTo != focus) {
            current->focusFrom = focusBefore;
            current->focusStart = t;
        } else if (!samePill) {
            current->focusFrom = focus;
        }
        current->focusTo = focus;
        setPillSize(current->pill->size());
    }
    refreshOffset();
    scheduleFrame();
    repaintPill();
}

QSizeF TooltipOverlay::placementSize() const {
    // Before the pill has a height, the label height plus padding stands in, so a pill above the
    // dock is not placed as if it were flat.
    if (m_pillSize.height() > 0) return m_pillSize;
    return {m_pillSize.width(), NamePill::labelHeight(m_inputs.textSize) + 2 * NamePill::verticalPadding};
}

QPointF TooltipOverlay::pillOffset() const {
    if (!m_active) return m_frozenOffset;
    return pillOffset(*m_active, m_inputs, placementSize(), m_containerOrigin);
}

// Works out the pill's top-left corner: first the icon's rectangle as magnified, then the pill
// centred beside it, then a limit along the dock. For a bottom dock, an anchor of 48 by 48 at
// (100, 900), scale 1.5, nudge 10 and padding 4, the icon becomes 72 by 72 at (98, 876), the gap
// is 12, and an 80 by 24 pill lands at (94, 840).
QPointF TooltipOverlay::pillOffset(const TooltipData& active, const Inputs& inputs, const QSizeF& placementSize,
                                   const QPointF& containerOrigin) {
    const QRectF a = active.anchor;
    const double w = a.width(), h = a.height();

    double s = 1, n = 0;
    bool fromSlot = false;
    // The item's own slot is asked first. Failing that, a request marked as magnified takes the
    // state's nearest icon, or its own maxScale without a state.
    if (!active.anchorId.isEmpty() && inputs.slotTransform) {
        if (const std::optional<SlotTransform> slot = inputs.slotTransform(active.anchorId)) {
            // A slot at rest (or within rounding of it) says nothing; the request's own flags decide then.
            if (std::abs(slot->scale - 1) > 0.001 || std::abs(slot->nudge) > 0.5) {
                s = slot->scale;
                n = slot->nudge;
                fromSlot = true;
            }
        }
    }
    if (!fromSlot && active.isMagnified) {
        if (inputs.magnificationState) {
            s = inputs.magnificationState->nearestScale();
            n = inputs.magnificationState->nearestNudge();
        } else {
            s = active.maxScale;
            n = 0;
        }
    }

    QRectF r;
    // The icon grows away from the dock, so its edge on the dock side stays where the anchor has
    // it, while the nudge shifts it along the dock.
    switch (inputs.dockPosition) {
    case DockPosition::bottom:
        r = QRectF(a.center().x() + n - s * w / 2, a.bottom() - s * h, s * w, s * h);
        break;
    case DockPosition::top:
        r = QRectF(a.center().x() + n - s * w / 2, a.top(), s * w, s * h);
        break;
    case DockPosition::left:
        r = QRectF(a.left(), a.center().y() + n - s * h / 2, s * w, s * h);
        break;
    case DockPosition::right:
        r = QRectF(a.right() - s * w, a.center().y() + n - s * h / 2, s * w, s * h);
        break;
    }

    const double g = inputs.dockEdgePadding + 8;
    const double pw = placementSize.width(), ph = placementSize.height();
    double x = 0, y = 0;
    switch (inputs.dockPosition) {
    case DockPosition::bottom:
        x = r.center().x() - pw / 2, y = r.top() - g - ph;
        break;
    case DockPosition::top:
        x = r.center().x() - pw / 2, y = r.bottom() + g;
        break;
    case DockPosition::left:
        x = r.right() + g, y = r.center().y() - ph / 2;
        break;
    case DockPosition::right:
        x = r.left() - g - pw, y = r.center().y() - ph / 2;
        break;
    }

    // Only along the dock's axis, and only the frame's size counts.
    const QRectF f = inputs.dockStyle == DockStyle::taskbar ? ScreenIdentity::frameBelowMenuBar(inputs.screen)
                                                            : inputs.screen.visibleFrame;
    const QPointF o = containerOrigin;
    // The limits keep 4 points to either end of the frame, shifted by the container's origin: with
    // origin x 100, frame width 1440 and pill width 80, x stays between -96 and 1256. The outer
    // max wins when the pill is too long to fit, so its start keeps the margin.
    if (runsHorizontally(inputs.dockPosition))
        x = std::max(4 - o.x(), std::min(f.width() - o.x() - pw - 4, x));
    else
        y = std::max(4 - o.y(), std::min(f.height() - o.y() - ph - 4, y));
    return {x, y};
}

void TooltipOverlay::refreshOffset() {
    // With the request gone the pill stays where it was while its icon eases back.
    if (m_tooltip) m_frozenOffset = pillOffset();
    if (!m_layers.empty() && !m_layers.back()->removing) {
        PillLayer& layer = *m_layers.back();
        const double t = now();
        // Jumps on the layer's first placement and until the offset has settled, so a new pill
        // does not fly in from elsewhere; after that it slides, and only for a new target, so
        // repeated calls restart no spring.
        if (!layer.offsetPlaced || !m_offsetSettled) {
            layer.offsetX.jumpTo(m_frozenOffset.x());
            layer.offsetY.jumpTo(m_frozenOffset.y());
            layer.offsetPlaced = true;
        } else if (layer.offsetX.target() != m_frozenOffset.x() || layer.offsetY.target() != m_frozenOffset.y()) {
            layer.offsetX.animateTo(m_frozenOffset.x(), offsetResponse, offsetDamping, t);
            layer.offsetY.animateTo(m_frozenOffset.y(), offsetResponse, offsetDamping, t);
        }
    }
    // Without a pill nothing of the overlay shows: a moved origin repaints nothing.
    if (m_layers.empty()) return reportPillRect();
    scheduleFrame();
    repaintPill();
    reportPillRect();
}

// The point that stays fixed while the pill scales: its middle for the local style, otherwise the
// one dockEdgeAnchor gives for the dock's side.
QPointF TooltipOverlay::scaleAnchor(const PillLayer& layer, const QSizeF& size) const {
    const QRectF bounds(QPointF(), size);
    if (layer.style == TooltipAnimationStyle::local) return bounds.center();
    return dockEdgeAnchor(bounds, m_inputs.dockPosition);
}

// Fade factor of a layer's arrival or departure, separate from its visibility spring. With
// easeInOut over 0.18 s, after 0.045 s p is 0.25 and the curve 0.125: an arriving layer is at
// 0.125 and a departing one at 0.875.
double TooltipOverlay::transitionOpacity(const PillLayer& layer, double time) const {
    if (layer.transitionDuration <= 0) return layer.removing ? 0 : 1;
    const double p = std::clamp((time - layer.transitionStart) / layer.transitionDuration, 0.0, 1.0);
    const double curve = layer.transitionEaseInOut ? quadEaseInOut(p) : quadEaseOut(p);
    return layer.removing ? 1 - curve : curve;
}

double TooltipOverlay::focusAmount(const PillLayer& layer, double time) const {
    const double p = std::clamp((time - layer.focusStart) / focusSeconds, 0.0, 1.0);
    return layer.focusFrom + (layer.focusTo - layer.focusFrom) * quadEaseInOut(p);
}

QSizeF TooltipOverlay::drawnSize(const PillLayer& layer, double time) const {
    const QSizeF ideal = layer.pill->size();
    if (!layer.pill->measuredWidth()) return ideal;
    return {layer.contentWidth.value(time) + 2 * NamePill::horizontalPadding, ideal.height()};
}

bool TooltipOverlay::isAnimating(double time) const {
    for (const std::unique_ptr<PillLayer>& layer : m_layers) {
        if (layer->opacity.isMoving(time) || layer->scale.isMoving(time) || layer->offsetX.isMoving(time) ||
            layer->offsetY.isMoving(time) || layer->contentWidth.isMoving(time))
            return true;
        if (layer->focusFrom != layer->focusTo && time < layer->focusStart + focusSeconds) return true;
        if (layer->transitionDuration > 0 && time < layer->transitionStart + layer->transitionDuration) return true;
    }
    return false;
}

void TooltipOverlay::scheduleFrame() {
    // Nothing ticks while the pill is still.
    if (isAnimating(now())) m_frameTicker.start();
}

bool TooltipOverlay::frame() {
    const double t = now();
    std::erase_if(m_layers, [this, t](const std::unique_ptr<PillLayer>& layer) {
        return layer->removing && transitionOpacity(*layer, t) <= 0;
    });
    repaintPill();
    reportPillRect();
    return isAnimating(now());
}

void TooltipOverlay::repaintPill() {
    // Covers both the area painted last and the area taken now, so a pill that moved, narrowed or
    // vanished leaves nothing behind.
    QRectF area = m_paintedPillRect;
    if (const QRectF shown = pillRect(); !shown.isEmpty()) area = area.isEmpty() ? shown : area.united(shown);
    // The border and the text's shadow reach a little past the pill.
    if (!area.isEmpty()) update(area.adjusted(-2, -2, 2, 2));
}

// Bounds of the visible layers at their current offsets and widths, without their scale. Layers
// with no opacity left add nothing, so a faded pill gives an empty rectangle.
QRectF TooltipOverlay::pillRect() const {
    QRectF area;
    const double t = now();
    for (const std::unique_ptr<PillLayer>& layer : m_layers) {
        if (!layer->pill) continue;
        const double opacity = layer->opacity.value(t) * transitionOpacity(*layer, t) * layer->pill->opacity();
        if (opacity <= 0) continue;
        area = area.united(QRectF(QPointF(layer->offsetX.value(t), layer->offsetY.value(t)), drawnSize(*layer, t)));
    }
    return area;
}

void TooltipOverlay::reportPillRect() {
    const QRectF area = pillRect();
    if (area == m_reportedPillRect) return;
    m_reportedPillRect = area;
    if (m_onPillRectChanged) m_onPillRectChanged(area);
}

// Finds or draws the text of a pill, with the most recently used raster in front and the last one
// dropped when the list is full. The reference holds only until the next call, which may reorder
// the entries.
const QImage& TooltipOverlay::textRaster(const NamePill& pill, const TextPicture& picture) const {
    for (auto it = m_textRasters.begin(); it != m_textRasters.end(); ++it) {
        if (!(it->picture == picture)) continue;
        std::rotate(m_textRasters.begin(), it, it + 1);
        return m_textRasters.front().raster;
    }
    // A dock's worth of names.
    constexpr size_t kept = 32;
    // Rounded pixel size, but at least 1 by 1, since a painter cannot work on a null image: 80.4
    // by 24 points at density 2 make 161 by 48.
    QImage raster((pill.size() * picture.density).toSize().expandedTo(QSize(1, 1)),
                  QImage::Format_ARGB32_Premultiplied);
    raster.setDevicePixelRatio(picture.density);
    raster.fill(Qt::transparent);
    {
        QPainter drawing(&raster);
        pill.paintText(drawing, picture.scheme);
    }
    if (m_textRasters.size() == kept) m_textRasters.pop_back();
    m_textRasters.insert(m_textRasters.begin(), TextRaster{picture, std::move(raster)});
    return m_textRasters.front().raster;
}

void TooltipOverlay::paintPicture(const PillLayer& layer, const PillLayer::Picture& picture,
                                  const QColor& accent) const {
    const NamePill& pill = *layer.pill;
    TextPicture text{pill.inputs(), picture.scheme, picture.density};
    // The background is left out of the key, so pills that differ only in it share one text
    // raster.
    text.pill.backgroundConfiguration = {};
    const double width = picture.size.width() - 2 * NamePill::horizontalPadding;
    QPainter drawing(&layer.raster);
    pill.paintFrame(drawing, picture.scheme, accent, width, picture.focus);
    // Recorded before the early return below, so both ways of drawing the text mark the raster as
    // current.
    layer.picture = picture;
    // Narrower than its text (easing towards a longer name): laid out at this width, elided as a pill of that
    // width is, for the few frames of the ease.
    if (picture.size.width() < pill.size().width()) {
        pill.paintText(drawing, picture.scheme, width);
        return;
    }
    // Centred in the content as the width goes, on whole pixels.
    const double density = picture.density;
    // Rounded in device pixels: a picture 100.6 wide for a pill 80 wide at density 2 gives 20.6
    // pixels, rounded to 21, so a shift of 10.5 points.
    const double shift = std::round((picture.size.width() - pill.size().width()) / 2 * density) / density;
    drawing.drawImage(QPointF(shift, 0), textRaster(pill, text));
}

void TooltipOverlay::paint(QPainter& painter) const {
    // Remembered for repaintPill, and set even when there is nothing to draw, so an old area does
    // not stay in later repaints.
    m_paintedPillRect = pillRect();
    if (m_layers.empty()) return;
    const double t = now();
    const platform::ColorScheme scheme = m_platform.appearance().colorScheme();
    const QColor accent = dockAccentColor(QApplication::palette());
    for (const std::unique_ptr<PillLayer>& layer : m_layers) {
        if (!layer->pill) continue;
        const double opacity = layer->opacity.value(t) * transitionOpacity(*layer, t) * layer->pill->opacity();
        if (opacity <= 0) continue;
        const QSizeF size = drawnSize(*layer, t);
        const QPointF anchor = scaleAnchor(*layer, size);
        const double scale = layer->scale.value(t);
        const double focus = focusAmount(*layer, t);
        const double density = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // Position, opacity and scale are not part of the picture, so while only these change the
        // raster is reused.
        const PillLayer::Picture picture{layer->pill.get(), size, focus, scheme, accent.rgba(), density};
        if (!(picture == layer->picture) || layer->raster.isNull()) {
            const QSize pixels = (size * density).toSize().expandedTo(QSize(1, 1));
            if (layer->raster.size() != pixels) layer->raster = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            layer->raster.setDevicePixelRatio(density);
            layer->raster.fill(Qt::transparent);
            paintPicture(*layer, picture, accent);
        }
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        painter.translate(layer->offsetX.value(t), layer->offsetY.value(t));
        painter.translate(anchor);
        painter.scale(scale, scale);
        painter.translate(-anchor);
        if (painter.deviceTransform().type() <= QTransform::TxTranslate) {
            // Unscaled, on whole pixels: the picture as it was drawn, not resampled.
            const QPointF at = painter.deviceTransform().map(QPointF(0, 0));
            painter.resetTransform();
            painter.drawImage(QPointF(std::round(at.x()), std::round(at.y())), layer->raster);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(QPointF(0, 0), size), layer->raster);
        }
        painter.restore();
    }
}

} // namespace quayline
