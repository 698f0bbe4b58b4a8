#include "widgets/framework/marketplace/MarketplaceCardGrid.h"

#include <QEvent>

#include <algorithm>

namespace quayline {

MarketplaceCardGrid::MarketplaceCardGrid(QWidget* parent)
    : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MarketplaceCardGrid::setCards(std::vector<QWidget*> cards) {
    for (QWidget* card : m_cards)
        if (std::find(cards.begin(), cards.end(), card) == cards.end()) delete card;
    m_cards = std::move(cards);
    for (QWidget* card : m_cards)
        card->setParent(this);
    showCards(m_cards);
}

void MarketplaceCardGrid::showCards(std::vector<QWidget*> cards) {
    std::erase_if(cards,
                  [this](QWidget* card) { return std::find(m_cards.begin(), m_cards.end(), card) == m_cards.end(); });
    for (QWidget* card : m_cards)
        if (std::find(cards.begin(), cards.end(), card) == cards.end()) card->hide();
    m_shown = std::move(cards);
    for (QWidget* card : m_shown)
        card->show();
    arrange(width(), true);
    updateGeometry();
}

int MarketplaceCardGrid::columnsFor(int width) {
    return std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
}

int MarketplaceCardGrid::arrange(int width, bool place) const {
    if (m_shown.empty()) return 0;
    const int columns = columnsFor(width);
    const int columnWidth = std::max(minimumColumnWidth, (width - spacing * (columns - 1)) / columns);
    int top = 0;
    for (std::size_t start = 0; start < m_shown.size(); start += std::size_t(columns)) {
        const std::size_t end = std::min(m_shown.size(), start + std::size_t(columns));
        int rowHeight = 0;
        for (std::size_t i = start; i < end; ++i) {
            const QWidget* card = m_shown[i];
            const int height =
                card->hasHeightForWidth() ? card->heightForWidth(columnWidth) : card->sizeHint().height();
            rowHeight = std::max(rowHeight, std::max(height, card->minimumSizeHint().height()));
        }
        if (place) {
            int left = 0;
            for (std::size_t i = start; i < end; ++i) {
                m_shown[i]->setGeometry(left, top, columnWidth, rowHeight);
                left += columnWidth + spacing;
            }
        }
        top += rowHeight + spacing;
    }
    return top - spacing;
}

int MarketplaceCardGrid::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize MarketplaceCardGrid::sizeHint() const {
    const int width = std::max(this->width(), minimumColumnWidth);
    return {width, arrange(width, false)};
}

QSize MarketplaceCardGrid::minimumSizeHint() const {
    return {minimumColumnWidth, 0};
}

void MarketplaceCardGrid::resizeEvent(QResizeEvent*) {
    arrange(width(), true);
}

bool MarketplaceCardGrid::event(QEvent* event) {
    // A card that changed its size asks for the rows again.
    if (event->type() == QEvent::LayoutRequest) {
        arrange(width(), true);
        updateGeometry();
    }
    return QWidget::event(event);
}

} // namespace quayline
