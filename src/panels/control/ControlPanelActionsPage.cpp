/*
 * Lays action items out in pages of two columns and rebuilds those pages when the height changes
 * how many lines fit. The constructor sets up an area inside a section, and rebuild fills it with
 * a paged region that calls makePage for a page's view. The line count in m_rows drives both the
 * number of pages and the slice of items a page takes, so it must be set before rebuild. The page
 * index and page count live outside, with whoever supplied the inputs.
 */
#include "panels/control/ControlPanelActionsPage.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelPagedRegion.h"
#include "kit/PanelSection.h"
#include "kit/WidgetTextStyle.h"
#include "panels/control/ControlPanelActionsBackRow.h"
#include "panels/control/ControlPanelQuickActionsStrip.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

// Tries without a pager first and gives up its 26 points only if the items need several pages. Ten
// items are 5 lines: at height 160 and rows of 30 all 5 fit, so the result is 5; at height 100
// only 3 fit, so it becomes ⌊74 / 30⌋ = 2.
int ControlPanelActionsPage::rowsPerPage(int itemCount, double offeredHeight, double rowHeight) {
    const int lines = (itemCount + 1) / 2;
    // A row height of zero or less counts as everything fitting, which also makes the function
    // return before the division further down.
    const int fit = std::max(1, rowHeight <= 0 ? lines : int(std::floor(offeredHeight / rowHeight)));
    if (lines == 0) return 1;
    if ((lines + fit - 1) / fit < 2) return std::min(std::max(1, lines), fit);
    return std::min(lines, std::max(1, int(std::floor((offeredHeight - 22 - 4) / rowHeight))));
}

ControlPanelActionsPage::ControlPanelActionsPage(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_inputs.isHome) {
        m_backRow = new ControlPanelActionsBackRow(int(m_inputs.items.size()), m_inputs.onBack, this);
        layout->addWidget(m_backRow);
    }
    m_area = new QWidget;
    m_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* areaLayout = new QVBoxLayout(m_area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    std::optional<QString> header;
    if (m_inputs.isHome)
        header = QCoreApplication::translate("ControlPanelActionsPage", "Quick Actions",
                                             "Control Center quick actions page title");
    auto* section = new PanelSection(PanelSection::defaultSpacingMetrics(), header, false, false, std::nullopt, nullptr,
                                     m_area, this);
    layout->addWidget(section, 1);
    // The area has no laid-out height yet, so this is a first estimate that resizeEvent corrects.
    m_rows = rowsPerPage(int(m_inputs.items.size()), m_area->height(), DrawerActionRow::standardHeight());
    rebuild();
}

ControlPanelActionsPage::~ControlPanelActionsPage() = default;

void ControlPanelActionsPage::rebuild() {
    // The old region must go before the new one joins the same layout; on the first call the
    // pointer is null and nothing happens.
    delete m_region;
    const int perPage = std::max(1, m_rows * 2);
    const int count = (int(m_inputs.items.size()) + perPage - 1) / perPage;
    m_region = new PanelPagedRegion(
        count, m_inputs.page, m_inputs.pageCountStore, 4, [this](int page) { return makePage(page); }, m_area);
    m_area->layout()->addWidget(m_region);
    // With no items the count is 0, but the store still gets 1.
    if (m_inputs.pageCountStore) m_inputs.pageCountStore->value = std::max(count, 1);
    // A child added to a parent already on screen stays hidden until it is shown.
    if (m_area->isVisible()) m_region->show();
}

void ControlPanelActionsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int rows = rowsPerPage(int(m_inputs.items.size()), m_area->height(), DrawerActionRow::standardHeight());
    // A resize that leaves the line count alone keeps the region and its views.
    if (rows == m_rows) return;
    m_rows = rows;
    rebuild();
}

QWidget* ControlPanelActionsPage::makePage(int page) {
    auto* view = new QWidget;
    auto* grid = new QGridLayout(view);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    const int perPage = std::max(1, m_rows * 2);
    // Both ends are clamped to the item count, so a page past the end gives an empty grid.
    const int first = std::min(int(m_inputs.items.size()), page * perPage);
    const int last = std::min(int(m_inputs.items.size()), (page + 1) * perPage);
    for (int index = first; index < last; ++index) {
        const ActionButtonItem& item = m_inputs.items[size_t(index)];
        DrawerActionRow::Options options;
        options.iconTint = ControlPanelQuickActionsStrip::tintOf(item);
        options.iconScale = item.iconScale.value_or(1);
        if (const auto files = ControlPanelQuickActionsStrip::infoCountOf(item, m_inputs.fileTrayState)) {
            auto* count = new QLabel(SafeLocalizedFormat::format("%lld", *files));
            QFont font = widgetFont(WidgetTextStyle::caption2, QFont::Bold, count->font());
            font.setStyleHint(QFont::Monospace);
            count->setFont(font);
            QPalette palette = count->palette();
            palette.setColor(QPalette::WindowText, widgetForeground(palette, WidgetForeground::secondary));
            count->setPalette(palette);
            options.trailing = count;
        }
        auto* row = new DrawerActionRow(
            item.displayTitle(), ControlPanelQuickActionsStrip::symbolOf(item), PanelSection::defaultSpacingMetrics(),
            [this, item] { ControlPanelQuickActionsStrip::perform(item, m_inputs.expansion, m_inputs.onDismiss); },
            options);
        const int at = index - first;
        grid->addWidget(row, at / 2, at % 2);
    }
    // An empty stretching line below the last one takes the spare height and keeps the rows at the
    // top.
    grid->setRowStretch(grid->rowCount(), 1);
    return view;
}

std::vector<DrawerActionRow*> ControlPanelActionsPage::visibleRows() const {
    std::vector<DrawerActionRow*> rows;
    if (QWidget* page = m_region ? m_region->currentPageView() : nullptr)
        for (DrawerActionRow* row : page->findChildren<DrawerActionRow*>())
            rows.push_back(row);
    return rows;
}

} // namespace quayline
