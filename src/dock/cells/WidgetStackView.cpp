/*
 * Draws and runs one dock tile that shows a page of a widget stack. setInputs stores the inputs,
 * sizes the slot, places the card and calls refresh, which resolves the active widget and mounts
 * its face, or a deck of cards when the stack holds two or more. Pointer events go to the face
 * first and then to the tile's input, whose hooks lead back here for taps, panels and hover.
 * setActiveIndex writes a page turn to the paging store and refreshes again. A content key and a
 * deck key decide whether the mounted nodes are kept or rebuilt.
 */
#include "dock/cells/WidgetStackView.h"

#include "model/WeatherSettings.h"

#include "core/DebugLogger.h"
#include "core/SpringMotion.h"
#include "dock/DockAnimationSpeed.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockKeyboardNavCoordinator.h"
#include "dock/bar/DropReceiverExclusionCapture.h"
#include "dock/cells/DockDropFace.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "dock/cells/FileTrayWidgetPanel.h"
#include "dock/cells/MagnifiedControlHost.h"
#include "dock/cells/NowPlayingWidgetContent.h"
#include "dock/cells/ShowDesktopWidgetContent.h"
#include "dock/cells/TrashActionsPanelSource.h"
#include "dock/cells/TrashEmptying.h"
#include "dock/cells/TrashStatusMonitor.h"
#include "dock/cells/WidgetStackDeck.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/cells/WidgetStackLegacyTiles.h"
#include "dock/cells/WidgetStackScrolling.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetBacking.h"
#include "model/DockProfileManager.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Clock.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "widgets/calendar/CalendarAppLauncher.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/UnavailableWidgetFace.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/WidgetPagingStore.h"
#include "widgets/framework/sdk/QuaylineWidgetProvider.h"
#include "widgets/media/AudioDeviceServiceProtocol.h"
#include "widgets/media/MediaServiceProtocol.h"
#include "widgets/media/VolumeController.h"
#include "widgets/weather/WeatherClient.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <utility>

namespace quayline {

namespace {

// The tile's rounded card, drawn from the widget card settings: its fill, the face clipped to it, the hover tint
// and its borders; a deck's cards are each one. Children above its plane (a positive z value, the update badge)
// are drawn over its edge, unclipped. Undrawn, it draws only its children, unclipped. The tint fades on the bar's
// frame clock and the platform's clock, in the frames the deck moves in.
class WidgetStackCard final : public DockNode {
public:
    // A card made while the pointer is over the tile starts at the full tint, so a deck rebuilt
    // during a hover does not fade in again.
    WidgetStackCard(QString identifier, platform::Platform* platform, DockIconHoverState* hoverState)
        : DockNode(std::move(identifier))
        , m_platform(platform)
        , m_tint(hoverState && hoverState->isHovered() ? 1 : 0) {
        // The picture may arrive after the first paint, so its arrival asks for another.
        m_backing.setImageLoaded([this] { update(); });
        if (m_platform) m_tintTicker = std::make_unique<DockFrameTicker>(*m_platform, [this] { return tintFrame(); });
        if (hoverState)
            m_hoverConnection = QObject::connect(hoverState, &DockIconHoverState::isHoveredChanged,
                                                 [this](bool hovered) { fadeTint(hovered ? 1 : 0); });
    }
    // The connection's lambda holds a bare this and has no receiver object to end it. The hover
    // state belongs to the tile and outlives a card that leaves with a rebuilt deck, so the
    // connection has to be cut here.
    ~WidgetStackCard() override { QObject::disconnect(m_hoverConnection); }

    void setBacking(const WidgetBacking::Inputs& inputs) {
        // placeCard and dressCard call this on each pass; equal inputs return early and cost no
        // repaint.
        if (inputs == m_backing.inputs()) return;
        m_backing.setInputs(inputs);
        update();
    }
    const WidgetBacking& backing() const { return m_backing; }
    void setDrawn(bool drawn) {
        if (drawn == m_drawn) return;
        m_drawn = drawn;
        update();
    }
    void setFrameClock(platform::FrameClock& clock) {
        if (m_tintTicker) m_tintTicker->setClock(clock);
    }
    double tintProgress() const { return m_tint.value(now()); }

    void paint(QPainter& painter) const override {
        if (!m_drawn) return;
        m_backing.paint(painter, bounds(), QGuiApplication::palette(), tintProgress(),
                        [this](QPainter& clipped) { paintChildrenWhere(clipped, false); });
        paintChildrenWhere(painter, true);
        // The children have been drawn above in two passes, split at z value 0, and this keeps the
        // node's usual child pass from drawing them a second time. The undrawn card returns before
        // this point, which leaves its children to that usual pass.
        skipChildPass();
    }

private:
    // Without a platform the time stands at 0. That is enough, because fadeTint then has no ticker
    // and jumps to its target.
    double now() const { return m_platform ? m_platform->clock().monotonicSeconds() : 0; }

    void fadeTint(double target) {
        const std::optional<double> response =
            m_tintTicker ? DockAnimationSpeed::response(WidgetBacking::hoverResponse, DockAnimationSpeed::current())
                         : std::nullopt;
        if (!response || *response <= 0) {
            // Animations skipped, or no clock to run on: the tint switches at once.
            if (m_tintTicker) m_tintTicker->stop();
            m_tint.jumpTo(target);
        } else {
            // The third argument is the damping, as in placeSpan. At 1 the spring settles without
            // passing its target, so the tint stays between 0 and 1.
            m_tint.animateTo(target, *response, 1, now());
            m_tintTicker->start();
        }
        update();
    }
    // The frame that finds the spring at rest draws the tint's end value and stops the ticker.
    bool tintFrame() {
        const bool moving = m_tint.isMoving(now());
        update();
        return moving;
    }

    void paintChildrenWhere(QPainter& painter, bool above) const {
        const QTransform parent = painter.worldTransform();
        for (const DockNode* child : paintOrder()) {
            if (child->isHidden() || (child->zValue() > 0) != above) continue;
            // Qt applies the leftmost factor first: the child's own transform, then its frame's
            // offset, then the card's. With a scale of 2 and a frame at x 10, the child's x 3
            // lands at 3 * 2 + 10 = 16 in the card.
            painter.setWorldTransform(child->transform() *
                                      QTransform::fromTranslate(child->frame().x(), child->frame().y()) * parent);
            child->paintTree(painter);
        }
        // The painter goes back to the backing, or on to the next pass, so the last child's
        // transform must not stay on it.
        painter.setWorldTransform(parent);
    }

    platform::Platform* m_platform;
    // Keeps its picture: the painting only reads it.
    mutable WidgetBacking m_backing;
    SpringMotion m_tint;
    std::unique_ptr<DockFrameTicker> m_tintTicker;
    QMetaObject::Connection m_hoverConnection;
    bool m_drawn = true;
};

// The dot of a waiting marketplace update, in the dock's accent colour.
class WidgetStackUpdateBadge final : public DockNode {
public:
    WidgetStackUpdateBadge()
        : DockNode(QStringLiteral("widgetStackUpdateBadge")) {}

    void paint(QPainter& painter) const override {
        const QColor colour = dockAccentColor(QGuiApplication::palette());
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(bounds());
        painter.restore();
    }
};

// Faces are laid out for an icon of at least this size.
constexpr double referenceIconSize = 48;
// The update badge's dot, and how far it stands out of the card's corner, in design points.
constexpr double badgeDiameter = 6;
constexpr double badgeOutset = 2;

// Tells the tile when the dock window holding it is shown or hidden.
class WindowAppearance final : public QObject {
public:
    // A null window gets no filter, and the callback is then not called. Destroying this object
    // takes the filter off the window, so resetting the pointer that holds it is enough to end the
    // calls.
    WindowAppearance(QWidget* window, std::function<void(bool shown)> changed)
        : m_changed(std::move(changed)) {
        if (window) window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) m_changed(true);
        if (event->type() == QEvent::Hide) m_changed(false);
        // The events are watched, not taken: the window still has to handle its own show and hide.
        return false;
    }

private:
    std::function<void(bool)> m_changed;
};

} // namespace

// mediaService and nowPlaying are set as a pair, since textSources reads the playing item when
// both are there. The reader is bound to the service given here, so another service needs another
// reader.
void WidgetStackView::Inputs::useServices(const WidgetStackServices& shared) {
    presenceMonitor = shared.presenceMonitor;
    mediaService = shared.mediaService;
    audioService = shared.audioService;
    nowPlaying = WidgetStackTexts::nowPlaying(shared.mediaService);
    services = shared.widgetServices;
    pagingStore = shared.pagingStore;
}

// The identifier and the registry are read in the initialiser list, before the body moves the
// inputs away.
WidgetStackView::WidgetStackView(Inputs inputs)
    : DockItemCell(QStringLiteral("widgetStack-") + inputs.resolvedStack.id)
    , m_mountLifecycle(inputs.registry ? *inputs.registry : WidgetStackContent::registry()) {
    setInputs(std::move(inputs));
    if (m_inputs.platform) {
        m_scrolling = std::make_unique<WidgetStackScrolling>(*this);
        // A scroll the tile takes ends any hover panel still waiting.
        m_scrolling->scrollTaken = [this] {
            if (m_input) m_input->suppressHoverActivation();
        };
        // The refresh inside setInputs ran before the scrolling existed, so a deck built there got
        // no hint. The deck key holds the hint's pointer; this second refresh sees it change and
        // builds the deck again with the hint.
        refresh();
    }
    // Comes last, because it may call handleAppear at once, and that call has to find the
    // scrolling in place.
    watchAppearance();
}

WidgetStackView::~WidgetStackView() {
    // The ticker, the window filter, the paging connection and the input all hold lambdas over
    // this tile. They end before the nodes that those lambdas would touch are destroyed.
    m_spanTicker.reset();
    m_appearance.reset();
    QObject::disconnect(m_pagingConnection);
    m_input.reset();
    // The slot's host goes before the cell's keys and drag it may be told about.
    m_deck = nullptr;
    clearChildren();
    // The deck held a pointer to the hint it got from the scrolling, so the scrolling goes after
    // the nodes.
    m_scrolling.reset();
}

void WidgetStackView::setInputs(Inputs inputs) {
    // Both comparisons need the former inputs, so they are made before the move below replaces
    // them. A missing exclusion counts as moved, which covers the first call.
    const bool exclusionMoved = !m_dropExclusion || inputs.dropExclusionStore != m_inputs.dropExclusionStore ||
                                inputs.resolvedStack.id != m_inputs.resolvedStack.id;
    const bool pagingMoved = inputs.pagingStore != m_inputs.pagingStore || !m_pagingConnection;
    m_inputs = std::move(inputs);
    if (pagingMoved) {
        // Another tile of the same stack turns the page in a shared store: this one follows it.
        QObject::disconnect(m_pagingConnection);
        // The store is also the connection's context object, so the connection ends with the
        // store; if the tile goes first, its destructor cuts it.
        if (m_inputs.pagingStore)
            m_pagingConnection = QObject::connect(m_inputs.pagingStore, &WidgetPagingStore::activeIndicesChanged,
                                                  m_inputs.pagingStore, [this] {
                                                      // This tile's own write comes back through the same
                                                      // signal. setActiveIndex refreshes by itself
                                                      // afterwards, with the animation flag set as the
                                                      // caller asked, so the echo is ignored.
                                                      if (m_writingPage) return;
                                                      refresh();
                                                      update();
                                                  });
    }
    if (exclusionMoved) {
        // The old entry leaves its store before the new one is made, so a kept id is not dropped after.
        m_dropExclusion.reset();
        m_dropExclusion =
            std::make_unique<DropReceiverExclusionCapture>(m_inputs.dropExclusionStore, m_inputs.resolvedStack.id);
    }
    // The new name comes before the placing steps, because the host's slot, the deck's cards and
    // the captured frame are named after identifier().
    setIdentifier(QStringLiteral("widgetStack-") + m_inputs.resolvedStack.id);
    // Size, card and content go in this order: placeCard fits its node to bounds(), and
    // placeContent does nothing until m_card exists.
    placeSpan();
    placeCard();
    refresh();
    if (m_inputs.platform) {
        // An existing input object is updated in place rather than rebuilt with fresh hover and
        // press state.
        if (m_input)
            m_input->setInputs(inputInputs());
        else
            m_input = std::make_unique<WidgetStackInput>(*m_inputs.platform, inputInputs());
    }
    // Skipped during the constructor's call, where m_appearance is still null and the watching
    // starts later.
    if (m_appearance) watchAppearance();
    update();
}

void WidgetStackView::placeSpan() {
    const int span = this->span();
    const double along = MagnificationContainer::slotLength(span, m_inputs.iconSize);
    // The slot slides when the span alone has changed. Going from one slot to two at the same icon
    // size and orientation animates; the same step together with a new icon size jumps.
    // m_placedSpan is empty before the first placement, so that one jumps too.
    const bool spanChanged = m_placedSpan && *m_placedSpan != span && m_placedIconSize == m_inputs.iconSize &&
                             m_placedVertical == isVertical(m_inputs.dockPosition);
    m_placedSpan = span;
    m_placedIconSize = m_inputs.iconSize;
    m_placedVertical = isVertical(m_inputs.dockPosition);
    const std::optional<double> response =
        spanChanged && m_inputs.platform ? DockAnimationSpeed::response(spanResponse, DockAnimationSpeed::current())
                                         : std::nullopt;
    if (!response) {
        // Another icon size or edge, the first placement, or animations off: the new length at once.
        if (m_spanTicker) m_spanTicker->stop();
        m_spanSpring.jumpTo(along);
        resizeAlong(along);
        return;
    }
    // A changed span slides the slot to its new length; the bar lays its cells out again as it goes.
    const double now = std::chrono::duration<double>(m_inputs.platform->clock().monotonicNow()).count();
    m_spanSpring.animateTo(along, *response, spanDamping, now);
    // The ticker is made once. Its lambda reads the spring member, so a later slide needs no more
    // than a new target and a start.
    if (!m_spanTicker)
        m_spanTicker = std::make_unique<DockFrameTicker>(*m_inputs.platform, [this] {
            const double at = std::chrono::duration<double>(m_inputs.platform->clock().monotonicNow()).count();
            // The size is set before the ticker learns whether the spring still moves, so the
            // frame that finds it at rest also lays out the final length.
            resizeAlong(m_spanSpring.value(at));
            return m_spanSpring.isMoving(at);
        });
    // Set for each slide, since the coordinator in the inputs may be another one by now.
    m_spanTicker->setClock(m_inputs.magnificationCoordinator ? m_inputs.magnificationCoordinator->frameClock()
                                                             : m_inputs.platform->frameClock(QString()));
    m_spanTicker->start();
}

// A length of 100 at an icon size of 48 gives 100 by 48 in a horizontal dock and 48 by 100 in a
// vertical one.
void WidgetStackView::resizeAlong(double along) {
    resize(isVertical(m_inputs.dockPosition) ? QSizeF(m_inputs.iconSize, along) : QSizeF(along, m_inputs.iconSize));
}

void WidgetStackView::placeCard() {
    // A host needs the platform, so without one the coordinator is disregarded and the card hangs
    // directly under the tile.
    MagnificationCoordinator* coordinator = m_inputs.platform ? m_inputs.magnificationCoordinator : nullptr;
    MagnificationContainer::Inputs slot = MagnificationContainer::Inputs::hosted(
        identifier(), m_inputs.iconSize, m_inputs.dockPosition, coordinator, m_inputs.magnificationRegion,
        m_inputs.magnifies, std::clamp(m_inputs.layoutSlotSpan, 1, 3));
    MagnificationNearestSignal* nearest = m_isNearestSignal.get();
    // tooltipRequest reads this signal back as isMagnified. The sink holds the signal itself and
    // does not need the tile.
    slot.nearestSink = [nearest](bool value) { nearest->setValue(value); };

    std::unique_ptr<DockNode> card;
    // While the coordinator stays the same, the host and the card in it are kept and take new
    // values.
    if (m_host && m_host->magnification().inputs().coordinator == coordinator) {
        m_host->magnification().setInputs(std::move(slot));
        m_host->setContentsScaleBoost(m_inputs.contentsScaleBoost);
    } else {
        // A new coordinator, or none: the card moves into a new host, or out of the old one.
        if (m_card) card = m_card->parent()->takeChild(m_card);
        if (m_host) takeChild(m_host);
        m_host = nullptr;
        if (!card)
            card = std::make_unique<WidgetStackCard>(identifier() + QStringLiteral("-card"), m_inputs.platform,
                                                     m_cardHover.get());
        card->setFrame(bounds());
        m_card = card.get();
        if (coordinator) {
            m_host = &static_cast<MagnifiedControlHost&>(addChild(std::make_unique<MagnifiedControlHost>(
                *m_inputs.platform, std::move(slot), m_inputs.contentsScaleBoost, std::move(card))));
        } else {
            addChild(std::move(card));
        }
    }
    // Kept as a raster: a magnified frame copies it instead of filling its rounded card again. A hosted card is
    // its host's raster, which moves without drawing the tile again.
    setCachesLayer(!m_host);
    auto* drawn = static_cast<WidgetStackCard*>(m_card);
    if (m_inputs.platform)
        drawn->setFrameClock(coordinator ? coordinator->frameClock() : m_inputs.platform->frameClock(QString()));
    drawn->setBacking(cardBacking());
    drawn->setDrawn(m_inputs.drawsCard && !m_deck);
    // Called by hand with the present size, so that a host or card made just now is fitted to the
    // tile even though no resize took place.
    sizeChanged(frame().size());
}

// Brings the mounted nodes in line with the stack as it is now. It can run whenever something may
// have changed, because faces and decks whose keys still match are kept.
void WidgetStackView::refresh() {
    const WidgetStackContext context = stackContext();
    placeContent(context);
    // However the page changed (a selection, another tile's, a rebuilt stack), the return countdown follows it.
    const std::pair<int, int> page{stack().activeIndex, context.activeIndex};
    // The pair holds the stored index and the index the context settled on; these can differ, as
    // the context is made from the instances visible in this orientation. m_seenPage is empty at
    // first, so the first page shown does not count as a move.
    const bool pageMoved = m_seenPage && *m_seenPage != page;
    m_seenPage = page;
    if (pageMoved && m_scrolling) m_scrolling->handleActiveIndexChange();
    m_mountLifecycle.changed(context.instances);
    // placeContent has just set the scaler to its unpressed scale. Without this step a refresh
    // during a press would make the tile spring back to full size.
    applyPressScale();
    // A hovered tile shows its title as it changes.
    if (m_input && m_input->isHovered()) updateHoverStatus(true);
    // Another page can turn the tile into a drop target or end that, so the exclusion is told
    // after a refresh too.
    if (m_dropExclusion) m_dropExclusion->update(windowFrame(m_inputs.environment), hostsDropTarget());
}

// Records the frame under the tile's identifier and moves the drop exclusion along with it, so
// that both describe the same place.
void WidgetStackView::captureFrame() const {
    captureFrameAs(identifier(), m_inputs.environment);
    if (m_dropExclusion) m_dropExclusion->update(windowFrame(m_inputs.environment), hostsDropTarget());
}

bool WidgetStackView::hostsDropTarget() const {
    const std::optional<QString> active = stackContext().activeWidgetId;
    return active && WidgetStackLegacyTiles::hostsDropTarget(*active);
}

const BuiltInWidgetRegistry& WidgetStackView::registry() const {
    return m_inputs.registry ? *m_inputs.registry : WidgetStackContent::registry();
}

// A span of 0 counts as 1 and a span of 5 as 3. placeCard clamps in the same way for its host, and
// the two must agree or the card and its slot would differ in length.
int WidgetStackView::span() const {
    return std::clamp(m_inputs.layoutSlotSpan, 1, 3);
}

// The last argument is the least icon size to lay out for: 0 here gives the slot as it stands on
// screen, where designSlotSize passes 48. At an icon size of 32 the design slot is therefore that
// of a 48 icon, and the scaler in placeContent shrinks it to fit.
QSizeF WidgetStackView::slotSize(double iconSize, int span, bool isVertical) {
    return BuiltInWidgetContext::slotSize(iconSize, span, isVertical, 0);
}

QSizeF WidgetStackView::designSlotSize() const {
    return BuiltInWidgetContext::slotSize(m_inputs.iconSize, span(), isVertical(m_inputs.dockPosition),
                                          referenceIconSize);
}

// makeCard passes an index to get the context as if that page were the active one; callers that
// take the default get the page shown. The stack is read anew on each call, so a result should not
// be kept across a page turn.
WidgetStackContext WidgetStackView::stackContext(int requestedIndex) const {
    return WidgetStackContext::make(WidgetStackConfig::visibleInstances(isVertical(m_inputs.dockPosition), stack()),
                                    requestedIndex);
}

BuiltInWidgetContext WidgetStackView::widgetContext(const BuiltInWidgetModule& module,
                                                    const WidgetInstance* instance) const {
    BuiltInWidgetContext context;
    // The face's size depends on whether the module fills its slot. makeContent replaces it for
    // plain modules.
    context.size = BuiltInWidgetContext::faceSize(designSlotSize(), module.fillsSlot());
    context.isVertical = isVertical(m_inputs.dockPosition);
    context.span = span();
    context.instanceId = instance ? instance->id : module.id();
    context.options = registry().optionValues(module, instance);
    // The services are asked for again with each context. Without a provider for them a face still
    // gets the platform's clock and scheduler, and with neither they stay as constructed.
    if (m_inputs.services) {
        context.services = m_inputs.services();
    } else if (m_inputs.platform) {
        context.services.clock = &m_inputs.platform->clock();
        context.services.scheduler = &m_inputs.platform->scheduler();
    }
    return context;
}

std::unique_ptr<DockNode> WidgetStackView::makeContent(const WidgetStackContent::Resolution& resolution,
                                                       const WidgetStackContext& context,
                                                       const QSizeF& contentSize) const {
    const QString id = identifier() + QStringLiteral("-face");
    const WidgetInstance& instance = resolution.instance;
    const WidgetInstance* active = context.activeInstance ? &*context.activeInstance : nullptr;
    std::unique_ptr<BuiltInWidgetFace> face;
    switch (resolution.kind) {
    case WidgetStackContent::Kind::variant:
        face = resolution.module->dockView(widgetContext(*resolution.module, &instance));
        break;
    case WidgetStackContent::Kind::module: {
        // The active instance gives the options, but the size is replaced by the content area
        // inside the inset, since the face node is laid out at that size.
        BuiltInWidgetContext moduleContext = widgetContext(*resolution.module, active);
        moduleContext.size = contentSize;
        face = resolution.module->dockView(moduleContext);
        break;
    }
    case WidgetStackContent::Kind::marketplace:
        face = WidgetStackContent::marketplaceFace(resolution.typeId, isVertical(m_inputs.dockPosition));
        break;
    case WidgetStackContent::Kind::legacy: {
        WidgetStackLegacyTiles::Services services;
        services.hasMediaService = m_inputs.mediaService;
        services.hasAudioService = m_inputs.audioService;
        services.fileTrayState = m_inputs.fileTrayState;
        services.expansionController = m_inputs.expansionController;
        services.trashMonitor = m_inputs.trashMonitor;
        services.magnificationCoordinator = m_inputs.magnificationCoordinator;
        services.mediaService = m_inputs.mediaService;
        services.audioService = m_inputs.audioService;
        services.platform = m_inputs.platform;
        services.settings = &m_inputs.settings;
        services.cardRadius = designCardRadius();
        services.trashStack = m_inputs.trashStack;
        // Asked when a control is clicked, not now: during the first build m_input does not exist
        // yet, because setInputs refreshes before making it.
        services.didParentLongPress = [this] { return m_input && m_input->didLongPress(); };
        // Remembered for textSources, where it names the hovered button as the tooltip of the
        // controlPanelActions widget.
        services.hoveredButtonNameChanged = [this](const std::optional<QString>& name) {
            m_controlPanelHoveredButton = name;
        };
        // A legacy tile comes back as a finished node, so this case returns instead of going on to
        // the wrapping of a face below.
        return WidgetStackLegacyTiles::content(
            {resolution.typeId, instance, contentSize, isVertical(m_inputs.dockPosition), id}, services);
    }
    case WidgetStackContent::Kind::unavailable:
        face = std::make_unique<UnavailableWidgetFace>(isVertical(m_inputs.dockPosition));
        break;
    case WidgetStackContent::Kind::clear:
        break;
    }
    // Reached by the clear kind and by a module that returned no face. Both get an empty node, so
    // the caller still has something to place.
    if (!face) return WidgetStackLegacyTiles::clear(id);
    face->visibility().setOnScreen(true);
    return std::make_unique<WidgetStackFaceNode>(id, std::move(face), contentSize);
}

void WidgetStackView::placeContent(const WidgetStackContext& context) {
    if (!m_card) return;
    // The scaler is made once and holds the face or the deck in design coordinates. It belongs to
    // the card, so it moves along when placeCard gives the card a new parent.
    if (!m_scaler) m_scaler = &m_card->addChild(std::make_unique<DockNode>(identifier() + QStringLiteral("-content")));
    const QSizeF design = designSlotSize();
    const QSizeF slot = slotSize(m_inputs.iconSize, span(), isVertical(m_inputs.dockPosition));
    m_scaler->setFrame({QPointF(0, 0), design});
    // Content is laid out at the design size and shrunk here: a slot 32 wide for a design 48 wide
    // gives a scale of about 0.67.
    m_scaler->setTransform(QTransform::fromScale(slot.width() / design.width(), slot.height() / design.height()));
    m_scaler->setHidden(context.instances.empty());

    WidgetStackContent::Resolution resolution = WidgetStackContent::resolve(context, registry());
    // An inset of 4 in a slot of 48 leaves 48 - 2 * 4 = 40. An inset of more than half the slot
    // gives 0 instead of a negative size.
    const QSizeF contentSize(std::max(0.0, design.width() - 2 * resolution.inset),
                             std::max(0.0, design.height() - 2 * resolution.inset));
    // A new marketplace generation, another widget or a changed one draws the face anew.
    const QString key =
        QStringList{resolution.typeId,
                    QString::number(m_inputs.settings.marketplaceGeneration),
                    QString::number(int(resolution.kind)),
                    QString::number(quintptr(resolution.module)),
                    QString::fromUtf8(QJsonDocument(resolution.instance.toJson()).toJson(QJsonDocument::Compact)),
                    QStringLiteral("%1x%2").arg(contentSize.width()).arg(contentSize.height()),
                    QString::number(isVertical(m_inputs.dockPosition)),
                    QString::number(span()),
                    QString::number(bool(m_inputs.mediaService)) + QString::number(bool(m_inputs.audioService)) +
                        QString::number(bool(m_inputs.fileTrayState)) +
                        QString::number(bool(m_inputs.expansionController)) +
                        QString::number(bool(m_inputs.trashMonitor)),
                    legacyContentKey(resolution)}
            .join(u'|');
    // The key above had to be built before this move; from here on the resolution is read through
    // m_content.
    m_content = std::move(resolution);
    placeUpdateBadge(context);
    if (context.instances.empty()) {
        // Runs for an empty stack too. Removing a deck clears m_contentNode, which pointed into
        // one of the deck's cards, so the takeChild below is not handed a node that the scaler
        // does not hold as its child.
        placeDeck(context, design);
        if (m_contentNode) m_scaler->takeChild(m_contentNode);
        m_contentNode = nullptr;
        m_contentKey.clear();
        return;
    }
    // With a deck, makeCard has already given the faces their inset, scale and window lookup. The
    // rest of this method serves a stack with a single widget.
    if (placeDeck(context, design)) return;
    // The key decides between keeping the face, with whatever state it holds, and building a new
    // one. Whatever a face is built from therefore has to be part of the key, or the tile would go
    // on showing the old one.
    if (key != m_contentKey || !m_contentNode) {
        if (m_contentNode) m_scaler->takeChild(m_contentNode);
        m_contentNode = &m_scaler->addChild(makeContent(m_content, context, contentSize));
        m_contentKey = key;
    }
    // The face's timelines and ticks run only while the dock window shows it.
    if (WidgetStackFaceNode* face = faceNode()) {
        // The lookup runs later and as often as the face asks. Held through a QPointer, a registry
        // that has gone yields no window instead of a dangling pointer.
        const QPointer<DockFrameRegistry> frames = m_inputs.environment.frameRegistry;
        face->setWindowLookup(
            [frames]() -> QWindow* { return frames && frames->window() ? frames->window()->windowHandle() : nullptr; });
    }
    const QRectF area(QPointF(m_content.inset, m_content.inset), contentSize);
    m_contentNode->setFrame(area);
    const double scale = context.activeInstance ? context.activeInstance->contentScale : 1.0;
    const QPointF centre(contentSize.width() / 2, contentSize.height() / 2);
    // Scales about the centre of the content. With a width of 40 and a scale of 0.5, the left edge
    // goes from 0 to 10 and the right edge from 40 to 30.
    m_contentNode->setTransform(
        QTransform::fromTranslate(centre.x(), centre.y()).scale(scale, scale).translate(-centre.x(), -centre.y()));
}

void WidgetStackView::placeUpdateBadge(const WidgetStackContext& context) {
    // A marketplace update waits for the widget shown: a dot over the top trailing corner, a little outside it,
    // on the card (above its plane, so that the card's clip leaves it whole).
    const bool waiting =
        context.activeWidgetId && m_inputs.settings.widgetIdsWithUpdates.count(*context.activeWidgetId) > 0;
    if (!waiting) {
        if (m_updateBadge) m_card->takeChild(m_updateBadge);
        m_updateBadge = nullptr;
        // Without the dot its margin is no longer needed, though a deck may still need one of its
        // own.
        placeLayerMargins();
        return;
    }
    if (!m_updateBadge) {
        m_updateBadge = &m_card->addChild(std::make_unique<WidgetStackUpdateBadge>());
        m_updateBadge->setZValue(1);
    }
    placeBadgeFrame();
}

void WidgetStackView::placeBadgeFrame() {
    if (m_updateBadge && m_scaler) {
        // Laid out at the design slot and scaled (and pressed) with the face.
        const QSizeF design = designSlotSize();
        // In a design slot 48 wide the dot starts at 48 - 6 + 2 = 44 and ends at 50, and runs from
        // -2 to 4 vertically, so it stands out by 2 at the top and at the right.
        const QRectF inDesign(QPointF(design.width() - badgeDiameter + badgeOutset, -badgeOutset),
                              QSizeF(badgeDiameter, badgeDiameter));
        // The badge is a child of the card and not of the scaler, so the scaler's transform is
        // applied by hand, press included. It therefore has to be placed again whenever that
        // transform changes, which applyPressScale does.
        m_updateBadge->setFrame(m_scaler->transform().mapRect(inDesign));
    }
    placeLayerMargins();
}

void WidgetStackView::placeLayerMargins() {
    // The raster that holds the card keeps the badge's outset and what a deck's cards peek out by, at the unpressed
    // scale (a press only shrinks them), so that a press leaves the margins as they are.
    QMarginsF margins;
    const QSizeF design = designSlotSize();
    const QSizeF slot = slotSize(m_inputs.iconSize, span(), isVertical(m_inputs.dockPosition));
    // The larger of the two ratios is taken so that the margin suffices in both directions; an
    // empty design size falls back to 1 and avoids dividing by zero.
    const double scale =
        design.isEmpty() ? 1 : std::max(slot.width() / design.width(), slot.height() / design.height());
    if (m_updateBadge) {
        // At a scale of 1 this is 2 + 1 = 3, set for the top and the right side.
        const double badge = badgeOutset * scale + 1;
        margins = QMarginsF(0, badge, badge, 0);
    }
    if (m_deck) {
        // The cards reach away from the screen edge: upward in a bottom dock, to the right in a
        // left one. Taking the larger of this and the badge's margin leaves room for both.
        const double reach = WidgetStackDeck::farReach(m_deck->inputs().crossExtent) * scale + 1;
        switch (m_inputs.dockPosition) {
        case DockPosition::top:
            margins.setBottom(std::max(margins.bottom(), reach));
            break;
        case DockPosition::left:
            margins.setRight(std::max(margins.right(), reach));
            break;
        case DockPosition::right:
            margins.setLeft(std::max(margins.left(), reach));
            break;
        case DockPosition::bottom:
        default:
            margins.setTop(std::max(margins.top(), reach));
            break;
        }
    }
    // The margins go to the node that keeps the raster, the same choice as setCachesLayer makes in
    // placeCard.
    if (m_host)
        m_host->setLayerMargins(margins);
    else
        setLayerMargins(margins);
}

bool WidgetStackView::isLoadingCardImage() const {
    const auto loading = [](const DockNode* card) {
        return card && static_cast<const WidgetStackCard*>(card)->backing().isLoadingImage();
    };
    if (m_deck)
        for (int index : m_deck->mountedIndices())
            if (loading(m_deck->cardNode(index))) return true;
    // With a deck the tile's own card is not drawn, so a picture still loading there does not
    // count.
    return !m_deck && loading(m_card);
}

// Gathers the card settings with the radius as it is on screen. dressCard replaces that radius for
// the deck's cards, which are scaled down afterwards.
WidgetBacking::Inputs WidgetStackView::cardBacking() const {
    const WidgetStackSettings& s = m_inputs.settings;
    WidgetBacking::Inputs in;
    in.fill = s.cardBackgroundFill;
    in.standardOpacity = s.cardBackgroundOpacity;
    in.glassFlavor = s.cardGlassFlavor;
    in.refractiveGlass = s.cardRefractiveGlass;
    in.color = s.cardBackgroundColor;
    in.imagePath = s.cardBackgroundImagePath;
    in.imageScale = s.cardBackgroundImageScale;
    in.customOpacity = s.cardCustomBackgroundOpacity;
    in.showStroke = s.cardStrokeEnabled;
    in.showGlimmer = s.cardGlimmerEnabled;
    in.hoverState = m_cardHover.get();
    in.cornerRadius = m_inputs.cardRadius;
    return in;
}

// The radius for things drawn inside the scaler. A radius of 8 on a slot 32 wide with a design 48
// wide becomes 8 * 48 / 32 = 12, which the scaler brings back to 8. A slot without width gives 0.
double WidgetStackView::designCardRadius() const {
    const QSizeF slot = slotSize(m_inputs.iconSize, span(), isVertical(m_inputs.dockPosition));
    return slot.width() > 0 ? m_inputs.cardRadius * designSlotSize().width() / slot.width() : 0;
}

// The node has to be a card from makeCard, as the cast is unchecked. placeDeckCards calls this
// again for cards already mounted, so changed card settings reach them without a rebuild of the
// deck.
void WidgetStackView::dressCard(DockNode& node) const {
    auto& card = static_cast<WidgetStackCard&>(node);
    WidgetBacking::Inputs backing = cardBacking();
    backing.cornerRadius = designCardRadius();
    card.setBacking(backing);
    card.setDrawn(m_inputs.drawsCard);
    if (m_inputs.platform)
        card.setFrameClock(m_inputs.magnificationCoordinator ? m_inputs.magnificationCoordinator->frameClock()
                                                             : m_inputs.platform->frameClock(QString()));
}

// Adds what a legacy tile draws from beyond its instance, so that a change to it alters the
// content key and draws the tile anew. Other kinds add nothing.
QString WidgetStackView::legacyContentKey(const WidgetStackContent::Resolution& resolution) const {
    if (resolution.kind != WidgetStackContent::Kind::legacy) return {};
    QJsonObject drawn;
    // The quick actions follow their buttons, a Trash tile the dock Trash's pictures.
    if (resolution.typeId == QLatin1String("controlPanelActions")) {
        drawn.insert(QStringLiteral("buttons"), m_inputs.settings.actionButtonConfig.toJson());
        drawn.insert(QStringLiteral("backgrounds"), m_inputs.settings.showActionButtonBackgrounds);
        drawn.insert(QStringLiteral("spacing"), m_inputs.settings.actionButtonSpacing);
    } else if (resolution.typeId == QLatin1String("weather")) {
        drawn.insert(QStringLiteral("cardRadius"), m_inputs.cardRadius);
    } else if (resolution.typeId == QLatin1String("trash")) {
        // The picture paths themselves go into the key, so a Trash tile is redrawn when its
        // pictures change and left alone otherwise.
        drawn = WidgetStackLegacyTiles::trashIconPaths(
                    m_inputs.trashStack ? std::optional(m_inputs.trashStack()) : std::nullopt, resolution.instance)
                    .toJson();
    }
    return QString::fromUtf8(QJsonDocument(drawn).toJson(QJsonDocument::Compact)) +
           QString::number(bool(m_inputs.platform));
}

// Null when nothing is mounted and when the content is another kind of node, such as the clear
// one, so callers have to test it.
WidgetStackFaceNode* WidgetStackView::faceNode() const {
    return dynamic_cast<WidgetStackFaceNode*>(m_contentNode);
}

NowPlayingWidgetContent* WidgetStackView::nowPlayingFace() const {
    WidgetStackFaceNode* node = faceNode();
    return node ? qobject_cast<NowPlayingWidgetContent*>(&node->face()) : nullptr;
}

WidgetStackTexts::Sources WidgetStackView::textSources() const {
    WidgetStackTexts::Sources sources;
    sources.registry = &registry();
    // Holds this tile, so the returned sources are meant to be used right away and not stored.
    sources.widgetContext = [this](const BuiltInWidgetModule& module, const WidgetInstance* instance) {
        return widgetContext(module, instance);
    };
    if (const VolumeController* volume = VolumeController::shared()) {
        sources.volumeScrollActive = volume->isScrollActive();
        sources.volumeSymbolName = volume->volumeSymbolName();
        sources.volume = volume->volume();
    }
    sources.hasMediaService = m_inputs.mediaService;
    // The item playing is read at this moment; hasMediaService and media stay separate, so a
    // silent service can be told from a missing one.
    if (m_inputs.mediaService && m_inputs.nowPlaying) sources.media = m_inputs.nowPlaying();
    sources.controlPanelHoveredButton = m_controlPanelHoveredButton;
    sources.faceTooltip = faceTooltip();
    if (m_inputs.fileTrayState)
        sources.fileTrayStoredFiles = int(m_inputs.fileTrayState->storage().storedFiles().size());
    sources.hasAudioService = m_inputs.audioService;
    if (m_inputs.audioService)
        if (std::optional<AudioDevice> device = m_inputs.audioService->defaultOutputDevice())
            sources.defaultOutputDeviceName = device->name;
    return sources;
}

QString WidgetStackView::tooltip() const {
    return WidgetStackTexts::tooltip(stackContext(), textSources());
}

QString WidgetStackView::hoverTitle() const {
    return WidgetStackTexts::hoverTitle(stackContext(), textSources());
}

std::optional<MediaTooltipInfo> WidgetStackView::mediaTooltipInfo() const {
    return WidgetStackTexts::mediaTooltipInfo(stackContext(), textSources());
}

std::optional<TooltipData> WidgetStackView::tooltipRequest() const {
    // A shared hover-status line names the tile instead.
    if (m_inputs.hoverStatus || !m_input || !m_input->isHovered() || stackContext().instances.empty())
        return std::nullopt;
    TooltipData data;
    data.name = hoverTitle();
    // A tile with no text asks for no tooltip at all rather than an empty one.
    if (data.name.isEmpty()) return std::nullopt;
    // "Name · 2 of 3" keeps its count: only the name is cut.
    if (const QString name = tooltip(); name != data.name) data.elidablePart = name;
    data.isMagnified = m_isNearestSignal->value();
    // frame() is in the parent's coordinates, so it is the parent's transform that takes it to the
    // root. Without a parent the frame is used as it is.
    data.anchor = parent() ? parent()->toRootTransform().mapRect(frame()) : frame();
    data.iconSize = m_inputs.iconSize;
    data.maxScale = m_inputs.contentsScaleBoost;
    data.mediaInfo = mediaTooltipInfo();
    data.anchorId = identifier();
    return data;
}

void WidgetStackView::sizeChanged(const QSizeF& oldSize) {
    DockItemCell::sizeChanged(oldSize);
    // The topmost node of the tile follows its size: the host where there is one, else the card
    // itself.
    DockNode* top = m_host ? static_cast<DockNode*>(m_host) : m_card;
    if (top) top->setFrame(bounds());
}

// Widens the tile on the side of the screen edge, below it in a bottom dock and to its left in a
// left one. contains and the input both use this area, so a press that is taken there is also
// judged as being on the tile.
QRectF WidgetStackView::gestureBounds() const {
    const QRectF tile = bounds();
    switch (m_inputs.dockPosition) {
    case DockPosition::bottom:
        return tile.adjusted(0, 0, 0, gestureBandWidth);
    case DockPosition::top:
        return tile.adjusted(0, -gestureBandWidth, 0, 0);
    case DockPosition::left:
        return tile.adjusted(-gestureBandWidth, 0, 0, 0);
    case DockPosition::right:
        return tile.adjusted(0, 0, gestureBandWidth, 0);
    }
    return tile;
}

bool WidgetStackView::contains(const QPointF& point) const {
    // With a host, the test is made against what the host draws, which magnification can move or
    // enlarge beyond the tile's own bounds.
    if (m_host ? m_host->drawnContains(point) : DockItemCell::contains(point)) return true;
    // The pointer is taken on toward the screen edge, so a tile at the edge is easy to hit; an empty stack takes
    // nothing there.
    return m_contentNode && gestureBounds().contains(point);
}

WidgetStackConfig WidgetStackView::stack() const {
    // The provider, where there is one, gives the stack as it is now; the resolved copy is the
    // fallback. Below, the paging store is consulted only if one exists, because pagingStore()
    // would otherwise create an empty one just to be asked.
    WidgetStackConfig stack = m_inputs.stack ? m_inputs.stack() : m_inputs.resolvedStack;
    // The page shown lives in the paging store, never in the library.
    if (m_ownPaging || m_inputs.pagingStore)
        if (const std::optional<int> page = pagingStore().activeIndex(stack.id)) stack.activeIndex = *page;
    return stack;
}

bool WidgetStackView::showsTrash() const {
    return stackContext().activeWidgetId == QLatin1String("trash");
}

bool WidgetStackView::acceptsPointer() const {
    return m_input || m_scrolling || DockItemCell::acceptsPointer();
}

bool WidgetStackView::forwardToFace(const DockPointerEvent& event) {
    using K = DockPointerEvent::Kind;
    using T = BuiltInWidgetFaceEvent::Type;
    // Stays empty for double clicks and wheel turns, which are not passed to the face.
    std::optional<T> type;
    switch (event.kind) {
    case K::press:
        type = T::press;
        break;
    case K::release:
        type = T::release;
        break;
    case K::move:
        type = T::move;
        break;
    case K::enter:
        type = T::enter;
        break;
    case K::leave:
        type = T::leave;
        break;
    case K::doubleClick:
    case K::wheel:
        break;
    }
    WidgetStackFaceNode* node = faceNode();
    if (!type || !node) {
        // The pointer's position is forgotten even with no face node to tell, or a face mounted
        // later would report a tooltip for a place the pointer has left.
        if (type == T::leave) followFacePointer(std::nullopt);
        return false;
    }
    BuiltInWidgetFaceEvent faceEvent;
    faceEvent.type = *type;
    // The position goes from the tile to the root and down into the face, so the inset, the
    // content scale, the design scale and a press in progress are all accounted for.
    faceEvent.position = node->mapFromRoot(mapToRoot(event.position));
    faceEvent.buttons = event.buttons;
    faceEvent.modifiers = event.modifiers;
    followFacePointer(*type == T::leave ? std::nullopt : std::optional<QPointF>(faceEvent.position));
    return node->face().handleEvent(faceEvent);
}

void WidgetStackView::followFacePointer(std::optional<QPointF> position) {
    // Read before the position changes, since faceTooltip depends on it. The hover title is then
    // refreshed when the text under the pointer differs, not on each move.
    const std::optional<QString> before = faceTooltip();
    m_facePointer = position;
    if (faceTooltip() != before && m_input && m_input->isHovered()) updateHoverStatus(true);
}

std::optional<QString> WidgetStackView::faceTooltip() const {
    WidgetStackFaceNode* node = faceNode();
    if (!node || !m_facePointer) return std::nullopt;
    return node->face().tooltip(*m_facePointer);
}

bool WidgetStackView::pointerEvent(const DockPointerEvent& event) {
    // The face's own controls (skip buttons, quick actions) take their clicks: the tile then runs no tap. The
    // press still reaches the tile's input, so that a long press over a control opens the panel.
    const bool faceTook = forwardToFace(event);
    // Kept from the press until the tap hook asks for it, which is why the events in between leave
    // it alone.
    if (event.kind == DockPointerEvent::Kind::press) m_faceTookPress = faceTook;
    bool taken = faceTook;
    if (m_input) {
        // The panel anchors at the frame the tile has when it is asked for.
        if (event.kind == DockPointerEvent::Kind::press || event.kind == DockPointerEvent::Kind::enter) captureFrame();
        // The call stands to the left of ||, so the input gets the event even if the face took it.
        // The base class call at the end is written that way for the same reason.
        taken = m_input->pointerEvent(event, gestureBounds()) || taken;
    }
    // The scroll handling follows the debounced hover (the input's), the deck the pointer itself.
    if (event.kind == DockPointerEvent::Kind::enter || event.kind == DockPointerEvent::Kind::leave) {
        m_pointerOver = event.kind == DockPointerEvent::Kind::enter;
        // m_pointerOver is also remembered for placeDeck, which tells it to a deck built while the
        // pointer stays put.
        if (m_deck) m_deck->pointerChanged(m_pointerOver);
    }
    // The reorder drag sees every event beside the tile's own gestures.
    return DockItemCell::pointerEvent(event) || taken;
}

QWidget* WidgetStackView::trashPanelContent(std::function<void()> dismiss) {
    PanelCoordinator* host = m_inputs.environment.panels ? m_inputs.environment.panels : PanelCoordinator::shared();
    if (!host) return nullptr;
    // The panel's callbacks run later, when the tile or the monitor may be gone. They hold the
    // platform and a guarded monitor and not the tile.
    const QPointer<TrashStatusMonitor> monitor = m_inputs.trashMonitor;
    platform::Platform* platform = m_inputs.platform;
    TrashActionsPanelSource source;
    source.spacingMetrics = PanelSpacingMetrics::current();
    // Without a monitor to ask, the Trash is taken to hold something.
    source.hasItems = monitor ? monitor->hasItems() : true;
    source.onEmptyTrash = [platform, monitor] {
        if (!platform) return;
        // Counted again once the emptying is done, as well as a second after it began.
        emptyTrashWithConfirmation(*platform, [monitor](const TrashEmptying::Result&) {
            if (monitor) monitor->scheduleRefresh(std::chrono::nanoseconds(0));
        });
        if (monitor) monitor->scheduleRefresh(std::chrono::seconds(1));
    };
    source.onDismiss = std::move(dismiss);
    return host->makeContent(QString::fromLatin1(TrashActionsPanelSource::panelKind), source);
}

// Without a shared store the tile makes one of its own, at the first need. A shared store given
// later takes precedence over it.
WidgetPagingStore& WidgetStackView::pagingStore() const {
    if (m_inputs.pagingStore) return *m_inputs.pagingStore;
    if (!m_ownPaging) m_ownPaging = std::make_unique<WidgetPagingStore>();
    return *m_ownPaging;
}

WidgetStackDeckHint* WidgetStackView::deckHint() const {
    return m_scrolling ? &m_scrolling->deckHint() : nullptr;
}

void WidgetStackView::beginHoverScroll() {
    if (m_scrolling) m_scrolling->beginHoverScroll();
}

void WidgetStackView::endHoverScroll() {
    if (m_scrolling) m_scrolling->endHoverScroll();
}

void WidgetStackView::selectWidget(int index, bool animated, int direction, bool derive) {
    if (m_scrolling) m_scrolling->selectWidget(index, animated, direction, derive);
}

void WidgetStackView::setActiveIndex(int index, bool animated) {
    // The store's signal comes back to this tile during the write. The flag makes the handler skip
    // it, so the page turn leads to the one refresh below.
    m_writingPage = true;
    pagingStore().setActiveIndex(index, stack().id);
    m_writingPage = false;
    // placeDeck reads this flag during the refresh. It goes back to true afterwards, so refreshes
    // with another cause let the deck animate as usual.
    m_pageAnimated = animated;
    refresh();
    m_pageAnimated = true;
    update();
}

std::unique_ptr<DockNode> WidgetStackView::makeCard(int index) const {
    // The context treats this index as the active page, so the resolution finds this card's widget
    // and not the one the tile is showing.
    const WidgetStackContext context = stackContext(index);
    const WidgetStackContent::Resolution resolution = WidgetStackContent::resolve(context, registry());
    const QSizeF design = designSlotSize();
    const QSizeF contentSize(std::max(0.0, design.width() - 2 * resolution.inset),
                             std::max(0.0, design.height() - 2 * resolution.inset));
    auto card = std::make_unique<WidgetStackCard>(identifier() + QStringLiteral("-deckCard-") + QString::number(index),
                                                  m_inputs.platform, m_cardHover.get());
    dressCard(*card);
    card->setFrame({QPointF(0, 0), design});
    // The face has to be the card's first child, because placeDeck finds it there. Its inset,
    // centred scale and window lookup repeat what placeContent does for a single widget; a change
    // to one needs the other, or a widget would look different once its stack gains a second page.
    DockNode& face = card->addChild(makeContent(resolution, context, contentSize));
    face.setFrame({QPointF(resolution.inset, resolution.inset), contentSize});
    const double scale = context.activeInstance ? context.activeInstance->contentScale : 1.0;
    const QPointF centre(contentSize.width() / 2, contentSize.height() / 2);
    face.setTransform(
        QTransform::fromTranslate(centre.x(), centre.y()).scale(scale, scale).translate(-centre.x(), -centre.y()));
    if (auto* node = dynamic_cast<WidgetStackFaceNode*>(&face)) {
        const QPointer<DockFrameRegistry> frames = m_inputs.environment.frameRegistry;
        node->setWindowLookup(
            [frames]() -> QWindow* { return frames && frames->window() ? frames->window()->windowHandle() : nullptr; });
    }
    return card;
}

// Returns true when a deck carries the content, which tells placeContent to stop there. A deck
// needs two widgets or more and a platform to run on.
bool WidgetStackView::placeDeck(const WidgetStackContext& context, const QSizeF& design) {
    const bool wanted = context.instances.size() >= 2 && m_inputs.platform;
    if (!wanted) {
        if (m_deck) {
            m_scaler->takeChild(m_deck);
            m_deck = nullptr;
            // The content node lay in a card of the deck just dropped. Clearing it together with
            // its key makes placeContent build a fresh single face.
            m_contentNode = nullptr;
            m_contentKey.clear();
            m_deckKey.clear();
            placeDeckCards();
        }
        return false;
    }
    // Any change but the page builds the cards again; a page turn keeps them and the deck animates it.
    QStringList parts;
    // Every visible instance goes into the key, so that a change to a page behind the front card
    // also rebuilds the deck. The active index is left out on purpose.
    for (const WidgetInstance& instance : context.instances)
        parts << QString::fromUtf8(QJsonDocument(instance.toJson()).toJson(QJsonDocument::Compact));
    parts << QString::number(m_inputs.settings.marketplaceGeneration)
          << QStringLiteral("%1x%2").arg(design.width()).arg(design.height())
          << QString::number(int(m_inputs.dockPosition)) << QString::number(span())
          << QString::number(quintptr(deckHint()))
          << QString::number(bool(m_inputs.mediaService)) + QString::number(bool(m_inputs.audioService)) +
                 QString::number(bool(m_inputs.fileTrayState)) + QString::number(bool(m_inputs.expansionController)) +
                 QString::number(bool(m_inputs.trashMonitor));
    const QString key = parts.join(u'|');

    WidgetStackDeck::Inputs deck;
    deck.count = int(context.instances.size());
    deck.activeIndex = context.activeIndex;
    deck.direction = m_scrolling ? m_scrolling->pageTransitionDirection() : 1;
    deck.dockPosition = m_inputs.dockPosition;
    deck.crossExtent = isVertical(m_inputs.dockPosition) ? design.width() : design.height();
    deck.cardRadius = designCardRadius();
    deck.hint = deckHint();
    // The deck asks for a card by its index when it needs one, and makeCard then reads the tile as
    // it is at that time.
    deck.card = [this](int index) { return makeCard(index); };
    PanelCoordinator* panels = m_inputs.environment.panels;
    deck.panelShown = [panels] {
        const PanelCoordinator* host = panels ? panels : PanelCoordinator::shared();
        return host && host->currentlyDisplayedID().has_value();
    };
    if (key != m_deckKey || !m_deck) {
        if (m_deck) m_scaler->takeChild(m_deck);
        // A single face is a child of the scaler and has to be taken out here. After an earlier
        // deck, m_contentNode lay inside that deck and has gone with it, hence the test on m_deck.
        if (m_contentNode && !m_deck) m_scaler->takeChild(m_contentNode);
        m_deck = &static_cast<WidgetStackDeck&>(m_scaler->addChild(std::make_unique<WidgetStackDeck>(
            *m_inputs.platform, std::move(deck), identifier() + QStringLiteral("-deck"))));
        m_deck->setFrame({QPointF(0, 0), design});
        // A deck built under the pointer fans out as the old one did.
        if (m_pointerOver) m_deck->pointerChanged(true);
        m_deckKey = key;
        // No single face is mounted any more, so its key must not match when the stack shrinks
        // back to one widget.
        m_contentKey.clear();
    } else {
        m_deck->setInputs(std::move(deck), m_pageAnimated);
    }
    // Runs after the deck has its new inputs, so that it also dresses cards mounted for the new
    // page.
    placeDeckCards();
    DockNode* front = m_deck->cardNode(context.activeIndex);
    // Points at the face on the front card, so pointer events, tooltips and drops reach the page
    // shown. It is null while that card is not mounted or holds no face.
    m_contentNode = front && !front->children().empty() ? front->children().front().get() : nullptr;
    return true;
}

void WidgetStackView::placeDeckCards() {
    // A deck's cards draw the card, each its own; the tile's stays clear, so that they peek out past it.
    static_cast<WidgetStackCard*>(m_card)->setDrawn(m_inputs.drawsCard && !m_deck);
    if (m_deck)
        for (int index : m_deck->mountedIndices())
            if (DockNode* card = m_deck->cardNode(index)) dressCard(*card);
    placeLayerMargins();
}

WidgetStackInput::Inputs WidgetStackView::inputInputs() {
    WidgetStackInput::Inputs in;
    in.settings = m_inputs.settings;
    in.hoverIntentCoordinator = m_inputs.hoverIntentCoordinator;
    in.magnificationCoordinator = m_inputs.magnificationCoordinator;
    // The hooks read the tile when they are called and not now, so they see a page that was turned
    // after the last setInputs. They hold this tile, which resets the input early in its
    // destructor.
    WidgetStackInput::Hooks& h = in.hooks;
    h.activeTypeId = [this] { return stackContext().activeWidgetId; };
    h.hasPanel = [this] { return hasPanel(); };
    h.showPanel = [this] { return showPanel(); };
    h.togglePanel = [this] { togglePanel(); };
    h.tap = [this](const QString& typeId) {
        // A press that a control in the face has taken must not run the tile's own tap as well.
        if (!m_faceTookPress) handleTap(typeId);
    };
    h.isBeingDragged = [this] { return isBeingDragged(); };
    h.anyPanelShown = [this] {
        PanelCoordinator* panels = WidgetStackPanels::host(panelTile());
        return panels && panels->currentlyDisplayedID().has_value();
    };
    h.dismissDeckHint = [this] {
        if (WidgetStackDeckHint* hint = deckHint()) hint->dismiss();
    };
    h.beginHoverScroll = [this] { beginHoverScroll(); };
    h.endHoverScroll = [this] { endHoverScroll(); };
    h.prefetchWeather = [this] { prefetchWeather(); };
    h.hoverChanged = [this](bool hovered) { updateHoverStatus(hovered); };
    h.pressChanged = [this] { applyPressScale(); };
    return in;
}

void WidgetStackView::prefetchWeather() {
    const std::optional<WidgetInstance> active = activeInstance();
    WeatherClient* client = WeatherClient::shared();
    if (!active || active->typeId != QLatin1String("weather") || !client) return;
    WeatherSettings settings; // without settings of its own, the current location
    // as gives null for settings of another type, and the defaults then stay in place.
    if (active->builtInSettings)
        if (const WeatherSettings* own = active->builtInSettings->as<WeatherSettings>()) settings = *own;
    // Resolves, then takes the fresh cache or fetches and stores; a failure is dropped.
    client->refresh(settings.useCurrentLocation, settings.locationName, settings.locationLat, settings.locationLon,
                    [](const auto&) {});
}

bool WidgetStackView::isBeingDragged() const {
    if (!m_inputs.reorderCoordinator) return false;
    const std::optional<QString>& dragging = m_inputs.reorderCoordinator->draggingID();
    // The bar's reorder drag names a stack by its item id; the stack's own id is taken as well.
    const QString& id = m_inputs.resolvedStack.id;
    // For a stack with the id "a1", both "a1" and "widgetStack:a1" count as this tile being
    // dragged.
    return dragging && (*dragging == id || *dragging == QStringLiteral("widgetStack:") + id);
}

void WidgetStackView::applyPressScale() {
    // During the first setInputs the input does not exist yet; the scale set by placeContent then
    // stands.
    if (!m_scaler || !m_input) return;
    const double scale = m_input->pressScale();
    const QSizeF design = designSlotSize();
    const QSizeF slot = slotSize(m_inputs.iconSize, span(), isVertical(m_inputs.dockPosition));
    // The press shrinks the drawn card about its centre; the face's image is only composed smaller.
    const QPointF centre(design.width() / 2, design.height() / 2);
    // The press is applied first, in design coordinates, and then the fit to the slot. With a
    // press scale of 0.9, a design 48 wide and a slot 32 wide, the left edge moves to 24 * 0.1 =
    // 2.4 and appears at 1.6.
    m_scaler->setTransform(
        QTransform::fromTranslate(centre.x(), centre.y()).scale(scale, scale).translate(-centre.x(), -centre.y()) *
        QTransform::fromScale(slot.width() / design.width(), slot.height() / design.height()));
    // The badge lies outside the scaler and has to be moved to the new scale by itself.
    placeBadgeFrame();
}

void WidgetStackView::updateHoverStatus(bool hovered) {
    // The tile's card and the cards of a deck listen to this one state, so their tints fade
    // together.
    m_cardHover->setHovered(hovered);
    tooltipRequestMayHaveChanged();
    // Without a shared status line the tile is named by its tooltip, whose request was announced
    // just above.
    DockHoverStatusState* status = m_inputs.hoverStatus;
    if (!status) return;
    if (hovered)
        status->show(identifier(), hoverTitle());
    else
        status->clear(identifier(), true);
}

WidgetStackPanels::Tile WidgetStackView::panelTile() const {
    WidgetStackPanels::Tile tile;
    tile.panelId = identifier();
    // Taken once, so that the pin id, the settings and the media hook below all speak of the same
    // widget.
    const std::optional<WidgetInstance> active = activeInstance();
    tile.pinId = active ? active->id : identifier() + QStringLiteral(".");
    tile.dockPosition = m_inputs.dockPosition;
    tile.panelScreen = m_inputs.panelScreen;
    tile.expansionController = m_inputs.expansionController;
    tile.magnificationCoordinator = m_inputs.magnificationCoordinator;
    tile.keepMagnificationWithPanels = m_inputs.keepMagnificationWithPanels;
    tile.frameRegistry = m_inputs.environment.frameRegistry;
    tile.panels = m_inputs.environment.panels;
    WidgetStackInput* input = m_input.get();
    tile.isHovered = [input] { return input && input->isHovered(); };
    tile.fileTrayState = m_inputs.fileTrayState;
    tile.quaylineService = m_inputs.quaylineService;
    tile.platform = m_inputs.platform;
    tile.mediaService = m_inputs.mediaService;
    tile.audioService = m_inputs.audioService;
    if (active && active->builtInSettings)
        if (const NowPlayingSettings* own = active->builtInSettings->as<NowPlayingSettings>())
            tile.nowPlayingSettings = *own;
    if (active && active->builtInSettings)
        if (const WeatherSettings* own = active->builtInSettings->as<WeatherSettings>()) tile.weatherSettings = *own;
    // The callback made here captures ids and a copy of the settings instead of the tile, so it
    // does not depend on the tile still being there when the panel calls it.
    if (active && active->typeId == QLatin1String("nowPlaying")) {
        // Written into the stored stack as it is then, so an edit made meanwhile is not undone.
        tile.setMediaSources = [stackId = stack().id, instanceId = active->id,
                                fallback = tile.nowPlayingSettings](std::vector<MediaSourceApplication> list) {
            DockProfileManager* profiles = DockProfileManager::shared();
            if (!profiles) return;
            // The loops work on a copy of the stored stack, so nothing changes until
            // saveWidgetStack is called. If the stack or the instance has been removed meanwhile,
            // nothing is written.
            for (WidgetStackConfig stack : profiles->widgetStackLibrary()) {
                if (stack.id != stackId) continue;
                for (WidgetInstance& instance : stack.widgetInstances) {
                    if (instance.id != instanceId) continue;
                    const NowPlayingSettings* own =
                        instance.builtInSettings ? instance.builtInSettings->as<NowPlayingSettings>() : nullptr;
                    // The stored settings come first, then those known when the panel was asked
                    // for, then the defaults. Only the list of sources is replaced, so the
                    // widget's other settings survive.
                    NowPlayingSettings settings = own ? *own : fallback.value_or(NowPlayingSettings::defaults());
                    settings.mediaSourceApplications = normalizedMediaSourceApplications(list);
                    instance.builtInSettings = BuiltInWidgetSettings(settings);
                    profiles->saveWidgetStack(stack);
                    return;
                }
            }
        };
    }
    return tile;
}

WidgetStackPanels::Widget WidgetStackView::panelWidget(bool probe) const {
    const WidgetStackContext context = stackContext();
    const WidgetInstance* active = context.activeInstance ? &*context.activeInstance : nullptr;
    WidgetStackPanels::Widget widget;
    widget.typeId = context.activeWidgetId;
    widget.hasActiveInstance = active;
    widget.hasMediaService = m_inputs.mediaService;
    const BuiltInWidgetModule* module = registry().module(context.activeWidgetId);
    widget.isRegisteredModule = module;
    // With probe false the panel answers of variants, modules and providers stay unset. showPanel
    // uses that form, because it learns the answer by showing the panel.
    if (!probe) return widget;
    // A module or provider is asked by building its panel, so only where the answer still depends on it.
    if (const BuiltInWidgetModule* variant = registry().variantModule(context.activeWidgetId, active))
        widget.variantHasPanel = variant->hasPanel(widgetContext(*variant, active));
    // Stops as soon as the answer is yes, which spares building a module's or provider's panel
    // just to find out.
    if (WidgetStackPanels::hasPanel(widget)) return widget;
    if (module) {
        widget.moduleHasPanel = module->hasPanel(widgetContext(*module, active));
    } else if (WidgetMarketplace* marketplace = WidgetMarketplace::shared(); marketplace && widget.typeId) {
        if (sdk::QuaylineWidgetProvider* provider = marketplace->provider(*widget.typeId)) {
            const WidgetMarketplace::BundleCall call(marketplace, *widget.typeId);
            // The provider is asked only if the bundle call was granted. The panel it builds
            // serves as the answer alone and is destroyed at once by the temporary pointer.
            widget.marketplaceHasPanel = call && bool(std::unique_ptr<QWidget>(provider->panelView([] {})));
        }
    }
    return widget;
}

bool WidgetStackView::hasPanel() const {
    return WidgetStackPanels::hasPanel(panelWidget());
}

bool WidgetStackView::isPanelOpen() const {
    return WidgetStackPanels::isOpen(panelTile());
}

bool WidgetStackView::showPanel() {
    // Asking for the panel ends the deck's hint, even if it turns out that there is no panel to
    // show.
    if (WidgetStackDeckHint* hint = deckHint()) hint->dismiss();
    const WidgetStackContext context = stackContext();
    const WidgetInstance* active = context.activeInstance ? &*context.activeInstance : nullptr;
    if (!active) return false;
    const WidgetStackPanels::Tile tile = panelTile();
    using O = WidgetStackPanels::Outcome;
    // A module's or provider's panel is built once, as it is shown; asked apart only when none can show now.
    auto answer = [this](O outcome) { return outcome == O::shown || (outcome == O::unavailable && hasPanel()); };
    if (const BuiltInWidgetModule* variant = registry().variantModule(context.activeWidgetId, active)) {
        const O outcome = WidgetStackPanels::showModulePanel(tile, *variant, widgetContext(*variant, active));
        // A variant without a panel lets the presenters below have their turn. Another outcome is
        // final, so no second panel opens after it.
        if (outcome != O::noPanel) return answer(outcome);
    }
    const WidgetStackPanels::Widget widget = panelWidget(false);
    using P = WidgetStackPanels::Presenter;
    switch (WidgetStackPanels::presenter(widget)) {
    case P::none:
        return false;
    case P::module: {
        const BuiltInWidgetModule* module = registry().module(context.activeWidgetId);
        // A module that cannot be found any more gives false here rather than being dereferenced.
        return module && answer(WidgetStackPanels::showModulePanel(tile, *module, widgetContext(*module, active)));
    }
    case P::trash:
        WidgetStackPanels::showTrashPanel(
            tile, [this](std::function<void()> dismiss) { return trashPanelContent(std::move(dismiss)); });
        break;
    case P::fileTray:
        WidgetStackPanels::showFileTrayPanel(
            tile, [this](std::function<void()> dismiss) { return fileTrayPanelContent(std::move(dismiss)); });
        break;
    case P::controlPanel:
        WidgetStackPanels::showControlPanel(tile);
        break;
    case P::marketplace:
        return answer(WidgetStackPanels::showMarketplacePanel(tile, *widget.typeId, WidgetMarketplace::shared()));
    case P::nowPlaying:
        WidgetStackPanels::showNowPlayingPanel(tile);
        break;
    case P::audioDevice:
        WidgetStackPanels::showAudioDevicePanel(tile);
        break;
    case P::weather:
        WidgetStackPanels::showWeatherPanel(tile);
        break;
    case P::calendar:
        WidgetStackPanels::showCalendarPanel(tile);
        break;
    case P::dailyAgenda:
        WidgetStackPanels::showDailyAgendaPanel(tile);
        break;
    }
    // Reached after the built-in panels, whose calls give no outcome here, so the answer comes
    // from what the widget is known to have.
    return WidgetStackPanels::hasPanel(widget);
}

void WidgetStackView::togglePanel() {
    // Open means it has one; otherwise showing it finds out.
    if (isPanelOpen()) {
        WidgetStackPanels::host(panelTile())->hide(true, false);
        return;
    }
    // The right click anchors the panel at the tile's frame now.
    captureFrame();
    showPanel();
}

// Looks for whoever handles the tap in a fixed order: the instance's variant, the built-in ids, a
// registered module, a marketplace provider, and last the legacy catalogue. The first match ends
// the search, and an id that nobody knows does nothing.
void WidgetStackView::handleTap(const QString& typeId) {
    const WidgetStackContext context = stackContext();
    const WidgetInstance* active = context.activeInstance ? &*context.activeInstance : nullptr;
    platform::Platform* platform = m_inputs.platform;
    if (!platform) return;
    const WidgetStackPanels::Tile tile = panelTile();
    // A variant may decline the tap, and the search then goes on with the widget's type.
    if (const BuiltInWidgetModule* variant = registry().variantModule(typeId, active))
        if (WidgetStackPanels::performModuleTap(*platform, tile, *variant, widgetContext(*variant, active))) return;

    if (typeId == QLatin1String("nowPlaying")) {
        MediaServiceProtocol* media = m_inputs.mediaService;
        // The lambda uses the service without a test of its own, so both calls to it are made
        // after checking that there is one.
        auto toggle = [media] {
            DebugLogger::log(QStringLiteral("[Media] togglePlayPause"));
            media->togglePlayPause();
        };
        if (media && media->currentMedia().hasMedia()) return toggle();
        const NowPlayingSettings* settings =
            active && active->builtInSettings ? active->builtInSettings->as<NowPlayingSettings>() : nullptr;
        // With nothing playing, a click opens the panel unless the widget's settings ask for play
        // and pause in any case; that choice in turn needs a service.
        if (!settings || !settings->clickAlwaysTogglesPlayPause) return WidgetStackPanels::showNowPlayingPanel(tile);
        if (media) toggle();
        return;
    }
    if (typeId == QLatin1String("trash")) {
        if (m_inputs.openTrash) m_inputs.openTrash();
        return;
    }
    if (typeId == QLatin1String("fileTray")) {
        DockExpansionController* shelf = m_inputs.expansionController;
        if (!shelf) return;
        // The fully expanded shelf collapses; from another state the tap expands it.
        if (shelf->state() == DockExpansionController::ExpansionState::superExpanded)
            shelf->collapse();
        else
            shelf->expand(false);
        return;
    }
    if (typeId == QLatin1String("showDesktop")) {
        // Stays empty if the widget has no settings of this type, and showDesktop is told so
        // instead of getting made-up values.
        std::optional<ShowDesktopSettings> settings;
        if (active && active->builtInSettings)
            if (const ShowDesktopSettings* own = active->builtInSettings->as<ShowDesktopSettings>()) settings = *own;
        ShowDesktopWidgetContent::showDesktop(platform->windowServer(), m_inputs.presenceMonitor, settings);
        return;
    }
    // A click opens the forecast panel, a second one closes it; nothing on this desktop answers "weather://".
    if (typeId == QLatin1String("weather")) {
        if (isPanelOpen()) {
            if (PanelCoordinator* panels = WidgetStackPanels::host(tile)) panels->hide(true, false);
        } else {
            WidgetStackPanels::showWeatherPanel(tile);
        }
        return;
    }
    if (typeId == QLatin1String("calendar")) {
        openPreferredCalendarApp();
        return;
    }
    if (typeId == QLatin1String("dailyAgenda")) {
        // At today, as the agenda shows it.
        openPreferredCalendarApp(platform->clock().wallNow().date().startOfDay());
        return;
    }
    if (const BuiltInWidgetModule* module = registry().module(typeId)) {
        WidgetStackPanels::performModuleTap(*platform, tile, *module, widgetContext(*module, active));
        return;
    }
    if (WidgetMarketplace* marketplace = WidgetMarketplace::shared())
        if (sdk::QuaylineWidgetProvider* provider = marketplace->provider(typeId)) {
            const sdk::WidgetTap tap = [&] {
                // The bundle call spans the provider's tap() alone and has ended when the result
                // is acted on below. If it is not granted, the result is a tap of kind none and
                // nothing happens.
                const WidgetMarketplace::BundleCall call(marketplace, typeId);
                return call ? provider->tap() : sdk::WidgetTap{sdk::WidgetTap::Kind::none, {}, {}, {}};
            }();
            using K = sdk::WidgetTap::Kind;
            if (tap.kind == K::openURL) platform->fileViewer().openWithDefaultApplication(tap.url, [](bool) {});
            if (tap.kind == K::openApp) {
                platform::LaunchRequest launch;
                launch.bundleIdentifier = tap.bundleIdentifier;
                platform->workspace().launchApplication(launch, [](const platform::LaunchResult&) {});
            }
            if (tap.kind == K::perform && tap.action) tap.action();
            if (tap.kind == K::showPanel) {
                if (isPanelOpen())
                    WidgetStackPanels::host(tile)->hide(true, false);
                else
                    WidgetStackPanels::showMarketplacePanel(tile, typeId, marketplace);
            }
            // A provider that was found ends the search, even if its tap asked for nothing.
            return;
        }
    for (const WidgetDefinition& definition : WidgetDefinition::legacyCatalogue())
        if (definition.id == typeId) {
            // The entry's own address comes first and the type's settings program second. With
            // neither, the tap does nothing.
            const std::optional<QUrl> url =
                definition.actionURL ? definition.actionURL : WidgetDefinition::settingsProgram(typeId);
            if (!url) return;
            // An application's entry is started, not opened as a file.
            if (platform::FileViewer::isLocalFileURL(*url)) {
                platform::LaunchRequest launch;
                launch.bundlePath = url->toLocalFile();
                platform->workspace().launchApplication(launch, [](const platform::LaunchResult&) {});
                return;
            }
            platform->fileViewer().openWithDefaultApplication(*url, [](bool) {});
            return;
        }
}

void WidgetStackView::watchAppearance() {
    QWidget* window = m_inputs.environment.frameRegistry ? m_inputs.environment.frameRegistry->window() : nullptr;
    // The same window keeps its filter, so repeated calls from setInputs do not report the tile as
    // appearing again.
    if (m_appearance && window == m_appearanceWindow) return;
    // The new filter replaces the old one, whose destruction takes it off the former window.
    m_appearance = std::make_unique<WindowAppearance>(window, [this](bool shown) {
        if (shown)
            handleAppear();
        else
            handleDisappear();
    });
    m_appearanceWindow = window;
    // Placed in a window already shown, or in none, the tile appears now; a hidden window shows it later.
    if (!window || window->isVisible()) handleAppear();
}

void WidgetStackView::handleAppear() {
    // A second show without a hide between them is ignored, so the scrolling is told once per
    // appearance.
    if (m_appeared) return;
    m_appeared = true;
    if (m_scrolling) m_scrolling->handleAppear();
}

void WidgetStackView::handleDisappear() {
    // Clears the mark so that the next show counts as a new appearance.
    m_appeared = false;
    if (m_input) m_input->handleDisappear();
}

DockDropFace* WidgetStackView::dropFace() const {
    WidgetStackFaceNode* node = faceNode();
    return node ? dynamic_cast<DockDropFace*>(&node->face()) : nullptr;
}

std::optional<Qt::DropAction> WidgetStackView::dragMoved(const QMimeData& data) {
    // The active widget has to be one that takes drops, and its mounted face has to offer the drop
    // interface. The page may turn during a drag, so both are checked on each move.
    DockDropFace* face = hostsDropTarget() ? dropFace() : nullptr;
    if (!face) {
        dragLeft();
        return std::nullopt;
    }
    // The first move over the face is passed on as an entry and the following ones as moves,
    // because exchange returns the former flag: false at first, then true.
    return std::exchange(m_dragEntered, true) ? face->dragMoved(data) : face->dragEntered(data);
}

void WidgetStackView::dragLeft() {
    // Leaves the face alone unless it was told of an entry, so a second call does nothing.
    if (!std::exchange(m_dragEntered, false)) return;
    if (DockDropFace* face = dropFace()) face->dragLeft();
}

bool WidgetStackView::dropped(const QMimeData& data) {
    // A drop ends the drag without a call to dragLeft, so the mark is cleared here, before it is
    // known whether the face accepts the data.
    m_dragEntered = false;
    DockDropFace* face = hostsDropTarget() ? dropFace() : nullptr;
    return face && face->dropped(data);
}

QWidget* WidgetStackView::fileTrayPanelContent(std::function<void()> dismiss) {
    const QPointer<FileTrayState> tray = m_inputs.fileTrayState;
    const QPointer<DockExpansionController> expansion = m_inputs.expansionController;
    // Counted once, as the panel is built; without a tray the count is 0. The callbacks below
    // check their guarded pointers, since the panel may still be open after the tray or the shelf
    // has gone.
    const int count = tray ? int(tray->storage().storedFiles().size()) : 0;
    return new FileTrayWidgetPanel(
        count,
        [expansion] {
            if (expansion) expansion->expand(false);
        },
        [tray] {
            if (!tray) return;
            // The selection is cleared before the files, so it does not name files that have just
            // been removed.
            tray->clearSelection();
            tray->storage().clearAll();
        },
        std::move(dismiss));
}

} // namespace quayline
