#include "dock/cells/PagedDockControl.h"

#include "core/HapticFeedback.h"
#include "core/ScreenIdentity.h"
#include "dock/cells/PagedScrollOverlay.h"
#include "dock/icon/ClipIconShape.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "dock/icon/PageIndicatorStrip.h"
#include "model/CustomIconManager.h"
#include "panels/host/PanelCoordinator.h"
#include "panels/kit/DockAccentColor.h"
#include "panels/kit/DockCardBackground.h"
#include "platform/Appearance.h"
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
#include <QPalette>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quayline {

PagedDockControl::PagedDockControl(platform::Platform& platform, Inputs inputs)
    : DockNode(inputs.iconId)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_pager(platform)
    , m_press([](const SimultaneousDrag::Value&) {}, [this](const SimultaneousDrag::Value&) { released(); })
    , m_lookChanges(SettingsStore::changes(
          {&SettingsKeys::cardBackgroundOpacity(), &SettingsKeys::profileButtonIconStyling()}, false))
    , m_cycleDismissTask(platform.scheduler()) {
    QObject::connect(m_lookChanges.get(), &SettingsChanges::changed, m_lookChanges.get(), [this] { lookChanged(); });
    setInputs(m_inputs);
}

PagedDockControl::~PagedDockControl() {
    // The gate's last deactivation reaches the overlay: it goes first.
    m_hover.reset();
}

PagedDockControl::Look PagedDockControl::readLook() {
    return {SettingsStore::read(SettingsKeys::cardBackgroundOpacity()),
            SettingsStore::read(SettingsKeys::profileButtonIconStyling())};
}

void PagedDockControl::lookChanged() {
    Look look = readLook();
    if (look == m_look) return;
    m_look = look;
    update();
}

QSizeF PagedDockControl::controlSize(double iconSize, DockPosition position, bool compact) {
    const double along = compact ? 0.55 * iconSize : iconSize;
    return isHorizontal(position) ? QSizeF(along, iconSize) : QSizeF(iconSize, along);
}

DockIconHoverState& PagedDockControl::hoverState() const {
    return m_inputs.externalHoverState ? *m_inputs.externalHoverState : m_ownHoverState;
}

void PagedDockControl::setInputs(Inputs inputs) {
    const bool cycled = inputs.cycleGeneration != m_inputs.cycleGeneration;
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.iconId);
    m_pager.setWrapsAround(m_inputs.pagerWrapsAround);

    DockHoverActivation::Inputs hover;
    hover.hoverState = &hoverState();
    hover.suppressionScope = m_inputs.iconId + QStringLiteral("Hover");
    hover.suppressionKey = m_inputs.iconId;
    hover.onActivate = [this] {
        m_engaged = true;
        syncOverlay();
        update();
        tooltipRequestMayHaveChanged();
    };
    hover.onDeactivate = [this] {
        m_engaged = false;
        syncOverlay();
        update();
        tooltipRequestMayHaveChanged();
    };
    if (m_hover)
        m_hover->setInputs(std::move(hover));
    else
        m_hover = std::make_unique<DockHoverActivation>(m_platform.scheduler(), std::move(hover));

    syncOverlay();
    layout();
    if (cycled) advanceOnCycle();
    update();
}

void PagedDockControl::syncOverlay() {
    if (!m_inputs.scrollRouter) {
        m_overlay.reset();
        return;
    }
    PagedScrollOverlay::Inputs overlay;
    overlay.state = &m_pager;
    overlay.owner = m_inputs.pagerOwner.isEmpty() ? m_inputs.iconId : m_inputs.pagerOwner;
    overlay.pixelsPerItem = m_inputs.pixelsPerItem;
    overlay.usesPagingAxisFallback = m_inputs.usesPagingAxisFallback;
    overlay.isEngaged = m_engaged;
    overlay.liveItemCount = m_inputs.liveItemCount;
    overlay.liveCurrentIndex = m_inputs.liveCurrentIndex;
    // A gesture takes the pager over from a cycle step and ends it itself.
    overlay.onActivate = [this] {
        if (m_cycleDismissTask.isPending()) m_gestureEndsCycleStep = true;
        m_cycleDismissTask.cancel();
    };
    overlay.onPreview = [this](int index) {
        m_previewIndex = index;
        layout();
        update();
        if (const auto preview = m_inputs.onPreview) preview(index);
    };
    overlay.onCommit = [this](int index) {
        m_previewIndex.reset();
        layout();
        update();
        // The step's end would have closed the picker; a gesture that took the step over closes it instead.
        const bool endsCycleStep = std::exchange(m_gestureEndsCycleStep, false);
        if (endsCycleStep) hidePicker();
        // A copy: the owner may hand the control new inputs from inside.
        if (const auto commit = m_inputs.onCommit) commit(index);
    };
    if (!m_overlay)
        m_overlay = std::make_unique<PagedScrollOverlay>(*m_inputs.scrollRouter, m_platform.scheduler(), overlay);
    else
        m_overlay->setInputs(overlay);
}

int PagedDockControl::shownIndex() const {
    if (m_inputs.items.empty()) return 0;
    return std::clamp(m_previewIndex.value_or(m_inputs.activeIndex), 0, int(m_inputs.items.size()) - 1);
}

void PagedDockControl::layout() {
    const QSizeF size = controlSize(m_inputs.iconSize, m_inputs.dockPosition, m_inputs.compact);
    const bool vertical = isVertical(m_inputs.dockPosition);
    const double thickness = PageIndicatorView::indicatorThickness;
    setFrame(QRectF(frame().topLeft(), size));
    MagnificationAwarePageIndicator::Inputs strip;
    strip.count = int(m_inputs.items.size());
    strip.activeIndex = shownIndex();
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
    tooltipRequestMayHaveChanged();
}

bool PagedDockControl::isOnPointerScreen() const {
    if (m_inputs.screenIdentifier.isEmpty()) return false;
    const platform::Displays& displays = m_platform.displays();
    const std::optional<platform::DisplayInfo> under = displays.displayUnderPointer();
    return under && ScreenIdentity::stableIdentifier(displays, *under) == m_inputs.screenIdentifier;
}

void PagedDockControl::advanceOnCycle() {
    // Every dock hears the cycle; only the one under the pointer moves.
    if (!isOnPointerScreen() || m_inputs.liveItemCount < 2) return;
    const int next = (m_inputs.liveCurrentIndex + 1) % m_inputs.liveItemCount;
    m_pager.activate(next, m_inputs.liveItemCount);
    HapticFeedback::performLevelChange();
    hidePicker();
    // A running gesture owns the pager and ends it with its own commit: the step only moves it. Otherwise quick
    // steps keep the pager on until the delay has passed after the last one.
    if (m_overlay && m_overlay->isInGesture()) {
        m_cycleDismissTask.cancel();
        m_gestureEndsCycleStep = true;
        // The gesture previews from where the step put it.
        m_overlay->followPager();
        m_previewIndex = next;
        layout();
        update();
    } else {
        m_cycleDismissTask.schedule(cycleDismissDelay, [this] { endCycleStep(); });
    }
    // Last: the commit may hand the control new inputs.
    const QScopedValueRollback advancing(m_advancingOnCycle, true);
    if (const auto commit = m_inputs.onCommit) commit(next);
}

void PagedDockControl::endCycleStep() {
    m_pager.deactivate();
    hidePicker();
}

void PagedDockControl::hidePicker() {
    if (!m_inputs.showsPanel) return;
    PanelCoordinator* host = m_inputs.panels ? m_inputs.panels : PanelCoordinator::shared();
    if (host && host->currentlyDisplayedID() == m_inputs.iconId + QStringLiteral("-pagedPicker"))
        host->hide(true, false);
}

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

bool PagedDockControl::showsStyledIcon() const {
    if (m_inputs.items.empty() || !m_look.iconStyling) return false;
    return customImage(m_inputs.items[std::size_t(shownIndex())].customIconPath) != nullptr;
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
    anchor.name = m_inputs.items[std::size_t(shownIndex())].name;
    anchor.iconSize = m_inputs.iconSize;
    anchor.anchorId = m_inputs.iconId;
    anchor.isMagnified = [] { return false; };
    return anchor.tooltip(hoverState().isHovered(), rootFrame());
}

void PagedDockControl::released() {
    if (showsStyledIcon()) return;
    if (const auto action = m_inputs.onPrimaryAction) action();
}

bool PagedDockControl::pointerEvent(const DockPointerEvent& event) {
    using Kind = DockPointerEvent::Kind;
    if (event.kind == Kind::enter || event.kind == Kind::leave) {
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
        card.cornerRadius = std::min(0.5 * side, *m_inputs.cardBackgroundRadius);
        card.opacityScale = m_look.cardOpacity;
        DockCardBackground::paintCached(painter, b, card.card(lit),
                                        DockCardBackground::Colors::of(QGuiApplication::palette()));
    }
    if (!m_inputs.items.empty()) {
        const PagedDockControlItem& item = m_inputs.items[std::size_t(shownIndex())];
        const SharedIconImage custom = customImage(item.customIconPath);
        const bool styled = custom && m_look.iconStyling;
        // Styled: the custom picture as a full icon; otherwise a glyph, the custom picture when it loads.
        const double glyph = styled ? side : side * glyphScale;
        const QRectF target(b.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph));
        const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QPixmap pixmap = DockIconPixmapCache::pixmap(custom ? custom : item.icon, glyph, 1, dpr);
        if (styled) {
            painter.translate(target.topLeft());
            clipIconShape(painter, true, glyph);
            painter.translate(-target.topLeft());
        }
        const QColor color = style.color(hoverState().isHovered());
        // A picture keeps its own colours; a symbol is drawn in the glyph's colour; without either, the initial.
        if (!pixmap.isNull()) {
            const QPixmap& drawn = custom ? pixmap : m_glyph.draw(pixmap, color);
            painter.drawPixmap(target, drawn, QRectF(QPointF(0, 0), drawn.size()));
        } else {
            const QString name = item.name.trimmed();
            const QImage& initial = m_initial.draw(name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(),
                                                   painter.font(), glyph, color, dpr);
            painter.drawImage(target, initial);
        }
    }
    painter.restore();
}

const QImage& PagedDockControl::InitialGlyph::draw(const QString& text, const QFont& base, double side,
                                                   const QColor& color, double dpr) {
    QFont font = base;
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
