/*
 * Shows a sideways scroll view in a real window and checks its geometry, scroll bars, wheel
 * handling and pixels. The fixture's persistent object gets its content from a builder that counts
 * its runs and remembers the latest row, and open() creates the view, sizes it and lets the layout
 * settle. Tests then read the result, add blocks to the row or have update() rebuild it. The
 * expected numbers follow from blocks 60 wide in a view 300 wide: five fit exactly, and eight make
 * 480 and leave 180 to scroll.
 */
#include "kit/HorizontalScrollView.h"
#include "kit/PersistentHorizontalScrollView.h"

#include "support/WaitUntil.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace quayline {
namespace {

constexpr int blockWidth = 60;
constexpr int rowHeight = 30;
constexpr int viewWidth = 300;

QWidget* block() {
    auto* block = new QWidget;
    block->setFixedSize(blockWidth, rowHeight);
    return block;
}

// A row of `blocks` transparent blocks, each 60 × 30, with no gaps.
QWidget* row(int blocks) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < blocks; ++i)
        layout->addWidget(block());
    return row;
}

// Painted red by hand, so that a child filling itself from the inherited palette would not show red.
class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

class HorizontalScrollViewTest : public ::testing::Test {
protected:
    // Read by the builder each time it runs, so a test sets it before open() or update() for it to
    // take effect.
    int blocks = 3;
    int builds = 0;
    // Guarded, so it turns null when the row is destroyed instead of dangling.
    QPointer<QWidget> latest;
    PersistentHorizontalScrollView persistent{[this] {
        ++builds;
        latest = row(blocks);
        return latest.data();
    }};
    // Declared after the persistent object, so it is destroyed first.
    Window window;
    HorizontalScrollView* view = nullptr;

    // Shows the view 300 wide at the height it asks for, less `shorter`.
    void open(int shorter = 0) {
        view = persistent.create(&window);
        view->setGeometry(0, 0, viewWidth, persistent.sizeFor(*view, viewWidth).height() - shorter);
        window.resize(viewWidth, 200);
        window.show();
        // Lets pending show and layout events run, so that sizes and scroll ranges are settled
        // before a test reads them.
        QCoreApplication::processEvents();
    }
    // (0, 0) at rest; scrolling by 120 moves the content's origin to (-120, 0).
    QPoint contentOffset() const { return latest->mapTo(view->viewport(), QPoint(0, 0)); }
    // Whether the view took the wheel (one it leaves goes on to what holds it).
    bool wheel(QPoint angleDelta) {
        // The pixel delta is empty, so only the angle counts. It is in eighths of a degree, and
        // 120 is one notch of a common wheel.
        QWheelEvent event(QPointF(10, 10), view->viewport()->mapToGlobal(QPointF(10, 10)), {}, angleDelta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
        return event.isAccepted();
    }
};

struct Fit {
    const char* name;
    int blocks;
    // The larger of the view's width and the row's: 300 for three blocks, 480 for eight.
    int documentWidth;
    bool scrollBarShows;
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in
// ::testing::Test as a second base.
class HorizontalScrollViewFit : public HorizontalScrollViewTest, public ::testing::WithParamInterface<Fit> {};

TEST_P(HorizontalScrollViewFit, stretches_a_narrow_row_scrolls_a_wide_one_and_always_reserves_the_scroll_bar) {
    blocks = GetParam().blocks;
    open();
    const int fittingHeight = blocks ? rowHeight : 0;

    EXPECT_EQ(view->widget()->size(), QSize(GetParam().documentWidth, fittingHeight));
    EXPECT_EQ(latest->width(), GetParam().documentWidth) << "the content fills the document";
    EXPECT_EQ(view->horizontalScrollBar()->isVisible(), GetParam().scrollBarShows);
    // 480 - 300 = 180 for the wide row, and 0 for the rows stretched to the view's own width.
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), GetParam().documentWidth - viewWidth);
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);

    const int scrollBarHeight = view->horizontalScrollBar()->sizeHint().height();
    ASSERT_GT(scrollBarHeight, 0);
    // With no width proposed the answer is the row's natural width, 180 for three blocks, although
    // the document on screen is stretched to 300. The height includes the scroll bar even when it
    // is hidden.
    EXPECT_EQ(persistent.sizeFor(*view, std::nullopt), QSize(blocks * blockWidth, fittingHeight + scrollBarHeight));
    EXPECT_EQ(persistent.sizeFor(*view, 250), QSize(250, fittingHeight + scrollBarHeight));
    EXPECT_EQ(view->sizeHint(), persistent.sizeFor(*view, std::nullopt));

    // The view and its document draw nothing of their own: the window shows through around the blocks.
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    if (!GetParam().scrollBarShows) {
        EXPECT_EQ(shown.pixelColor(viewWidth - 2, view->height() - 2), QColor(Qt::red)) << "the reserved room is bare";
    }
}

// "Exact" is the boundary: 5 × 60 = 300 fills the view without bringing up the bar.
INSTANTIATE_TEST_SUITE_P(Rows, HorizontalScrollViewFit,
                         ::testing::Values(Fit{"Narrow", 3, viewWidth, false}, Fit{"Exact", 5, viewWidth, false},
                                           Fit{"Wide", 8, 8 * blockWidth, true}, Fit{"Empty", 0, viewWidth, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HorizontalScrollViewTest, a_wide_row_scrolls_sideways_only_and_passes_a_vertical_wheel_on) {
    blocks = 8;
    open(10); // shorter than the row: still no vertical range

    EXPECT_FALSE(wheel({0, -120}));
    EXPECT_EQ(contentOffset(), QPoint(0, 0));

    // A negative horizontal angle scrolls towards the end of the row. From offset 0 the opposite
    // sign would have nowhere to go.
    EXPECT_TRUE(wheel({-120, 0}));
    EXPECT_GT(view->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(contentOffset(), QPoint(-view->horizontalScrollBar()->value(), 0));
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
}

TEST_F(HorizontalScrollViewTest, follows_content_that_grows_while_shown) {
    open();
    ASSERT_FALSE(view->horizontalScrollBar()->isVisible());

    for (int i = 0; i < 5; ++i)
        latest->layout()->addWidget(block());

    // The view is not resized or told of the new blocks. The row's layout announces its new size
    // through posted events, so the result has to be waited for.
    EXPECT_TRUE(test::waitUntil([&] { return view->horizontalScrollBar()->isVisible(); }));
    EXPECT_EQ(view->widget()->width(), 8 * blockWidth);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 8 * blockWidth - viewWidth);
    EXPECT_EQ(view->sizeHint().width(), 8 * blockWidth);
}

// The offset afterwards is the old 120 limited to the new range: twelve blocks leave 420 to scroll
// and keep 120, six leave 60 and give 60, three leave none and give 0.
struct Kept {
    const char* name;
    int blocksAfter;
    int offsetAfter;
};

class HorizontalScrollViewUpdate : public HorizontalScrollViewTest, public ::testing::WithParamInterface<Kept> {};

TEST_P(HorizontalScrollViewUpdate, rebuilds_the_content_in_the_same_view_at_the_same_scroll_position) {
    blocks = 8; // 180 of scrolling
    open();
    view->horizontalScrollBar()->setValue(120);
    QWidget* const document = view->widget();
    // A second guard on the first row, because the builder points `latest` at the new one.
    const QPointer<QWidget> before = latest;

    blocks = GetParam().blocksAfter;
    persistent.update(*view);
    QCoreApplication::processEvents();
    // processEvents() does not deliver deferred deletions when no event loop is running, so they
    // are sent explicitly; otherwise an old row released with deleteLater() would still exist at
    // the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // One build by create() and one by update().
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(view->widget(), document) << "the same document hosts the new content";
    EXPECT_TRUE(before.isNull()) << "the old content is gone";
    ASSERT_FALSE(latest.isNull());
    EXPECT_TRUE(latest->isVisible());
    EXPECT_EQ(latest->width(), std::max(viewWidth, blocks * blockWidth));
    EXPECT_EQ(view->horizontalScrollBar()->value(), GetParam().offsetAfter);
    EXPECT_EQ(contentOffset(), QPoint(-GetParam().offsetAfter, 0));
}

INSTANTIATE_TEST_SUITE_P(Widths, HorizontalScrollViewUpdate,
                         ::testing::Values(Kept{"SameWidth", 8, 120}, Kept{"Wider", 12, 120},
                                           Kept{"NarrowerThanTheOffset", 6, 60}, Kept{"NowFits", 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HorizontalScrollViewTest, update_leaves_a_document_it_does_not_host_alone) {
    HorizontalScrollView plain(&window);
    QWidget* const own = row(2);
    plain.setWidget(own);
    plain.setGeometry(0, 0, viewWidth, 60);
    window.show();
    QCoreApplication::processEvents();
    // Two blocks need only 120, yet the row gets the full 300; its height stays 30 although the
    // view is 60 high.
    EXPECT_EQ(own->size(), QSize(viewWidth, rowHeight)) << "a view on its own stretches its document too";

    persistent.update(plain);
    EXPECT_EQ(plain.widget(), own);
    // The builder never ran: open() was not called here, and update() left the foreign document in
    // place without building anything.
    EXPECT_EQ(builds, 0);
}

} // namespace
} // namespace quayline
