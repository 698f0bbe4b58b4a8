#include "dock/cells/PagedDockControl.h"

#include "dock/cells/PagedScrollOverlay.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "dock/icon/PageIndicatorStrip.h"
#include "model/CustomIconManager.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace quayline {
namespace {

constexpr double stripGap = 2;

} // namespace

PagedDockControl::PagedDockControl(platform::Platform& platform, Inputs inputs)
    : DockNode(inputs.iconId)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_pager(platform) {
    m_indicator =
        &emplaceChild<MagnificationAwarePageIndicator>(MagnificationAwarePageIndicator::Inputs{}, &m_platform);
    setInputs(m_inputs);
}

PagedDockControl::~PagedDockControl() = default;

void PagedDockControl::setInputs(Inputs inputs) {
    const bool cycled = inputs.cycleGeneration != m_inputs.cycleGeneration;
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.iconId);

    PagedScrollOverlay::Inputs overlay;
    overlay.state = &m_pager;
    overlay.owner = m_inputs.iconId;
    overlay.liveItemCount = m_inputs.liveItemCount;
    overlay.liveCurrentIndex = m_inputs.liveCurrentIndex;
    overlay.onPreview = [this](int index) {
        m_previewIndex = index;
        update();
        if (m_inputs.onPreview) m_inputs.onPreview(index);
    };
    overlay.onCommit = [this](int index) {
        m_previewIndex.reset();
        update();
        if (m_inputs.onCommit) m_inputs.onCommit(index);
    };
    if (m_inputs.scrollRouter) {
        if (!m_overlay)
            m_overlay = std::make_unique<PagedScrollOverlay>(*m_inputs.scrollRouter, m_platform.scheduler(), overlay);
        else
            m_overlay->setInputs(overlay);
    } else {
        m_overlay.reset();
    }
    layout();
    if (cycled) advanceOnCycle();
    update();
}

int PagedDockControl::shownIndex() const {
    if (m_inputs.items.empty()) return 0;
    return std::clamp(m_previewIndex.value_or(m_inputs.activeIndex), 0, int(m_inputs.items.size()) - 1);
}

void PagedDockControl::layout() {
    const double side = m_inputs.iconSize;
    const bool vertical = isVertical(m_inputs.dockPosition);
    const double thickness = PageIndicatorView::indicatorThickness;
    setFrame(QRectF(frame().topLeft(), QSizeF(side, side)));
    MagnificationAwarePageIndicator::Inputs strip;
    strip.count = int(m_inputs.items.size());
    strip.activeIndex = shownIndex();
    strip.isVerticalDock = vertical;
    strip.dockBackgroundRadius = m_inputs.dockBackgroundRadius;
    strip.sizeBarsInsideDockContainer = m_inputs.sizeBarsInsideDockContainer;
    strip.dockFrameStore = m_inputs.dockFrameStore;
    strip.iconSize = side;
    strip.magnificationCoordinator = m_inputs.magnificationCoordinator;
    m_indicator->setInputs(strip);
    // Across the dock beside the icon: a bar at the trailing side of a horizontal dock's tile, under a
    // vertical dock's.
    m_indicator->setFrame(vertical ? QRectF(0, side + stripGap, side, thickness)
                                   : QRectF(side + stripGap, 0, thickness, side));
    m_indicator->setHidden(!m_inputs.showsIndicator || m_inputs.items.size() < 2);
}

void PagedDockControl::advanceOnCycle() {
    if (m_inputs.isOnPointerScreen && !m_inputs.isOnPointerScreen()) return;
    if (m_inputs.liveItemCount < 2) return;
    const int next = (m_inputs.liveCurrentIndex + 1) % m_inputs.liveItemCount;
    m_pager.setItemCount(m_inputs.liveItemCount);
    m_pager.setPosition(next);
    m_pager.setLastSnappedIndex(next);
    if (m_inputs.onCommit) m_inputs.onCommit(next);
}

bool PagedDockControl::pointerEvent(const DockPointerEvent& event) {
    using Kind = DockPointerEvent::Kind;
    if (event.kind == Kind::press && event.button == Qt::LeftButton) {
        m_pressed = true;
        return true;
    }
    if (event.kind == Kind::release && event.button == Qt::LeftButton) {
        const bool clicked = m_pressed && contains(event.position);
        m_pressed = false;
        if (!clicked) return true;
        // With icon styling on, a current item whose custom icon loads shows that icon and takes no action.
        const int index = shownIndex();
        const bool styledIcon = SettingsStore::read(SettingsKeys::profileButtonIconStyling()) &&
                                index < int(m_inputs.items.size()) && m_inputs.items[index].customIconPath &&
                                CustomIconManager::image(*m_inputs.items[index].customIconPath);
        if (!styledIcon && m_inputs.onPrimaryAction) m_inputs.onPrimaryAction();
        return true;
    }
    return false;
}

void PagedDockControl::paint(QPainter& painter) const {
    if (m_inputs.items.empty()) return;
    const SharedIconImage& icon = m_inputs.items[shownIndex()].icon;
    const double side = m_inputs.iconSize;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = DockIconPixmapCache::pixmap(icon, side, 1, dpr);
    if (pixmap.isNull()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(0, 0, side, side), pixmap, QRectF(QPointF(0, 0), pixmap.size()));
    painter.restore();
}

} // namespace quayline
