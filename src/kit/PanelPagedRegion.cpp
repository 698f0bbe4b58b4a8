#include "kit/PanelPagedRegion.h"

#include "core/SpringValueAnimation.h"
#include "kit/PageFlipScrollView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>

#include <algorithm>
#include <cmath>

namespace quayline {

struct PanelPagedRegion::PageView {
    int index = 0;
    QWidget* view = nullptr;
    QGraphicsOpacityEffect* effect = nullptr; // owned by the view
    std::unique_ptr<SpringValueAnimation> opacity;
    bool leaving = false;
    bool faded = false;

    ~PageView() {
        // A page may go while one of its own events runs (a click in it that turns the page).
        if (view) {
            view->hide();
            view->deleteLater();
        }
    }
};

PanelPagedRegion::PanelPagedRegion(int count, PageBinding page, std::shared_ptr<MutableBox<int>> pageCountStore,
                                   double gap, Content content, QWidget* parent)
    : QWidget(parent)
    , m_count(count)
    , m_page(std::move(page))
    , m_pageCountStore(std::move(pageCountStore))
    , m_gap(std::max(0.0, gap))
    , m_content(std::move(content))
    , m_pageArea(new QWidget(this))
    , m_scrollCapture(new PageFlipScrollView(m_pageArea)) {
    m_scrollCapture->onFlip = [this](int direction) { flip(direction); };
    m_pageArea->installEventFilter(this);
    refresh();
}

PanelPagedRegion::~PanelPagedRegion() = default;

std::optional<double> PanelPagedRegion::pageFlipAnimation() {
    return SpringValueAnimation::scaledResponse(pageFlipResponse, 2);
}

int PanelPagedRegion::shownPage() const {
    const int page = m_page.get ? m_page.get() : 0;
    return std::clamp(page, 0, pageCount() - 1);
}

QWidget* PanelPagedRegion::currentPageView() const {
    return m_pages.empty() ? nullptr : m_pages.back()->view;
}

PageBinding PanelPagedRegion::activeBinding() {
    return {[this] { return shownPage(); }, [this](int page) { setPage(page, pageFlipAnimation()); }};
}

void PanelPagedRegion::setPage(int page, std::optional<double> response) {
    if (m_page.set) m_page.set(page);
    present(shownPage(), response);
    if (m_pager) m_pager->refresh();
    layoutChildren();
}

void PanelPagedRegion::flip(int direction) {
    const int active = shownPage();
    const int next = std::clamp(active + direction, 0, std::max(pageCount() - 1, 0));
    if (next != active) activeBinding().set(next);
}

void PanelPagedRegion::setCount(int count) {
    if (count == m_count) return;
    m_count = count;
    countChanged();
}

void PanelPagedRegion::countChanged() {
    const int n = pageCount();
    if (m_pageCountStore) m_pageCountStore->value = n;
    // Only the upper bound: a page below 0 stays the owner's until the user pages.
    if (m_page.get && m_page.set && m_page.get() > n - 1) m_page.set(std::max(n - 1, 0));
    refresh();
}

void PanelPagedRegion::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_appeared) return;
    m_appeared = true;
    countChanged();
}

void PanelPagedRegion::refresh() {
    present(shownPage(), std::nullopt);
    const int n = pageCount();
    if (n >= 2 && !m_pager) {
        m_pager = new PanelPager(n, activeBinding(), this);
        m_pager->show();
    } else if (n < 2 && m_pager) {
        // Later: the count may drop from inside one of the pager's own clicks.
        m_pager->hide();
        m_pager->deleteLater();
        m_pager = nullptr;
    }
    if (m_pager) {
        m_pager->setCount(n);
        m_pager->refresh();
    }
    updateGeometry();
    layoutChildren();
}

void PanelPagedRegion::present(int page, std::optional<double> response) {
    if (!m_pages.empty() && m_pages.back()->index == page) return;
    // Back to a page that is still fading out: it turns round.
    auto kept = std::find_if(m_pages.begin(), m_pages.end(),
                             [page](const auto& shown) { return shown->index == page && !shown->faded; });
    std::unique_ptr<PageView> next;
    if (kept != m_pages.end()) {
        next = std::move(*kept);
        m_pages.erase(kept);
        next->leaving = false;
    } else {
        next = std::make_unique<PageView>();
        next->index = page;
        next->view = m_content ? m_content(page) : nullptr;
        if (!next->view) next->view = new QWidget;
        next->view->setParent(m_pageArea);
        next->effect = new QGraphicsOpacityEffect(next->view);
        next->effect->setOpacity(response ? 0 : 1);
        next->view->setGraphicsEffect(next->effect);
        next->opacity = std::make_unique<SpringValueAnimation>(response ? 0 : 1);
        PageView* shown = next.get();
        connect(shown->opacity.get(), &SpringValueAnimation::valueChanged, this, [this, shown](double value) {
            shown->effect->setOpacity(std::clamp(value, 0.0, 1.0));
            const bool resting = !shown->opacity->isMoving();
            // At rest and opaque the page draws straight.
            shown->effect->setEnabled(!(resting && !shown->leaving && value >= 1));
            if (resting && shown->leaving && !shown->faded) {
                shown->faded = true;
                shown->view->hide();
                dropFaded();
            }
        });
        next->view->show();
    }
    for (auto& shown : m_pages) {
        shown->leaving = true;
        shown->opacity->animateTo(0, response, pageFlipDamping);
    }
    next->view->raise();
    m_pages.push_back(std::move(next));
    m_pages.back()->opacity->animateTo(1, response, pageFlipDamping);
    layoutChildren();
}

void PanelPagedRegion::dropFaded() {
    // Later: a fade ends inside the animation's own signal, and maybe while present() walks the list.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const auto gone =
                std::remove_if(m_pages.begin(), m_pages.end(), [](const auto& shown) { return shown->faded; });
            m_pages.erase(gone, m_pages.end());
        },
        Qt::QueuedConnection);
}

int PanelPagedRegion::pageViewCount() const {
    return int(std::count_if(m_pages.begin(), m_pages.end(), [](const auto& shown) { return !shown->faded; }));
}

namespace {
// A page's size hint within its own minimum and maximum size.
QSize fittingSize(const QWidget& view) {
    return view.sizeHint().expandedTo(view.minimumSize()).boundedTo(view.maximumSize()).expandedTo({0, 0});
}
} // namespace

QSize PanelPagedRegion::pageHint() const {
    QSize hint(0, 0);
    for (const auto& shown : m_pages)
        if (!shown->faded) hint = hint.expandedTo(fittingSize(*shown->view));
    return hint;
}

int PanelPagedRegion::pagerPart() const {
    return m_pager ? int(std::lround(m_gap)) + PanelPager::stripHeight : 0;
}

QSize PanelPagedRegion::sizeHint() const {
    const QSize page = pageHint();
    const int pagerWidth = m_pager ? m_pager->sizeHint().width() : 0;
    return {std::max(page.width(), pagerWidth), page.height() + pagerPart()};
}

void PanelPagedRegion::layoutChildren() {
    const QSize page = pageHint();
    const int below = pagerPart();
    const int areaHeight = std::clamp(page.height(), 0, std::max(0, height() - below));
    const int areaWidth = std::min(page.width(), width());
    const int top = std::max(0, (height() - areaHeight - below) / 2);
    m_pageArea->setGeometry((width() - areaWidth) / 2, top, areaWidth, areaHeight);
    for (const auto& shown : m_pages) {
        const QSize size = fittingSize(*shown->view).boundedTo(m_pageArea->size());
        shown->view->setGeometry((areaWidth - size.width()) / 2, (areaHeight - size.height()) / 2, size.width(),
                                 size.height());
    }
    if (m_pager) {
        const int pagerWidth = std::min(width(), m_pager->sizeHint().width());
        m_pager->setGeometry((width() - pagerWidth) / 2, top + areaHeight + int(std::lround(m_gap)), pagerWidth,
                             PanelPager::stripHeight);
    }
}

void PanelPagedRegion::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

bool PanelPagedRegion::eventFilter(QObject* watched, QEvent* event) {
    // A page's own size hint changed.
    if (watched == m_pageArea && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        layoutChildren();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quayline
