/*
 * Scrolls a red list above a blue window and checks both the flags reported for its ends and the
 * fades seen on screen. The tracking sorts the distance from each end into buckets and derives two
 * flags from them, and the feather fades an end while its flag is on. `open()` writes the
 * animation speed and lays out the list before a test attaches a modifier. The amount of red in a
 * grabbed pixel then tells how much of the content is left at that row.
 */
#include "kit/ScrollEdgeFeatherModifier.h"
#include "kit/ScrollEdgeTrackingModifier.h"

#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace quayline {
namespace {

constexpr int viewWidth = 120;
constexpr int viewHeight = 100;

// Opaque red content, so that wherever the mask fades it the blue window behind shows through.
class Content : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::blue); }
};

class ScrollEdgeTest : public ::testing::Test {
protected:
    test::TemporarySettingsStore store;
    Window window;
    QScrollArea* area = new QScrollArea(&window);
    // Has no parent until `open()` hands it to the scroll area, which then owns it, so a test on
    // this fixture has to call `open()`.
    Content* content = new Content;

    // A list `contentHeight` tall in a 120 × 100 area.
    void open(int contentHeight, double speed = 4) {
        // The default speed of 4 turns animation off, so fades are at their final strength as soon
        // as events are processed. The spring test passes 1 instead.
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), speed);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Area and viewport must not paint a background of their own, or a faded row would show
        // that and not the blue window.
        area->setAutoFillBackground(false);
        area->viewport()->setAutoFillBackground(false);
        content->setFixedSize(viewWidth, contentHeight);
        area->setWidget(content);
        area->setGeometry(0, 0, viewWidth, viewHeight);
        window.resize(viewWidth, viewHeight);
        window.show();
        QCoreApplication::processEvents();
    }
    QScrollBar* bar() const { return area->verticalScrollBar(); }
    // The fade runs over the 10 points at each end: nearly clear at the very edge, solid past it; the content
    // ends at `bottom`.
    void expectFades(const QImage& image, int bottom, bool top, bool bottomFades) const {
        // For a fading end the outermost row keeps less than 15 % of the content and a row 5
        // further in between 10 % and 90 %, which tells a gradual fade from a hard cut. For
        // `bottom` = 100 these are rows 99 and 94. An end that does not fade must be pure red up
        // to its last row.
        const auto expectEnd = [&](int edgeRow, int insideRow, bool fades, const char* which) {
            if (fades) {
                EXPECT_LT(contentShare(image, edgeRow), 0.15) << which;
                EXPECT_GT(contentShare(image, insideRow), 0.1) << which;
                EXPECT_LT(contentShare(image, insideRow), 0.9) << which;
            } else {
                EXPECT_EQ(image.pixelColor(viewWidth / 2, edgeRow), QColor(Qt::red)) << which << " has a hard edge";
            }
        };
        expectEnd(0, 5, top, "top");
        expectEnd(bottom - 1, bottom - 6, bottomFades, "bottom");
        EXPECT_EQ(image.pixelColor(viewWidth / 2, viewHeight / 2), QColor(Qt::red)) << "the middle is never faded";
        EXPECT_EQ(image.pixelColor(viewWidth / 2, 11), QColor(Qt::red));
        // Row `bottom` - 12 mirrors row 11 at the top: both lie just past the 10 faded rows.
        EXPECT_EQ(image.pixelColor(viewWidth / 2, bottom - 12), QColor(Qt::red));
    }
    // Turns the wheel over the list until the scroll bar stops moving.
    void wheelToEnd(int angle) {
        // The bar's values start at 0, so -1 guarantees a first event. The loop ends when an event
        // leaves the value as it was, which happens at either end. A negative angle scrolls
        // towards the end of the list.
        for (int last = -1; last != bar()->value();) {
            last = bar()->value();
            QWheelEvent event(QPointF(60, 50), area->viewport()->mapToGlobal(QPointF(60, 50)), {}, QPoint(0, angle),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(area->viewport(), &event);
        }
    }
    // How much of the content shows at row `y` of the area, 0 (all window) to 1 (all content).
    double contentShare(const QImage& shot, int y) const { return shot.pixelColor(viewWidth / 2, y).redF(); }
    // What the window shows once its pending repaints are done.
    QImage shot() {
        // Repaints are posted, so they have to run before the grab. The picture comes from the
        // screen and not from a new rendering of the widget, so it shows the mask over the window
        // as displayed.
        QCoreApplication::processEvents();
        return window.screen()->grabWindow(window.winId()).toImage();
    }
};

enum class Scrolled { notScrollable, atStart, inMiddle, atEnd };

// Where a list of a given height is scrolled to and which of its ends must fade there.
struct FeatherCase {
    const char* name;
    int contentHeight;
    Scrolled scrolled;
    bool topFades;
    bool bottomFades;
};

class ScrollEdgeFeather : public ScrollEdgeTest, public ::testing::WithParamInterface<FeatherCase> {};

TEST_P(ScrollEdgeFeather, fades_only_the_edges_beyond_which_content_lies) {
    const FeatherCase& row = GetParam();
    open(row.contentHeight);
    auto* feather = new ScrollEdgeFeatherModifier(area, 0);
    QCoreApplication::processEvents();
    switch (row.scrolled) {
    case Scrolled::notScrollable:
    case Scrolled::atStart:
        bar()->setValue(0);
        break;
    case Scrolled::inMiddle:
        // For 400 points in a view of 100 the maximum is 300, so this is 150, far from both ends.
        bar()->setValue(bar()->maximum() / 2);
        break;
    case Scrolled::atEnd:
        bar()->setValue(bar()->maximum());
        break;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(feather->edges(), (ScrollEdges{row.topFades, row.bottomFades}));

    const QImage image = shot();
    image.save(QStringLiteral("scroll-edge-feather-%1.png").arg(row.name));
    // A list shorter than the view ends above the view's bottom, at 80 in the "Fits" row, so its
    // last row is looked for there.
    expectFades(image, std::min(row.contentHeight, viewHeight), row.topFades, row.bottomFades);
}

// "Exact" is the limit case: content as tall as the view has nothing beyond either end, so neither
// fades.
INSTANTIATE_TEST_SUITE_P(Positions, ScrollEdgeFeather,
                         ::testing::Values(FeatherCase{"Fits", 80, Scrolled::notScrollable, false, false},
                                           FeatherCase{"Exact", viewHeight, Scrolled::notScrollable, false, false},
                                           FeatherCase{"AtStart", 400, Scrolled::atStart, false, true},
                                           FeatherCase{"InMiddle", 400, Scrolled::inMiddle, true, true},
                                           FeatherCase{"AtEnd", 400, Scrolled::atEnd, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollEdgeTest, the_fades_follow_the_wheel_to_either_end_and_back) {
    open(400);
    new ScrollEdgeFeatherModifier(area, 0);
    expectFades(shot(), viewHeight, false, true);
    wheelToEnd(-120);
    // Makes sure the wheel really reached the end, so that a failure in the next line is about the
    // fade.
    ASSERT_EQ(bar()->value(), bar()->maximum());
    expectFades(shot(), viewHeight, true, false);
    wheelToEnd(120);
    ASSERT_EQ(bar()->value(), 0);
    expectFades(shot(), viewHeight, false, true);
}

TEST_F(ScrollEdgeTest, a_flag_turns_on_only_at_the_scrolled_threshold_and_off_only_at_the_edge) {
    open(400);
    std::vector<ScrollEdges> reports;
    // At 3 or less from an end the flag goes off, at 10 or more it goes on, and in between it
    // keeps its value. That is why 5 reads false on the way out from 0 and true on the way back
    // from 30.
    auto* tracking =
        scrollEdgeTracking(area, Qt::Vertical, {3, 10}, [&](ScrollEdges edges) { reports.push_back(edges); });
    ASSERT_EQ(reports, (std::vector<ScrollEdges>{{false, true}})) << "the first geometry is reported";

    // Reads the flag right after `setValue()` with no event loop turn, so the tracking has to
    // update while the bar's signal is being delivered.
    const auto scrollTo = [&](int value) {
        bar()->setValue(value);
        return tracking->edges().canScrollLeading;
    };
    EXPECT_FALSE(scrollTo(5)) << "the hold zone keeps the flag off";
    EXPECT_TRUE(scrollTo(10));
    EXPECT_TRUE(scrollTo(20));
    EXPECT_TRUE(scrollTo(30)) << "more reports in the same bucket";
    EXPECT_TRUE(scrollTo(5)) << "the hold zone keeps the flag on";
    EXPECT_TRUE(scrollTo(4));
    EXPECT_FALSE(scrollTo(3));
    // Seven scrolls give only two further reports. The trailing flag stays on throughout, as the
    // end is never nearer than 270 points.
    EXPECT_EQ(reports, (std::vector<ScrollEdges>{{false, true}, {true, true}, {false, true}}))
        << "one report per change of the flags";
}

// A geometry, given as offset, inset at the start, visible length and content length, with the
// bucket expected for each end.
struct BucketCase {
    const char* name;
    ScrollGeometry geometry;
    ScrollEdgeTrackingModifier::EdgeBucket leading;
    ScrollEdgeTrackingModifier::EdgeBucket trailing;
};

class ScrollEdgeBuckets : public ::testing::TestWithParam<BucketCase> {};

TEST_P(ScrollEdgeBuckets, sorts_each_end_by_the_feathers_thresholds) {
    const auto buckets =
        ScrollEdgeTrackingModifier::buckets(GetParam().geometry, ScrollEdgeFeatherModifier::thresholds);
    EXPECT_EQ(buckets.leading, GetParam().leading);
    EXPECT_EQ(buckets.trailing, GetParam().trailing);
}

using Bucket = ScrollEdgeTrackingModifier::EdgeBucket;
// The rows show the limits: 0.5 is still at the edge, 0.7 is in the hold zone and 1.0 counts as
// scrolled. The distance to the end is content less view less offset, so 299.3 leaves 0.7 and 300
// leaves 0. Content that fits gives 60 − 100 = −40, and a negative distance counts as at the edge.
INSTANTIATE_TEST_SUITE_P(
    Geometries, ScrollEdgeBuckets,
    ::testing::Values(BucketCase{"ContentFits", {0, 0, 100, 60}, Bucket::atEdge, Bucket::atEdge},
                      BucketCase{"AtTop", {0, 0, 100, 400}, Bucket::atEdge, Bucket::scrolled},
                      BucketCase{"HalfPoint", {0.5, 0, 100, 400}, Bucket::atEdge, Bucket::scrolled},
                      BucketCase{"SevenTenths", {0.7, 0, 100, 400}, Bucket::holdZone, Bucket::scrolled},
                      BucketCase{"OnePoint", {1.0, 0, 100, 400}, Bucket::scrolled, Bucket::scrolled},
                      // An inset counts as distance from the start: offset −8 against an 8-point inset is at rest.
                      BucketCase{"InsetAtRest", {-8, 8, 100, 400}, Bucket::atEdge, Bucket::scrolled},
                      BucketCase{"NearEnd", {299.3, 0, 100, 400}, Bucket::scrolled, Bucket::holdZone},
                      BucketCase{"AtEnd", {300, 0, 100, 400}, Bucket::scrolled, Bucket::atEdge}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollEdgeTest, the_end_of_a_scroll_gesture_settles_a_change_nobody_reported) {
    open(400);
    int reports = 0;
    auto* tracking = scrollEdgeTracking(area, Qt::Vertical, {0.5, 1}, [&](ScrollEdges) { ++reports; });
    // Drops the report made on attaching, so that only later ones are counted.
    reports = 0;
    {
        // With its signals blocked the bar moves to the end without telling the tracking, whose
        // flags are then out of date. The block ends with this scope, before the wheel event is
        // sent.
        const QSignalBlocker quiet(bar());
        bar()->setValue(bar()->maximum());
    }
    ASSERT_EQ(reports, 0);
    // Both deltas are zero, so the event scrolls nothing. Its `ScrollEnd` phase alone makes the
    // tracking read the position again and report the change once.
    QWheelEvent end(QPointF(10, 10), area->viewport()->mapToGlobal(QPointF(10, 10)), {}, {}, Qt::NoButton,
                    Qt::NoModifier, Qt::ScrollEnd, false);
    QApplication::sendEvent(area->viewport(), &end);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(tracking->edges(), (ScrollEdges{true, false}));
}

TEST_F(ScrollEdgeTest, the_fade_comes_in_on_a_spring_at_the_global_speed) {
    open(400, 1);
    auto* feather = new ScrollEdgeFeatherModifier(area, 0);
    // At speed 1 the first fade is animated too, so the test waits for the trailing one to finish
    // before it scrolls.
    ASSERT_TRUE(test::waitUntil([&] { return feather->mask().trailingFadeOpacity == 1; }));

    bar()->setValue(50);
    // The flag changes at once and the opacity follows over time, so this must be read before the
    // event loop runs again.
    EXPECT_TRUE(feather->edges().canScrollLeading);
    EXPECT_LT(feather->mask().leadingFadeOpacity, 1) << "it moves, it does not jump";
    EXPECT_TRUE(test::waitUntil([&] { return feather->mask().leadingFadeOpacity == 1; }));
    // Full opacity of the fade means that the top row has lost nearly all of its red.
    EXPECT_LT(contentShare(shot(), 0), 0.15);
}

} // namespace
} // namespace quayline
