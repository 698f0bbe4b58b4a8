#pragma once

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quayline {

// The marketplace's card grid: as many columns of at least `minimumColumnWidth` as the width holds, sharing it
// evenly, the items in reading order, `spacing` apart both ways, every row as tall as a card. It is lazy: a card
// is made only when its row comes into view (within the scroll areas and windows around the grid), so a catalogue
// of thousands costs the cards of a screen or two. Cards that leave the view are kept, hidden, up to
// `keptCards`; the longest unseen go first.
class MarketplaceCardGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumColumnWidth = 200;
    static constexpr int spacing = 10;
    static constexpr std::size_t keptCards = 64;

    // Makes the card of an item (a number the owner gives); the grid owns what it returns.
    using CardMaker = std::function<QWidget*(std::size_t item)>;

    explicit MarketplaceCardGrid(QWidget* parent = nullptr);

    void setCardMaker(CardMaker maker);
    // Shows these items in this order. Cards already made for them are kept; the others are made when in view.
    void showItems(std::vector<std::size_t> items);
    // Deletes the card of that item, if made, for a later showing to make again.
    void forget(std::size_t item);
    // Deletes every card made and shows nothing (the items now name other things).
    void forgetAll();
    // The items got other numbers: each made card goes to its item's new number, or is deleted without one.
    void renumber(const std::function<std::optional<std::size_t>(std::size_t item)>& newNumber);

    const std::vector<std::size_t>& items() const { return m_items; }
    // The cards in view, in order.
    std::vector<QWidget*> cards() const;
    // The card of an item, when made; none otherwise.
    QWidget* card(std::size_t item) const;
    // How many cards exist now, shown or kept.
    std::size_t madeCount() const { return m_made.size(); }
    static int columnsFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Made {
        QWidget* card;
        std::list<std::size_t>::iterator lastSeen;
    };
    int columnWidth(int width) const;
    // The height of one row for the width: a card's, measured on one made for it.
    int rowHeight(int width) const;
    // The part of the grid that can be seen: inside every widget around it.
    QRect visibleArea() const;
    // Places the cards of the rows in view, making those missing, and hides the others.
    void arrange();
    void arrangeSoon();
    QWidget* make(std::size_t item) const;
    void drop(std::unordered_map<std::size_t, Made>::iterator made) const;
    void watchAncestors();

    CardMaker m_maker;
    std::vector<std::size_t> m_items;
    // Made cards by item, and the items from least to most recently in view.
    mutable std::unordered_map<std::size_t, Made> m_made;
    mutable std::list<std::size_t> m_seenOrder;
    std::vector<QWidget*> m_inView;
    mutable int m_measuredWidth = -1;
    mutable int m_measuredHeight = 0;
    bool m_arrangeQueued = false;
    std::vector<QPointer<QWidget>> m_watched;
};

} // namespace quayline
