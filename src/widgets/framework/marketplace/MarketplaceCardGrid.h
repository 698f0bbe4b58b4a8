#pragma once

#include <QWidget>

#include <vector>

namespace quayline {

// The marketplace's card grid: as many columns of at least `minimumColumnWidth` as the width holds, sharing
// it evenly, the cards in reading order, `spacing` apart both ways, each row as tall as its tallest card.
class MarketplaceCardGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumColumnWidth = 200;
    static constexpr int spacing = 10;

    explicit MarketplaceCardGrid(QWidget* parent = nullptr);

    // The grid takes the cards, replacing those it had, and shows them all in this order.
    void setCards(std::vector<QWidget*> cards);
    // Shows only these of its cards, in this order; the others stay, hidden, for a later showing.
    void showCards(std::vector<QWidget*> cards);
    // The cards shown, in order.
    const std::vector<QWidget*>& cards() const { return m_shown; }
    static int columnsFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Places the cards for the width when `place`; the height they take either way.
    int arrange(int width, bool place) const;

    std::vector<QWidget*> m_cards;
    std::vector<QWidget*> m_shown;
};

} // namespace quayline
