#pragma once

#include "core/MutableBox.h"
#include "kit/PanelPager.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quayline {

class PageFlipScrollView;
class SpringValueAnimation;

// Shows one page of a panel's content at a time: a page change cross-fades the old page out and the new one in,
// the wheel or a trackpad swipe over the page turns pages, and from two pages on a pager strip sits `gap` points
// under the page. The current page belongs to the owner (through `page`); the region only shows it, limited to
// the pages there are, and moves it back when the pages shrink below it.
class PanelPagedRegion : public QWidget {
    Q_OBJECT

public:
    // Builds the view of one page; the region owns it from then on.
    using Content = std::function<QWidget*(int page)>;

    static constexpr double pageFlipResponse = 0.25;
    static constexpr double pageFlipDamping = 0.85;

    PanelPagedRegion(int count, PageBinding page, std::shared_ptr<MutableBox<int>> pageCountStore, double gap,
                     Content content, QWidget* parent = nullptr);
    ~PanelPagedRegion() override;

    void setCount(int count);
    // Takes up a page the owner changed itself, without the page-flip animation.
    void refresh();

    // The pages shown (at least one) and the one shown now.
    int pageCount() const { return std::max(m_count, 1); }
    int shownPage() const;
    // The view of the shown page, and how many page views are up (more than one while a cross-fade runs).
    QWidget* currentPageView() const;
    int pageViewCount() const;
    // The pager strip, or none below two pages.
    PanelPager* pager() const { return m_pager; }
    QWidget* pageArea() const { return m_pageArea; }
    // The binding the pager and the wheel turn pages through: it reads the shown page and writes with the
    // page-flip animation.
    PageBinding activeBinding();

    // The page flip's spring response at the stored animation speed s: the flip is scaled once when it is made
    // and again by the block that plays it, so it runs at s × s; none from 3.99 on.
    static std::optional<double> pageFlipAnimation();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PageView;

    void setPage(int page, std::optional<double> response);
    void flip(int direction);
    void countChanged();
    void present(int page, std::optional<double> response);
    void dropFaded();
    void layoutChildren();
    QSize pageHint() const;
    int pagerPart() const;

    int m_count;
    PageBinding m_page;
    std::shared_ptr<MutableBox<int>> m_pageCountStore;
    double m_gap;
    Content m_content;
    bool m_appeared = false;
    QWidget* m_pageArea;
    PageFlipScrollView* m_scrollCapture;
    PanelPager* m_pager = nullptr;
    // The page shown last; those before it are fading out.
    std::vector<std::unique_ptr<PageView>> m_pages;
};

} // namespace quayline
