/*
 * Hovers, page turns and new inputs first change a little state here (the front index, per-card
 * overrides, the revealed and mounted flags) and then call apply, which derives a target placement
 * for each mounted card and sends its motions there. While a motion runs, the ticker calls
 * onFrame, where draw turns the motions' values at that moment into node transforms and opacities,
 * and paint composes the cards. Transitions with several steps are chained through the scheduler;
 * a zero delay lets one placement take hold before the next move starts from it. State must be
 * changed before apply, since placements are read from it.
 */
#include "dock/cells/WidgetStackDeck.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/cells/WidgetStackDeckHint.h"
#include "kit/WidgetBacking.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {

namespace {

// Distances are fractions of the cross extent, positive away from the dock: with an extent of 48,
// -0.42 puts a card 20.16 points toward the dock edge. Order 10 keeps it above the front card's 5
// while it sinks or rises.
constexpr double dockSideDistance = -0.42;
constexpr double dockSideScale = 0.96;
constexpr int dockSideOrder = 10;
constexpr double farthestDistance = 0.07;

// A card's own coordinates to the deck's.
QTransform placementOf(const DockNode& card) {
    // QTransform products apply the left factor first, so the card scales in its own coordinates
    // and only then moves by its frame's origin.
    return card.transform() * QTransform::fromTranslate(card.frame().x(), card.frame().y());
}

double cubicEaseOut(double t) {
    // The standard ease-out curve's shape, close enough for a 0.22 s fade.
    const double u = 1 - std::clamp(t, 0.0, 1.0);
    return 1 - u * u * u;
}

} // namespace

// From the end of the ease on, the exact target is returned, and a duration of zero never reaches
// the division.
double WidgetStackDeck::Motion::value(double now) const {
    if (!easing) return spring.value(now);
    if (easeDuration <= 0 || now >= easeStart + easeDuration) return easeTo;
    return easeFrom + (easeTo - easeFrom) * cubicEaseOut((now - easeStart) / easeDuration);
}

bool WidgetStackDeck::Motion::isMoving(double now) const {
    return easing ? now < easeStart + easeDuration : spring.isMoving(now);
}

void WidgetStackDeck::Motion::moveTo(double target, const Animation& animation, double now) {
    // Read before the mode changes, so that a spring or ease interrupting another motion sets out
    // from the value drawn now.
    const double current = value(now);
    easing = false;
    switch (animation.kind) {
    case Animation::Kind::none:
        spring.jumpTo(target);
        break;
    case Animation::Kind::spring:
        spring.jumpTo(current);
        spring.animateTo(target, animation.response, animation.damping, now);
        break;
    case Animation::Kind::easeOut:
        spring.jumpTo(target);
        easing = true;
        easeFrom = current;
        easeTo = target;
        easeStart = now;
        easeDuration = animation.response;
        break;
    }
}

WidgetStackDeck::WidgetStackDeck(platform::Platform& platform, Inputs inputs, QString identifier)
    : DockNode(std::move(identifier))
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_ticker(platform, [this] { return onFrame(); }) {
    // A lift changes no motion, so apply would not start the ticker for it; the hint's signal
    // does.
    if (m_inputs.hint)
        m_hintConnection =
            QObject::connect(m_inputs.hint, &WidgetStackDeckHint::cycleChanged, [this](double) { m_ticker.start(); });
    // Fixes the front card from the first inputs. From then on a new active index alone does not
    // move the front; pageChanged does.
    shown();
    apply({});
}

WidgetStackDeck::~WidgetStackDeck() {
    // The connected lambda holds this deck without a context object, so Qt would not drop the
    // connection when the deck goes while the hint lives on.
    QObject::disconnect(m_hintConnection);
    // Removed from the tile: nothing delayed runs, and the hint stops.
    cancel(m_revealWork);
    cancel(m_unmountWork);
    for (platform::Scheduler::Token token : m_pending)
        m_platform.scheduler().cancel(token);
    if (m_inputs.hint) m_inputs.hint->cancelLoop();
}

double WidgetStackDeck::now() const {
    return m_platform.clock().monotonicSeconds();
}

void WidgetStackDeck::setInputs(Inputs inputs, bool animated) {
    const int old = m_inputs.activeIndex;
    const bool structural = inputs.count != m_inputs.count || inputs.dockPosition != m_inputs.dockPosition ||
                            inputs.crossExtent != m_inputs.crossExtent;
    m_inputs = std::move(inputs);
    // Layout changes jump into place while the old front is still in m_front, so a page turn in
    // the same call starts from the new layout.
    if (structural) apply({});
    if (m_inputs.activeIndex != old) pageChanged(m_inputs.activeIndex, animated);
}

// Clamped to the current count: a front of 5 in a deck cut to 3 cards reads as 2, and an empty
// deck gives 0.
int WidgetStackDeck::frontIndex() const {
    return std::min(std::max(m_front.value_or(m_inputs.activeIndex), 0), std::max(m_inputs.count - 1, 0));
}

// Steps behind the front card, wrapping round. The second modulo is needed because C++ keeps the
// sign: with 3 cards and front 2, card 0 gives -2, then 1.
int WidgetStackDeck::depth(int index) const {
    const int count = std::max(m_inputs.count, 1);
    return ((index - frontIndex()) % count + count) % count;
}

std::vector<int> WidgetStackDeck::mountedIndices() const {
    std::vector<int> mounted;
    for (int i = 0; i < m_inputs.count; ++i) {
        const int d = depth(i);
        // An override keeps a card mounted whatever its depth, so a card sinking after a page turn
        // stays in the tree even when the deck is not revealed.
        if (d == 0 || m_overrides.count(i) || (m_isDeckMounted && d <= visibleDepth)) mounted.push_back(i);
    }
    return mounted;
}

// The target for the current state, not what is drawn. Unrevealed cards rest at distance 0 with no
// opacity, so a reveal slides them out from behind the front card. With an extent of 48, depth 1
// then peeks out by 0.04 * 48 = 1.92 points. The dockSide override replaces the whole placement,
// hiddenAtRest only the opacity.
WidgetStackDeck::Placement WidgetStackDeck::cardGeometry(int index) const {
    const int d = depth(index);
    Placement rest;
    switch (d) {
    case 0:
        rest = {0, 1.0, 1.0, 5};
        break;
    case 1:
        rest = m_isRevealed ? Placement{0.04, 0.9, 0.85, 4} : Placement{0, 0.9, 0, 4};
        break;
    case 2:
        rest = m_isRevealed ? Placement{farthestDistance, 0.8, 0.5, 3} : Placement{0, 0.8, 0, 3};
        break;
    default:
        rest = {0, 0.7, 0, 2};
        break;
    }
    const std::optional<Override> held = override(index);
    if (held == Override::dockSide) rest = {dockSideDistance, dockSideScale, 0, dockSideOrder};
    if (held == Override::hiddenAtRest) rest.opacity = 0;
    rest.distance *= m_inputs.crossExtent;
    return rest;
}

// The middle of the edge away from the dock. Scaling about it leaves that edge in place, so a
// smaller card behind peeks out by exactly its distance.
QPointF WidgetStackDeck::scaleAnchor(DockPosition position, const QSizeF& size) {
    switch (position) {
    case DockPosition::top:
        return {size.width() / 2, size.height()};
    case DockPosition::left:
        return {size.width(), size.height() / 2};
    case DockPosition::right:
        return {0, size.height() / 2};
    case DockPosition::bottom:
    default:
        return {size.width() / 2, 0};
    }
}

QPointF WidgetStackDeck::farDirection(DockPosition position) {
    switch (position) {
    case DockPosition::top:
        return {0, 1};
    case DockPosition::left:
        return {1, 0};
    case DockPosition::right:
        return {-1, 0};
    case DockPosition::bottom:
    default:
        return {0, -1};
    }
}

// With an extent of 48 the farthest card sits 3.36 points out, and the lift brings it to 5.04.
double WidgetStackDeck::farReach(double crossExtent) {
    // The hint lifts a card by at most half its reach again.
    return farthestDistance * crossExtent * 1.5;
}

std::optional<WidgetStackDeck::Override> WidgetStackDeck::override(int index) const {
    const auto found = m_overrides.find(index);
    if (found == m_overrides.end()) return std::nullopt;
    return found->second;
}

DockNode* WidgetStackDeck::cardNode(int index) const {
    const auto found = m_cards.find(index);
    return found == m_cards.end() ? nullptr : found->second.node;
}

// Leaves out the hint's lift, which draw adds on top. The order is the node's own, since it
// changes at once and not along a motion.
WidgetStackDeck::Placement WidgetStackDeck::drawnPlacement(int index) const {
    const auto found = m_cards.find(index);
    if (found == m_cards.end()) return cardGeometry(index);
    const double t = now();
    return {found->second.distance.value(t), found->second.scale.value(t), found->second.opacity.value(t),
            int(found->second.node->zValue())};
}

bool WidgetStackDeck::isAnimating() const {
    const double t = now();
    for (const auto& [index, card] : m_cards)
        if (card.distance.isMoving(t) || card.scale.isMoving(t) || card.opacity.isMoving(t)) return true;
    return false;
}

WidgetStackDeck::Animation WidgetStackDeck::scaled(Animation::Kind kind, double response, double damping) const {
    const std::optional<double> at = DockAnimationSpeed::response(response, DockAnimationSpeed::current());
    // No usable response turns any kind of move into a jump, as a default Animation has kind none.
    if (!at || *at <= 0) return {};
    return {kind, *at, damping};
}

void WidgetStackDeck::apply(const Animation& animation) {
    const std::vector<int> mounted = mountedIndices();
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        // An unmounted card loses its motions with its entry, so when it is mounted again it is
        // built anew and starts at its target.
        if (std::find(mounted.begin(), mounted.end(), it->first) == mounted.end()) {
            takeChild(it->second.node);
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    const double t = now();
    for (int index : mounted) {
        const Placement target = cardGeometry(index);
        auto found = m_cards.find(index);
        if (found == m_cards.end()) {
            // Cards enter the tree at their place, without animating in from nowhere.
            std::unique_ptr<DockNode> made = m_inputs.card ? m_inputs.card(index) : nullptr;
            if (!made) made = std::make_unique<DockNode>(identifier() + QStringLiteral("-card"));
            Card card;
            // The tree takes ownership and the entry keeps a plain pointer, so a node has to leave
            // the tree and m_cards together.
            card.node = &addChild(std::move(made));
            card.node->setFrame(bounds());
            card.distance.moveTo(target.distance, {}, t);
            card.scale.moveTo(target.scale, {}, t);
            card.opacity.moveTo(target.opacity, {}, t);
            found = m_cards.emplace(index, card).first;
        }
        Card& card = found->second;
        // Only what changes moves: other cards go on with the animation they have.
        const auto move = [&](Motion& motion, double value) {
            // Compared with the goal, not the drawn value: an apply without animation does not cut
            // short a card already on its way to the same place.
            const double goal = motion.easing ? motion.easeTo : motion.spring.target();
            if (goal != value) motion.moveTo(value, animation, t);
        };
        move(card.distance, target.distance);
        move(card.scale, target.scale);
        move(card.opacity, target.opacity);
        // The order switches at the start of a move, so a card changes layer before it travels.
        card.node->setZValue(target.order);
    }
    // A jump needs no frame: it is drawn here, and the ticker starts only if something still
    // moves.
    draw();
    if (isAnimating()) m_ticker.start();
}

void WidgetStackDeck::draw() {
    const double t = now();
    const QSizeF size = frame().size();
    const QPointF anchor = scaleAnchor(m_inputs.dockPosition, size);
    const QPointF far = farDirection(m_inputs.dockPosition);
    for (auto& [index, card] : m_cards) {
        const double distance = card.distance.value(t);
        const double scale = card.scale.value(t);
        // The reach comes from the target placement, so the lift does not follow the fan-out
        // spring. It is zero for the front card, unrevealed cards and overridden ones, which
        // therefore never lift.
        const double reach = override(index) ? 0 : std::max(cardGeometry(index).distance, 0.0);
        QPointF shift = far * distance;
        if (m_inputs.hint) shift += m_inputs.hint->liftOffset(depth(index), reach, far);
        // Moves the anchor to the origin, scales there, then moves it back together with the
        // shift, so the shift itself is not scaled.
        card.node->setTransform(QTransform::fromTranslate(-anchor.x(), -anchor.y()) *
                                QTransform::fromScale(scale, scale) *
                                QTransform::fromTranslate(anchor.x() + shift.x(), anchor.y() + shift.y()));
        card.node->setOpacity(std::clamp(card.opacity.value(t), 0.0, 1.0));
        card.node->setHidden(card.opacity.value(t) <= 0.001);
    }
    update();
}

// Tells whether another frame is needed. Lifting is asked separately because isAnimating knows
// only the cards' motions.
bool WidgetStackDeck::onFrame() {
    draw();
    const bool lifting = m_inputs.hint && m_inputs.hint->displayedCycle() != m_inputs.hint->cycle();
    return isAnimating() || lifting;
}

void WidgetStackDeck::paint(QPainter& painter) const {
    // A card below the front one is drawn whole outside the front card's outline, and within it only by the share
    // that the front card, fading, lets through: its face never shows through the front card's clear parts.
    const DockNode* front = cardNode(frontIndex());
    // At a front opacity of 0.6, a card behind is drawn in full outside the outline and at 0.4
    // within it.
    const double cover = front && !front->isHidden() ? std::clamp(front->opacity(), 0.0, 1.0) : 0.0;
    QPainterPath outline, outside;
    if (cover > 0) {
        outline = placementOf(*front).map(WidgetBacking::shape(front->bounds(), m_inputs.cardRadius));
        const double room = std::max(frame().width(), frame().height());
        // Reaches past the bounds by the deck's longer side, so cards peeking out of the deck are
        // not clipped away.
        outside.addRect(bounds().adjusted(-room, -room, room, room));
        outside = outside.subtracted(outline);
    }
    const QTransform parent = painter.worldTransform();
    const auto draw = [&](const DockNode& card, const QPainterPath* clip, double opacity) {
        painter.save();
        // Set before the card's transform, because the outline is in the deck's coordinates.
        if (clip) painter.setClipPath(*clip, Qt::IntersectClip);
        painter.setOpacity(painter.opacity() * opacity);
        painter.setWorldTransform(placementOf(card) * parent);
        card.paintTree(painter);
        painter.restore();
    };
    for (const DockNode* card : paintOrder()) {
        if (card->isHidden()) continue;
        // Testing the cover first also guards the pointer: it is above zero only when there is a
        // front card. A card on the dock side has the higher order and is drawn whole over the
        // front.
        if (cover <= 0 || card == front || card->zValue() >= front->zValue()) {
            draw(*card, nullptr, 1);
            continue;
        }
        draw(*card, &outside, 1);
        if (cover < 1) draw(*card, &outline, 1 - cover);
    }
    skipChildPass();
}

// Cards fill the deck and the scale anchor depends on its size, so both are renewed. The motions
// stay, as distances follow the cross extent.
void WidgetStackDeck::sizeChanged(const QSizeF& oldSize) {
    DockNode::sizeChanged(oldSize);
    for (auto& [index, card] : m_cards)
        card.node->setFrame(bounds());
    draw();
}

// Runs work from the scheduler even for a delay of zero. With a slot the caller must cancel
// earlier work first, as the new token simply replaces the old one.
void WidgetStackDeck::later(double seconds, std::function<void()> work,
                            std::optional<platform::Scheduler::Token>* slot) {
    // Shared because the callback needs its own token, which is known only once scheduleAfter has
    // returned.
    auto token = std::make_shared<platform::Scheduler::Token>(0);
    const auto delay = std::chrono::nanoseconds(std::llround(std::max(0.0, seconds) * 1e9));
    *token = m_platform.scheduler().scheduleAfter(delay, [this, token, slot, work = std::move(work)] {
        // The token is forgotten before the work runs, so the work may schedule again into the
        // same slot.
        if (slot) {
            slot->reset();
        } else {
            m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), *token), m_pending.end());
        }
        work();
    });
    if (slot) {
        *slot = *token;
    } else {
        m_pending.push_back(*token);
    }
}

void WidgetStackDeck::cancel(std::optional<platform::Scheduler::Token>& slot) {
    if (slot) m_platform.scheduler().cancel(*slot);
    slot.reset();
}

void WidgetStackDeck::shown() {
    if (!m_front) m_front = m_inputs.activeIndex;
}

void WidgetStackDeck::pointerChanged(bool hovering) {
    m_isPointerOver = hovering;
    // Entering and leaving both drop a waiting reveal, so a pointer that crosses the tile in under
    // 0.3 s fans nothing out.
    cancel(m_revealWork);
    if (!hovering) {
        if (m_inputs.hint) m_inputs.hint->cancelLoop();
        conceal();
        return;
    }
    // A dismissal lasts for one hover. It must be lifted before the dwell ends, since a dismissed
    // hint refuses to start.
    if (m_inputs.hint) m_inputs.hint->setDismissed(false);
    if (m_isRevealed) return;
    later(
        revealDwell,
        [this] {
            reveal();
            const bool panel = m_inputs.panelShown && m_inputs.panelShown();
            if (!panel && m_inputs.hint) m_inputs.hint->start();
        },
        &m_revealWork);
}

// Works in two steps when the deck is not mounted: apply puts new cards straight at their target,
// so they are first mounted invisible at rest and fan out from there on the scheduler's next turn.
void WidgetStackDeck::reveal() {
    cancel(m_unmountWork);
    if (m_isRevealed) return;
    const auto fanOut = [this] {
        m_isRevealed = true;
        later(DockAnimationSpeed::derivedDuration(revealDelay, DockAnimationSpeed::current()),
              [this] { apply(scaled(Animation::Kind::spring, revealResponse, revealDamping)); });
    };
    if (m_isDeckMounted) return fanOut();
    m_isDeckMounted = true;
    apply({});
    later(0, [this, fanOut] {
        // The pointer may have left, or a page turn may have revealed the deck, since this step
        // was scheduled.
        if (m_isDeckMounted && m_isPointerOver && !m_isRevealed) fanOut();
    });
}

void WidgetStackDeck::conceal() {
    if (!m_isRevealed && !m_isDeckMounted) return;
    m_isRevealed = false;
    apply(scaled(Animation::Kind::spring, revealResponse, revealDamping));
    // Cards stay mounted for 0.5 s so the spring can bring them in. Concealing again restarts that
    // wait.
    cancel(m_unmountWork);
    later(
        unmountDelay,
        [this] {
            if (m_isRevealed) return;
            m_isDeckMounted = false;
            apply({});
        },
        &m_unmountWork);
}

// Delayed steps carry the number they were given; a later bump for the same card makes them do
// nothing. Numbers start at 1.
int WidgetStackDeck::bumpGeneration(int index) {
    return ++m_overrideGenerations[index];
}

void WidgetStackDeck::pageChanged(int index, bool animated) {
    if (m_inputs.hint) m_inputs.hint->dismiss();
    if (m_isPointerOver) {
        // A page turn under the pointer reveals at once instead of waiting out the dwell.
        cancel(m_revealWork);
        reveal();
    }
    const int from = frontIndex();
    if (from == index || m_inputs.count < 2 || !animated) {
        if (from != index) {
            // Voids the settle and fade still due from earlier turns, which would otherwise put an
            // override back on these cards.
            bumpGeneration(from);
            bumpGeneration(index);
            m_overrides.erase(from);
            m_overrides.erase(index);
        }
        m_front = index;
        apply({});
        return;
    }
    // Backward: the new card is first placed unseen at the dock side without animation. On the
    // next turn it loses the override and becomes the front, so it springs up from there.
    if (m_inputs.direction < 0) {
        bumpGeneration(index);
        m_overrides[index] = Override::dockSide;
        apply({});
        later(0, [this, index] {
            m_overrides.erase(index);
            m_front = index;
            apply(scaled(Animation::Kind::spring, pageResponse, pageDamping));
        });
        return;
    }
    // Forward: the old front sinks and fades toward the dock while the new card takes the front
    // below it. The generation ties the later settle to this turn.
    const int generation = bumpGeneration(from);
    m_overrides[from] = Override::dockSide;
    m_front = index;
    apply(scaled(Animation::Kind::spring, pageResponse, pageDamping));
    later(settleDelay, [this, from, generation] { settle(from, generation); });
}

void WidgetStackDeck::settle(int index, int generation) {
    if (m_overrideGenerations[index] != generation) return;
    // Jumps to the resting place while invisible, so the fade that follows changes only the
    // opacity and the card is not seen travelling back.
    m_overrides[index] = Override::hiddenAtRest;
    apply({});
    later(0, [this, index, generation] { fadeInCard(index, generation); });
}

void WidgetStackDeck::fadeInCard(int index, int generation) {
    if (m_overrideGenerations[index] != generation) return;
    // Without the override the card takes the placement of its depth: in a revealed deck of two it
    // fades from 0 to 0.85, while in an unmounted deck apply removes it.
    m_overrides.erase(index);
    apply(scaled(Animation::Kind::easeOut, fadeInDuration));
}

} // namespace quayline
