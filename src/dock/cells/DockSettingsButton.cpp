/*
 * Draws the settings gear, with an optional card behind it, and opens the settings window when a
 * press is released. It works in two modes: alone, it runs its own hover gate, press gesture and
 * tooltip; with an externalHoverState, it leaves pointer events and the tooltip to its host and
 * only reads the host's hover flag. A press moves a spring that the ticker samples into the node's
 * transform. The settings that affect the look are cached in m_look, which lookChanged refreshes
 * and painting reads.
 */
#include "dock/cells/DockSettingsButton.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "kit/DockAccentColor.h"
#include "model/DockItemIconPresentation.h"
#include "model/ThemeIcon.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {

namespace {

// A gear of our own, for a theme without one: eight teeth round a ring.
IconImage drawnGear() {
    // The colour is only a placeholder, since paint hands the shape to m_gear with the colour to
    // use.
    const int side = ThemeIcon::side;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(side / 2.0, side / 2.0);
    QPainterPath gear;
    gear.addEllipse(QPointF(0, 0), 0.36 * side, 0.36 * side);
    for (int tooth = 0; tooth < 8; ++tooth) {
        QPainterPath t;
        // Each tooth reaches from 0.48 to 0.28 of the side from the centre. The disc ends at 0.36,
        // so the two overlap and the union leaves no gap. Turning by 45 degrees a step spreads
        // eight teeth over the full circle.
        t.addRoundedRect(QRectF(-0.075 * side, -0.48 * side, 0.15 * side, 0.2 * side), 3, 3);
        gear = gear.united(QTransform().rotate(tooth * 45).map(t));
    }
    // Cut out after the teeth are joined, so the ring's opening stays round.
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 0.15 * side, 0.15 * side);
    painter.fillPath(gear.subtracted(hole), Qt::black);
    // Ended before the image is copied into the result, so no painter is still active on it.
    painter.end();
    return {image, QSizeF(side, side)};
}

const SharedIconImage& gearImage() {
    // Looked up once per process, on first use; a later change of icon theme does not replace it.
    static const SharedIconImage gear = [] {
        std::optional<IconImage> themed = ThemeIcon::find(ThemeIcon::namesForSymbol(QStringLiteral("gearshape.fill")));
        return std::make_shared<const IconImage>(themed ? std::move(*themed) : drawnGear());
    }();
    return gear;
}

} // namespace

DockSettingsButton::DockSettingsButton(platform::Platform& platform, Inputs inputs)
    : DockNode(inputs.iconId)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_press([this](const SimultaneousDrag::Value&) { setPressed(true); },
              [this](const SimultaneousDrag::Value&) {
                  // Wherever the pointer is let go, the window opens.
                  setPressed(false);
                  // Called through a local copy, so the function stays alive even if opening the
                  // window replaces the inputs.
                  if (const auto open = m_inputs.openSettingsWindow) open();
              })
    , m_ticker(platform,
               [this] {
                   // The transform is synced before the spring is asked whether it still moves, so
                   // the final tick also puts the resting scale in place.
                   syncTransform();
                   update();
                   return m_pressSpring.isMoving(now());
               })
    , m_lookChanges(
          SettingsStore::changes({&SettingsKeys::compactProfileButton(), &SettingsKeys::dockControlsCardBackground(),
                                  &SettingsKeys::cardBackgroundOpacity()},
                                 false)) {
    // The watched keys are the ones readLook reads. A setting added to one list needs adding to
    // the other, or its change will not repaint the button.
    QObject::connect(m_lookChanges.get(), &SettingsChanges::changed, &m_connections, [this] { lookChanged(); });
    setInputs(m_inputs);
}

DockSettingsButton::~DockSettingsButton() {
    // The gate goes first: its last deactivation touches nothing but the own hover state.
    m_hover.reset();
}

// The values are matched by position, so their order has to follow the members of Look.
DockSettingsButton::Look DockSettingsButton::readLook() {
    return {SettingsStore::read(SettingsKeys::compactProfileButton()),
            SettingsStore::read(SettingsKeys::dockControlsCardBackground()),
            SettingsStore::read(SettingsKeys::cardBackgroundOpacity())};
}

// A notification that leaves all three values as they were causes no repaint. The node's size is
// not touched here.
void DockSettingsButton::lookChanged() {
    Look look = readLook();
    if (look == m_look) return;
    m_look = look;
    update();
}

void DockSettingsButton::setInputs(Inputs inputs) {
    // Cut before the inputs change, because hoverState() may refer to another object afterwards.
    // It is connected again only after syncHover, so the reset of the own flag there does not
    // trigger the handler.
    QObject::disconnect(m_hoverConnection);
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.iconId);
    syncHover();
    m_hoverConnection = QObject::connect(&hoverState(), &DockIconHoverState::isHoveredChanged, &m_connections, [this] {
        update();
        tooltipRequestMayHaveChanged();
    });
    syncTransform();
    update();
}

void DockSettingsButton::syncHover() {
    if (m_inputs.externalHoverState) {
        // Hosted: the host's gate drives the flag.
        m_hover.reset();
        // A hover in progress when the button becomes hosted would otherwise leave the own flag
        // set, as its gate is gone.
        m_ownHoverState.setHovered(false);
        return;
    }
    DockHoverActivation::Inputs in;
    in.hoverState = &m_ownHoverState;
    in.suppressionScope = QString::fromLatin1(hoverScope);
    in.suppressionKey = m_inputs.iconId;
    if (m_hover)
        m_hover->setInputs(std::move(in));
    else
        m_hover = std::make_unique<DockHoverActivation>(m_platform.scheduler(), std::move(in));
}

DockIconHoverState& DockSettingsButton::hoverState() const {
    return m_inputs.externalHoverState ? *m_inputs.externalHoverState : m_ownHoverState;
}

// Compact narrows only the side along the dock. At icon size 48 a horizontal dock gives 15.36 ×
// 25.92, a vertical one 25.92 × 15.36, and without compact both sides are 25.92.
QSizeF DockSettingsButton::symbolSize(double iconSize, DockPosition position, bool compact) {
    const bool horizontal = isHorizontal(position);
    return {(compact && horizontal ? 0.32 : 0.54) * iconSize, (compact && !horizontal ? 0.32 : 0.54) * iconSize};
}

// The same rule for the whole control: compact at 48 gives 26.4 × 48 on a horizontal dock and 48 ×
// 26.4 on a vertical one.
QSizeF DockSettingsButton::controlSize(double iconSize, DockPosition position, bool compact) {
    const bool horizontal = isHorizontal(position);
    return {(compact && horizontal ? 0.55 : 1.0) * iconSize, (compact && !horizontal ? 0.55 : 1.0) * iconSize};
}

// Caps the radius at half the shorter side. Compact at 48 allows 13.2 at most, so a cardRadius of
// 20 becomes 13.2 while 10 stays 10.
double DockSettingsButton::cardCornerRadius(double iconSize, bool compact, double cardRadius) {
    return std::min(0.5 * (compact ? 0.55 * iconSize : iconSize), cardRadius);
}

DockHoverIconStyle DockSettingsButton::gearStyle() {
    DockHoverIconStyle style;
    style.normalColor = QGuiApplication::palette().color(QPalette::WindowText);
    style.normalColor.setAlphaF(float(normalOpacity));
    style.hoverColor = dockAccentColor(QGuiApplication::palette());
    style.rotationDegrees = litRotation;
    return style;
}

DockHoverTooltipAnchor DockSettingsButton::settingsTooltip(double iconSize) {
    DockHoverTooltipAnchor anchor;
    //: Dock settings gear tooltip
    anchor.name = QCoreApplication::translate("DockSettingsButton", "Settings");
    anchor.iconSize = iconSize;
    anchor.maxScale = 1.0;
    anchor.isMagnified = [] { return false; };
    return anchor;
}

bool DockSettingsButton::isLit() const {
    return hoverState().isHovered();
}

// Both the host's input and the user's setting have to allow the card.
bool DockSettingsButton::drawsCard() const {
    return m_inputs.showsCardBackground && m_look.cardBackground;
}

// The one time source for the spring: starting, sampling and the moving check have to use the same
// clock.
double DockSettingsButton::now() const {
    return m_platform.clock().monotonicSeconds();
}

double DockSettingsButton::pressScale() const {
    return m_pressSpring.value(now());
}

void DockSettingsButton::setPressed(bool pressed) {
    if (pressed == m_pressed) return;
    m_pressed = pressed;
    const double target = pressed ? pressedScale : 1.0;
    // No response value means no animation: the spring jumps to its target and the ticker is not
    // started.
    if (const auto response = DockAnimationSpeed::response(pressResponse, DockAnimationSpeed::current())) {
        m_pressSpring.animateTo(target, *response, pressDamping, now());
        m_ticker.start();
    } else {
        m_pressSpring.jumpTo(target);
    }
    // Applied at once, since after a jump no tick would bring the new scale to the node.
    syncTransform();
    update();
}

void DockSettingsButton::syncTransform() {
    // The press shrinks the control about its centre; magnification moves the host's layer around it.
    QTransform t;
    if (const double scale = pressScale(); scale != 1.0) {
        const QPointF c = bounds().center();
        // At scale 0.9 a button 48 wide keeps its centre at 24, and its edges move from 0 and 48
        // to 2.4 and 45.6.
        t = QTransform::fromTranslate(-c.x(), -c.y()) * QTransform::fromScale(scale, scale) *
            QTransform::fromTranslate(c.x(), c.y());
    }
    setTransform(t);
}

std::optional<TooltipData> DockSettingsButton::tooltipRequest() const {
    // Hosted, the host shows the pill.
    if (m_inputs.externalHoverState) return std::nullopt;
    // Maps the frame through the parent, which leaves out the button's own press transform, so the
    // tooltip's anchor does not shrink with a press.
    const QRectF anchor = parent() ? parent()->toRootTransform().mapRect(frame()) : frame();
    return settingsTooltip(m_inputs.iconSize).tooltip(m_ownHoverState.isHovered(), anchor);
}

bool DockSettingsButton::pointerEvent(const DockPointerEvent& event) {
    if (m_inputs.externalHoverState) return false;
    using K = DockPointerEvent::Kind;
    if (event.kind == K::enter || event.kind == K::leave) {
        // Enter and leave go to the hover gate alone and never reach the press gesture.
        if (m_hover) m_hover->hoverChanged(event.kind == K::enter);
        return true;
    }
    m_press.pointerEvent(event);
    // Taking the press keeps the pointer until the release, so the release counts wherever it lands.
    return event.button == Qt::LeftButton || (event.buttons & Qt::LeftButton);
}

void DockSettingsButton::paint(QPainter& painter) const {
    const QRectF b = bounds();
    // The shorter edge of the actual bounds also limits the gear, in case the node was laid out
    // smaller than controlSize.
    const double side = std::min(b.width(), b.height());
    const bool compact = m_look.compact;
    const bool lit = isLit();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (drawsCard()) {
        DockHoverCardBackground card;
        card.state = DockCardState::auxiliary;
        card.cornerRadius = cardCornerRadius(m_inputs.iconSize, compact, m_inputs.cardRadius);
        card.opacityScale = m_look.cardOpacity;
        DockCardBackground::paintCached(painter, b, card.card(lit),
                                        DockCardBackground::Colors::of(QGuiApplication::palette()));
    }
    // The gear fitted into its frame keeping its aspect, drawn for the largest magnification.
    const QSizeF frame = symbolSize(m_inputs.iconSize, m_inputs.dockPosition, compact);
    // For compact at 48 on a horizontal dock this is min(15.36, 25.92, 26.4), so the gear is 15.36
    // square.
    const double gear = std::min({frame.width(), frame.height(), side});
    const QRectF gearRect(b.center() - QPointF(gear / 2, gear / 2), QSizeF(gear, gear));
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap shape = DockIconPixmapCache::pixmap(gearImage(), gear, m_inputs.contentsScaleBoost, dpr);
    if (!shape.isNull()) {
        const DockHoverIconStyle style = gearStyle();
        const QPixmap& glyph = m_gear.draw(shape, style.color(lit));
        // Rotates about the gear's centre by moving the origin there and back; otherwise it would
        // swing round the node's corner.
        painter.translate(gearRect.center());
        // Only the end values 1 and 0 are passed, so the turn follows the hover at once, without
        // steps between.
        painter.rotate(style.rotation(style.isOn(lit) ? 1 : 0));
        painter.translate(-gearRect.center());
        // The source is the whole pixmap in its own pixels, so a glyph rendered larger than
        // gearRect is scaled to fit instead of cropped.
        painter.drawPixmap(gearRect, glyph, QRectF(QPointF(0, 0), glyph.size()));
    }
    painter.restore();
}

} // namespace quayline
