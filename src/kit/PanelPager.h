#pragma once

#include <QWidget>

#include <functional>
#include <vector>

namespace quayline {

class PanelPagerChevron;
class SpringValueAnimation;

// A two-way binding to a page index that someone else keeps.
struct PageBinding {
    std::function<int()> get;
    std::function<void(int)> set;
};

// The pager strip under a paged region: a previous and a next chevron around one dot per page, the current page's
// dot wide and strong. A click on a dot or a chevron writes the page through the binding.
class PanelPager : public QWidget {
    Q_OBJECT

public:
    static constexpr int stripHeight = 22;
    static constexpr int spacing = 8;
    static constexpr int dotSpacing = 5;
    static constexpr double dotHeight = 4;
    static constexpr double dotFrameHeight = 18;
    static constexpr double activeDotWidth = 16;
    static constexpr double dotWidth = 6;
    static constexpr double activeDotOpacity = 0.85;
    static constexpr double dotOpacity = 0.28;
    static constexpr double dotResponse = 0.2;
    static constexpr double dotDamping = 0.85;

    PanelPager(int count, PageBinding active, QWidget* parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);
    // Takes up a page the binding's owner changed: the dots move to it.
    void refresh();

    PanelPagerChevron* previousChevron() const { return m_previous; }
    PanelPagerChevron* nextChevron() const { return m_next; }
    // Where dot `i` takes clicks, and its look, as drawn now.
    QRectF dotFrame(int i) const;
    double dotOpacityAt(int i) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int active() const;
    void write(int page);
    // How far dot `i` has gone towards being the current one, 0 to 1.
    double weight(int i) const;
    double dotsWidth() const;
    double rowLeft() const;
    int dotAt(const QPointF& point) const;
    void place();
    void rebuildDots();

    int m_count;
    PageBinding m_active;
    int m_shownActive = -1;
    int m_pressedDot = -1;
    PanelPagerChevron* m_previous;
    PanelPagerChevron* m_next;
    std::vector<SpringValueAnimation*> m_dots;
};

} // namespace quayline
