/*
 * Builds the pager's active page once the widget has a length, places it beside the indicator and
 * cross-fades when the page changes. Pager signals, new inputs and resizes all end in
 * placeChildren(), which takes its rectangles from the pure layout() function. During a fade the
 * real page is hidden and paintEvent() draws two snapshots, until finishTransition() shows the
 * page again. m_measuredLen gates the building: while it is 0, nothing is built.
 */
#include "panels/shelf/FooterZonePagedContentView.h"

#include "dock/cells/FileTrayState.h"
#include "dock/magnification/DockEdgeAnchor.h"
#include "dock/magnification/DockFrameTicker.h"
#include "model/ThemeIcon.h"
#include "panels/shelf/FooterZoneScrollController.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

constexpr double indicatorSpacerDepth = 22;
constexpr double indicatorSpacerGap = 3;

// The point of the shelf a page grows from: the middle of the edge away from the screen's.
QPointF transitionAnchor(const QRectF& frame, DockPosition position) {
    // Mirrors the screen-edge anchor through the frame's centre: in a 300 by 80 frame an anchor at
    // (150, 80) becomes (150, 0).
    return 2 * frame.center() - dockEdgeAnchor(frame, position);
}

} // namespace

FooterZonePagedContentView::FooterZonePagedContentView(const DockShelfInputs& inputs, FooterZoneScrollController& pager,
                                                       QWidget* parent)
    : QWidget(parent)
    , m_inputs(inputs)
    , m_pager(&pager) {
    watchTrayDrags(inputs.fileTrayState);
    connect(&pager, &FooterZoneScrollController::activeIndexChanged, this, [this] { showActivePage(); });
    // The page count decides how much room the indicator takes. When the active page stays the
    // same, showActivePage() returns early, so the existing page gets its new rectangle from the
    // placeChildren() call.
    connect(&pager, &FooterZoneScrollController::pagesChanged, this, [this] {
        rebuildIndicator();
        showActivePage();
        placeChildren();
    });
}

FooterZonePagedContentView::~FooterZonePagedContentView() = default;

namespace {

// What the pages and the indicator are built from; the rest (the seam, the bar's callbacks) only places them.
bool pagesDiffer(const DockShelfInputs& a, const DockShelfInputs& b) {
    // An input that pages read while being built needs a term here; without one, its change moves
    // the existing page but does not rebuild it.
    return a.platform != b.platform || a.expansionController != b.expansionController ||
           a.fileTrayState != b.fileTrayState || a.scrollRouter != b.scrollRouter ||
           a.keyboardNavController != b.keyboardNavController || a.quaylineService != b.quaylineService ||
           a.trashMonitor != b.trashMonitor || a.settings != b.settings || a.dockConfig != b.dockConfig ||
           a.frameRegistry != b.frameRegistry || a.panelScreen != b.panelScreen ||
           a.screenIdentifier != b.screenIdentifier || a.displayName != b.displayName ||
           a.dockPosition != b.dockPosition || a.iconSize != b.iconSize || a.spacing != b.spacing ||
           a.cardRadius != b.cardRadius || a.adornmentTextSize != b.adornmentTextSize ||
           a.magnificationCoordinator != b.magnificationCoordinator ||
           a.keepMagnificationWithPanels != b.keepMagnificationWithPanels;
}

} // namespace

// Both comparisons need the former inputs and so run before the assignment, while
// rebuildShownPage() reads m_inputs and has to come after it.
void FooterZonePagedContentView::setInputs(const DockShelfInputs& inputs) {
    const bool rebuild = pagesDiffer(m_inputs, inputs);
    if (m_inputs.fileTrayState != inputs.fileTrayState) watchTrayDrags(inputs.fileTrayState);
    m_inputs = inputs;
    if (rebuild) rebuildShownPage();
    placeChildren();
}

void FooterZonePagedContentView::watchTrayDrags(FileTrayState* state) {
    disconnect(m_trayDragConnection);
    if (!state) return;
    // The signal also fires when a drag starts. That does no harm: rebuildShownPage() asks for the
    // drag state again and postpones once more while one is running.
    m_trayDragConnection = connect(state, &FileTrayState::trayDragRunningChanged, this, [this] {
        if (m_rebuildAfterTrayDrag) rebuildShownPage();
    });
}

void FooterZonePagedContentView::rebuildShownPage() {
    m_rebuildAfterTrayDrag = false;
    if (m_measuredLen <= 0 || !m_pager) return;
    // The tray's strip runs the drag of an entry dragged out: it goes once the drag has ended.
    if (m_shownKind == FooterZonePageKind::fileTray && m_inputs.fileTrayState &&
        m_inputs.fileTrayState->isTrayDragRunning()) {
        m_rebuildAfterTrayDrag = true;
        return;
    }
    rebuildIndicator();
    // Built anew in place: the page is the same, only what it shows changed.
    if (m_transition) finishTransition();
    delete m_page.data();
    m_shownKind.reset();
    m_page = FooterZonePageBuilders::buildPage(m_pager->activePage(), context(), this);
    m_shownKind = m_pager->activePage();
    placeChildren();
    if (m_page) m_page->show();
}

// The gap is part of the result. With two pages, 48 point icons, compact, the indicator shown and
// a spacing of 6, this gives 26.4 + 4 + 6 = 36.4.
double FooterZonePagedContentView::indicatorExtent(int pageCount, double iconSize, bool compact, bool showsIndicator,
                                                   double spacing) {
    if (pageCount < 2) return 0;
    return iconSize * (compact ? 0.55 : 1) + (showsIndicator ? 4 : 0) + spacing;
}

// Works in lengths along and across the dock, and alongAxis swaps them for a vertical one. A 600
// by 90 shelf on a horizontal dock with an extent of 36.4 puts the page at x 36.4 with a length of
// 563.6, and the indicator in the first 30.4 points.
FooterZonePagedContentView::Layout FooterZonePagedContentView::layout(const QSizeF& size, DockPosition position,
                                                                      int pageCount, double iconSize, bool compact,
                                                                      bool showsIndicator, double spacing) {
    const bool horizontal = isHorizontal(position);
    const double length = horizontal ? size.width() : size.height();
    const double cross = horizontal ? size.height() : size.width();
    const double extent = indicatorExtent(pageCount, iconSize, compact, showsIndicator, spacing);
    Layout placed;
    // A shelf still shorter than the indicator's room yields a page of length 0 instead of a
    // negative one.
    placed.referenceLength = std::max(0.0, length - extent);
    const auto alongAxis = [horizontal](double along, double across, double alongLength, double acrossLength) {
        return horizontal ? QRectF(along, across, alongLength, acrossLength)
                          : QRectF(across, along, acrossLength, alongLength);
    };
    placed.page = alongAxis(extent, 0, placed.referenceLength, cross);
    if (extent <= 0) return placed;
    const double column = extent - spacing;
    if (horizontal) {
        // The indicator over a spacer as deep as a section's label, so that it lines up with the page's icons.
        const double indicatorHeight = iconSize + 8;
        // With 48 point icons the block is 56 + 3 + 22 = 81 deep. In a cross size of 90 it starts
        // at 4.5, so the indicator lies at 4.5 on a bottom dock and, with the spacer before it, at
        // 29.5 on a top dock.
        const double block = indicatorHeight + indicatorSpacerGap + indicatorSpacerDepth;
        const double top = (cross - block) / 2;
        const double y = position == DockPosition::bottom ? top : top + indicatorSpacerDepth + indicatorSpacerGap;
        placed.indicator = QRectF(0, y, column, indicatorHeight);
    } else {
        placed.indicator = QRectF(0, 0, cross, column);
    }
    return placed;
}

bool FooterZonePagedContentView::showsIndicator() const {
    return SettingsStore::read(SettingsKeys::showShelfPageIndicator()) &&
           m_inputs.settings.profileButtonMode == ProfileButtonMode::inline_;
}

QString FooterZonePagedContentView::validatedSymbol(FooterZonePageKind kind) {
    const auto check = [](const SettingsKey<QString>& key) {
        const QString stored = SettingsStore::read(key);
        // The default is returned without asking the theme; just a symbol that differs from it has
        // to be found there.
        if (stored != key.defaultValue() && ThemeIcon::find(ThemeIcon::namesForSymbol(stored))) return stored;
        return key.defaultValue();
    };
    switch (kind) {
    case FooterZonePageKind::fileTray:
        return check(SettingsKeys::fileTrayShelfSymbol());
    case FooterZonePageKind::runningApps:
        return check(SettingsKeys::openAppsShelfSymbol());
    case FooterZonePageKind::widgets:
        return check(SettingsKeys::widgetsShelfSymbol());
    }
    return {};
}

FooterZonePagedContentView::Layout FooterZonePagedContentView::currentLayout() const {
    // Without a pager the layout counts one page, which leaves no room for an indicator.
    const int pages = m_pager ? int(m_pager->pages().size()) : 1;
    return layout(QSizeF(size()), m_inputs.dockPosition, pages, m_inputs.iconSize,
                  m_inputs.settings.compactProfileButton, showsIndicator(), m_inputs.spacing);
}

FooterZonePageContext FooterZonePagedContentView::context() const {
    FooterZonePageContext context;
    // Points at the member and not at a copy: what it refers to lives as long as this view and
    // changes with setInputs().
    context.shelf = &m_inputs;
    context.pager = m_pager;
    context.referenceLength = currentLayout().referenceLength;
    context.fileTraySymbol = validatedSymbol(FooterZonePageKind::fileTray);
    context.openAppsSymbol = validatedSymbol(FooterZonePageKind::runningApps);
    context.widgetsSymbol = validatedSymbol(FooterZonePageKind::widgets);
    context.compact = m_inputs.settings.compactProfileButton;
    context.showsIndicator = showsIndicator();
    // The opposite of the condition inside showsIndicator(), so the two flags are never true
    // together.
    context.showsPanel = m_inputs.settings.profileButtonMode != ProfileButtonMode::inline_;
    return context;
}

void FooterZonePagedContentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSizeF size(event->size());
    // The comparison is with the last accepted length, so small steps add up: from 600, a resize
    // to 600.4 is ignored and a following one to 600.8 is taken. The children are placed at the
    // real size either way.
    const double length = isHorizontal(m_inputs.dockPosition) ? size.width() : size.height();
    // Sub-point changes would lay the pages out again for nothing.
    if (std::abs(length - m_measuredLen) > 0.5) {
        // Builders need the page's reference length, so the first positive length starts the
        // building. Later resizes just move what exists.
        const bool first = m_measuredLen <= 0;
        m_measuredLen = length;
        if (first && m_measuredLen > 0) {
            rebuildIndicator();
            showActivePage();
        }
    }
    placeChildren();
}

void FooterZonePagedContentView::rebuildIndicator() {
    // The old indicator goes even when no new one follows, as when the page count drops to one.
    // The QPointer becomes null with the deletion.
    delete m_indicator.data();
    if (m_measuredLen <= 0 || !m_pager || m_pager->pages().size() < 2) return;
    m_indicator = FooterZonePageBuilders::buildIndicator(context(), this);
    if (m_indicator) m_indicator->show();
}

void FooterZonePagedContentView::showActivePage() {
    if (m_measuredLen <= 0 || !m_pager) return;
    const FooterZonePageKind kind = m_pager->activePage();
    // A kind whose builder gave no widget does not count as shown, so the next call tries to build
    // it again.
    if (m_shownKind == kind && (m_page || m_transition)) return;
    const bool hadPage = m_shownKind.has_value();
    m_shownKind = kind;
    const std::optional<double> response = m_pager->changeResponse();
    QPixmap leaving;
    if (m_transition) {
        // Serves as the leaving picture if the page widget is gone; otherwise the grab below
        // replaces it.
        leaving = m_transition->arriving;
        finishTransition();
    }
    if (m_page) {
        // The snapshot has to be taken before the widget is deleted.
        if (hadPage && response && m_inputs.platform) leaving = m_page->grab();
        delete m_page.data();
    }
    m_page = FooterZonePageBuilders::buildPage(kind, context(), this);
    // The new page needs its final geometry before it is grabbed below, since grab() renders the
    // widget at its current size.
    placeChildren();
    // The first page has nothing to fade from, and a change without a response or a platform clock
    // cannot be animated, so the page appears at once.
    if (!hadPage || !response || !m_inputs.platform) {
        if (m_page) m_page->show();
        return;
    }
    Transition transition;
    transition.leaving = leaving;
    transition.frame = currentLayout().page;
    if (m_page) {
        transition.arriving = m_page->grab();
        m_page->hide();
    }
    const double now = m_inputs.platform->clock().monotonicSeconds();
    transition.progress.animateTo(1, *response, 1, now);
    m_transition = std::move(transition);
    if (!m_ticker)
        m_ticker = std::make_unique<DockFrameTicker>(m_inputs.platform->frameClock(m_inputs.displayName),
                                                     [this] { return transitionFrame(); });
    m_ticker->start();
    update();
}

// Answers whether the fade needs another frame. Each frame just asks for a repaint; paintEvent()
// reads the progress from the clock itself.
bool FooterZonePagedContentView::transitionFrame() {
    if (!m_transition) return false;
    const double now = m_inputs.platform->clock().monotonicSeconds();
    update();
    if (now < m_transition->progress.logicalCompletionTime()) return true;
    finishTransition();
    return false;
}

void FooterZonePagedContentView::finishTransition() {
    // The transition is dropped before the repaint, so that paintEvent() returns early and the
    // page alone is seen. An interrupted fade and a completed one both end here.
    m_transition.reset();
    if (m_page) m_page->show();
    update();
}

void FooterZonePagedContentView::placeChildren() {
    const Layout placed = currentLayout();
    if (m_indicator) {
        // toAlignedRect() rounds outwards to whole points: a top of 4.5 with a height of 56
        // becomes 4 to 61, so nothing of the fractional rectangle is cut off.
        if (placed.indicator)
            m_indicator->setGeometry(placed.indicator->toAlignedRect());
        else
            m_indicator->hide();
    }
    if (m_page) m_page->setGeometry(placed.page.toAlignedRect());
}

void FooterZonePagedContentView::paintEvent(QPaintEvent*) {
    if (!m_transition) return;
    // Clamped so that the opacities and scales below stay within their ranges whatever value the
    // spring gives.
    const double t = std::clamp(m_transition->progress.value(m_inputs.platform->clock().monotonicSeconds()), 0.0, 1.0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = m_transition->frame;
    const QPointF anchor = transitionAnchor(frame, m_inputs.dockPosition);
    // Moving the anchor to the origin, scaling and moving back keeps that point fixed while the
    // picture shrinks or grows around it. A null picture, from a page that had no widget, is
    // skipped and the other one fades alone.
    const auto draw = [&](const QPixmap& picture, double opacity, double scale) {
        if (picture.isNull() || opacity <= 0) return;
        painter.save();
        painter.setOpacity(opacity);
        painter.translate(anchor);
        painter.scale(scale, scale);
        painter.translate(-anchor);
        painter.drawPixmap(frame.topLeft(), picture);
        painter.restore();
    };
    // Halfway, at t = 0.5, both pictures have opacity 0.5 and scale 0.98; at t = 1 the leaving one
    // ends at 0.96 and the arriving one at full size.
    draw(m_transition->leaving, 1 - t, 1 - (1 - transitionScale) * t);
    draw(m_transition->arriving, t, transitionScale + (1 - transitionScale) * t);
}

} // namespace quayline
