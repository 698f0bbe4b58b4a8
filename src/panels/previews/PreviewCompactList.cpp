/*
 * Keeps a vertical stack of window rows in step with the panel's previews and builds row content
 * only near the visible part of the surrounding scroll area. A new list enters through
 * setPreviews(), which matches rows by window id, refills the layout, hands out signatures and
 * then realizes the rows in view. Scrolling, resizing and showing lead back to
 * realizeRowsInView(), while highlight changes refresh the rows and may scroll. m_previews and
 * m_rows run in parallel, and the keyboard-selected index counts into both; a leaving row stays in
 * the layout but is no longer in m_rows.
 */
#include "panels/previews/PreviewCompactList.h"

#include "panelhost/PanelEnvironment.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/PreviewCompactRow.h"
#include "settings/store/PreviewCompactItemSize.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quayline {

PreviewCompactList::PreviewCompactList(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Rows must start at the very top even in a taller list, because realizeRowsInView() adds up
    // their places from there.
    m_layout->setAlignment(Qt::AlignTop);
    connect(m_inputs.panel.get(), &PreviewCardPanelState::highlightInputsChanged, this, [this] {
        refreshRows();
        selectionMayHaveMoved();
    });
    connect(&m_scroll, &SpringValueAnimation::valueChanged, this, [this](double value) {
        // The spring may outlive the scroll area, in which case the guarded pointer is null and
        // the value is dropped.
        if (m_scrollingArea) m_scrollingArea->verticalScrollBar()->setValue(int(std::lround(value)));
    });
    // A selection that exists already is the starting point, not a move to scroll to.
    m_lastSelectedIndex = m_inputs.panel->keyboardSelectedIndex();
}

PreviewCompactList::~PreviewCompactList() = default;

// Looks only at current rows: a window that comes back while its old row is still fading out gets
// a new one.
PreviewCompactRow* PreviewCompactList::rowForWindow(qint64 windowId) const {
    for (PreviewCompactRow* row : m_rows)
        if (row->preview().windowId == windowId) return row;
    return nullptr;
}

void PreviewCompactList::setSelectedWindowId(std::optional<qint64> windowId) {
    if (windowId == m_inputs.selectedWindowId) return;
    m_inputs.selectedWindowId = windowId;
    refreshRows();
}

void PreviewCompactList::setPreviews(const QList<WindowPreview>& previews) {
    const auto idsOf = [](const QList<WindowPreview>& list) {
        QList<qint64> ids;
        for (const WindowPreview& preview : list)
            ids.append(preview.windowId);
        return ids;
    };
    const QList<qint64> ids = idsOf(previews);
    // The order counts too: going from 1, 2 to 2, 1 is a change, while a new title alone is not.
    const bool windowsChanged = ids != idsOf(m_previews);
    // The first list is where the panel opens: it is not scrolled to.
    const bool first = !std::exchange(m_populated, true);
    m_previews = previews;
    if (windowsChanged) {
        // Rows follow their windows: a row that stays keeps its content.
        QList<PreviewCompactRow*> ordered, added;
        for (const WindowPreview& preview : previews) {
            PreviewCompactRow* row = rowForWindow(preview.windowId);
            if (row) {
                // Taking matched rows out leaves just the rows of gone windows in m_rows, and
                // gives an id listed twice a second row of its own.
                m_rows.removeOne(row);
            } else {
                row = new PreviewCompactRow(m_inputs.panel, this);
                added.append(row);
            }
            ordered.append(row);
        }
        // The first rows come with the list; later ones enter and leave on the list-change spring. A row that goes
        // keeps its place in the layout, after the row it followed, until it has faded and hides: the rows below
        // do not jump over it.
        const PreviewConfiguration& configuration = m_inputs.panel->configuration();
        for (PreviewCompactRow* gone : std::as_const(m_rows))
            gone->presence().leave(configuration);
        QList<QWidget*> placed(ordered.begin(), ordered.end());
        qsizetype after = 0;
        // With A, B, C in the layout and A, C, D wanted, A sets the insert position to 1, B is not
        // wanted but still showing and goes in there, and C moves the position past itself: A, B,
        // C, D. A leaving row that has hidden is not placed again.
        while (QLayoutItem* item = m_layout->takeAt(0)) {
            if (QWidget* previous = item->widget()) {
                const qsizetype kept = placed.indexOf(previous);
                if (kept >= 0)
                    after = kept + 1;
                else if (!previous->isHidden())
                    placed.insert(after++, previous);
            }
            // takeAt() hands over the layout item, which is deleted here; its widget lives on as a
            // child of the list.
            delete item;
        }
        for (QWidget* row : std::as_const(placed))
            m_layout->addWidget(row);
        if (!first)
            for (PreviewCompactRow* row : std::as_const(added))
                row->presence().enter(configuration);
        m_rows = ordered;
    }
    // Signatures come before realizing, since a row is built from its signature and its line count
    // decides the height it holds.
    refreshRows();
    realizeRowsInView();
    if (m_inputs.onRowLayoutChange) m_inputs.onRowLayoutChange(ids);
    if (windowsChanged && !first) scrollToSelection(false);
}

// Offers each row its current signature; a row whose signature is unchanged does not rebuild, so
// this may run on every hover change.
void PreviewCompactList::refreshRows() {
    const PreviewCardPanelState& panel = *m_inputs.panel;
    const CompactRowContext context{.configuration = panel.configuration(),
                                    .keyboardSelectedIndex = panel.keyboardSelectedIndex(),
                                    .hoveredPreviewId = panel.hoveredPreviewId(),
                                    .selectedWindowId = m_inputs.selectedWindowId};
    const int count = int(m_previews.size());
    for (int i = 0; i < count && i < m_rows.size(); ++i)
        m_rows[i]->setRow(m_previews[i], PreviewCompactRules::signature(m_previews[i], i, count, context));
}

void PreviewCompactList::selectionMayHaveMoved() {
    const std::optional<int> index = m_inputs.panel->keyboardSelectedIndex();
    // Hover changes arrive through the same signal, and only a new index may scroll. A cleared
    // selection is remembered as well, so choosing the same row again scrolls to it again.
    if (index == m_lastSelectedIndex) return;
    m_lastSelectedIndex = index;
    if (index) scrollToSelection(true);
}

void PreviewCompactList::scrollToSelection(bool animated) {
    if (!m_inputs.scrollsToSelection) return;
    QScrollArea* area = PanelEnvironment::panelScrollProxy(this);
    const std::optional<int> index = m_inputs.panel->keyboardSelectedIndex();
    if (!area || !area->widget() || !index || *index < 0 || *index >= m_rows.size()) return;
    PreviewCompactRow* row = m_rows[*index];
    QScrollBar* bar = area->verticalScrollBar();
    const QPoint top = row->mapTo(area->widget(), QPoint(0, 0));
    // A row 30 high at 400 in a view 200 high gives 400 + 15 - 100 = 315; if the bar ends at 250,
    // the target is 250.
    const int centred = top.y() + row->height() / 2 - area->viewport()->height() / 2;
    const double target = std::clamp(centred, bar->minimum(), bar->maximum());
    // Set before the spring starts, because its value handler writes to this area's scroll bar.
    m_scrollingArea = area;
    const std::optional<double> response = animated && m_inputs.panel->configuration().animationsEnabled
                                               ? SpringValueAnimation::scaledResponse(scrollResponse)
                                               : std::nullopt;
    // At rest the spring may hold an old position, as the user can scroll without it, so it starts
    // from the bar. One already moving keeps its course.
    if (!m_scroll.isMoving()) m_scroll.jumpTo(bar->value());
    m_scroll.animateTo(target, response, scrollDamping);
}

// Walks up the parents instead of asking for the panel's scroll proxy, so a list inside a
// container that scrolls by itself finds its view too.
QScrollArea* PreviewCompactList::enclosingScrollArea() const {
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) return area;
    return nullptr;
}

void PreviewCompactList::watchScrollArea(QScrollArea* area) {
    // Called on every realizing pass, so an unchanged area must not be connected or filtered
    // twice.
    if (area == m_watchedArea.data()) return;
    disconnect(m_scrolled);
    if (m_watchedViewport) m_watchedViewport->removeEventFilter(this);
    m_watchedArea = area;
    m_watchedViewport = area ? area->viewport() : nullptr;
    if (!area) return;
    m_scrolled =
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &PreviewCompactList::realizeRowsInView);
    area->viewport()->installEventFilter(this);
}

void PreviewCompactList::realizeRowsInView() {
    // Rows stack from the top without spacing, so their places are known before any layout pass.
    double top = 0;
    double bottom = std::numeric_limits<double>::infinity();
    QScrollArea* area = isVisible() ? enclosingScrollArea() : nullptr;
    watchScrollArea(area);
    if (area) {
        const QWidget* viewport = area->viewport();
        // The view's top edge in the list's own coordinates. Scrolled down by 300 in a view 200
        // high, the band runs from 300 - 100 = 200 to 300 + 200 + 100 = 600.
        const double viewTop = mapFrom(viewport, QPoint(0, 0)).y();
        const double margin = viewport->height() / 2.0;
        top = viewTop - margin;
        bottom = viewTop + viewport->height() + margin;
    } else if (!isVisible() && m_inputs.initialViewHeight) {
        // Without this limit the band has no lower end and every row is built, as it also is for a
        // visible list outside any scroll area.
        bottom = *m_inputs.initialViewHeight;
    }
    // A first built row may show that the others take another height: then the band is measured again.
    for (int pass = 0; pass < 2; ++pass) {
        // A row not yet built reports its held height, so the places must be held before the
        // heights are added up.
        holdPlaces();
        double y = contentsMargins().top();
        for (PreviewCompactRow* row : std::as_const(m_rows)) {
            const double height = row->listHeight();
            if (y + height >= top && y <= bottom) row->realize();
            y += height;
            if (y > bottom) break;
        }
        if (!measureRealizedRows()) break;
    }
    // The last pass may have brought a new measure, which the rows still waiting take over here.
    holdPlaces();
}

int PreviewCompactList::placeholderHeight(bool twoLines) const {
    if (const std::optional<int>& measured = m_measuredHeights[twoLines ? 1 : 0]) return *measured;
    const PreviewConfiguration& configuration = m_inputs.panel->configuration();
    return int(std::ceil(rowHeight(twoLines, configuration.compactTitleTextSize, configuration.compactItemSize,
                                   PreviewCompactRules::iconSize(configuration))));
}

bool PreviewCompactList::measureRealizedRows() {
    bool changed = false;
    for (PreviewCompactRow* row : std::as_const(m_rows)) {
        if (!row->isRealized() || row->controls()) continue;
        std::optional<int>& measured = m_measuredHeights[row->hasTwoLines() ? 1 : 0];
        // Only a line count without a measure is filled in, so later calls return false and the
        // caller stops repeating.
        if (measured) continue;
        measured = row->sizeHint().height();
        changed = true;
    }
    return changed;
}

void PreviewCompactList::holdPlaces() {
    for (PreviewCompactRow* row : std::as_const(m_rows))
        row->holdPlace(placeholderHeight(row->hasTwoLines()));
}

void PreviewCompactList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A hidden list does not look for its scroll area, so the first real band is known only now.
    realizeRowsInView();
}

void PreviewCompactList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    realizeRowsInView();
}

bool PreviewCompactList::eventFilter(QObject* watched, QEvent* event) {
    // A taller view shows more rows without moving the scroll bar. The event is only observed and
    // still reaches the viewport.
    if (watched == m_watchedViewport.data() && event->type() == QEvent::Resize) realizeRowsInView();
    return QWidget::eventFilter(watched, event);
}

} // namespace quayline
