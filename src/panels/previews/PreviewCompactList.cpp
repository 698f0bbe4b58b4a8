#include "panels/previews/PreviewCompactList.h"

#include "panels/host/PanelEnvironment.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/PreviewCompactRow.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quayline {

PreviewCompactList::PreviewCompactList(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setAlignment(Qt::AlignTop);
    connect(m_inputs.panel.get(), &PreviewCardPanelState::highlightInputsChanged, this, [this] {
        refreshRows();
        selectionMayHaveMoved();
    });
    connect(&m_scroll, &SpringValueAnimation::valueChanged, this, [this](double value) {
        if (m_scrollingArea) m_scrollingArea->verticalScrollBar()->setValue(int(std::lround(value)));
    });
    m_lastSelectedIndex = m_inputs.panel->keyboardSelectedIndex();
}

PreviewCompactList::~PreviewCompactList() = default;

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
    const bool windowsChanged = ids != idsOf(m_previews);
    // The first list is where the panel opens: it is not scrolled to.
    const bool first = !std::exchange(m_populated, true);
    m_previews = previews;
    if (windowsChanged) {
        // Rows follow their windows: a row that stays keeps its content.
        QList<PreviewCompactRow*> ordered;
        for (const WindowPreview& preview : previews) {
            PreviewCompactRow* row = rowForWindow(preview.windowId);
            if (row) m_rows.removeOne(row);
            ordered.append(row ? row : new PreviewCompactRow(m_inputs.panel, this));
        }
        // A row that goes may be the one whose click led here.
        for (PreviewCompactRow* gone : std::as_const(m_rows)) {
            gone->hide();
            gone->deleteLater();
        }
        while (QLayoutItem* item = m_layout->takeAt(0))
            delete item;
        m_rows = ordered;
        for (PreviewCompactRow* row : std::as_const(m_rows))
            m_layout->addWidget(row);
    }
    refreshRows();
    if (m_inputs.onRowLayoutChange) m_inputs.onRowLayoutChange(ids);
    if (windowsChanged && !first) scrollToSelection(false);
}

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
    const int centred = top.y() + row->height() / 2 - area->viewport()->height() / 2;
    const double target = std::clamp(centred, bar->minimum(), bar->maximum());
    m_scrollingArea = area;
    const std::optional<double> response = animated && m_inputs.panel->configuration().animationsEnabled
                                               ? SpringValueAnimation::scaledResponse(scrollResponse)
                                               : std::nullopt;
    if (!m_scroll.isMoving()) m_scroll.jumpTo(bar->value());
    m_scroll.animateTo(target, response, scrollDamping);
}

} // namespace quayline
