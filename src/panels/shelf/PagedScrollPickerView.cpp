/*
 * Builds a fixed list of rows from the items of a paged control's source and marks the one the
 * scroll state points at. The rows are made once in the constructor; after that only the selection
 * changes. Each signal of the scroll state runs refresh, which asks isRowSelected for every row
 * and repaints those whose answer changed. The panel host makes these views through the factory
 * given in registerWith.
 */
#include "panels/shelf/PagedScrollPickerView.h"

#include "dock/magnification/PagedScrollState.h"
#include "kit/DockCardBackground.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelLayout.h"
#include "kit/PanelSection.h"
#include "model/CustomIconManager.h"
#include "panelhost/PanelCoordinator.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

// An item's picture in a row's icon slot.
class ItemPicture : public QWidget {
public:
    ItemPicture(SharedIconImage image, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_image(std::move(image)) {
        // Lets the mouse through to the row the picture lies on.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_image || m_image->isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Fits the whole picture without distortion and centres it: 44 by 22 pixels in a 22 by 22
        // widget become 22 by 11, drawn at y 5.5.
        const QSizeF fitted = m_image->pixels.size().scaled(size(), Qt::KeepAspectRatio).toSizeF();
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(target, m_image->pixels);
    }

private:
    SharedIconImage m_image;
};

// A custom icon wins when its path is set and the image loads; otherwise the item's own icon is
// used. That may be null, and ItemPicture then paints nothing.
SharedIconImage pictureOf(const PagedDockControlItem& item) {
    if (item.customIconPath)
        if (std::optional<IconImage> custom = CustomIconManager::image(*item.customIconPath))
            return std::make_shared<const IconImage>(std::move(*custom));
    return item.icon;
}

} // namespace

// A row with the selection card behind it.
class PagedScrollPickerView::Row : public QWidget {
public:
    // The layout has no margins, so the action row covers this widget fully. The action passed to
    // it is empty, since a click has nothing to do here.
    Row(const PagedDockControlItem& item, const PanelSpacingMetrics& metrics, QWidget* parent)
        : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        DrawerActionRow::Options options;
        options.iconSize = 22;
        options.iconScale = 1;
        options.iconView = new ItemPicture(pictureOf(item));
        layout->addWidget(new DrawerActionRow(
            item.name, std::nullopt, metrics, [] {}, std::move(options), this));
    }

    // Written by refresh, which must also call update(), as setting the flag alone repaints
    // nothing.
    bool selected = false;

protected:
    void paintEvent(QPaintEvent*) override {
        // Qt paints a parent before its children, which puts the card behind the picture and the
        // name.
        if (!selected) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        DockCardBackground::Inputs card;
        card.state = DockCardState::pendingSelection;
        card.cornerRadius = selectedCardRadius();
        DockCardBackground::paintCached(painter, QRectF(rect()), card, DockCardBackground::Colors::of(palette()));
    }
};

PagedScrollPickerView::PagedScrollPickerView(PagedPickerPanelSource source, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_metrics(PanelSection::defaultSpacingMetrics()) {
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const PagedDockControlItem& item : m_source.items) {
        auto* row = new Row(item, m_metrics, column);
        rows->addWidget(row, 0, Qt::AlignHCenter);
        // Kept in item order, so an index into m_rows is also an index into m_source.items. The
        // widgets belong to the column.
        m_rows.push_back(row);
    }
    auto* section = new PanelSection(m_metrics, std::nullopt, false, false, std::nullopt, nullptr, column);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PanelLayout(m_metrics, panelWidth, panelWidth, {section}));
    setMaximumHeight(int(panelMaxHeight));
    // The state may be null: the list still shows, with no row ever selected. All three signals
    // matter, as the selection depends on the position and on whether paging is active.
    if (PagedScrollState* state = m_source.state) {
        connect(state, &PagedScrollState::positionChanged, this, [this] { refresh(); });
        connect(state, &PagedScrollState::isActiveChanged, this, [this] { refresh(); });
        connect(state, &PagedScrollState::itemCountChanged, this, [this] { refresh(); });
    }
    // Picks up a scroll already under way when the panel opens, since the signals tell only of
    // later changes.
    refresh();
}

// The factory captures nothing and copies the source it is given, so it does not depend on any
// existing picker.
void PagedScrollPickerView::registerWith(PanelCoordinator& host) {
    host.registerContentFor<PagedPickerPanelSource>(
        QString::fromLatin1(PagedPickerPanelSource::panelKind),
        [](const PagedPickerPanelSource& source) { return new PagedScrollPickerView(source); });
}

int PagedScrollPickerView::rowIndex(const std::vector<PagedDockControlItem>& items, const QString& id) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.id == id; });
    return found == items.end() ? 0 : int(found - items.begin());
}

double PagedScrollPickerView::selectedCardRadius() {
    // A panel radius of 20 gives 10, while 12 would give 2 and is raised to 6.
    return std::max(SettingsStore::read(SettingsKeys::panelCornerRadius()) - 10, 6.0);
}

bool PagedScrollPickerView::isRowSelected(int row) const {
    const PagedScrollState* state = m_source.state;
    if (!state || !state->isActive() || row < 0 || row >= int(m_source.items.size())) return false;
    // Compares the first index of the row's id, not the row number. With ids a, b, b and current
    // index 1, rows 1 and 2 both resolve to 1 and light up.
    return rowIndex(m_source.items, m_source.items[std::size_t(row)].id) == state->currentIndex();
}

QWidget* PagedScrollPickerView::rowWidget(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[std::size_t(row)] : nullptr;
}

void PagedScrollPickerView::refresh() {
    for (int i = 0; i < rowCount(); ++i) {
        Row* row = m_rows[std::size_t(i)];
        const bool selected = isRowSelected(i);
        // Skips unchanged rows: moving from one item to the next repaints just the row left and
        // the row entered, though this runs on every position change.
        if (row->selected == selected) continue;
        row->selected = selected;
        row->update();
    }
}

} // namespace quayline
