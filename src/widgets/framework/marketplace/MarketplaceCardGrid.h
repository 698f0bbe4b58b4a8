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

    // The grid takes the cards, replacing those it had.
    void setCards(std::vector<QWidget*> cards);
    const std::vector<QWidget*>& cards() const { return m_cards; }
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
};

} // namespace quayline
