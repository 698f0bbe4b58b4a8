/*
 * Draws and drives one dock control that pages through a list of items. Hovering connects the
 * scroll overlay to the dock's router, the overlay works on the control's pager, and the strip and
 * the shown item follow that pager. New inputs and changed settings end in layout(), which sizes
 * the node, feeds the strip and renews the transform; paint() then picks its item by the same
 * displayedIndex(). A picker panel, when wanted, shares the pager, and its dismissal ends the
 * paging. Choices go back to the owner through callbacks that may hand in new inputs while they
 * run, so commit, preview and primary action are copied before the call.
 */
#include "dock/cells/PagedDockControl.h"

#include "core/HapticFeedback.h"
#include "core/ScreenIdentity.h"
#include "dock/DockAnimationSpeed.h"
#include "dock/cells/PagedPickerPanelSource.h"
#include "dock/cells/PagedScrollOverlay.h"
#include "dock/icon/ClipIconShape.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "dock/icon/DockItemPanelRequest.h"
#include "dock/icon/PageIndicatorStrip.h"
#include "kit/DockAccentColor.h"
#include "kit/DockCardBackground.h"
#include "model/CustomIconManager.h"
#include "model/ThemeIcon.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Displays.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/IndicatorKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quayline {

// The overlay is built from m_inputs and the pager, so both must be filled first. Wrapping, the
// pager's owner and the scroll distance are taken here once; setInputs() does not pass them on
// again.
PagedDockControl::PagedDockControl(platform::Platform& platform, Inputs inputs)
    : DockNode(inputs.iconId)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_pager(platform)
    , m_press([this](const SimultaneousDrag::Value&) { pressChanged(); },
              [this](const SimultaneousDrag::Value&) { released(); })
    , m_lookChanges(
          SettingsStore::changes({&SettingsKeys::cardBackgroundOpacity(), &SettingsKeys::profileButtonIconStyling(),
                                  &SettingsKeys::customIconScales()},
                                 false))
    , m_pressTicker(platform,
                    [this] {
                        // The transform is applied before asking whether the spring still moves,
                        // so the frame on which it comes to rest is applied too.
                        applyTransform();
                        return m_pressSpring.isMoving(now());
                    })
    , m_cycleDismissTask(platform.scheduler()) {
    QObject::connect(m_lookChanges.get(), &SettingsChanges::changed, m_lookChanges.get(), [this] { lookChanged(); });
    m_pager.setWrapsAround(m_inputs.pagerWrapsAround);
    m_overlay = std::make_unique<PagedScrollOverlay>(
        platform.scheduler(), m_pager, m_inputs.pagerOwner.isEmpty() ? m_inputs.iconId : m_inputs.pagerOwner,
        m_inputs.pixelsPerItem, m_inputs.usesPagingAxisFallback);
    // The strip and the shown item follow the paging's start and end, whoever ends it.
    QObject::connect(&m_pager, &PagedScrollState::isActiveChanged, &m_pager, [this] {
        layout();
        update();
    });
    // Makes the hover activation and the first layout. The copy has the same cycle generation as
    // m_inputs, so construction does not step to another item.
    setInputs(m_inputs);
}

PagedDockControl::~PagedDockControl() {
    // The owner may be going too: nothing is reported to it any more, the router is only given back.
    m_overlay->onCommit = nullptr;
    m_overlay->onStretch = nullptr;
    m_overlay->onPreviewIndex = nullptr;
    m_overlay->onActivate = nullptr;
    // The pager's listeners call layout() and update(); cut off here, they cannot run on a control
    // that is half taken down when the steps below end the paging.
    QObject::disconnect(&m_pager, nullptr, nullptr, nullptr);
    // The gate's last deactivation reaches the overlay: it goes first.
    m_hover.reset();
    m_overlay->unregister();
}

PagedDockControl::Look PagedDockControl::readLook() {
    return {SettingsStore::read(SettingsKeys::cardBackgroundOpacity()),
            SettingsStore::read(SettingsKeys::profileButtonIconStyling()),
            SettingsStore::read(SettingsKeys::customIconScales())};
}

void PagedDockControl::lookChanged() {
    Look look = readLook();
    // A change that leaves all three values as they were costs neither a layout nor a repaint.
    if (look == m_look) return;
    m_look = look;
    // Styling a custom picture turns a compact control square.
    layout();
    update();
}

// The map is shared by all controls and keeps misses as null pictures, so a symbol is searched in
// the theme once per process. It has no lock: calls must come from one thread.
SharedIconImage PagedDockControl::symbolPicture(const QString& symbol) {
    static std::map<QString, SharedIconImage> pictures;
    const auto found = pictures.find(symbol);
    if (found != pictures.end()) return found->second;
    SharedIconImage picture;
    if (std::optional<IconImage> themed = ThemeIcon::find(ThemeIcon::namesForSymbol(symbol)))
        picture = std::make_shared<const IconImage>(std::move(*themed));
    pictures.emplace(symbol, picture);
    return picture;
}

// Compact shortens the side that runs along the dock. At icon size 48 a compact control is 26.4 by
// 48 in a horizontal dock and 48 by 26.4 in a vertical one.
QSizeF PagedDockControl::controlSize(double iconSize, DockPosition position, bool compact) {
    const double along = compact ? 0.55 * iconSize : iconSize;
    return isHorizontal(position) ? QSizeF(along, iconSize) : QSizeF(iconSize, along);
}

QSizeF PagedDockControl::symbolFrame(double iconSize, DockPosition position, bool compact) {
    const double across = symbolScale * iconSize;
    const double along = compact ? compactSymbolAlongScale * iconSize : across;
    return isHorizontal(position) ? QSizeF(along, across) : QSizeF(across, along);
}

// Monotonic time keeps the press spring unaffected when the wall clock is set.
double PagedDockControl::now() const {
    return m_platform.clock().monotonicSeconds();
}

double PagedDockControl::pressScale() const {
    return m_pressSpring.value(now());
}

// The same object goes to the hover activation and is read by paint, the tooltip and
// pickerKeepsOpen(), so they agree on whether the control is hovered.
DockIconHoverState& PagedDockControl::hoverState() const {
    return m_inputs.externalHoverState ? *m_inputs.externalHoverState : m_ownHoverState;
}

// The owner's count at this moment, which may differ from the size of the items last handed in.
// Without the callback it is 0, which turns paging and cycling off.
int PagedDockControl::liveCount() const {
    return m_inputs.liveItemCount ? m_inputs.liveItemCount() : 0;
}

void PagedDockControl::setInputs(Inputs inputs) {
    // Compared before the move below overwrites the old generation.
    const bool cycled = inputs.cycleGeneration != m_inputs.cycleGeneration;
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.iconId);

    DockHoverActivation::Inputs hover;
    hover.hoverState = &hoverState();
    hover.suppressionScope = QStringLiteral("pagedDockControl.") + m_inputs.iconId;
    hover.suppressionKey = m_inputs.iconId;
    hover.onActivate = [this] {
        activatePaging();
        update();
        tooltipRequestMayHaveChanged();
    };
    hover.onDeactivate = [this] {
        deactivatePaging();
        update();
        tooltipRequestMayHaveChanged();
    };
    // An existing activation is updated rather than replaced, because destroying it can send a
    // last deactivation, which would end paging on every change of inputs.
    if (m_hover)
        m_hover->setInputs(std::move(hover));
    else
        m_hover = std::make_unique<DockHoverActivation>(m_platform.scheduler(), std::move(hover));

    layout();
    // Runs after the new inputs are stored and laid out. If the commit inside re-enters
    // setInputs() with the same generation, that call sees no change and does not step again.
    if (cycled) cycleToNext();
    update();
}

void PagedDockControl::activatePaging() {
    // With fewer than two items there is nothing to page to, so the overlay is not registered and
    // the wheel is left to others.
    if (liveCount() < 2) return;
    PagedScrollOverlay& overlay = *m_overlay;
    // Each reads the inputs as they are when called: the owner hands new ones after every commit.
    overlay.itemCount = [this] { return liveCount(); };
    overlay.currentIndex = [this] { return m_inputs.liveCurrentIndex ? m_inputs.liveCurrentIndex() : 0; };
    overlay.onStretch = [this](double stretch) { setScrollStretch(stretch); };
    overlay.onActivate = [this] {
        if (m_inputs.showsPanel) showPicker();
        layout();
        update();
    };
    overlay.onPreviewIndex = [this](int index) {
        // With a picker the highlight moves in the panel and the control keeps showing the current
        // item, so the owner gets no preview either.
        if (m_inputs.showsPanel) return;
        layout();
        update();
        if (const auto preview = m_inputs.onPreview) preview(index);
    };
    overlay.onCommit = [this](int index) {
        // Copies: the owner may hand the control new inputs from inside.
        const bool showsPanel = m_inputs.showsPanel;
        if (const auto commit = m_inputs.onCommit) commit(index);
        if (showsPanel) hidePicker();
    };
    if (m_inputs.scrollRouter) overlay.registerWith(*m_inputs.scrollRouter, true, true);
}

void PagedDockControl::deactivatePaging() {
    m_overlay->unregister();
    // A scroll cut short by the pointer leaving would otherwise leave the control stretched.
    setScrollStretch(1.0);
    layout();
}

int PagedDockControl::displayedIndex() const {
    const int count = int(m_inputs.items.size());
    // Without items the clamp below would get an upper bound under its lower one, which is
    // undefined. The 0 returned is not a valid index then, so callers test for empty items before
    // using it.
    if (count == 0) return 0;
    // While paging without a panel the pager's index is shown before it is committed; in every
    // other case the owner's index counts.
    const int index = !m_inputs.showsPanel && m_pager.isActive()
                          ? m_pager.currentIndex()
                          : (m_inputs.liveCurrentIndex ? m_inputs.liveCurrentIndex() : 0);
    // The owner's index and the stored items can be out of step for a moment: with three items an
    // index of 5 shows item 2.
    return std::clamp(index, 0, count - 1);
}

void PagedDockControl::layout() {
    const QSizeF size = contentSize();
    const bool vertical = isVertical(m_inputs.dockPosition);
    const double thickness = PageIndicatorView::indicatorThickness;
    // Keeps the corner and changes the size alone, since the size depends on the inputs and the
    // look.
    setFrame(QRectF(frame().topLeft(), size));
    MagnificationAwarePageIndicator::Inputs strip;
    strip.count = int(m_inputs.items.size());
    strip.activeIndex = displayedIndex();
    strip.isVerticalDock = vertical;
    strip.dockBackgroundRadius = m_inputs.dockBackgroundRadius;
    strip.sizeBarsInsideDockContainer = m_inputs.sizeBarsInsideDockContainer;
    strip.dockFrameStore = m_inputs.dockFrameStore;
    strip.iconSize = m_inputs.iconSize;
    strip.magnificationCoordinator = m_inputs.magnificationCoordinator;
    strip.colorScheme = m_platform.appearance().colorScheme();
    // Made with its first inputs, so that the thumb starts on its page rather than springing there.
    if (!m_indicator)
        m_indicator = &emplaceChild<MagnificationAwarePageIndicator>(strip, &m_platform);
    else
        m_indicator->setInputs(strip);
    // Across the dock at the control's trailing side in a horizontal dock, at its bottom in a vertical one,
    // the icon size long.
    m_indicator->setFrame(vertical ? QRectF(0, size.height() - thickness - stripInset, size.width(), thickness)
                                   : QRectF(size.width() - thickness - stripInset, 0, thickness, size.height()));
    m_indicator->setHidden(!m_inputs.showsIndicator || m_inputs.items.size() < 2);
    // The pivots are worked out from the frame's size, so a new size needs a new transform.
    applyTransform();
    tooltipRequestMayHaveChanged();
}

void PagedDockControl::setScrollStretch(double stretch) {
    if (stretch == m_scrollStretch) return;
    m_scrollStretch = stretch;
    applyTransform();
}

// The press scales about the centre; the scroll stretch scales across the dock only, from the screen edge.
void PagedDockControl::applyTransform() {
    const QSizeF size = frame().size();
    const double press = pressScale();
    const QPointF centre(size.width() / 2, size.height() / 2);
    // The left factor of a QTransform product applies first: the centre goes to the origin, the
    // scale acts there, and the centre goes back.
    QTransform transform = QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform::fromScale(press, press) *
                           QTransform::fromTranslate(centre.x(), centre.y());
    const double k = m_scrollStretch;
    switch (m_inputs.dockPosition) {
    // The bottom edge is the pivot. With a height of 48 and a stretch of 1.1, y = 48 stays in
    // place and y = 0 moves to -4.8.
    case DockPosition::bottom:
        transform *= QTransform::fromTranslate(0, -size.height()) * QTransform::fromScale(1, k) *
                     QTransform::fromTranslate(0, size.height());
        break;
    // The top edge already lies at 0, so the scale needs no shift around it; the same holds for
    // the left edge below.
    case DockPosition::top:
        transform *= QTransform::fromScale(1, k);
        break;
    case DockPosition::left:
        transform *= QTransform::fromScale(k, 1);
        break;
    case DockPosition::right:
        transform *= QTransform::fromTranslate(-size.width(), 0) * QTransform::fromScale(k, 1) *
                     QTransform::fromTranslate(size.width(), 0);
        break;
    }
    if (transform != DockNode::transform()) setTransform(transform);
}

// Widens the hit area on the side towards the screen edge, so a pointer pushed against that edge
// still counts as over the control. The other three sides stay as drawn.
bool PagedDockControl::contains(const QPointF& point) const {
    const double m = screenEdgeHitMargin;
    QRectF area = bounds();
    switch (m_inputs.dockPosition) {
    case DockPosition::bottom:
        area.adjust(0, 0, 0, m);
        break;
    case DockPosition::top:
        area.adjust(0, -m, 0, 0);
        break;
    case DockPosition::left:
        area.adjust(-m, 0, 0, 0);
        break;
    case DockPosition::right:
        area.adjust(0, 0, m, 0);
        break;
    }
    return area.contains(point);
}

bool PagedDockControl::isOnPointerScreen() const {
    // A control that was given no screen never takes part in cycling.
    if (m_inputs.screenIdentifier.isEmpty()) return false;
    const platform::Displays& displays = m_platform.displays();
    const std::optional<platform::DisplayInfo> under = displays.displayUnderPointer();
    return under && ScreenIdentity::stableIdentifier(displays, *under) == m_inputs.screenIdentifier;
}

void PagedDockControl::cycleToNext() {
    // Every dock hears the cycle; only the one under the pointer moves.
    if (!isOnPointerScreen()) return;
    const int count = liveCount();
    if (count < 2) return;
    // Wraps from the last item to the first: with three items at index 2, (2 + 1) % 3 gives 0.
    const int next = ((m_inputs.liveCurrentIndex ? m_inputs.liveCurrentIndex() : 0) + 1) % count;
    // Active at the step's item, so that a picker highlights it.
    m_pager.activate(next, count);
    {
        // The flag is up just while the commit runs, and the rollback restores it however the
        // block is left.
        const QScopedValueRollback advancing(m_advancingOnCycle, true);
        if (const auto commit = m_inputs.onCommit) commit(next);
    }
    HapticFeedback::performLevelChange();
    if (m_inputs.showsPanel) showPicker();
    // Quick steps keep paging on until the delay has passed after the last one.
    m_cycleDismissTask.schedule(cycleDismissDelay, [this] {
        // The pager is deactivated before the picker is hidden, so by then the hover alone can
        // keep the picker open.
        m_pager.deactivate();
        if (m_inputs.showsPanel) hidePicker();
        layout();
        update();
    });
    layout();
    update();
}

// The picker's host asks this through isAnchorHovered, so a cycle by keyboard or a scroll under
// way counts like a pointer on the control.
bool PagedDockControl::pickerKeepsOpen() const {
    return hoverState().isHovered() || m_pager.isActive();
}

void PagedDockControl::showPicker() {
    PanelCoordinator* host = m_inputs.panels ? m_inputs.panels : PanelCoordinator::shared();
    if (!host || !m_inputs.panelScreen) return;
    // Publishes the present frame right before reading it back in screen coordinates, so the panel
    // is anchored to where the control is now. Without a registry there is no anchor and no
    // picker.
    if (m_inputs.frameRegistry) {
        const QRectF placed = toRootTransform().mapRect(bounds());
        const auto& toWindow = m_inputs.rootToWindow;
        m_inputs.frameRegistry->setFrame(
            m_inputs.iconId, toWindow ? QRectF(toWindow(placed.topLeft()), toWindow(placed.bottomRight())) : placed);
    }
    const std::optional<QRectF> anchor =
        m_inputs.frameRegistry ? m_inputs.frameRegistry->screenFrame(m_inputs.iconId) : std::nullopt;
    // Not laid out yet: paging goes on without a picker.
    if (!anchor) return;
    const QString id = pickerId(m_inputs.iconId);
    // The host keeps a picker that is up as it is.
    if (host->currentlyDisplayedID() == id) return;
    PagedPickerPanelSource source;
    source.items = m_inputs.items;
    // The picker gets the control's own pager by pointer, so both work from one index.
    source.state = &m_pager;
    QWidget* content = host->makeContent(QString::fromLatin1(PagedPickerPanelSource::panelKind), source);
    // Without a picker view registered paging goes on without one.
    if (!content) return;
    // The host holds the callbacks below and may call them after the control is gone. Each tests
    // this pointer before it touches the control, and that order must stay.
    const std::weak_ptr<bool> alive = m_alive;
    PanelCoordinator::DismissalContainerRequest request =
        dockItemPanelRequest({.id = id,
                              .dockPosition = m_inputs.dockPosition,
                              .screen = *m_inputs.panelScreen,
                              .anchorRect = *anchor,
                              .expansionController = m_inputs.expansionController,
                              .magnificationCoordinator = m_inputs.magnificationCoordinator,
                              .keepsMagnificationLive = m_inputs.keepMagnificationWithPanels,
                              .isAnchorHovered = [this, alive] { return !alive.expired() && pickerKeepsOpen(); }});
    request.anchorFrameKey = m_inputs.iconId;
    request.crossAxisClampInset = 0;
    request.showsBackground = true;
    // However the picker was dismissed, paging ends with it, and the strip returns to the owner's
    // index.
    request.onDismiss = [this, alive] {
        if (alive.expired()) return;
        m_pager.deactivate();
        layout();
        update();
    };
    request.content = content;
    host->showInDismissalContainer(std::move(request));
}

void PagedDockControl::hidePicker() {
    PanelCoordinator* host = m_inputs.panels ? m_inputs.panels : PanelCoordinator::shared();
    // The host shows panels of others too; the id test keeps this control from closing one that is
    // not its own.
    if (host && host->currentlyDisplayedID() == pickerId(m_inputs.iconId)) host->hide(true, false);
}

// Pictures are kept by path, and a failed load is kept as null, so paint() does not go back to a
// missing file on each frame.
SharedIconImage PagedDockControl::customImage(const std::optional<QString>& path) const {
    if (!path) return nullptr;
    const auto found = m_customImages.find(*path);
    if (found != m_customImages.end()) return found->second;
    SharedIconImage image;
    if (std::optional<IconImage> loaded = CustomIconManager::image(*path))
        image = std::make_shared<const IconImage>(std::move(*loaded));
    m_customImages.emplace(*path, image);
    return image;
}

double PagedDockControl::customImageScale(const SettingsKeys::CustomIconScales& scales,
                                          const std::optional<QString>& path) {
    if (!path) return 1;
    const auto found = scales.find(*path);
    // A NaN would pass through the clamp unchanged, so non-finite values fall back to 1. Finite
    // ones are held within 0.5 to 1.5: a stored 2 gives 1.5.
    if (found == scales.end() || !std::isfinite(found->second)) return 1;
    return std::clamp(found->second, 0.5, 1.5);
}

// The shorter side of the symbol's frame, so that the square glyph fits in it in the compact form
// as well.
double PagedDockControl::symbolSide() const {
    const QSizeF frame = symbolFrame(m_inputs.iconSize, m_inputs.dockPosition, isCompactForm());
    return std::min(frame.width(), frame.height());
}

// Looks at all items rather than the shown one, so the answer does not change while paging from
// one item to the next.
bool PagedDockControl::hasStyledCustomIcon() const {
    if (!m_look.iconStyling) return false;
    return std::any_of(m_inputs.items.begin(), m_inputs.items.end(), [this](const PagedDockControlItem& item) {
        return customImage(item.customIconPath) != nullptr;
    });
}

// Asks about the shown item alone. While it is true, the press animation and the primary action
// are left out.
bool PagedDockControl::showsStyledIcon() const {
    if (m_inputs.items.empty() || !m_look.iconStyling) return false;
    return customImage(m_inputs.items[std::size_t(displayedIndex())].customIconPath) != nullptr;
}

DockHoverIconStyle PagedDockControl::glyphStyle() const {
    DockHoverIconStyle style;
    style.isActive = m_inputs.isActive;
    style.normalColor = QGuiApplication::palette().color(QPalette::WindowText);
    style.normalColor.setAlphaF(0.8f);
    style.hoverColor = dockAccentColor(QGuiApplication::palette());
    return style;
}

std::optional<TooltipData> PagedDockControl::tooltipRequest() const {
    if (m_inputs.items.empty()) return std::nullopt;
    DockHoverTooltipAnchor anchor;
    // The name is that of the item shown, so the tooltip changes along with paging.
    anchor.name = m_inputs.items[std::size_t(displayedIndex())].name;
    anchor.iconSize = m_inputs.iconSize;
    // No magnification slot of its own: the pill stays at the control's frame.
    anchor.anchorId.clear();
    anchor.isMagnified = [] { return false; };
    return anchor.tooltip(hoverState().isHovered(), rootFrame());
}

void PagedDockControl::pressChanged() {
    // Called for every change of the drag; after the first one the press is already down and the
    // spring must not be started again.
    if (showsStyledIcon() || m_isPressed) return;
    m_isPressed = true;
    animatePress();
}

// Reads m_isPressed, so callers set it first. Without a response time the spring jumps and no
// ticker runs; otherwise it starts from its present state and the ticker carries it on.
void PagedDockControl::animatePress() {
    const double target = m_isPressed ? pressedScale : 1.0;
    if (const auto response = DockAnimationSpeed::response(pressResponse, DockAnimationSpeed::current())) {
        m_pressSpring.animateTo(target, *response, pressDampingFraction, now());
        m_pressTicker.start();
    } else {
        m_pressSpring.jumpTo(target);
    }
    applyTransform();
}

void PagedDockControl::released() {
    const bool wasPressed = m_isPressed;
    m_isPressed = false;
    // Comes before the test for a styled icon, so a press begun on a plain item springs back even
    // if a styled one is shown by the time of the release.
    if (wasPressed) animatePress();
    if (showsStyledIcon()) return;
    // Called through a copy, since the action may bring new inputs that replace the stored
    // function while it runs.
    if (const auto action = m_inputs.onPrimaryAction) action();
}

bool PagedDockControl::pointerEvent(const DockPointerEvent& event) {
    using Kind = DockPointerEvent::Kind;
    if (event.kind == Kind::enter || event.kind == Kind::leave) {
        // Enter and leave go to the hover activation and not to the press, which therefore lasts
        // when the pointer slips off the control.
        m_hover->hoverChanged(event.kind == Kind::enter);
        return true;
    }
    // Wheel input reaches the pager through the dock's scroll router.
    if (event.kind == Kind::wheel) return false;
    m_press.pointerEvent(event);
    // Taking the press keeps the pointer until the release, so a release anywhere counts.
    return event.button == Qt::LeftButton || (event.buttons & Qt::LeftButton);
}

void PagedDockControl::paint(QPainter& painter) const {
    const QRectF b = bounds();
    const double side = std::min(b.width(), b.height());
    const DockHoverIconStyle style = glyphStyle();
    const bool lit = style.isOn(hoverState().isHovered());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_inputs.cardBackgroundRadius) {
        DockHoverCardBackground card;
        card.state = DockCardState::auxiliary;
        // The radius stops at half the shorter side: a 26.4 by 48 control asked for 20 gets 13.2.
        card.cornerRadius = std::min(0.5 * side, *m_inputs.cardBackgroundRadius);
        card.opacityScale = m_look.cardOpacity;
        DockCardBackground::paintCached(painter, b, card.card(lit),
                                        DockCardBackground::Colors::of(QGuiApplication::palette()));
    }
    if (!m_inputs.items.empty()) {
        const PagedDockControlItem& item = m_inputs.items[std::size_t(displayedIndex())];
        const SharedIconImage custom = customImage(item.customIconPath);
        const bool styled = custom && m_look.iconStyling;
        // Styled: the custom picture as a full icon; a plain custom picture at 0.85 of the side, scaled by its
        // stored scale inside a rounded square; otherwise the symbol's glyph.
        const double plainSide = plainCustomSide * side;
        // With a side of 48 a plain custom picture starts at 40.8; a stored scale of 1.5 makes it
        // 61.2, and the rounded clip below cuts it back to the 40.8 square.
        const double glyph =
            styled ? side
                   : (custom ? plainSide * customImageScale(m_look.customScales, item.customIconPath) : symbolSide());
        const QRectF target(b.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph));
        const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QPixmap pixmap = DockIconPixmapCache::pixmap(custom ? custom : item.icon, glyph, 1, dpr);
        if (styled) {
            // The shape is cut from the painter's origin, so the origin moves to the picture's
            // corner for the clip and back again for drawing; the clip itself stays where it was
            // set.
            painter.translate(target.topLeft());
            clipIconShape(painter, true, glyph);
            painter.translate(-target.topLeft());
        } else if (custom) {
            QPainterPath frame;
            frame.addRoundedRect(
                QRectF(b.center() - QPointF(plainSide / 2, plainSide / 2), QSizeF(plainSide, plainSide)),
                plainCustomCornerRatio * plainSide, plainCustomCornerRatio * plainSide);
            // Intersecting keeps a clip the caller has already set, where replacing it would let
            // the picture paint outside.
            painter.setClipPath(frame, Qt::IntersectClip);
        }
        const QColor color = style.color(hoverState().isHovered());
        // A picture keeps its own colours; a symbol is drawn in the glyph's colour; without either, the initial.
        if (!pixmap.isNull()) {
            const QPixmap& drawn = custom ? pixmap : m_glyph.draw(pixmap, color);
            // The source rectangle is the whole raster in its own pixels, so the picture fills the
            // target whatever its device pixel ratio.
            painter.drawPixmap(target, drawn, QRectF(QPointF(0, 0), drawn.size()));
        } else {
            // Trimming makes the initial of a name with leading blanks its first visible
            // character; a name of blanks alone gives the question mark.
            const QString name = item.name.trimmed();
            const QImage& initial = m_initial.draw(name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(),
                                                   painter.font(), glyph, color, dpr);
            painter.drawImage(target, initial);
        }
    }
    // Takes back the clip and the render hints, so the next node painted is not affected by them.
    painter.restore();
}

// Keeps one raster and redraws it when the text, font, side, colour or pixel ratio differs. The
// returned reference is to that raster, so the next call with other values changes what it shows.
const QImage& PagedDockControl::InitialGlyph::draw(const QString& text, const QFont& base, double side,
                                                   const QColor& color, double dpr) {
    QFont font = base;
    // A side of 40 gives letters of 32 pixels; below a side of 10 the size stays at 8, as a font
    // pixel size must be above zero.
    font.setPixelSize(std::max(8, int(side * 0.8)));
    font.setBold(true);
    if (!m_raster.isNull() && text == m_text && font == m_font && side == m_side && color.rgba() == m_color &&
        dpr == m_dpr)
        return m_raster;
    m_text = text;
    m_font = font;
    m_side = side;
    m_color = color.rgba();
    m_dpr = dpr;
    const int pixels = std::max(1, int(std::ceil(side * dpr)));
    m_raster = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // The ratio is taken from the rounded size, so the raster spans exactly the side: 19.2 at a
    // ratio of 2 needs 39 pixels, and 39 / 19.2 gives 2.03125 instead of 2.
    m_raster.setDevicePixelRatio(pixels / side);
    m_raster.fill(Qt::transparent);
    QPainter painter(&m_raster);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, text);
    return m_raster;
}

} // namespace quayline
