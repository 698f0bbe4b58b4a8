/*
 * Draws, animates and handles the pointer for one slot of the dock. Inputs are reduced by derive()
 * to the values that layout() turns into rectangles, and applyInputs() brings springs, gestures,
 * indicator and magnification in line with them. Pointer events pass through the hover gate to the
 * hovered flag, whose change signal drives the decorations and the tooltip. While something moves,
 * onFrame() reads the animations at the current time and chooses between repainting the raster and
 * composing it again. Inputs have to be applied before the lifecycle and the effects are told of
 * them.
 */
#include "dock/icon/DockIcon.h"

#include "dock/icon/DockIconBadge.h"

#include "core/HapticFeedback.h"
#include "dock/DockAnimationSpeed.h"
#include "dock/DockSettings.h"
#include "dock/bar/DockIconHoverSuppression.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockNodeLayer.h"
#include "dock/icon/ClipIconShape.h"
#include "dock/icon/DockAdornmentText.h"
#include "dock/icon/DockIconIndicatorLayout.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "dock/icon/RaisedIconModifier.h"
#include "dock/icon/WindowCountDots.h"
#include "dock/magnification/DockEdgeAnchor.h"
#include "kit/DockAccentColor.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Platform.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace quayline {

namespace {

// The press darkens in steps of a two-hundredth, so a press animates through a handful of pictures: the frame's
// pose and the painted picture take the same step.
double pressDarkening(double brightness) {
    // The sign is turned round, since darkening is a negative brightness: -0.123 gives round(24.6)
    // / 200 = 0.125.
    return std::round(-brightness * 200) / 200;
}

using IconState = DockIconState;

// Two parabolas that meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875. Input outside 0...1 is
// held at the ends.
double easeInOut(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}

// QTransform products apply from left to right: move the anchor to the origin, scale, move back.
// With scale 2 about x = 10, 15 becomes 5, then 10, then 20, while 10 stays where it is.
QTransform scaleAbout(double scale, const QPointF& anchor) {
    return QTransform::fromTranslate(-anchor.x(), -anchor.y()) * QTransform::fromScale(scale, scale) *
           QTransform::fromTranslate(anchor.x(), anchor.y());
}

// Turns about the centre, then moves by the pose's translation: together a turn about the pose's pivot corner.
QTransform wiggleAbout(const IconEffectTimelines::WigglePose& pose, const QPointF& centre) {
    QTransform rotation;
    rotation.rotateRadians(pose.angle);
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * rotation *
           QTransform::fromTranslate(centre.x() + pose.tx, centre.y() + pose.ty);
}

// Away from the screen edge, `distance` points.
QPointF awayFromEdge(DockPosition position, double distance) {
    // Screen y grows downwards, so away from a bottom edge is negative y and away from a top edge
    // is positive.
    switch (position) {
    case DockPosition::bottom:
        return {0, -distance};
    case DockPosition::top:
        return {0, distance};
    case DockPosition::left:
        return {distance, 0};
    case DockPosition::right:
        return {-distance, 0};
    }
    return {};
}

// Negative seconds, and a value that is not a number, become 0; 0.25 gives 250,000,000. A fraction
// of a nanosecond is cut off.
std::chrono::nanoseconds toNanoseconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(std::max(0.0, seconds)));
}

// Black is laid on with SourceAtop, which keeps the picture's own alpha, so transparent pixels
// stay transparent. The amount is expected in 0...1 and the source not null; shownPixmap sees to
// both. An amount of 0.125 gives an alpha of 32.
QPixmap darkened(const QPixmap& source, double amount) {
    QPixmap copy = source;
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRectF(QPointF(0, 0), copy.deviceIndependentSize()),
                     QColor(0, 0, 0, int(std::lround(amount * 255))));
    return copy;
}

} // namespace

// ---- derived values and geometry ----

double DockIcon::labelHeightFor(double adornmentTextSize) {
    // Text of 12 gives 12 + 3 = 15. Sizes up to 9 give 12, which the minimum lifts to 14, and
    // sizes from 18 up stay at 21.
    const double text = adornmentTextSize <= 9 ? 12.0 : std::ceil(std::min(adornmentTextSize, 18.0)) + 3;
    return std::max(14.0, text);
}

DockIcon::Derived DockIcon::derive(const Inputs& in, double cardCornerRadiusExtra, bool isHovered, bool isNearest) {
    Derived d;
    // A scale that is zero, negative or not finite falls back to 1, since paintLabel and
    // shownPixmap use it as a render scale.
    d.maxScale = in.enableMagnification ? in.magnificationScale : 1.0;
    if (!(d.maxScale > 0) || !std::isfinite(d.maxScale)) d.maxScale = 1.0;
    d.showLabel = in.indicatorLabel.has_value() && (in.state == IconState::idle || in.state == IconState::selected) &&
                  in.iconSize >= labelMinimumIconSize;
    d.labelCollapsed = in.collapseLabelWhenMagnified && (isHovered || isNearest);
    // The label takes its height out of the icon's slot instead of adding to it. An icon size of
    // 48 with text of 12 leaves 48 - 15 = 33 for the picture's frame, and an inset icon fills 33 ×
    // 0.85 = 28.05 of that. A collapsed label gives the whole 48 back.
    d.labelHeight = d.showLabel && !d.labelCollapsed ? labelHeightFor(in.adornmentTextSize) : 0;
    d.iconFrameSize = in.iconSize - d.labelHeight;
    d.visualIconSize = in.insetIcon ? d.iconFrameSize * 0.85 : d.iconFrameSize;
    d.isDimmed = in.allMinimized && isLive(in.state) && in.dimMinimizedIcons;
    // NaN is tested apart because clamp would hand it on; it counts as fully opaque.
    d.dimOpacity = std::isnan(in.minimizedIconDimOpacity) ? 1.0 : std::clamp(in.minimizedIconDimOpacity, 0.0, 1.0);
    switch (in.state) {
    case IconState::idle:
        d.cardState = DockCardState::idle;
        break;
    case IconState::launching:
        d.cardState = DockCardState::launching;
        break;
    case IconState::running:
        d.cardState = d.isDimmed ? DockCardState::openMinimized : DockCardState::running;
        break;
    case IconState::focused:
    case IconState::selected:
        d.cardState = DockCardState::focused;
        break;
    }
    d.isNonAppIcon = !in.runningApp && in.state == IconState::idle;
    d.isRunningIdle = in.runningApp && in.state == IconState::idle;
    d.useCardStyle = in.indicatorStyle == RunningAppIndicatorStyle::card;
    d.cardInset = d.useCardStyle ? in.iconInsetPadding : 0;
    // An icon of 48 gives 8.64 before the extra from the environment is added.
    d.cardCornerRadius = in.iconSize * 0.18 + cardCornerRadiusExtra;
    d.hasBadge = in.showNotificationBadge || in.notificationCount.has_value();
    // The strip and the window dots exclude each other: one needs the card style off, the other
    // needs it on. The test is for a label in the inputs, not for a visible one, so collapsing the
    // label on hover does not bring the strip in and change the cell's size.
    d.showsRunningIndicator =
        !d.useCardStyle && in.indicatorStyle != RunningAppIndicatorStyle::none && !in.indicatorLabel.has_value();
    // With the single dot allowed one window is enough, otherwise it takes two.
    const bool enoughWindows = in.showSingleWindowDot ? in.windowCount > 0 : in.windowCount > 1;
    d.showsWindowDots = d.useCardStyle && in.enhancedRunningIndicators && enoughWindows &&
                        (in.state == IconState::running || in.state == IconState::focused);
    return d;
}

DockIndicator::Style DockIcon::indicatorStyleFor(const Inputs& inputs) {
    return inputs.pinnedIndex ? DockIndicator::Style::hoverHandle : DockIndicator::Style::windowIndicator;
}

// Overwrites the fields that come from the settings and leaves the rest, such as the id, the state
// and the callbacks, as the caller set them.
void DockIcon::applySettings(Inputs& in, const DockSettings& settings) {
    in.indicatorStyle = settings.indicatorStyle;
    in.enableMagnification = settings.enableMagnification;
    in.magnificationScale = settings.magnificationScale;
    in.iconInsetPadding = settings.iconInsetPadding;
    in.hoverActivateDelay = settings.hoverActivateDelay;
    in.instantHoverWhenPanelOpen = settings.instantHoverWhenPanelOpen;
    in.longPressDelay = settings.longPressDelay;
    in.enhancedRunningIndicators = settings.enhancedRunningIndicators;
    in.showSingleWindowDot = settings.showSingleWindowDot;
    in.focusedAppHandleBar = settings.focusedAppHandleBar;
    in.showsTooltip = settings.enableTooltips;
    in.enableHoverHaptic = settings.enableHoverHaptic;
    in.cardBackgroundOpacity = settings.cardBackgroundOpacity;
}

// `alongAxis` counts only for an icon with an open axis; otherwise the content is a square of the
// icon size. Where the running indicator shows, its strip is added by the indicator layout.
QSizeF DockIcon::cellSize(const Inputs& inputs, double alongAxis) {
    const bool horizontal = isHorizontal(inputs.dockPosition);
    QSizeF content(inputs.iconSize, inputs.iconSize);
    if (inputs.flexAxis) {
        const double along = std::max(0.0, alongAxis);
        content = horizontal ? QSizeF(along, inputs.iconSize) : QSizeF(inputs.iconSize, along);
    }
    // Hover and nearness can be passed as false here, because the one value read below does not
    // depend on them.
    const Derived d = derive(inputs, 0, false, false);
    if (!d.showsRunningIndicator) return content;
    return DockIconIndicatorLayout::layout(inputs.dockPosition, content,
                                           DockIndicator::frameSize(inputs.iconSize, inputs.dockPosition))
        .size;
}

namespace {

// The one place that builds the badge, so the size layout() reserves and the picture paintBadge()
// draws come from the same values.
DockIconBadge badgeOf(const DockIcon::Inputs& in) {
    return {in.notificationCount, in.iconSize, in.adornmentTextSize, 1};
}

} // namespace

// Takes the derived values as an argument instead of reading the icon's own, which lets
// shownLayout() pass in a label height that is still on its way.
DockIcon::Layout DockIcon::layout(const Inputs& in, const Derived& d, const QSizeF& size) {
    Layout l;
    l.size = size;
    const bool horizontal = isHorizontal(in.dockPosition);
    const QRectF all(QPointF(0, 0), size);
    if (d.showsRunningIndicator) {
        const QSizeF strip = DockIndicator::frameSize(in.iconSize, in.dockPosition);
        // Takes the strip off across the bar, the reverse of what cellSize() added. A cell thinner
        // than its strip leaves a content of 0, not a negative size.
        const QSizeF content = horizontal ? QSizeF(size.width(), std::max(0.0, size.height() - strip.height()))
                                          : QSizeF(std::max(0.0, size.width() - strip.width()), size.height());
        const auto stacked = DockIconIndicatorLayout::layout(in.dockPosition, content, strip);
        l.content = stacked.content;
        l.indicator = stacked.indicator;
    } else {
        l.content = all;
    }

    // The icon over its label (the label above it on a top dock), the pair filling the slot.
    const QRectF& c = l.content;
    const double frame = d.iconFrameSize;
    QSizeF iconFrameSize(frame, frame);
    if (in.flexAxis) iconFrameSize = horizontal ? QSizeF(c.width(), frame) : QSizeF(frame, c.height());
    const bool labelFirst = in.dockPosition == DockPosition::top;
    const double stackHeight = iconFrameSize.height() + d.labelHeight;
    // The icon and its label are centred as one block. With an icon size of 48 and a label of 15
    // the frame is 33, the block fills the 48, and on a top dock the icon starts 15 below the
    // content's top.
    const double stackTop = c.top() + (c.height() - stackHeight) / 2;
    const double iconTop = labelFirst ? stackTop + d.labelHeight : stackTop;
    l.iconFrame = QRectF(QPointF(c.left() + (c.width() - iconFrameSize.width()) / 2, iconTop), iconFrameSize);
    if (in.indicatorLabel && d.labelHeight > 0)
        l.label = QRectF(c.left(), labelFirst ? stackTop : stackTop + iconFrameSize.height(), c.width(), d.labelHeight);

    // The picture: the visual square, less the card inset, times the custom scale.
    QSizeF visual(d.visualIconSize, d.visualIconSize);
    if (in.flexAxis)
        visual =
            horizontal ? QSizeF(l.iconFrame.width(), d.visualIconSize) : QSizeF(d.visualIconSize, l.iconFrame.height());
    // Everything of the picture is centred on the icon's frame, so a custom scale above 1 grows it
    // evenly to all sides.
    const QPointF centre = l.iconFrame.center();
    const QRectF visualRect(centre - QPointF(visual.width() / 2, visual.height() / 2), visual);
    const double scale = in.iconScale > 0 && std::isfinite(in.iconScale) ? in.iconScale : 1.0;
    // The inset comes off both sides before the custom scale applies: a visual size of 48 with an
    // inset of 4 and a scale of 1.1 gives (48 - 8) × 1.1 = 44.
    const QSizeF inner(std::max(0.0, visual.width() - 2 * d.cardInset) * scale,
                       std::max(0.0, visual.height() - 2 * d.cardInset) * scale);
    l.image = QRectF(centre - QPointF(inner.width() / 2, inner.height() / 2), inner);
    // Taken from the visual size, not from the scaled picture, so the outline stays the same when
    // the custom scale changes. A visual size of 48 gives a radius of about 10.74, and 0 stands
    // for no clip.
    l.clipRadius = in.clipIcon ? 0.2237 * d.visualIconSize : 0;

    if (d.hasBadge) {
        // The badge lies against the top right corner of the icon's frame and grows to the left
        // and downwards from there.
        const QSizeF badge = badgeOf(in).size();
        l.badge = QRectF(l.iconFrame.right() - badge.width(), l.iconFrame.top(), badge.width(), badge.height());
    }

    if (d.showsWindowDots) {
        // The 4 and 3 have to agree with the ones paintWindowDots() passes, or the reserved
        // rectangle and the drawn row differ in length. paintCard() also takes the width of its
        // stroke gap from this rectangle.
        const double length = WindowCountDots::length(int(in.windowCount), 4, 3);
        const QSizeF dots = horizontal ? QSizeF(length, 4) : QSizeF(4, length);
        QPointF origin;
        switch (in.dockPosition) {
        case DockPosition::bottom:
            // The row is 4 thick and straddles the content's edge, 2 points inside and 2 outside.
            // The layer margins of 4 set in the constructor leave room for it.
            origin = {c.center().x() - length / 2, c.bottom() - 4 + 2};
            break;
        case DockPosition::top:
            origin = {c.center().x() - length / 2, c.top() - 2};
            break;
        case DockPosition::left:
            origin = {c.left() - 2, c.center().y() - length / 2};
            break;
        case DockPosition::right:
            origin = {c.right() - 4 + 2, c.center().y() - length / 2};
            break;
        }
        l.windowDots = QRectF(origin, dots);
    }
    return l;
}

DockIcon::Environment DockIcon::Environment::fromSettings(const DockSettings& settings,
                                                          DockFrameRegistry* frameRegistry) {
    // The members not set here keep their defaults.
    Environment environment;
    environment.frameRegistry = frameRegistry;
    environment.cardCornerRadiusExtra = settings.cardCornerRadiusExtra;
    return environment;
}

// Visits an icon before its children and goes through the whole tree, so icons nested in other
// nodes are found too. It reads the frames as they stand, so the layout has to be done before.
void DockIcon::captureFrames(DockNode& root) {
    if (auto* icon = dynamic_cast<DockIcon*>(&root)) icon->captureFrame();
    for (const auto& child : root.children())
        captureFrames(*child);
}

// ---- construction and inputs ----

DockIcon::DockIcon(platform::Platform& platform, Inputs inputs)
    : DockIcon(platform, std::move(inputs), Environment()) {}

// The base class is initialised first and reads `inputs.id` while the parameter still holds it;
// after the move, the scroll visibility reads the position from m_inputs instead.
DockIcon::DockIcon(platform::Platform& platform, Inputs inputs, Environment environment)
    : MagnificationLayerHostView(platform, inputs.id)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_environment(std::move(environment))
    , m_state(platform.scheduler())
    , m_scrollVisibility(m_inputs.dockPosition, 0.01, [this](bool visible) { handleScrollVisibility(visible); })
    , m_ticker(platform, [this] { return onFrame(); })
    , m_cardPulse(platform, [this] { update(); }) {
    // The window dots and the badge reach a little past the bounds.
    setLayerMargins(QMarginsF(4, 4, 4, 4));
    // The connections have m_connections as their context, so they end with it. Where a label
    // collapses on hover, applyInputs() gets the current inputs as the old ones: comparisons
    // between inputs find no change, and only what derive() makes of the new hover state moves.
    QObject::connect(m_state.hoverState.get(), &DockIconHoverState::isHoveredChanged, &m_connections, [this] {
        syncHoverDecorations(true);
        syncIndicator();
        if (m_inputs.collapseLabelWhenMagnified) applyInputs(m_inputs, false);
        tooltipRequestMayHaveChanged();
        update();
    });
    QObject::connect(m_state.nearestSignal.get(), &MagnificationNearestSignal::valueChanged, &m_connections, [this] {
        if (m_inputs.collapseLabelWhenMagnified) applyInputs(m_inputs, false);
    });
    m_lifecycle = std::make_unique<DockIconLifecycle>(
        platform.scheduler(), m_state.suppressWiggle,
        DockIconLifecycle::Actions{[this] { startLaunchBounce(); }, [this] { stopLaunchBounce(); },
                                   [this] { triggerWiggle(); }, [this] { quitPulse(); }, [this] { cleanup(); }});
    // The inputs go first because the lifecycle's actions rely on them: a wiggle calls
    // syncEffects(), which needs the derived values and the magnification container set up here.
    applyInputs(m_inputs, true);
    m_lifecycle->appear(m_inputs.state, m_inputs.windowCount, m_inputs.enableBounceAnimation);
    syncEffects();
}

DockIcon::~DockIcon() {
    // The lifecycle ends while the members its actions use are still there.
    m_lifecycle->disappear();
    m_lifecycle.reset();
    // The pending steps hold a pointer to this icon or to its gate, so they are cancelled before
    // the members go. A slot that is already empty is left as it is.
    cancel(m_state.hoverWorkItem);
    m_state.hoverEntryWork->cancel();
    m_state.hoverDeactivateWork->cancel();
    cancel(m_state.quitPulseTask);
    cancel(m_state.longPressTask);
    cancel(m_unsuppressWiggle);
    if (m_press.longPressTask) m_press.longPressTask->cancel();
    m_magnification.reset();
}

void DockIcon::setInputs(Inputs inputs) {
    // The old inputs are moved out, not copied, and kept until applyInputs() has compared them
    // with the new ones.
    const Inputs old = std::move(m_inputs);
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.id);
    applyInputs(old, false);
    // Comes after applyInputs(), so that an action started by the change of state sees the new
    // derived values.
    m_lifecycle->update(m_inputs.state, m_inputs.windowCount, m_inputs.enableBounceAnimation);
    syncEffects();
}

void DockIcon::setEnvironment(Environment environment) {
    m_environment = std::move(environment);
    // Old and new inputs are the same object here, so what differs comes from the environment,
    // such as the corner radius, the reflection or the panel screen.
    applyInputs(m_inputs, false);
}

// Brings every part of the icon in line with m_inputs. `old` serves to tell what changed, and
// `initial` makes the springs jump to their targets, so a new icon appears at rest instead of
// animating in. The order matters in places: the derived values and the frame come first, because
// the layout, the indicator and the reflection are computed from them.
void DockIcon::applyInputs(const Inputs& old, bool initial) {
    const Derived before = m_derived;
    // The hover and nearest flags are read live, so calling this again with unchanged inputs is
    // enough to follow them.
    m_derived = derive(m_inputs, m_environment.cardCornerRadiusExtra, m_state.hoverState->isHovered(),
                       m_state.nearestSignal->value());
    const double t = now();
    const double speed = animationSpeed();

    // Size: the caller keeps the position; an open axis keeps the length the caller gave it.
    const bool horizontal = isHorizontal(m_inputs.dockPosition);
    // Only the length along the bar is fed back in; the length across it is computed afresh from
    // the icon size.
    const double along = horizontal ? frame().width() : frame().height();
    setFrame(QRectF(frame().topLeft(), cellSize(m_inputs, along)));

    // The label area follows its rule with a short spring when it comes or goes.
    if (initial || !m_inputs.indicatorLabel || !old.indicatorLabel) {
        // A label that is added or taken away changes the height at once. The spring runs where
        // both old and new inputs have a label, as when hovering collapses it from 15 to 0.
        m_labelSpring.jumpTo(m_derived.labelHeight);
    } else if (m_derived.labelHeight != m_labelSpring.target()) {
        // Without a response there is no animation to run, so the value jumps and the clock is not
        // started for it.
        if (const auto response = DockAnimationSpeed::response(0.15, speed)) {
            m_labelSpring.animateTo(m_derived.labelHeight, *response, 1.0, t);
            ensureClock();
        } else {
            m_labelSpring.jumpTo(m_derived.labelHeight);
        }
    }
    // The badge grows in and shrinks away.
    const double badgeTarget = m_derived.hasBadge ? 1.0 : 0.0;
    if (initial) {
        m_badgeSpring.jumpTo(badgeTarget);
    } else if (badgeTarget != m_badgeSpring.target()) {
        if (const auto response = DockAnimationSpeed::response(0.25, speed)) {
            m_badgeSpring.animateTo(badgeTarget, *response, 0.85, t);
            ensureClock();
        } else {
            m_badgeSpring.jumpTo(badgeTarget);
        }
    }
    // Dimming eases when the minimized flag or the dim opacity changes.
    const bool dimChanged =
        initial || before.isDimmed != m_derived.isDimmed || before.dimOpacity != m_derived.dimOpacity;
    // A dimming change with another cause, such as a state that no longer counts as live, is taken
    // over without easing.
    if (dimChanged)
        syncDimming(!initial && (old.allMinimized != m_inputs.allMinimized ||
                                 old.minimizedIconDimOpacity != m_inputs.minimizedIconDimOpacity));

    // For the handler only its presence is compared. The gesture calls the one found in m_inputs
    // when it fires, so a replaced handler takes effect without a rebuild that would throw the
    // gesture's state away.
    if (initial || old.onLongPress.operator bool() != m_inputs.onLongPress.operator bool() ||
        old.longPressDelay != m_inputs.longPressDelay || old.isDraggable != m_inputs.isDraggable || !m_longPress)
        rebuildGestures();
    // An empty action makes hasAction() false, and pointerEvent() then leaves the middle button
    // alone.
    m_middleClick.setAction(m_inputs.onMiddleClick ? std::function<void()>([this] {
        if (m_inputs.onMiddleClick) m_inputs.onMiddleClick();
    })
                                                   : std::function<void()>());

    // On the first call `old` is m_inputs itself, so there is nothing to disconnect. Later the old
    // controller has to be let go, or its focus changes would go on moving this icon.
    if (initial || old.navController != m_inputs.navController) {
        if (old.navController && !initial) QObject::disconnect(old.navController, nullptr, &m_connections, nullptr);
        if (m_inputs.navController) {
            QObject::connect(m_inputs.navController, &DockNavController::focusIndexChanged, &m_connections,
                             [this] { navigationChanged(); });
            QObject::connect(m_inputs.navController, &DockNavController::isActiveChanged, &m_connections,
                             [this] { navigationChanged(); });
            QObject::connect(m_inputs.navController, &DockNavController::activeScreenChanged, &m_connections,
                             [this] { navigationChanged(); });
        }
    }

    syncHoverDecorations(!initial);
    // The launching pulse belongs to the card; in the other styles it stays off even while the app
    // launches.
    m_cardPulse.setLaunching(m_derived.useCardStyle && m_derived.cardState == DockCardState::launching);

    m_scrollVisibility.setPosition(m_inputs.dockPosition);
    if (initial)
        m_raiseSpring.jumpTo(isKeyboardFocused() ? 1 : 0);
    else
        navigationChanged();
    // The indicator comes before the magnification, which hands it the frame clock of the bar.
    syncIndicator();
    syncMagnification();
    setReflection(m_environment.reflection, m_inputs.dockPosition);
    // Computed from the frame and the derived values set above, so it cannot move ahead of them.
    setReflectionInset(reflectionInset());
    syncCardComposition(t);
    syncTransform();
    tooltipRequestMayHaveChanged();
    update();
}

void DockIcon::rebuildGestures() {
    if (m_press.isPressed) return; // a press in progress keeps its gesture; the next one gets the new shape
    std::function<void()> longPress;
    // Without a handler the function stays empty, which tells the gesture that there is no long
    // press.
    if (m_inputs.onLongPress)
        longPress = [this] {
            if (m_inputs.onLongPress) m_inputs.onLongPress();
        };
    m_longPress = dockLongPress(
        m_platform, m_press, m_inputs.longPressDelay, [this] { handleTap(); }, std::move(longPress),
        m_inputs.isDraggable);
    if (auto* modifier = dynamic_cast<DockLongPressModifier*>(m_longPress.get())) {
        modifier->setOnChange([this] {
            // The gesture keeps its own press state; it is copied because the pressed look is
            // judged from m_state.
            m_state.isPressed = m_press.isPressed;
            m_state.didLongPress = m_press.didLongPress;
            PanelCoordinator* host = panels();
            const bool pressedLook = DockIconViewState::isPressedAppearance(
                m_state, m_inputs.id, host ? host->currentlyDisplayedID() : std::nullopt);
            // The gesture may report several changes during one press. Only a change of the look
            // restarts the press effect, so the others do not set its animation back.
            if (pressedLook != m_pressEffect.isPressed()) {
                m_pressEffect.setPressed(pressedLook, now());
                ensureClock();
            }
            update();
        });
    }
}

void DockIcon::syncIndicator() {
    if (!m_derived.showsRunningIndicator) {
        if (m_indicator) {
            // takeChild() hands over the ownership, and the node is destroyed at the end of this
            // block. The raw pointer is cleared with it so that nothing reaches for it later.
            std::unique_ptr<DockNode> gone = takeChild(m_indicator);
            m_indicator = nullptr;
        }
        return;
    }
    DockIndicator::Inputs in;
    in.style = indicatorStyleFor(m_inputs);
    in.isHovered = m_state.hoverState->isHovered();
    in.state = m_inputs.state;
    // Without the enhanced indicators one window is reported, however many there are.
    in.windowCount = m_inputs.enhancedRunningIndicators ? m_inputs.windowCount : 1;
    in.iconSize = m_inputs.iconSize;
    in.position = m_inputs.dockPosition;
    in.focusedAppHandleBar = m_inputs.focusedAppHandleBar;
    QColor secondary = QGuiApplication::palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.55f);
    const DockIndicator::Colors colors{accentColor(), secondary};
    if (!m_indicator) {
        m_indicator = &emplaceChild<DockIndicator>(m_platform, in, colors);
        // A new indicator starts on the clock in use now; syncMagnification() passes it later
        // ones.
        m_indicator->setFrameClock(m_ticker.clock());
    } else {
        m_indicator->setInputs(in);
        m_indicator->setColors(colors);
    }
    layoutChildren();
}

void DockIcon::syncMagnification() {
    // Everything that moves on the bar runs on the bar's frame clock.
    platform::FrameClock& clock = m_inputs.magnificationCoordinator ? m_inputs.magnificationCoordinator->frameClock()
                                                                    : m_platform.frameClock(QString());
    // The ticker, the layer, the indicator and the card pulse all move to the same clock, so their
    // frames stay in step.
    m_ticker.setClock(clock);
    setFrameClock(clock);
    if (m_indicator) m_indicator->setFrameClock(clock);
    m_cardPulse.setFrameClock(clock);
    if (!m_inputs.magnificationCoordinator) {
        m_magnification.reset();
        attachProxy(nullptr, m_inputs.dockPosition);
        // Nobody eases it back any more: at rest now, and a later size change must not bring the old one back.
        applyTransform(std::monostate(), false);
        setRenderSync(false);
        releaseBoostedRaster();
        commitTransform(QTransform(), false, Key::magnificationRest);
        return;
    }
    MagnificationContainer::Inputs in = MagnificationContainer::Inputs::hosted(
        m_inputs.id, m_inputs.iconSize, m_inputs.dockPosition, m_inputs.magnificationCoordinator,
        m_inputs.magnificationRegion, m_inputs.enableMagnification);
    // The nearest signal is fed only where the label collapses under magnification. Elsewhere it
    // would have nothing to change.
    in.nearestSink = [this](bool nearest) {
        if (m_inputs.collapseLabelWhenMagnified) m_state.nearestSignal->setValue(nearest);
    };
    // The raster is drawn dense enough for the largest magnification, because magnifying moves and
    // scales it without painting it again.
    setContentsScaleBoost(m_derived.maxScale);
    // An existing container is updated, not replaced, so it keeps its state from one change of
    // inputs to the next.
    if (!m_magnification) {
        m_magnification = std::make_unique<MagnificationContainer>(in);
        // The icon is its own layer host: magnification moves its raster and renders nothing again.
        // A move can change only a tooltip that is shown or waits for the pointer that rests here.
        setOnTransformChanged([this] {
            if (toldTooltipRequest() || m_state.hoverState->isHovered()) tooltipRequestMayHaveChanged();
        });
    } else {
        m_magnification->setInputs(in);
    }
    attachProxy(m_magnification->layerProxy(), m_inputs.dockPosition);
}

void DockIcon::syncTransform() {
    refreshTransform();
}

double DockIcon::reflectionInset() const {
    // The running indicator's strip lies between the icon and the screen edge: the reflection starts beyond it.
    const QRectF content = currentLayout().content;
    const QSizeF size = frame().size();
    // The distance between the content and the cell's side at the screen edge: a bottom dock with
    // a cell of 54 and a content ending at 48 gives 6. Without the running indicator the content
    // fills the cell and the result is 0.
    switch (m_inputs.dockPosition) {
    case DockPosition::bottom:
        return size.height() - content.bottom();
    case DockPosition::top:
        return content.top();
    case DockPosition::left:
        return content.left();
    case DockPosition::right:
        return size.width() - content.right();
    }
    return 0;
}

double DockIcon::layerFadeProgress() const {
    return m_effects.crossfadeProgress(now());
}

double DockIcon::contentLift() const {
    const double hop = m_effects.bounceOffset(now());
    if (hop == 0) return 0;
    // The bounce offset is signed in screen coordinates, the lift counts away from the edge. On a
    // bottom dock an offset of -10 times the direction -1 gives a lift of 10.
    const QPointF away = awayFromEdge(m_inputs.dockPosition, 1);
    return isHorizontal(m_inputs.dockPosition) ? away.y() * hop : away.x() * hop;
}

QTransform DockIcon::composedTransform(const QTransform& layer) const {
    const QRectF b = bounds();
    const DockPosition position = m_inputs.dockPosition;
    // Each product appends a step that acts on the result of the ones before it. That is why the
    // later steps map the centre through `t` first: they need the place where the icon is drawn by
    // then.
    QTransform t;
    // Innermost: the lift of the keyboard-focused icon.
    if (const double raise = keyboardRaise(); raise != 0)
        t = t * scaleAbout(1 + (RaisedIconModifier::raisedScale - 1) * raise, b.center());
    t = t * layer;
    // The launch bounce and the wiggle are added on top of the magnification: they move the icon by points of the
    // bar however large it is drawn, and turn it about where it is drawn.
    const double time = now();
    if (const IconEffectTimelines::WigglePose wiggle = m_effects.wiggle(time); wiggle.angle != 0)
        t = t * wiggleAbout(wiggle, t.map(b.center()));
    if (const double hop = m_effects.bounceOffset(time); hop != 0)
        t = t * (isHorizontal(position) ? QTransform::fromTranslate(0, hop) : QTransform::fromTranslate(hop, 0));
    // The press and the pulse scale about where the icon is drawn now, magnified and nudged.
    if (const double press = displayedPressScale(); press != 1) t = t * scaleAbout(press, t.map(b.center()));
    // The pulse keeps the anchor at the dock's edge in place, mapped through all earlier steps, so
    // the icon shrinks towards the edge and not towards its middle.
    if (const double pulse = displayedQuitPulseScale(); pulse != 1)
        t = t * scaleAbout(pulse, t.map(dockEdgeAnchor(b, position)));
    return t;
}

void DockIcon::syncDimming(bool animate) {
    const double targetDim = m_derived.isDimmed ? 1.0 : 0.0;
    const double targetOpacity = m_derived.isDimmed ? m_derived.dimOpacity : 1.0;
    const double t = now();
    // Read off the old transition before its fields are overwritten below. A change of mind
    // halfway, at a dim of 0.5, then starts from 0.5 instead of jumping to an end. A duration of 0
    // counts as finished.
    const double progress = m_dimDuration > 0 ? std::clamp((t - m_dimStart) / m_dimDuration, 0.0, 1.0) : 1.0;
    const double currentDim = m_dimFrom + (m_dimTo - m_dimFrom) * easeInOut(progress);
    const double currentOpacity = m_opacityFrom + (m_opacityTo - m_opacityFrom) * easeInOut(progress);
    const double duration = animate ? DockAnimationSpeed::derivedDuration(0.25, animationSpeed()) : 0;
    // Without a duration the start equals the target, so displayedDim() gives the target from now
    // on.
    m_dimFrom = duration > 0 ? currentDim : targetDim;
    m_opacityFrom = duration > 0 ? currentOpacity : targetOpacity;
    m_dimTo = targetDim;
    m_opacityTo = targetOpacity;
    m_dimStart = t;
    m_dimDuration = duration;
    setOpacity(duration > 0 ? currentOpacity : targetOpacity);
    // Has to follow setOpacity(), because whether the card is drawn apart depends on the opacity.
    syncCardComposition(t);
    if (duration > 0) ensureClock();
}

void DockIcon::syncHoverDecorations(bool animate) {
    const bool hovered = m_state.hoverState->isHovered();
    // The card's visibility is a separate target because a card may show without a hover,
    // depending on the state; the hover spring alone would not tell.
    const double visible = hoverCard().isVisible(hovered) ? 1.0 : 0.0;
    const double t = now();
    const std::optional<double> response =
        animate ? DockAnimationSpeed::response(0.15, animationSpeed()) : std::nullopt;
    bool moving = false;
    for (auto [spring, target] :
         {std::pair{&m_hoverSpring, hovered ? 1.0 : 0.0}, std::pair{&m_cardVisibleSpring, visible}}) {
        // A spring that already heads for this target is left alone, so a repeated call does not
        // restart it.
        if (target == spring->target()) continue;
        if (response) {
            spring->animateTo(target, *response, 1.0, t);
            moving = true;
        } else {
            spring->jumpTo(target);
        }
    }
    if (moving) ensureClock();
    syncCardComposition(t);
}

DockIconHoverCardBackground DockIcon::hoverCard() const {
    DockIconHoverCardBackground card;
    card.useCardStyle = m_derived.useCardStyle;
    card.iconState = m_inputs.state;
    card.cardState = m_derived.cardState;
    card.isNonAppIcon = m_derived.isNonAppIcon;
    card.isRunningIdle = m_derived.isRunningIdle;
    card.cornerRadius = m_derived.cardCornerRadius;
    card.dockPosition = m_inputs.dockPosition;
    card.opacityScale = m_inputs.cardBackgroundOpacity;
    card.tintColors = m_inputs.cardTintColors;
    return card;
}

double DockIcon::hoverProgress() const {
    // Clamped because paintCard() splits it into the shares `hover` and 1 - `hover`, neither of
    // which may be negative.
    return std::clamp(m_hoverSpring.value(now()), 0.0, 1.0);
}

double DockIcon::cardVisibility() const {
    return std::clamp(m_cardVisibleSpring.value(now()), 0.0, 1.0);
}

// ---- animation frames ----

double DockIcon::now() const {
    // Monotonic time: setting the system clock does not make an animation jump.
    return m_platform.clock().monotonicSeconds();
}

double DockIcon::animationSpeed() const {
    return DockAnimationSpeed::current();
}

double DockIcon::displayedPressScale() const {
    return m_pressEffect.scale(now());
}

double DockIcon::displayedPressBrightness() const {
    return m_pressEffect.brightness(now());
}

double DockIcon::displayedQuitPulseScale() const {
    if (!m_pulseRunning) return 1;
    return IconEffectTimelines::quitPulseScale(now() - m_pulseStart, m_pulseSpeed, m_pulseFrom);
}

double DockIcon::launchBounceOffset() const {
    return m_effects.bounceOffset(now());
}

double DockIcon::wiggleRotation() const {
    return m_effects.wiggle(now()).angle * 180 / std::numbers::pi;
}

void DockIcon::syncEffects() {
    // The effects play on the magnification wrapper's layer; without a wrapper there is none.
    if (!m_magnification) {
        // Leaves no half-played bounce or wiggle behind for a container that is set up later.
        m_effects.reset();
        return;
    }
    const double t = now();
    const double speed = animationSpeed();
    // An amplitude of 0 stands for no bounce. Otherwise it is a share of the icon size, so larger
    // icons hop higher.
    const double amplitude = m_inputs.enableBounceAnimation && m_inputs.state == IconState::launching
                                 ? launchBounceHeight * m_inputs.iconSize
                                 : 0;
    const DockPosition position = m_inputs.dockPosition;
    const QSizeF size = bounds().size();
    m_effects.setLaunchBounce(amplitude > 0, position, amplitude, t, speed, size);
    // The effects get the session number, not an event. triggerWiggle() raises it by one, and a
    // call with the same number can tell that no new wiggle was asked for.
    m_effects.noteWiggleTrigger(int(m_state.wiggleSession), position, t, speed, size);
    // The content's identity: its picture, the icon state and the card's look.
    const QString contentKey = (m_inputs.iconContentID ? QStringLiteral("1") + *m_inputs.iconContentID : QString()) +
                               QStringLiteral("|%1|%2").arg(int(m_inputs.state)).arg(int(m_derived.cardState));
    // Has to be read before crossfadeContent() is given the new key. Without an earlier key the
    // icon is showing its first content, and there is no old raster to fade out.
    const std::optional<QString> lastKey = m_effects.lastCrossfadeKey();
    m_effects.crossfadeContent(contentKey, IconEffectTimelines::contentCrossfadeDuration(speed), t);
    // The raster still holds the old content: it fades out while the new one fades in.
    if (lastKey && *lastKey != contentKey && m_effects.hasCrossfade(t)) holdLayerForFade();
    syncCardComposition(t);
    if (m_effects.isMoving(t)) ensureClock();
    syncTransform();
}

bool DockIcon::onFrame() {
    const double t = now();
    bool moving = false;
    moving |= m_pressEffect.isMoving(t);
    // The pulse has no spring that could be asked, so its end is found by the time elapsed. After
    // that displayedQuitPulseScale() returns 1.
    if (m_pulseRunning && t - m_pulseStart >= IconEffectTimelines::quitPulseDuration(m_pulseSpeed))
        m_pulseRunning = false;
    moving |= m_pulseRunning;
    moving |= m_effects.isMoving(t);
    moving |= m_labelSpring.isMoving(t);
    moving |= m_badgeSpring.isMoving(t);
    moving |= m_raiseSpring.isMoving(t);
    moving |= m_hoverSpring.isMoving(t);
    moving |= m_cardVisibleSpring.isMoving(t);

    if (m_dimDuration > 0) {
        const double progress = std::clamp((t - m_dimStart) / m_dimDuration, 0.0, 1.0);
        setOpacity(m_opacityFrom + (m_opacityTo - m_opacityFrom) * easeInOut(progress));
        if (progress >= 1) {
            // Start and target are made equal along with the duration of 0, so later readings stay
            // at the target and this block is skipped.
            m_dimDuration = 0;
            m_dimFrom = m_dimTo;
            m_opacityFrom = m_opacityTo;
        } else {
            moving = true;
        }
    }

    layoutChildren();
    syncTransform();
    // Decides whether the card is drawn apart, and contentPose() below leaves out what is not in
    // the raster; so it has to run first.
    syncCardComposition(t);
    // Moving, magnifying, bouncing or fading renders nothing again; only a change of what the raster shows does.
    // What fades beneath the raster (the card, the picture drawn apart; drawn there only while its fade runs) is
    // drawn at compose time: only a repaint shows each step of it.
    if (const ContentPose pose = contentPose(t); pose != m_framePose) {
        // The stored pose is what the raster was last asked to show. Values rounded to steps, such
        // as the press, compare equal between two steps, and those frames cost no repaint.
        m_framePose = pose;
        update();
    } else if (isLayerFading() || drawsLayerUnderlay()) {
        recompose();
    }
    // The call that returns false has already applied the values at rest, so no last step is
    // missing.
    return moving;
}

// Collects the animated values that the raster's picture depends on. A value that is not drawn
// there keeps its default, so its movement does not count as a change and causes no repaint.
DockIcon::ContentPose DockIcon::contentPose(double t) const {
    ContentPose pose;
    if (m_inputs.indicatorLabel) pose.label = m_labelSpring.value(t);
    pose.badge = m_badgeSpring.value(t);
    // A card drawn beneath the raster fades there; the picture's shade still lies in the raster.
    const bool cardInRaster = m_derived.useCardStyle && !drawsLayerUnderlay();
    // The hover value matters for the card and also for the label, which fades as the hover comes.
    if (cardInRaster || m_inputs.indicatorLabel) pose.hover = m_hoverSpring.value(t);
    if (cardInRaster) pose.card = m_cardVisibleSpring.value(t);
    // The picture's shade, where the raster draws one: drawn apart beneath it, the picture fades there.
    const bool pictureInRaster = (m_inputs.icon.paint || m_inputs.icon.image) && !drawsPictureApart();
    if (pictureInRaster) pose.picture = pictureOpacity(m_hoverSpring.value(t));
    pose.dim = displayedDim(t);
    // Rounded by the same function shownPixmap() uses, so the pose changes exactly when the
    // painted shade does.
    pose.press = pressDarkening(m_pressEffect.brightness(t));
    return pose;
}

double DockIcon::pictureOpacity(double hover) const {
    // Steps of 1/256: an opacity of 0.9 becomes 230/256, about 0.898. A fade then repaints at most
    // once per step, not for each tiny change.
    return std::round(DockIconHoverOpacity::opacity(m_derived.useCardStyle, hover) * 256) / 256;
}

void DockIcon::syncCardComposition(double t) {
    // Only where drawing the card apart shows what drawing it in the raster does: no opacity over the two (which
    // would apply to them together), no reflection or crossfade made from the raster.
    double opacity = 1;
    // Opacities multiply on the way up to the root, so one translucent ancestor is enough to rule
    // out separate drawing.
    for (const DockNode* node = this; node; node = node->parent())
        opacity *= node->opacity();
    // Once both springs rest the card goes back into the raster, and an icon at rest needs no
    // extra drawing at compose time.
    const bool composed = m_derived.useCardStyle && opacity == 1 && !reflection() && !isLayerFading() &&
                          (m_hoverSpring.isMoving(t) || m_cardVisibleSpring.isMoving(t));
    // The card's pictures stay for the next hover of the icon; without a card they go.
    if (!m_derived.useCardStyle) {
        m_cardPlanes = {};
        m_picturePlane = {};
    }
    setDrawsLayerUnderlay(composed);
}

double DockIcon::displayedDim(double t) const {
    // The same reading of the transition as in syncDimming(): 0 is undimmed, 1 fully dimmed, and a
    // duration of 0 gives the target.
    const double progress = m_dimDuration > 0 ? std::clamp((t - m_dimStart) / m_dimDuration, 0.0, 1.0) : 1.0;
    return m_dimFrom + (m_dimTo - m_dimFrom) * easeInOut(progress);
}

// ---- lifecycle closures ----

void DockIcon::startLaunchBounce() {
    // The bounce itself follows the amplitude that the inputs give the magnification wrapper.
    if (!m_state.isLaunchBouncing) m_state.isLaunchBouncing = true;
}

void DockIcon::stopLaunchBounce() {
    // Remembered before the flag is cleared, because the cooldown below applies only where a
    // bounce really ended.
    const bool wasBouncing = m_state.isLaunchBouncing;
    m_state.isLaunchBouncing = false;
    m_state.suppressWiggle = true;
    const double speed = animationSpeed();
    // With animations dropped there is no settling to wait for, so the hold ends at once;
    // otherwise it lasts 0.7 seconds, adapted to the animation speed.
    if (DockAnimationSpeed::dropsAnimations(speed)) {
        m_state.suppressWiggle = false;
    } else {
        schedule(m_unsuppressWiggle, DockAnimationSpeed::derivedDuration(0.7, speed), [this] {
            // The slot is emptied first, so cleanup() finds no pending hold to end once this one
            // has run.
            m_unsuppressWiggle.reset();
            m_state.suppressWiggle = false;
        });
    }
    if (wasBouncing)
        m_state.wiggleCooldownUntil->value = now() + 2.0 + DockAnimationSpeed::derivedDuration(0.26, speed);
}

void DockIcon::triggerWiggle() {
    const double speed = animationSpeed();
    if (DockAnimationSpeed::dropsAnimations(speed)) return;
    const double t = now();
    // At most one wiggle in two seconds: one at 10.0 sets the limit to 12.0, a trigger at 11.9 is
    // dropped and one at 12.0 plays. The end of a launch bounce pushes the same limit out.
    if (t < m_state.wiggleCooldownUntil->value) return;
    m_state.wiggleCooldownUntil->value = t + 2.0;
    ++m_state.wiggleSession;
    syncEffects();
}

void DockIcon::quitPulse() {
    const double speed = animationSpeed();
    if (DockAnimationSpeed::dropsAnimations(speed)) return;
    cancel(m_state.quitPulseTask);
    // The new dip starts where the pulse it replaces has the icon now.
    m_pulseFrom = displayedQuitPulseScale();
    // Changed after m_pulseFrom has been computed, because that reading still needs the start and
    // speed of the pulse being replaced.
    m_pulseStart = now();
    m_pulseSpeed = speed;
    m_pulseRunning = true;
    // The state notes the dip and is set back when the dip's time is over. The scale drawn comes
    // from displayedQuitPulseScale(), which works from the start time.
    m_state.quitPulseScale = quitPulseLowScale;
    ensureClock();
    schedule(m_state.quitPulseTask,
             DockAnimationSpeed::derivedDuration(IconEffectTimelines::quitPulseDipDuration, speed), [this] {
                 m_state.quitPulseTask.reset();
                 m_state.quitPulseScale = 1.0;
             });
}

void DockIcon::cleanup() {
    if (m_state.hoverState->isHovered()) {
        // The flag falls before the callback and before the coordinator is told. Should the
        // coordinator answer through visualHoverCleared(), that finds the hover ended and does not
        // report it a second time.
        m_state.hoverState->setHovered(false);
        if (m_inputs.onHoverDeactivated) m_inputs.onHoverDeactivated();
    }
    if (m_inputs.magnificationCoordinator) m_inputs.magnificationCoordinator->clearVisualHover(m_inputs.id);
    DockIconHoverSuppression::cancelDeferredResume(QStringLiteral("dockIconVisual"), m_inputs.id);
    cancel(m_state.longPressTask);
    if (m_press.longPressTask) {
        m_press.longPressTask->cancel();
        m_press.longPressTask.reset();
    }
    // The gate is reset as well as the holders cancelled, so a step that had already been taken up
    // would still fail its commit.
    resetGate();
    cancelScheduledHoverWork();
    cancelHoverActivation();
    m_state.isLaunchBouncing = false;
    m_effects.reset();
    cancel(m_state.quitPulseTask);
    m_pulseRunning = false;
    m_state.quitPulseScale = 1.0;
    // An icon that appears again may wiggle at once.
    m_state.wiggleCooldownUntil->value = 0;
    if (m_unsuppressWiggle) {
        // Cancelling the hold after a bounce ends it, as running it would.
        cancel(m_unsuppressWiggle);
        m_state.suppressWiggle = false;
    }
}

// ---- hover machine ----

void DockIcon::schedule(std::optional<platform::Scheduler::Token>& slot, double seconds, std::function<void()> work) {
    // One slot holds one pending piece of work; scheduling again replaces it.
    cancel(slot);
    // The weak pointer expires with the icon, so work that runs after its destruction does
    // nothing. The slot keeps its token after a run, which is why the functions passed in here
    // empty it themselves.
    std::weak_ptr<int> alive = m_alive;
    slot = m_platform.scheduler().scheduleAfter(toNanoseconds(seconds), [alive, work = std::move(work)] {
        if (!alive.expired()) work();
    });
}

void DockIcon::cancel(std::optional<platform::Scheduler::Token>& slot) {
    if (slot) m_platform.scheduler().cancel(*slot);
    slot.reset();
}

void DockIcon::resetGate() {
    m_state.hoverSession->reset();
}

void DockIcon::cancelScheduledHoverWork() {
    m_state.hoverEntryWork->cancel();
    m_state.hoverDeactivateWork->cancel();
}

MagnificationCoordinator* DockIcon::hoverIntent() const {
    // A coordinator set for hover intent alone takes precedence over the one that magnifies.
    return m_inputs.hoverIntentCoordinator ? m_inputs.hoverIntentCoordinator : m_inputs.magnificationCoordinator;
}

PanelCoordinator* DockIcon::panels() const {
    return m_environment.panels ? m_environment.panels : PanelCoordinator::shared();
}

QColor DockIcon::accentColor() const {
    if (m_environment.accentColor) return *m_environment.accentColor;
    return dockAccentColor(QGuiApplication::palette());
}

void DockIcon::handleHover(bool hovering) {
    const QString slot = QStringLiteral("dockIconVisual");
    // While hovering is suppressed the gate is passed by: an enter is put off until the
    // suppression ends, a leave withdraws it and ends a hover that is still showing without the
    // exit delay.
    if (DockIconHoverSuppression::isSuppressed()) {
        if (hovering) {
            std::weak_ptr<int> alive = m_alive;
            DockIconHoverSuppression::deferResume(slot, m_inputs.id, [this, alive] {
                if (!alive.expired()) resumeDeferredHover();
            });
        } else {
            DockIconHoverSuppression::cancelDeferredResume(slot, m_inputs.id);
            if (m_state.hoverState->isHovered()) deactivateHoverNow();
        }
        return;
    }
    // A resume asked for during a suppression could still be waiting; the pointer has left, so it
    // is withdrawn.
    if (!hovering) DockIconHoverSuppression::cancelDeferredResume(slot, m_inputs.id);
    handleHoverChange(hovering);
}

void DockIcon::handleHoverChange(bool hovering) {
    DockHoverSessionGate& gate = *m_state.hoverSession;
    // The usual delay holds unless the coordinator reports a fast sweep along the bar; then it is
    // raised to at least fastSweepDelay, so icons that are merely passed over do not light up. The
    // coordinator is not asked while the session is active, so coming back before the exit ran
    // does not count as a new entry.
    double entryDelay = m_inputs.hoverCommitDelay;
    if (hovering && !gate.isActive())
        if (MagnificationCoordinator* intent = hoverIntent(); intent && intent->noteHoverEntry())
            entryDelay = std::max(entryDelay, fastSweepDelay);
    gate.apply(
        gate.hoverChanged(hovering, entryDelay, exitDelay), *m_state.hoverEntryWork, *m_state.hoverDeactivateWork,
        [this] { commitHoverEntry(); }, [this] { commitHoverExit(); });
}

void DockIcon::commitHoverEntry() {
    // The pointer may have left through a gap the bar did not report: then the session ends here.
    if (isPointerInside())
        activateHover();
    else
        resetGate();
}

void DockIcon::commitHoverExit() {
    // commitExit() has already put the gate back to idle, so only the icon's own state, the
    // coordinator and the pending activation are left to clear.
    m_state.hoverState->setHovered(false);
    if (m_inputs.magnificationCoordinator) m_inputs.magnificationCoordinator->clearVisualHover(m_inputs.id);
    if (m_inputs.onHoverDeactivated) m_inputs.onHoverDeactivated();
    cancelHoverActivation();
}

void DockIcon::activateHover() {
    m_state.hoverState->setHovered(true);
    registerVisualHover();
    if (m_inputs.onHoverActivated) m_inputs.onHoverActivated();
    if (m_inputs.enableHoverHaptic) HapticFeedback::performAlignmentMedium();
    // Comes last: the hover is complete without it, and this only starts the wait for the delayed
    // activation.
    scheduleHoverActivation();
}

void DockIcon::registerVisualHover() {
    if (!m_inputs.magnificationCoordinator) return;
    std::weak_ptr<int> alive = m_alive;
    // The coordinator keeps this closure to end the hover from its side. It may outlive the icon,
    // hence the check.
    m_inputs.magnificationCoordinator->setVisualHover(m_inputs.id, [this, alive] {
        if (!alive.expired()) visualHoverCleared();
    });
}

void DockIcon::visualHoverCleared() {
    // The coordinator ends the hover here, so it is not told again through clearVisualHover(), as
    // the other ways out do. Pending steps go first, or an entry step could bring the hover back.
    cancelScheduledHoverWork();
    resetGate();
    DockIconHoverSuppression::cancelDeferredResume(QStringLiteral("dockIconVisual"), m_inputs.id);
    cancel(m_state.hoverWorkItem);
    m_state.hoverActivated = false;
    m_state.didLongPress = false;
    m_press.didLongPress = false;
    if (m_state.hoverState->isHovered()) {
        m_state.hoverState->setHovered(false);
        if (m_inputs.onHoverDeactivated) m_inputs.onHoverDeactivated();
    }
}

void DockIcon::deactivateHoverNow() {
    // The same end as commitHoverExit(), but reached without the gate's exit step; so the gate and
    // both holders are cleared by hand.
    if (m_state.hoverState->isHovered()) {
        m_state.hoverState->setHovered(false);
        if (m_inputs.onHoverDeactivated) m_inputs.onHoverDeactivated();
    }
    if (m_inputs.magnificationCoordinator) m_inputs.magnificationCoordinator->clearVisualHover(m_inputs.id);
    resetGate();
    cancelScheduledHoverWork();
    cancelHoverActivation();
}

void DockIcon::resumeDeferredHover() {
    // Time has passed since the enter event, so the pointer's place is checked again. A resumed
    // hover lights the icon up and reports it, but gives no haptic and starts no delayed
    // activation, unlike activateHover().
    if (!isPointerInside() || m_state.hoverState->isHovered()) return;
    m_state.hoverState->setHovered(true);
    registerVisualHover();
    if (m_inputs.onHoverActivated) m_inputs.onHoverActivated();
}

void DockIcon::cancelHoverActivation() {
    cancel(m_state.hoverWorkItem);
    // hoverActivated allows one activation per hover; clearing it arms the next one.
    m_state.hoverActivated = false;
    m_state.didLongPress = false;
    m_press.didLongPress = false;
}

void DockIcon::scheduleHoverActivation() {
    // Activation by hover calls the long-press handler, so without that handler there is nothing
    // to wait for.
    if (!m_inputs.hoverToActivate || !m_inputs.onLongPress || m_state.hoverActivated) return;
    PanelCoordinator* host = panels();
    // With a panel already open, moving to another icon can switch at once. A delay of 0 still
    // goes through the scheduler, so the checks in fireHoverActivation() apply to it as well.
    const bool instant = m_inputs.instantHoverWhenPanelOpen && host && host->currentlyDisplayedID().has_value();
    schedule(m_state.hoverWorkItem, instant ? 0.0 : m_inputs.hoverActivateDelay, [this] { fireHoverActivation(); });
}

void DockIcon::fireHoverActivation() {
    m_state.hoverWorkItem.reset();
    // The conditions are tested again because the hover may have ended, or a tap may have set
    // hoverActivated, during the delay.
    if (!m_state.hoverState->isHovered() || m_state.hoverActivated || !isPointerInside()) return;
    // A held button means a click or a drag is under way, and opening a panel would cut into it.
    if (m_platform.input().isAnyMouseButtonPressed()) return;
    if (PanelCoordinator* host = panels())
        if (const auto& shown = host->currentlyDisplayedID(); shown && shown->contains(m_inputs.id)) return;
    // Set before the handler runs, so nothing that the handler sets off can activate a second time
    // in the same hover.
    m_state.hoverActivated = true;
    HapticFeedback::performGenericFull();
    if (m_inputs.onLongPress) m_inputs.onLongPress();
}

bool DockIcon::isPointerInside() const {
    // Once the icon has received a pointer event, its last position decides, compared in root
    // coordinates with some slack around the frame. A leave has emptied it and gives false.
    if (m_sawPointer) {
        if (!m_pointerInRoot) return false;
        const QRectF placed = parent() ? parent()->toRootTransform().mapRect(frame()) : frame();
        return placed.adjusted(-pointerSlack, -pointerSlack, pointerSlack, pointerSlack).contains(*m_pointerInRoot);
    }
    DockFrameRegistry* registry = m_environment.frameRegistry;
    // Before the first pointer event the platform's pointer is compared with the registered frame.
    // Whatever is unknown on this path, be it the registry, the frame, the window or the pointer,
    // counts as inside, so a hover is not dropped for lack of data.
    if (!registry) return true;
    const std::optional<QRectF> frame = registry->frame(m_inputs.id);
    if (!frame || !registry->window()) return true;
    const std::optional<QPointF> pointer = m_platform.input().pointerPosition();
    if (!pointer) return true;
    // Registered frames are relative to the window and the pointer is global, so the frame is
    // moved by the window's origin: x = 100 in a window at 500 is compared as 600.
    const QPointF origin = registry->window()->mapToGlobal(QPointF(0, 0));
    return frame->translated(origin)
        .adjusted(-pointerSlack, -pointerSlack, pointerSlack, pointerSlack)
        .contains(*pointer);
}

void DockIcon::handleTap() {
    cancel(m_state.hoverWorkItem);
    // Marks the hover as used up, so resting on the icon after a click does not also fire the
    // long-press handler. The end of the hover clears it.
    m_state.hoverActivated = true;
    if (m_inputs.onTap) m_inputs.onTap();
}

void DockIcon::handleScrollVisibility(bool visible) {
    // Stored first because tooltipRequest() reads it and gives nothing for an icon that is
    // scrolled out of view.
    m_state.isScrollVisible = visible;
    if (!visible && m_state.hoverState->isHovered()) {
        m_state.hoverState->setHovered(false);
        if (m_inputs.onHoverDeactivated) m_inputs.onHoverDeactivated();
        cancel(m_state.hoverWorkItem);
        m_state.hoverActivated = false;
    }
    tooltipRequestMayHaveChanged();
}

// ---- what the icon reports ----

std::optional<TooltipData> DockIcon::tooltipRequest() const {
    // These two conditions hold for hover and keyboard focus alike; after them either of the two
    // is enough.
    if (!m_inputs.showsTooltip || !m_state.isScrollVisible) return std::nullopt;
    const bool focused = isKeyboardFocused();
    const bool hovered = m_state.hoverState->isHovered();
    if (!hovered && !focused) return std::nullopt;
    TooltipData data;
    data.name = m_inputs.name;
    data.isFocused = m_inputs.state == IconState::focused; // the front app's pill, not the keyboard's
    // Magnified now, not merely able to magnify; the overlay applies the scale to the unmagnified slot itself.
    data.isMagnified = m_magnification && m_magnification->layerProxy()->scale > magnifiedScale;
    data.isSubdued = m_inputs.isSubdued;
    // In root coordinates, so the tooltip can be placed without knowing the icon's parents.
    data.anchor = parent() ? parent()->toRootTransform().mapRect(frame()) : frame();
    data.iconSize = m_inputs.iconSize;
    data.maxScale = m_derived.maxScale;
    data.mediaInfo = m_inputs.mediaInfo;
    data.animationStyle = m_inputs.tooltipAnimationStyle;
    data.anchorId = m_inputs.id;
    return data;
}

bool DockIcon::isKeyboardFocused() const {
    return DockIconKeyboardRaised::isFocused(m_inputs.navController, m_inputs.keyboardIndex, m_environment.panelScreen);
}

void DockIcon::navigationChanged() {
    const double target = isKeyboardFocused() ? 1 : 0;
    if (target != m_raiseSpring.target()) {
        if (const auto spring = RaisedIconModifier::springFor(target > 0, animationSpeed())) {
            m_raiseSpring.animateTo(target, spring->response, spring->dampingFraction, now());
            ensureClock();
        } else {
            m_raiseSpring.jumpTo(target);
            // A jump starts no clock, so the new transform has to be applied here; with a spring
            // onFrame() does it.
            syncTransform();
            update();
        }
    }
    tooltipRequestMayHaveChanged();
}

double DockIcon::keyboardRaise() const {
    return m_raiseSpring.value(now());
}

void DockIcon::captureFrame() {
    const QRectF placed = parent() ? parent()->toRootTransform().mapRect(frame()) : frame();
    if (DockFrameRegistry* registry = m_environment.frameRegistry) {
        // Two opposite corners are mapped and joined again, which holds as long as the mapping
        // moves or scales but does not turn.
        QRectF inWindow = placed;
        if (m_environment.rootToWindow)
            inWindow =
                QRectF(m_environment.rootToWindow(placed.topLeft()), m_environment.rootToWindow(placed.bottomRight()));
        registry->setFrame(m_inputs.id, inWindow);
    }
    if (m_magnification) {
        // The magnification may want the frame in the row's own coordinates; without a function
        // for that it gets the root coordinates.
        const QRectF rowFrame = m_environment.magnificationFrame ? m_environment.magnificationFrame(*this) : placed;
        if (!m_captured)
            m_magnification->appear(rowFrame);
        else
            m_magnification->geometryChanged(rowFrame);
    }
    m_captured = true;
    // The indicator is placed again from the layout at this point, as the cell may have been
    // resized since the last time.
    if (m_indicator) m_indicator->setFrame(currentLayout().indicator);
    syncTransform();
    tooltipRequestMayHaveChanged();
}

void DockIcon::addPointerModifier(std::unique_ptr<DockPointerModifier> modifier) {
    if (modifier) m_extraModifiers.push_back(std::move(modifier));
}

// ---- pointer ----

bool DockIcon::contains(const QPointF& point) const {
    // The pointer meets the rounded content and the indicator's strip. The window dots that reach
    // past the content add nothing to this area.
    const Layout l = currentLayout();
    return roundedRectContains(l.content, m_derived.cardCornerRadius, point) || l.indicator.contains(point);
}

bool DockIcon::pointerEvent(const DockPointerEvent& event) {
    using K = DockPointerEvent::Kind;
    m_sawPointer = true;
    // Stored before the hover is handled: with no entry delay the gate activates within this very
    // call, and commitHoverEntry() then asks isPointerInside(), which reads it.
    m_pointerInRoot = event.kind == K::leave ? std::nullopt : std::optional<QPointF>(mapToRoot(event.position));
    if (event.kind == K::enter || event.kind == K::leave) {
        handleHover(event.kind == K::enter);
        // The extra modifiers hear of enter and leave too, but the icon takes these events
        // whatever they answer.
        for (auto& modifier : m_extraModifiers)
            modifier->pointerEvent(event);
        return true;
    }
    bool taken = false;
    const QRectF b = bounds();
    if (m_longPress) {
        m_longPress->setBounds(b);
        // The calls sit to the right of `|=`, which does not short-circuit, so a gesture that
        // takes the event does not hide it from the others.
        taken |= m_longPress->pointerEvent(event);
    }
    m_middleClick.setBounds(b);
    if (m_middleClick.hasAction()) taken |= m_middleClick.pointerEvent(event);
    for (auto& modifier : m_extraModifiers) {
        modifier->setBounds(b);
        taken |= modifier->pointerEvent(event);
    }
    return taken;
}

// ---- painting ----

void DockIcon::paint(QPainter& painter) const {
    // A repaint of another cell passes this one by (the window dots may reach 2 points past the bounds).
    if (painter.hasClipping() && !painter.clipBoundingRect().intersects(bounds().adjusted(-4, -4, 4, 4))) return;
    const Layout l = shownLayout();
    // From back to front: card, picture, badge, overlay, dots, label. What the underlay draws at
    // compose time is left out here, or it would appear twice. The density of 0 has the card
    // painted directly, without a plane.
    if (!drawsLayerUnderlay()) paintCard(painter, l, 0);
    if (!drawsPictureApart()) paintImage(painter, l, pictureOpacity(hoverProgress()));
    paintBadge(painter, l, now());
    if (m_inputs.overlay) m_inputs.overlay(painter, l.content);
    paintWindowDots(painter, l);
    paintLabel(painter, l);
}

DockIcon::Layout DockIcon::shownLayout() const {
    Derived shown = m_derived;
    if (m_inputs.indicatorLabel) {
        // Replaces the settled label height with the one the spring has reached, and works out the
        // sizes that follow from it as derive() does. Halfway through a label of 15, an icon size
        // of 48 gives a frame of 40.5, and an inset icon a picture of 34.425.
        shown.labelHeight = std::max(0.0, m_labelSpring.value(now()));
        shown.iconFrameSize = m_inputs.iconSize - shown.labelHeight;
        shown.visualIconSize = m_inputs.insetIcon ? shown.iconFrameSize * 0.85 : shown.iconFrameSize;
    }
    return layout(m_inputs, shown, frame().size());
}

void DockIcon::paintLayerUnderlay(QPainter& painter, double density, bool grey) const {
    const Layout l = shownLayout();
    // The card goes first, because the picture lies on it just as it does in the raster.
    paintCard(painter, l, density, grey);
    if (drawsPictureApart()) drawPicturePlane(painter, l, density, grey);
}

bool DockIcon::drawsPictureApart() const {
    // A picture painted by a function has no identity to keep a plane of: it stays in the raster.
    return drawsLayerUnderlay() && !m_inputs.icon.paint && m_inputs.icon.image;
}

void DockIcon::paintCard(QPainter& painter, const Layout& l, double density, bool grey) const {
    if (!m_derived.useCardStyle) return;
    const double visible = cardVisibility();
    const double pulse = m_cardPulse.opacity(); // 1 unless launching, or easing back after it
    // Below a thousandth the card could not be seen, so the work for it is saved.
    if (visible * pulse <= 0.001) return;
    DockIconHoverCardBackground rule = hoverCard();
    // The card's stroke leaves a gap as long as the row of dots that sits on its edge.
    if (m_derived.showsWindowDots)
        rule.strokeGapWidth = isHorizontal(m_inputs.dockPosition) ? l.windowDots.width() : l.windowDots.height();
    const DockCardBackground::Colors colors{QGuiApplication::palette().color(QPalette::WindowText),
                                            QColor(0x8e, 0x8e, 0x93), accentColor()};
    const double hover = hoverProgress();
    const double opacity = painter.opacity();
    // Between the two looks the hover spring crossfades the two cached cards.
    const double base = opacity * visible * pulse;
    // At a hover of 0.25 the resting card is drawn at 0.75 and the hovered one at 0.25 of the base
    // opacity. At rest one share is 0 and is skipped, so a single card is drawn.
    for (const bool hovered : {false, true}) {
        const double share = hovered ? hover : 1 - hover;
        if (!(share > 0)) continue;
        painter.setOpacity(base * share);
        if (density > 0)
            drawCardPlane(painter, l.content, rule.card(hovered), colors, density, hovered, grey);
        else
            DockCardBackground::paintCached(painter, l.content, rule.card(hovered), colors);
    }
    painter.setOpacity(opacity);
}

void DockIcon::drawCardPlane(QPainter& painter, const QRectF& content, const DockCardBackground::Inputs& card,
                             const DockCardBackground::Colors& colors, double density, bool hovered, bool grey) const {
    // There is a plane for each of the two looks, so a hover that comes and goes does not make
    // them push each other out.
    CardPlane& plane = m_cardPlanes[hovered ? 1 : 0];
    const QRectF extent = bounds().marginsAdded(layerMargins());
    // The key covers what the card's picture depends on, except for opacity and grey, which are
    // applied when the plane is drawn.
    if (plane.raster.image.isNull() || plane.density != density || plane.content != content || plane.extent != extent ||
        !(plane.card == card) || !(plane.colors == colors)) {
        // The assignment empties the raster together with setting the new key. The painter below
        // ends with this block, before the image is drawn from.
        plane = {{}, density, content, extent, card, colors};
        QPainter drawing(&plane.raster.startOnGrid(content, extent, density));
        drawing.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        drawing.translate(-plane.raster.topLeft);
        DockCardBackground::paintCached(drawing, content, card, colors);
    }
    drawRaster(painter, plane.raster.topLeft, plane.raster.shown(grey));
}

QImage& DockIcon::PlaneRaster::startOnGrid(const QRectF& area, const QRectF& extent, double density) {
    // On the raster's pixel grid, drawn as the raster would draw it, so that it lands where it would in there.
    const QPointF offset = (area.topLeft() - extent.topLeft()) * density;
    // Rounded down to a whole pixel of the raster's grid. With density 2, an extent starting at -4
    // and an area at 0.3, the offset is 8.6, floor gives 8, and the plane starts at -4 + 8 / 2 =
    // 0.
    topLeft = extent.topLeft() + QPointF(std::floor(offset.x()), std::floor(offset.y())) / density;
    // The two extra pixels leave room for antialiased edges. In the same example an area ending at
    // 48.3 needs ceil(96.6) = 97 and gets 99.
    const QSize pixels(int(std::ceil((area.right() - topLeft.x()) * density)) + 2,
                       int(std::ceil((area.bottom() - topLeft.y()) * density)) + 2);
    image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(density);
    image.fill(Qt::transparent);
    // The grey copy was made from the previous picture, so it goes; shown() makes a new one when
    // it is asked for.
    grey = QImage();
    return image;
}

const QImage& DockIcon::PlaneRaster::shown(bool withoutColour) {
    if (!withoutColour) return image;
    if (grey.isNull()) {
        // As the raster above it loses its colour: a weighted sum, which composes like the colours it comes from.
        grey = image;
        DockNodeLayer::desaturate(grey);
        grey.setDevicePixelRatio(image.devicePixelRatio());
    }
    return grey;
}

void DockIcon::drawPicturePlane(QPainter& painter, const Layout& l, double density, bool grey) const {
    if (l.image.isEmpty()) return;
    const QPixmap pixmap = shownPixmap(l, density);
    if (pixmap.isNull()) return;
    const bool clipped = m_inputs.clipIcon && l.clipRadius > 0;
    const QRectF extent = bounds().marginsAdded(layerMargins());
    PicturePlane& plane = m_picturePlane;
    // The pixmap's cache key stands for its contents: a picture with another shade of dimming or
    // press has another key, and the plane is drawn anew.
    const PicturePlane::Key key{
        pixmap.cacheKey(), density, extent, l.image, l.iconFrame, clipped ? l.clipRadius : 0, m_derived.visualIconSize};
    if (plane.raster.image.isNull() || !(plane.key == key)) {
        plane.key = key;
        QPainter drawing(&plane.raster.startOnGrid(l.image, extent, density));
        drawing.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        drawing.translate(-plane.raster.topLeft);
        drawPicture(drawing, l, pixmap, clipped);
    }
    // Its shade of the hover fade is the opacity it is composed at.
    const double opacity = painter.opacity();
    // Opacity stays out of the plane's key, so a fade uses the same plane from beginning to end.
    painter.setOpacity(opacity * pictureOpacity(hoverProgress()));
    drawRaster(painter, plane.raster.topLeft, plane.raster.shown(grey));
    painter.setOpacity(opacity);
}

namespace {

// The picture's rounded clip: the icon frame's corners along an open axis, else the icon outline.
QPainterPath pictureClip(const DockIcon::Layout& l, bool flexAxis, double side) {
    if (flexAxis) {
        QPainterPath clip;
        clip.addRoundedRect(l.iconFrame, l.clipRadius, l.clipRadius);
        return clip;
    }
    // The outline is built at the origin and moved so that its middle lies on the frame's middle.
    // For a side of 48 that is 24 to the left of and above the centre.
    return iconClipPath(side).translated(l.iconFrame.center() - QPointF(side / 2, side / 2));
}

} // namespace

void DockIcon::paintImage(QPainter& painter, const Layout& l, double opacity) const {
    if (l.image.isEmpty()) return;
    painter.save();
    // Multiplied into the opacity the painter already has, so a fade from outside is kept.
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool clipped = m_inputs.clipIcon && l.clipRadius > 0;
    if (m_inputs.icon.paint) {
        // A paint function draws straight into the painter, so the clip is set here. For an image,
        // drawPicture() applies the clip itself.
        if (clipped)
            painter.setClipPath(pictureClip(l, m_inputs.flexAxis, m_derived.visualIconSize), Qt::IntersectClip);
        m_inputs.icon.paint(painter, l.image);
    } else if (m_inputs.icon.image) {
        const QPixmap pixmap = shownPixmap(l, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
        if (!pixmap.isNull()) drawPicture(painter, l, pixmap, clipped);
    }
    painter.restore();
}

QPixmap DockIcon::shownPixmap(const Layout& l, double dpr) const {
    // Drawn into the layer's raster, whose density already holds the magnification boost.
    QPixmap pixmap = DockIconPixmapCache::pixmap(m_inputs.icon.image, std::max(l.image.width(), l.image.height()),
                                                 cachesLayer() ? 1.0 : m_derived.maxScale, dpr);
    const double dim = displayedDim(now());
    const double press = pressDarkening(displayedPressBrightness());
    // Dimming and press are added into one amount, at most 1, so a dimmed icon that is pressed is
    // darkened in a single pass.
    if ((dim > 0 || press > 0) && !pixmap.isNull()) {
        // Kept while the picture and the amount stay, so a dimmed icon is darkened once, not per repaint.
        const double amount = std::clamp(-dimBrightness * dim + press, 0.0, 1.0);
        // One darkened copy is kept. A press replaces it step by step, and the rounding in
        // pressDarkening() limits how many steps there are.
        if (m_dimmed.sourceKey != pixmap.cacheKey() || m_dimmed.amount != amount) {
            m_dimmed = {pixmap.cacheKey(), amount, darkened(pixmap, amount)};
        }
        pixmap = m_dimmed.pixmap;
    }
    return pixmap;
}

// Draws the clipped, scaled picture once into a tile of device pixels and afterwards copies that
// tile. Both ways through it leave the painter's clip, transform or hints changed: paintImage()
// wraps the call in save and restore, and drawPicturePlane() passes a painter of its own.
void DockIcon::drawPicture(QPainter& painter, const Layout& l, const QPixmap& pixmap, bool clipped) const {
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform device = painter.worldTransform() * QTransform::fromScale(ratio, ratio);
    const QPainterPath clip = clipped ? pictureClip(l, m_inputs.flexAxis, m_derived.visualIconSize) : QPainterPath();
    const QRectF clipFrame = clipped ? clip.boundingRect() : l.image;
    // The smallest whole-pixel rectangle around what is visible of the picture; parts cut away by
    // the clip's bounds take no room in the tile.
    const QRect pixels = device.mapRect(l.image & clipFrame).toAlignedRect();
    // Scaled, turned or in perspective (an icon painted straight onto a magnified bar), every frame would need
    // a tile of its own: then it is drawn as it is.
    if (painter.worldTransform().type() > QTransform::TxTranslate || pixels.isEmpty()) {
        if (clipped) painter.setClipPath(clip, Qt::IntersectClip);
        painter.drawPixmap(l.image, pixmap, QRectF(QPointF(0, 0), pixmap.size()));
        return;
    }
    // The fraction of a pixel stays in the tile's transform: a picture at device x = 10.4 gets a
    // tile at 10 and lies at 0.4 inside it, so it looks as if drawn in place.
    const QTransform toTile = device * QTransform::fromTranslate(-pixels.x(), -pixels.y());
    // Everything the tile's pixels depend on has to be compared here; a value left out would let
    // an outdated tile be shown.
    const auto same = [&](const PictureTile& kept) {
        return !kept.tile.isNull() && kept.sourceKey == pixmap.cacheKey() && kept.toTile == toTile &&
               kept.image == l.image && kept.clipFrame == clipFrame &&
               kept.clipRadius == (clipped ? l.clipRadius : 0) && kept.tile.size() == pixels.size();
    };
    PictureTile* picture = nullptr;
    for (PictureTile& kept : m_pictureTiles)
        if (same(kept)) picture = &kept;
    if (!picture) {
        // The tile used longest ago makes way. Several are kept so that an icon drawn in turn
        // under different transforms does not render a tile each time.
        picture = &*std::min_element(m_pictureTiles.begin(), m_pictureTiles.end(),
                                     [](const PictureTile& a, const PictureTile& b) { return a.used < b.used; });
        picture->sourceKey = pixmap.cacheKey();
        picture->toTile = toTile;
        picture->image = l.image;
        picture->clipFrame = clipFrame;
        picture->clipRadius = clipped ? l.clipRadius : 0;
        // An image of the right size is used again; it is cleared below in either case.
        if (picture->tile.size() != pixels.size())
            picture->tile = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        picture->tile.setDevicePixelRatio(1); // the last copy's: the tile is painted in its own pixels
        picture->tile.fill(Qt::transparent);
        // This painter ends with the block, so the tile is finished before it is copied to the
        // target.
        QPainter tile(&picture->tile);
        tile.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        tile.setTransform(toTile);
        if (clipped) tile.setClipPath(clip);
        tile.drawPixmap(l.image, pixmap, QRectF(QPointF(0, 0), pixmap.size()));
    }
    picture->used = ++m_pictureTileUses;
    // Whole device pixels, one for one and unfiltered: Qt blends it row by row.
    picture->tile.setDevicePixelRatio(ratio);
    // Replaces the painter's transform instead of adding to it. The position is divided by the
    // ratio because the device scales it up again, which lands the tile exactly on `pixels`.
    painter.setWorldTransform(QTransform::fromTranslate(pixels.x() / ratio, pixels.y() / ratio));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0, 0), picture->tile);
}

void DockIcon::paintBadge(QPainter& painter, const Layout& l, double t) const {
    // The badge's spring has a damping below 1 and may swing past its target. The scale is allowed
    // to follow it above 1, while the opacity below is clamped.
    const double scale = std::max(0.0, m_badgeSpring.value(t));
    if (scale <= 0.00001 || l.badge.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * std::clamp(scale, 0.0, 1.0));
    painter.setTransform(scaleAbout(scale, l.badge.center()), true);
    badgeOf(m_inputs).paint(painter, l.badge);
    painter.restore();
}

void DockIcon::paintWindowDots(QPainter& painter, const Layout& l) const {
    if (!m_derived.showsWindowDots || l.windowDots.isEmpty()) return;
    const DockCardState card = m_derived.cardState;
    const bool accent = card == DockCardState::launching || card == DockCardState::focused ||
                        card == DockCardState::pendingSelection || card == DockCardState::auxiliary;
    // The 4 and 3 are the values layout() measured the row with, and the row is drawn about the
    // centre of that rectangle.
    WindowCountDots dots{int(m_inputs.windowCount),
                         accent ? accentColor() : QColor(0x8e, 0x8e, 0x93),
                         m_inputs.dockPosition,
                         4,
                         3,
                         false,
                         true};
    dots.paint(painter, l.windowDots.center());
}

void DockIcon::paintLabel(QPainter& painter, const Layout& l) const {
    // While the label collapses its height runs towards 0; under one point there is no room left
    // for text.
    if (!m_inputs.indicatorLabel || l.label.height() < 1) return;
    QColor secondary = QGuiApplication::palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.55f);
    // The largest magnification serves as the render scale, so the text is laid out for the size
    // it can reach and scaled back to the slot.
    const DockIconHoverLabel label{*m_inputs.indicatorLabel, m_inputs.iconSize, m_inputs.adornmentTextSize,
                                   m_derived.maxScale};
    label.paint(painter, l.label, secondary, hoverProgress());
}

void DockIcon::layoutChildren() {
    if (m_indicator) m_indicator->setFrame(currentLayout().indicator);
}

} // namespace quayline
