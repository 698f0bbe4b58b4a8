/*
 * Turns state signals and new inputs into evaluations of a LiquidCrestSurface, and draws the
 * latest one with spring offsets added. A state signal only marks the background dirty and starts
 * the ticker, and the next frame() evaluates; setInputs() and a resize evaluate straight away.
 * evaluate() refreshes the metrics and the shared surface frame before it builds the surface,
 * because the crest calculation reads that frame. The motion state is kept in a shared box outside
 * the surface, so smoothing carries on although each evaluation makes a new surface.
 */
#include "dock/magnification/LiquidCrestDockBackground.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "kit/LiquidGlass.h"

#include <algorithm>
#include <utility>

namespace quayline {

namespace {

// Eases `offset` back to 0 with the rest spring, or drops it when animations are off.
void playOffset(DockSlideSpring& spring, double offset, std::optional<double> response, double now) {
    spring.jumpTo(response ? offset : 0);
    if (response) spring.animateTo(0, *response, 1, now);
}

QColor blend(const QColor& from, const QColor& to, double progress) {
    if (progress >= 1) return to;
    // A transparent end takes the other end's colour, so a tint fades in or out rather than through black.
    const QColor a = from.alpha() == 0 ? QColor(to.red(), to.green(), to.blue(), 0) : from;
    // Red fading out stays red: halfway it is full red at half alpha, where mixing towards
    // transparent black would also have darkened it.
    const QColor b = to.alpha() == 0 ? QColor(from.red(), from.green(), from.blue(), 0) : to;
    const auto mix = [progress](float x, float y) { return float(x + (y - x) * progress); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

} // namespace

LiquidCrestDockBackground::Metrics LiquidCrestDockBackground::metrics(const DockMagnificationConfig& config,
                                                                      DockPosition position, const QSizeF& offered) {
    const double iconSize = config.iconSize;
    const bool wave = config.style == MagnificationStyle::wave;
    Metrics m;
    // Icon size 48 at scale 1.5 without the wave gives growth 24, swell 24, headroom 30, lateral
    // pad 48 and crest half width 130. A bottom dock offered 600 x 70 then gets a surface of 696 x
    // 100. The wave raises growth to 40.8 and the half width to 156.
    m.growth = config.isEnabled ? (config.magnificationScale - 1) * iconSize + (wave ? 0.35 * iconSize : 0) : 0;
    m.maxSwell = std::min(34.0, iconSize / 2);
    m.crossHeadroom = m.maxSwell + 6;
    m.lateralPad = m.growth + 24;
    m.crestHalfWidth = std::max(130.0, 2.3 * iconSize) * (wave ? 1.2 : 1.0);
    m.surfaceSize = isHorizontal(position)
                        ? QSizeF(offered.width() + 2 * m.lateralPad, offered.height() + m.crossHeadroom)
                        : QSizeF(offered.width() + m.crossHeadroom, offered.height() + 2 * m.lateralPad);
    return m;
}

QRectF LiquidCrestDockBackground::surfaceRect(DockPosition position, const QRectF& offered, const QSizeF& size) {
    QRectF surface(QPointF(), size);
    // Centring settles the place along the dock axis. The switch then corrects only the other
    // direction, which puts the whole headroom on the interior side.
    surface.moveCenter(offered.center());
    switch (position) {
    case DockPosition::bottom:
        surface.moveBottom(offered.bottom());
        break;
    case DockPosition::top:
        surface.moveTop(offered.top());
        break;
    case DockPosition::left:
        surface.moveLeft(offered.left());
        break;
    case DockPosition::right:
        surface.moveRight(offered.right());
        break;
    }
    return surface;
}

// m_ticker is initialised from m_inputs, not from the moved-from parameter, which relies on
// m_inputs being declared before it. The coordinator is dereferenced here and must not be null.
// Nothing is evaluated yet, since no space has been offered.
LiquidCrestDockBackground::LiquidCrestDockBackground(Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
    , m_ticker(m_inputs.magnificationCoordinator->frameClock(), [this] { return frame(); }) {
    m_coordinator = m_inputs.magnificationCoordinator;
    m_image.setLoaded([this] { Q_EMIT redrawNeeded(surfaceRect()); });
    const DockMagnificationState* state = &m_inputs.magnificationCoordinator->state();
    // The slot takes no arguments, so signals with different parameters can all be connected to
    // it.
    const auto observe = [this, state](auto signal) {
        connect(state, signal, this, &LiquidCrestDockBackground::stateChanged);
    };
    observe(&DockMagnificationState::contentPositionChanged);
    observe(&DockMagnificationState::isPausedChanged);
    observe(&DockMagnificationState::leadingExpansionChanged);
    observe(&DockMagnificationState::trailingExpansionChanged);
    observe(&DockMagnificationState::elasticEaseSessionChanged);
    observe(&DockMagnificationState::nearestScaleChanged);
    observe(&DockMagnificationState::nearestNudgeChanged);
    observe(&DockMagnificationState::nearestSlotIdChanged);
    observe(&DockMagnificationState::nearestSlotCenterChanged);
}

LiquidCrestDockBackground::~LiquidCrestDockBackground() = default;

double LiquidCrestDockBackground::now() const {
    return m_coordinator ? m_coordinator->now() : 0;
}

void LiquidCrestDockBackground::setInputs(Inputs inputs) {
    // Equal inputs must not reach evaluate(): while the crest is active, each evaluation moves its
    // smoothed centre and engagement one step further, so a needless one would speed up the
    // motion.
    if (inputs == m_inputs) return;
    m_inputs = std::move(inputs);
    evaluate();
}

void LiquidCrestDockBackground::setColorScheme(platform::ColorScheme scheme) {
    if (scheme == m_scheme) return;
    m_scheme = scheme;
    // The scheme is read only while painting, so a redraw is enough and the crest's smoothing
    // isn't advanced.
    if (m_evaluation) Q_EMIT redrawNeeded(surfaceRect());
}

void LiquidCrestDockBackground::setOfferedRect(const QRectF& rect, const QPointF& viewportSpaceOrigin) {
    // Without an evaluation yet, even an unchanged size counts as a resize, so an offer that could
    // not be evaluated earlier is tried again.
    const bool resized = rect.size() != m_offered.size() || !m_evaluation;
    m_offered = rect;
    m_viewportSpaceOrigin = viewportSpaceOrigin;
    if (resized) {
        evaluate();
        return;
    }
    // The surface holds this same box, so the next evaluation converts pointer positions with the
    // moved frame without the surface being rebuilt for it here.
    m_surfaceGlobalFrame->value = surfaceRect().translated(m_viewportSpaceOrigin);
}

QRectF LiquidCrestDockBackground::surfaceRect() const {
    return surfaceRect(m_inputs.position, m_offered, m_metrics.surfaceSize);
}

LiquidCrestSurface LiquidCrestDockBackground::makeSurface() const {
    const DockBackgroundSurfaceModel model = m_inputs.configuration.resolved(DockBackgroundSurface::dock);
    LiquidCrestSurface::Inputs in;
    in.position = m_inputs.position;
    in.magnificationCoordinator = m_inputs.magnificationCoordinator;
    in.config = m_inputs.config;
    in.cornerRadius = m_inputs.cornerRadius;
    in.surfaceModel = model;
    in.glass = LiquidGlass::glass(model.glassFlavor, false);
    // The rim glass is set only when the border has both width and opacity; without it the surface
    // strokes no rim.
    if (model.borderWidth > 0 && model.borderOpacity > 0) in.rimGlass = LiquidGlass::focusBorderGlass(false);
    in.backgroundImagePath = m_inputs.backgroundImagePath;
    in.backgroundImageOpacity = m_inputs.backgroundImageOpacity;
    in.backgroundImageScale = m_inputs.backgroundImageScale;
    in.crossHeadroom = m_metrics.crossHeadroom;
    in.lateralPad = m_metrics.lateralPad;
    in.maxSwell = m_metrics.maxSwell;
    in.crestHalfWidth = m_metrics.crestHalfWidth;
    in.surfaceSize = m_metrics.surfaceSize;
    in.surfaceGlobalFrame = m_surfaceGlobalFrame;
    in.motionState = m_motionState;
    return LiquidCrestSurface(std::move(in));
}

bool LiquidCrestDockBackground::follows(const MagnificationCoordinator* coordinator) const {
    return m_coordinator && m_coordinator.data() == coordinator;
}

void LiquidCrestDockBackground::evaluate() {
    // Nothing is laid out before the first space is offered.
    if (!m_coordinator || m_inputs.magnificationCoordinator != m_coordinator || m_offered.isEmpty()) return;
    // Taken before m_metrics changes, because surfaceRect() reads the size from there; the redraw
    // below then also covers the surface at its former size.
    const QRectF before = m_evaluation ? surfaceRect() : QRectF();
    m_metrics = metrics(m_inputs.config, m_inputs.position, m_offered.size());
    m_surfaceGlobalFrame->value = surfaceRect().translated(m_viewportSpaceOrigin);
    m_surface.emplace(makeSurface());
    LiquidCrestSurface::Evaluation next = m_surface->evaluate();
    ++m_evaluations;

    const double t = now();
    if (m_evaluation && next.key != m_evaluation->key) {
        // The shape and the glow ease from what shows now to the new values; later evaluations pass through.
        const LiquidCrestSurface::Shown showing = shown();
        const auto response = DockAnimationSpeed::response(restResponse, DockAnimationSpeed::current());
        // Each offset is the shown value minus the new one, so nothing jumps at the start. If
        // amplitude 20 is showing and the new one is 0, the offset starts at 20 and the sum eases
        // from 20 to 0. An interrupted ease carries on from where it is, since shown() already
        // includes the running offsets.
        playOffset(m_amplitudeOffset, showing.shape.crestAmplitude - next.shape.crestAmplitude, response, t);
        playOffset(m_leadingOffset, showing.shape.leadingGrowth - next.shape.leadingGrowth, response, t);
        playOffset(m_trailingOffset, showing.shape.trailingGrowth - next.shape.trailingGrowth, response, t);
        playOffset(m_glowOffset, showing.glowOpacity - next.engagement, response, t);
    }
    if (m_evaluation && next.nearestSlotId != m_evaluation->nearestSlotId) {
        // Starting from the blended colour now showing keeps an unfinished fade from jumping. Only
        // a change of icon restarts the blend; another colour for the same icon is simply taken as
        // the new end of it.
        m_tintFrom = shown().tint;
        if (const auto response = DockAnimationSpeed::response(tintResponse, DockAnimationSpeed::current())) {
            m_tintBlend.jumpTo(0);
            m_tintBlend.animateTo(1, *response, 1, t);
        } else {
            m_tintBlend.jumpTo(1);
        }
    }
    // Replaced only after both blocks above, which need the old evaluation for shown() and for
    // their comparisons.
    m_evaluation = std::move(next);
    m_image.setPath(m_inputs.backgroundImagePath);
    m_image.setOpacity(m_inputs.backgroundImageOpacity);
    m_image.setScale(m_inputs.backgroundImageScale);
    if (isAnimating()) {
        m_ticker.setClock(m_coordinator->frameClock());
        m_ticker.start();
    }
    Q_EMIT redrawNeeded(before.united(surfaceRect()));
}

void LiquidCrestDockBackground::stateChanged() {
    if (!m_coordinator) return;
    // Evaluation waits for the frame, so a burst of signals advances the crest's smoothing once
    // rather than once per signal.
    m_dirty = true;
    m_ticker.setClock(m_coordinator->frameClock());
    m_ticker.start();
}

bool LiquidCrestDockBackground::frame() {
    // Every change published since the last frame is taken in one evaluation.
    const bool evaluated = std::exchange(m_dirty, false);
    if (evaluated) evaluate();
    const bool moving = isAnimating();
    // A completed evaluate() has already asked for its redraw. The extra one after motion ends
    // draws the final resting values, which the last moving frame had not quite reached.
    if (!evaluated && (moving || m_wasAnimating)) Q_EMIT redrawNeeded(surfaceRect());
    m_wasAnimating = moving;
    // m_dirty is read again because a state signal raised during evaluate() sets it after the
    // exchange above has cleared it.
    return moving || m_dirty;
}

bool LiquidCrestDockBackground::isAnimating() const {
    const double t = now();
    for (const DockSlideSpring* spring :
         {&m_amplitudeOffset, &m_leadingOffset, &m_trailingOffset, &m_glowOffset, &m_tintBlend})
        if (spring->isMoving(t)) return true;
    return false;
}

LiquidCrestSurface::Shown LiquidCrestDockBackground::shown() const {
    LiquidCrestSurface::Shown s;
    if (!m_evaluation) return s;
    const double t = now();
    // The crest's centre, half width and ripple come straight from the evaluation; only the
    // amplitude, the two growths and the glow carry offsets.
    s.shape = m_evaluation->shape;
    s.shape.crestAmplitude += m_amplitudeOffset.value(t);
    s.shape.leadingGrowth += m_leadingOffset.value(t);
    s.shape.trailingGrowth += m_trailingOffset.value(t);
    s.engagement = m_evaluation->engagement;
    s.glowOpacity = m_evaluation->engagement + m_glowOffset.value(t);
    s.tint = blend(m_tintFrom, m_evaluation->tint, m_tintBlend.value(t));
    return s;
}

void LiquidCrestDockBackground::paint(QPainter& painter) {
    if (!m_surface || !m_evaluation) return;
    m_surface->paint(painter, surfaceRect(), shown(), m_image, m_scheme);
}

} // namespace quayline
