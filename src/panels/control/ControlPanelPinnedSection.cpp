/*
 * Puts either the grid or the list into a collapsible section and tells the drawer how high that
 * content is. The style is read once, in the constructor, and m_content then points to whichever
 * view was made. An event filter on that view and the expansion signal both lead to
 * reportHeight(), while the shared page count is set to 1 whenever there is nothing to page
 * through.
 */
#include "panels/control/ControlPanelPinnedSection.h"

#include "kit/BooleanBinding.h"
#include "kit/PanelSection.h"
#include "model/DockItemIconMetrics.h"
#include "panels/control/ControlPanelPinnedGrid.h"
#include "panels/control/ControlPanelPinnedList.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

namespace quayline {

ControlPanelPinnedSection::ControlPanelPinnedSection(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {
    if (m_inputs.style == ControlPanelPinnedStyle::grid) {
        // The braces fill the view's inputs by position, so their order must match the struct's
        // fields.
        m_grid = new ControlPanelPinnedGrid(
            platform, {m_inputs.items, m_inputs.contentWidth, m_inputs.fillsAvailableHeight, m_inputs.page,
                       m_inputs.pageCountStore, m_inputs.canRemove, m_inputs.onLaunch, m_inputs.onRemove});
        m_content = m_grid;
    } else {
        m_list = new ControlPanelPinnedList(platform,
                                            {m_inputs.items, m_inputs.fillsAvailableHeight, m_inputs.canRemove,
                                             m_inputs.onLaunch, m_inputs.onRemove, DockItemIconMetrics::current()});
        m_content = m_list;
        // The list has no pages: keyboard paging sees one.
        if (m_inputs.pageCountStore) m_inputs.pageCountStore->value = 1;
    }
    // Installed before the section takes the content, so that resizes caused by placing it are
    // seen too.
    m_content->installEventFilter(this);
    m_section = new PanelSection(
        PanelSection::defaultSpacingMetrics(),
        QCoreApplication::translate("ControlPanelPinnedSection", "Pinned", "Control Center pinned items header"), true,
        false, QMarginsF(), m_inputs.isExpanded, m_content, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_section);
    if (m_inputs.isExpanded)
        connect(m_inputs.isExpanded, &BooleanBinding::valueChanged, this, [this](bool expanded) {
            // A collapsed section has no pages to turn. On expanding, the height is reported
            // directly, since the content may come back at its old size without a resize event.
            if (!expanded && m_inputs.pageCountStore) m_inputs.pageCountStore->value = 1;
            if (expanded) reportHeight();
        });
}

ControlPanelPinnedSection::~ControlPanelPinnedSection() = default;

bool ControlPanelPinnedSection::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::Resize) reportHeight();
    if (watched == m_content && event->type() == QEvent::Show && m_list && m_inputs.pageCountStore)
        m_inputs.pageCountStore->value = 1;
    // The filter only watches: it never consumes the content's events itself.
    return QWidget::eventFilter(watched, event);
}

void ControlPanelPinnedSection::reportHeight() {
    // Without a binding the section counts as expanded. While it is collapsed, or if the height is
    // 0, nothing is reported.
    if (m_inputs.isExpanded && !m_inputs.isExpanded->value()) return;
    const double height = m_content->height();
    if (height > 0 && m_inputs.onContentHeightChange) m_inputs.onContentHeightChange(height);
}

} // namespace quayline
