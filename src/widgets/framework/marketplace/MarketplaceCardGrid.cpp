/*
 * Lays out equal cards in rows and makes widgets just for the rows in or near view. New items,
 * resizes, layout requests and moves of the widgets around the grid lead to arrange(), which finds
 * those rows, makes or reuses their cards, hides those that left and drops the longest unseen.
 * Each made card has an entry in m_made and a node in m_seenOrder, tied by the stored iterator, so
 * make() and drop() change both together. Height queries share one cached measurement, kept until
 * the card width changes or a reset.
 */
#include "widgets/framework/marketplace/MarketplaceCardGrid.h"

#include <QEvent>

#include <algorithm>
#include <unordered_set>

namespace quayline {

MarketplaceCardGrid::MarketplaceCardGrid(QWidget* parent)
    : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MarketplaceCardGrid::setCardMaker(CardMaker maker) {
    m_maker = std::move(maker);
}

// Cards are found by item number, so one made for an earlier list serves again when its number
// returns. The height follows the item count, hence updateGeometry().
void MarketplaceCardGrid::showItems(std::vector<std::size_t> items) {
    m_items = std::move(items);
    arrange();
    updateGeometry();
}

// The card leaves m_inView before drop(), or arrange() would later touch a deleted widget. If the
// item is still listed and near view, arrange() makes its card anew at once.
void MarketplaceCardGrid::forget(std::size_t item) {
    const auto made = m_made.find(item);
    if (made == m_made.end()) return;
    std::erase(m_inView, made->second.card);
    drop(made);
    arrange();
}

void MarketplaceCardGrid::forgetAll() {
    m_items.clear();
    m_inView.clear();
    while (!m_made.empty())
        drop(m_made.begin());
    // The next items may have cards of another height, so the old measurement must not answer for
    // them.
    m_measuredWidth = -1;
    arrange();
    updateGeometry();
}

// m_items keeps the old numbers, so showItems() has to follow with the new ones. When two items
// get the same number, the one met first keeps its card and the other's is dropped.
void MarketplaceCardGrid::renumber(const std::function<std::optional<std::size_t>(std::size_t item)>& newNumber) {
    std::unordered_map<std::size_t, Made> renumbered;
    for (auto made = m_made.begin(); made != m_made.end();) {
        const std::optional<std::size_t> number = newNumber(made->first);
        if (!number || renumbered.count(*number)) {
            std::erase(m_inView, made->second.card);
            // Step on before the entry goes: erasing invalidates the iterator to it.
            const auto gone = made++;
            drop(gone);
            continue;
        }
        *made->second.lastSeen = *number;
        // The list node was rewritten in place, so the copied iterator stays valid and the order
        // of last viewing survives.
        renumbered.emplace(*number, made->second);
        ++made;
    }
    m_made = std::move(renumbered);
}

std::vector<QWidget*> MarketplaceCardGrid::cards() const {
    return m_inView;
}

QWidget* MarketplaceCardGrid::card(std::size_t item) const {
    const auto made = m_made.find(item);
    return made == m_made.end() ? nullptr : made->second.card;
}

// n columns need n - 1 gaps, so one gap is added to the width before dividing: 620 gives 630 / 210
// = 3 columns, 619 gives 2.
int MarketplaceCardGrid::columnsFor(int width) {
    return std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
}

int MarketplaceCardGrid::columnWidth(int width) const {
    const int columns = columnsFor(width);
    // At width 620 this is (620 - 20) / 3 = 200. A grid narrower than one column keeps a card of
    // 200, which then runs past its edge.
    return std::max(minimumColumnWidth, (width - spacing * (columns - 1)) / columns);
}

// Const, with the bookkeeping mutable, because a height query may need a first card to measure.
QWidget* MarketplaceCardGrid::make(std::size_t item) const {
    if (const auto made = m_made.find(item); made != m_made.end()) return made->second.card;
    QWidget* card = m_maker ? m_maker(item) : nullptr;
    if (!card) card = new QWidget;
    // Hidden explicitly, so that showing the grid does not show a card arrange() has not placed
    // yet.
    card->hide();
    card->setParent(const_cast<MarketplaceCardGrid*>(this));
    m_seenOrder.push_back(item);
    m_made.emplace(item, Made{card, std::prev(m_seenOrder.end())});
    return card;
}

// The caller must already have taken the card out of m_inView. The list node goes first, as it is
// reached through the map entry.
void MarketplaceCardGrid::drop(std::unordered_map<std::size_t, Made>::iterator made) const {
    m_seenOrder.erase(made->second.lastSeen);
    QWidget* card = made->second.card;
    m_made.erase(made);
    // Later: the card may be running the click that changed what is shown. Until then nothing finds it by name.
    card->hide();
    card->setObjectName(QString());
    for (QObject* inner : card->findChildren<QObject*>())
        inner->setObjectName(QString());
    card->deleteLater();
}

// The cache goes by card width: grids 620 and 622 wide both have cards of 200 and share one
// measurement. Without a card or an item to measure the answer is 0.
int MarketplaceCardGrid::rowHeight(int width) const {
    const int cardWidth = columnWidth(width);
    if (cardWidth == m_measuredWidth) return m_measuredHeight;
    // Every card has the same layout, and so the same height for a width: one tells.
    QWidget* sample = nullptr;
    if (!m_inView.empty())
        sample = m_inView.front();
    else if (!m_made.empty())
        sample = m_made.begin()->second.card;
    else if (!m_items.empty())
        sample = make(m_items.front());
    if (!sample) return 0;
    const int height = sample->hasHeightForWidth() ? sample->heightForWidth(cardWidth) : sample->sizeHint().height();
    m_measuredWidth = cardWidth;
    m_measuredHeight = std::max(height, sample->minimumSizeHint().height());
    return m_measuredHeight;
}

int MarketplaceCardGrid::heightForWidth(int width) const {
    if (m_items.empty()) return 0;
    const int columns = columnsFor(width);
    // Rounded up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows. The last row has no gap below
    // it, so one spacing comes off.
    const int rows = int((m_items.size() + std::size_t(columns) - 1) / std::size_t(columns));
    return rows * (rowHeight(width) + spacing) - spacing;
}

QSize MarketplaceCardGrid::sizeHint() const {
    const int width = std::max(this->width(), minimumColumnWidth);
    return {width, heightForWidth(width)};
}

QSize MarketplaceCardGrid::minimumSizeHint() const {
    return {minimumColumnWidth, 0};
}

QRect MarketplaceCardGrid::visibleArea() const {
    QRect area = rect();
    for (const QWidget* around = parentWidget(); around && !area.isEmpty(); around = around->parentWidget()) {
        // The ancestor's rectangle in the grid's own coordinates; a part scrolled out of a
        // viewport is cut off here.
        area &= QRect(mapFrom(around, QPoint(0, 0)), around->size());
        if (around->isWindow()) break;
    }
    return area;
}

void MarketplaceCardGrid::arrange() {
    std::vector<QWidget*> inView;
    const QRect area = visibleArea();
    if (!m_items.empty() && !area.isEmpty()) {
        const int columns = columnsFor(width());
        const int cardWidth = columnWidth(width());
        const int step = rowHeight(width()) + spacing;
        // Half a view more on either side, so that a scroll finds its next cards made.
        const int ahead = std::max(area.height() / 2, step);
        const int rows = int((m_items.size() + std::size_t(columns) - 1) / std::size_t(columns));
        // With steps of 110 and a view from 400 to 699, `ahead` is 150: rows (400 - 150) / 110 = 2
        // to (699 + 150) / 110 = 7, clamped to those that exist.
        const int first = std::clamp((area.top() - ahead) / std::max(step, 1), 0, rows - 1);
        const int last = std::clamp((area.bottom() + ahead) / std::max(step, 1), 0, rows - 1);
        for (int row = first; row <= last; ++row) {
            for (int column = 0; column < columns; ++column) {
                const std::size_t index = std::size_t(row) * std::size_t(columns) + std::size_t(column);
                if (index >= m_items.size()) break;
                QWidget* card = make(m_items[index]);
                const auto made = m_made.find(m_items[index]);
                // Splicing moves the node without invalidating its iterator; cards in view gather
                // at the back and the longest unseen stays in front.
                m_seenOrder.splice(m_seenOrder.end(), m_seenOrder, made->second.lastSeen);
                card->setGeometry(column * (cardWidth + spacing), row * step, cardWidth, step - spacing);
                inView.push_back(card);
            }
        }
    }
    const std::unordered_set<QWidget*> shown(inView.begin(), inView.end());
    for (QWidget* card : m_inView)
        if (!shown.count(card)) card->hide();
    for (QWidget* card : inView)
        card->show();
    m_inView = std::move(inView);
    // The longest unseen cards go once more are kept than allowed.
    while (m_made.size() > std::max(keptCards, m_inView.size())) {
        const auto oldest = m_made.find(m_seenOrder.front());
        // Cards in view were moved to the back, so one at the front means nothing unseen is left
        // to drop.
        if (shown.count(oldest->second.card)) break;
        drop(oldest);
    }
}

// Old filters come off first, since the grid may have moved to another parent; QPointer skips
// ancestors already deleted.
void MarketplaceCardGrid::watchAncestors() {
    for (const QPointer<QWidget>& watched : m_watched)
        if (watched) watched->removeEventFilter(this);
    m_watched.clear();
    for (QWidget* around = parentWidget(); around; around = around->parentWidget()) {
        around->installEventFilter(this);
        m_watched.emplace_back(around);
        if (around->isWindow()) break;
    }
}

void MarketplaceCardGrid::resizeEvent(QResizeEvent*) {
    arrange();
}

void MarketplaceCardGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchAncestors();
    arrange();
}

bool MarketplaceCardGrid::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // A card that changed its size asks for the rows again.
        m_measuredWidth = -1;
        arrange();
        updateGeometry();
        break;
    case QEvent::ParentChange:
        // A hidden grid needs nothing here: showEvent() sets the filters later.
        if (isVisible()) watchAncestors();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool MarketplaceCardGrid::eventFilter(QObject* watched, QEvent* event) {
    // A scroll moves the content around the grid; a window or view that grows shows more of it.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible()) arrange();
    return QWidget::eventFilter(watched, event);
}

} // namespace quayline
