/*
 * Drives a paged region and its pager with synthetic wheel, click and enter events and checks the
 * page they leave behind. The current page lives in the test, not in the widget: regions and
 * pagers read and write it through a getter and setter pair, so a test can compare the owner's
 * value with the page on show. The shared fixture sets the speed to 4, where page changes are
 * immediate, and the tests that look for a fade set it to 1 after opening. The pager's layout and
 * drawing are checked on pagers built without a region.
 */
#include "core/SpringValueAnimation.h"
#include "kit/PageFlipScrollView.h"
#include "kit/PanelPagedRegion.h"
#include "kit/PanelPager.h"
#include "kit/PanelPagerChevron.h"

#include "settings/store/GestureKeys.h"
#include "support/AppearancePalettes.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace quayline {
namespace {

// The expected sizes below build on this: with a pager the region is 60 + 6 + the strip's height
// tall.
constexpr QSize pageSize(120, 60);

// A page that counts the wheel events it gets and holds a button.
class Page : public QWidget {
public:
    explicit Page(int index)
        : index(index) {
        setFixedSize(pageSize);
        button->setGeometry(10, 10, 60, 30);
    }
    int index;
    int wheels = 0;
    QPushButton* button = new QPushButton(QStringLiteral("Go"), this);

protected:
    // Accepting the event would stop it from travelling on to the parent, so a region that only
    // listened behind its pages would get nothing. The count shows whether an event got this far.
    void wheelEvent(QWheelEvent* event) override {
        ++wheels;
        event->accept();
    }
};

// Keeps the state that the region's callbacks use. Members are destroyed in reverse order, so the
// window goes before the page, the counters and the settings store.
class PanelPagedRegionTest : public ::testing::Test {
protected:
    test::TemporarySettingsStore store;
    int page = 0;
    // Counts calls of the setter only. The starting page is assigned directly in open() and does
    // not count, so 0 means that the region never wrote, not even the same value.
    int pageWrites = 0;
    // Starts at -1, which no page count gives, so a later 0 or 1 must have been written by the
    // region.
    std::shared_ptr<MutableBox<int>> pageCountStore = std::make_shared<MutableBox<int>>(-1);
    QWidget window;
    PanelPagedRegion* region = nullptr;

    // At 4 a page change has no fade, so tests can check the page on show without waiting.
    void SetUp() override { setSpeed(4); }
    void setSpeed(double speed) { SettingsStore::write(SettingsKeys::globalAnimationSpeed(), speed); }

    // Call it once per test and before any helper that uses the region, which is null until then.
    // The page is set before the region is built because the getter reads it.
    void open(int count, int firstPage = 0) {
        page = firstPage;
        region = new PanelPagedRegion(
            count,
            {[this] { return page; },
             [this](int value) {
                 ++pageWrites;
                 page = value;
             }},
            pageCountStore, 6, [](int index) { return new Page(index); }, &window);
        // The window has no layout, so the region and the window are each given the preferred size
        // by hand.
        region->resize(region->sizeHint());
        window.resize(region->sizeHint());
        window.show();
        // Lets the events posted by showing the window arrive before a test looks at geometry or
        // sends input.
        QCoreApplication::processEvents();
    }
    // The cast holds because the factory in open() makes nothing but Page objects.
    Page* shown() const { return static_cast<Page*>(region->currentPageView()); }
    // Sends the event synchronously to the page itself, or to `over`. The current page is looked
    // up on each call, so after a turn the next event goes to the new page. The point (60, 50)
    // lies inside the page but below its button, which ends at y 40. Pixel deltas are rounded to
    // whole points, so use whole steps.
    void wheel(QPointF pixels, QPoint angle, Qt::ScrollPhase phase, QWidget* over = nullptr) {
        QWidget* target = over ? over : region->currentPageView();
        QWheelEvent event(QPointF(60, 50), target->mapToGlobal(QPointF(60, 50)), pixels.toPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, phase, false);
        QApplication::sendEvent(target, &event);
    }
    // A trackpad swipe of `distance` points towards the next page, in steps of one point.
    void swipe(int distance, bool ends = true) {
        // The begin event carries no movement, so `distance` is exactly the sum of the updates.
        wheel({}, {}, Qt::ScrollBegin);
        for (int i = 0; i < distance; ++i)
            wheel({0, -1}, {0, -8}, Qt::ScrollUpdate);
        // With `ends` false the gesture stays open, and a test can carry it on over another
        // widget.
        if (ends) wheel({}, {}, Qt::ScrollEnd);
    }
};

// `page` is the owner's value before opening, `shownPage` the page on display and
// `pageAfterAppearing` the owner's value afterwards. The last two are separate because they can
// differ: an owner's page of -1 shows page 0 and stays -1.
struct PagesCase {
    const char* name;
    int count;
    int page;
    int shownPage;
    int pageAfterAppearing;
    bool hasPager;
};

class PanelPagedRegionPages : public PanelPagedRegionTest, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(PanelPagedRegionPages, shows_one_page_within_the_pages_there_are) {
    const PagesCase& row = GetParam();
    open(row.count, row.page);
    EXPECT_EQ(region->shownPage(), row.shownPage);
    EXPECT_EQ(shown()->index, row.shownPage);
    EXPECT_EQ(page, row.pageAfterAppearing);
    // An empty region still shows page 0 and reports one page, so a count of 0 is stored as 1.
    EXPECT_EQ(pageCountStore->value, std::max(row.count, 1));
    EXPECT_EQ(region->pager() != nullptr, row.hasPager);
    // The width is that of the wider part. Three pages give a pager 106 wide, so the page's 120
    // wins. The gap and the strip add height only when there is a pager.
    EXPECT_EQ(region->sizeHint(),
              QSize(std::max(pageSize.width(), row.hasPager ? region->pager()->sizeHint().width() : 0),
                    pageSize.height() + (row.hasPager ? 6 + PanelPager::stripHeight : 0)));
    if (row.hasPager) {
        EXPECT_EQ(region->pager()->geometry().top(), pageSize.height() + 6) << "the gap under the page";
        // The chevrons follow the page on show, not the owner's value: with -1 stored, page 0 is
        // shown and the previous chevron is disabled.
        EXPECT_EQ(region->pager()->previousChevron()->isEnabled(), row.shownPage > 0);
        EXPECT_EQ(region->pager()->nextChevron()->isEnabled(), row.shownPage < row.count - 1);
    }
}

// Too high a page is written back, too low a one is not: 5 of three pages becomes 2 in the owner's
// value, while -1 is kept.
INSTANTIATE_TEST_SUITE_P(Counts, PanelPagedRegionPages,
                         ::testing::Values(PagesCase{"NoPages", 0, 0, 0, 0, false},
                                           PagesCase{"OnePage", 1, 0, 0, 0, false},
                                           PagesCase{"TwoPagesOnFirst", 2, 0, 0, 0, true},
                                           PagesCase{"TwoPagesOnLast", 2, 1, 1, 1, true},
                                           PagesCase{"PagePastTheEnd", 3, 5, 2, 2, true},
                                           PagesCase{"NegativePageIsKept", 3, -1, 0, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last page left is chosen each time: page 3 of four becomes 1 when two pages remain, then 0
// when one does. The owner's value must change too, not just the view.
TEST_F(PanelPagedRegionTest, fewer_pages_move_the_owners_page_back_and_drop_the_pager_below_two) {
    open(4, 3);
    region->setCount(2);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(shown()->index, 1);
    EXPECT_EQ(pageCountStore->value, 2);
    EXPECT_EQ(region->pager()->count(), 2);

    // Below two pages the pager is gone, so a pager pointer taken before this call must not be
    // used after it.
    region->setCount(1);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(region->pager(), nullptr);
}

struct FlipCase {
    const char* name;
    // Each tuple holds pixel delta, angle delta and phase, in the order wheel() takes them.
    std::vector<std::tuple<QPointF, QPoint, Qt::ScrollPhase>> events;
    int pageAfter;
    // The middle of three pages, so that a turn either way shows. It comes last with a default so
    // that most cases can leave it out.
    int pageBefore = 1;
};

class PanelPagedRegionFlips : public PanelPagedRegionTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(PanelPagedRegionFlips, turns_pages_on_the_wheel_and_once_per_swipe) {
    open(3, GetParam().pageBefore);
    for (const auto& [pixels, angle, phase] : GetParam().events)
        wheel(pixels, angle, phase);
    EXPECT_EQ(page, GetParam().pageAfter);
    // The events were sent straight to the pages, so 0 here means that they were taken before the
    // page's own handler ran.
    EXPECT_EQ(shown()->wheels, 0) << "the page never sees the wheel";
}

// Builds a begin event and then updates towards the next page until `distance` is covered: 24 in
// steps of 1 gives 24 updates, 200 in steps of 4 gives 50. No end event is added, so a case that
// needs one appends it with then().
std::vector<std::tuple<QPointF, QPoint, Qt::ScrollPhase>> swipeOf(double distance, double step = 1) {
    std::vector<std::tuple<QPointF, QPoint, Qt::ScrollPhase>> events{{{}, {}, Qt::ScrollBegin}};
    for (double moved = 0; moved < distance; moved += step)
        events.push_back({QPointF(0, -step), QPoint(0, -1), Qt::ScrollUpdate});
    return events;
}

// Joins two event lists in order. The first is taken by value, so the caller's list is left as it
// was.
std::vector<std::tuple<QPointF, QPoint, Qt::ScrollPhase>>
then(std::vector<std::tuple<QPointF, QPoint, Qt::ScrollPhase>> a,
     const std::vector<std::tuple<QPointF, QPoint, Qt::ScrollPhase>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 23 and 24 points sit on either side of the turning distance. The 200 point swipe covers that
// distance many times over and still turns once, and each momentum event of 60 would be long
// enough alone but turns nothing. A wheel notch has no phase and turns by itself, so down then up
// goes 1, 2, 1.
INSTANTIATE_TEST_SUITE_P(
    Events, PanelPagedRegionFlips,
    ::testing::Values(
        FlipCase{"SwipeOf23PointsTurnsNothing", swipeOf(23), 1},
        FlipCase{"SwipeOf24PointsTurnsOnePage", swipeOf(24), 2},
        FlipCase{"SwipeTo200PointsStillOnePage", swipeOf(200, 4), 2},
        FlipCase{"SwipeBackTurnsBack", {{{}, {}, Qt::ScrollBegin}, {{0, 30}, {0, 1}, Qt::ScrollUpdate}}, 0},
        FlipCase{"MomentumAfterASwipeTurnsNothing",
                 then(swipeOf(24), {{{}, {}, Qt::ScrollEnd},
                                    {{0, -60}, {0, -8}, Qt::ScrollMomentum},
                                    {{0, -60}, {0, -8}, Qt::ScrollMomentum}}),
                 2},
        // From the first page, so that the second turn is not held at the last one.
        FlipCase{"NewSwipeTurnsAgain", then(then(swipeOf(24), {{{}, {}, Qt::ScrollEnd}}), swipeOf(24)), 2, 0},
        FlipCase{"WheelNotchDown", {{{}, {0, -120}, Qt::NoScrollPhase}}, 2},
        FlipCase{"WheelNotchUp", {{{}, {0, 120}, Qt::NoScrollPhase}}, 0},
        FlipCase{"WheelTwoNotches", {{{}, {0, -120}, Qt::NoScrollPhase}, {{}, {0, 120}, Qt::NoScrollPhase}}, 1},
        FlipCase{"WheelWithoutDelta", {{{}, {0, 0}, Qt::NoScrollPhase}}, 1},
        // Equal magnitudes: the horizontal delta decides (towards the previous page here).
        FlipCase{"DiagonalTakesHorizontal", {{{}, {120, -120}, Qt::NoScrollPhase}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelPagedRegionTest, a_swipe_that_turned_one_region_turns_no_other_until_it_ends) {
    open(3, 0);
    int otherPage = 0;
    // A second region with its own page and no store for the page count.
    PanelPagedRegion other(3, {[&] { return otherPage; }, [&](int value) { otherPage = value; }}, nullptr, 6,
                           [](int index) { return new Page(index); });
    other.resize(other.sizeHint());
    other.show();

    // 30 points are enough to turn the first region, and the gesture is left open.
    swipe(30, false);
    ASSERT_EQ(page, 1);
    // Another 30 points of the same gesture, with no new begin event, now land on the other
    // region. That is more than the 24 a fresh swipe needs, so only the turn already made holds it
    // back.
    for (int i = 0; i < 30; ++i)
        wheel({0, -1}, {0, -8}, Qt::ScrollUpdate, other.currentPageView());
    EXPECT_EQ(otherPage, 0);
    // Closes the gesture that the first swipe left open.
    wheel({}, {}, Qt::ScrollEnd, other.currentPageView());
}

TEST_F(PanelPagedRegionTest, clicks_reach_the_page_and_paging_past_the_ends_changes_nothing) {
    open(2, 1);
    int clicks = 0;
    QObject::connect(shown()->button, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(shown()->button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    // At speed 1 an unwanted page change would leave two page views for a while. At 4 the swap is
    // immediate and the count of views could not reveal it.
    setSpeed(1);
    wheel({}, {0, -120}, Qt::NoScrollPhase);
    QTest::mouseClick(region->pager()->nextChevron(), Qt::LeftButton);
    EXPECT_EQ(page, 1);
    // Neither the notch nor the click on the disabled chevron may call the setter, even with the
    // page unchanged.
    EXPECT_EQ(pageWrites, 0);
    EXPECT_EQ(region->pageViewCount(), 1) << "no cross-fade started";
}

TEST_F(PanelPagedRegionTest, the_chevrons_and_dots_write_the_page_through_the_binding) {
    open(3, 0);
    PanelPager* pager = region->pager();
    EXPECT_EQ(pager->previousChevron()->accessibleName(), QStringLiteral("Previous Page"));
    EXPECT_EQ(pager->nextChevron()->accessibleName(), QStringLiteral("Next Page"));

    QTest::mouseClick(pager->previousChevron(), Qt::LeftButton);
    EXPECT_EQ(pageWrites, 0) << "disabled on the first page";
    QTest::mouseClick(pager->nextChevron(), Qt::LeftButton);
    EXPECT_EQ(page, 1);
    // Dot frames are in the pager's own coordinates. They are asked for again before each click
    // because the wide dot moves with the current page and shifts its neighbours.
    QTest::mouseClick(pager, Qt::LeftButton, {}, pager->dotFrame(2).center().toPoint());
    EXPECT_EQ(page, 2);
    EXPECT_FALSE(pager->nextChevron()->isEnabled());
    // A dot goes straight to its page, here from 2 to 0 without a stop at 1.
    QTest::mouseClick(pager, Qt::LeftButton, {}, pager->dotFrame(0).center().toPoint());
    EXPECT_EQ(page, 0);
    EXPECT_EQ(shown()->index, 0);
}

TEST_F(PanelPagedRegionTest, a_page_change_cross_fades_at_the_global_speed_and_at_once_from_3_99) {
    open(3, 0);
    // A QPointer turns null when its widget is deleted, so the test can later tell a page that is
    // merely hidden from one that is gone.
    QPointer<QWidget> first = shown();
    QTest::mouseClick(region->pager()->nextChevron(), Qt::LeftButton);
    EXPECT_EQ(region->pageViewCount(), 1) << "at 4: at once";
    EXPECT_FALSE(first->isVisible());

    // The region stays open while the speed changes, so this also shows that the speed is read at
    // each page change.
    setSpeed(1);
    QPointer<QWidget> second = shown();
    QTest::mouseClick(region->pager()->nextChevron(), Qt::LeftButton);
    EXPECT_EQ(shown()->index, 2);
    EXPECT_EQ(region->pageViewCount(), 2) << "the old page fades out while the new one fades in";
    EXPECT_TRUE(second->isVisible());
    // The fade takes real time, so the test polls. The view count and the deletion are awaited
    // separately, as the old page may outlive its place in the count.
    EXPECT_TRUE(test::waitUntil([&] { return region->pageViewCount() == 1; }));
    EXPECT_TRUE(test::waitUntil([&] { return !second; })) << "a faded page goes";
}

// An empty optional means that there is no animation and the change is immediate.
struct SpeedCase {
    const char* name;
    double speed;
    std::optional<double> pageFlip;
    std::optional<double> dots;
};

class PanelPagedRegionSpeed : public PanelPagedRegionTest, public ::testing::WithParamInterface<SpeedCase> {};

// The page flip lasts 0.25 / speed / speed and the dots 0.2 / speed. At 2 that is 0.0625 and 0.1,
// at 0.5 it is 1.0 and 0.4.
TEST_P(PanelPagedRegionSpeed, the_page_flip_plays_at_the_square_of_the_speed_and_the_dots_at_the_speed) {
    setSpeed(GetParam().speed);
    // The doubles are compared exactly, so the expected value for 3.98 is written as two divisions
    // in a row; multiplying the speeds first could round differently.
    EXPECT_EQ(PanelPagedRegion::pageFlipAnimation(), GetParam().pageFlip);
    EXPECT_EQ(SpringValueAnimation::scaledResponse(PanelPager::dotResponse), GetParam().dots);
}

// 3.98 and 3.99 sit on either side of the point where animation stops. A stored speed of zero or
// below gives the same durations as speed 1.
INSTANTIATE_TEST_SUITE_P(Speeds, PanelPagedRegionSpeed,
                         ::testing::Values(SpeedCase{"AsDesigned", 1, 0.25, 0.2}, SpeedCase{"Twice", 2, 0.0625, 0.1},
                                           SpeedCase{"Half", 0.5, 1.0, 0.4},
                                           SpeedCase{"JustBelowSkipping", 3.98, 0.25 / 3.98 / 3.98, 0.2 / 3.98},
                                           SpeedCase{"Skipped", 3.99, std::nullopt, std::nullopt},
                                           SpeedCase{"Maximum", 4, std::nullopt, std::nullopt},
                                           SpeedCase{"DamagedZero", 0, 0.25, 0.2},
                                           SpeedCase{"DamagedNegative", -2, 0.25, 0.2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pager of three pages on the middle one, drawn on the window colour of each scheme.
struct SchemeCase {
    // Ends up in the test's name and in the names of the saved images.
    const char* name;
    bool dark;
};

// Builds on the region's fixture for its settings and its speed of 4; the region itself is never
// opened here.
class PanelPagerRender : public PanelPagedRegionTest, public ::testing::WithParamInterface<SchemeCase> {
protected:
    // The pager's own palette, not the application's: a panel's look reaches it through its window.
    QImage render(PanelPager& pager) {
        // The palette stays on the pager after rendering, so tests must call render() before they
        // read the window and text colours to compare with.
        pager.setPalette(test::appearancePalette(GetParam().dark ? test::Appearance::dark : test::Appearance::light));
        QImage image(pager.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(pager.palette().color(QPalette::Window));
        // Only the child widgets flag is passed, so the pager's own background is not filled in
        // and untouched pixels keep the window colour set above.
        pager.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }
};

TEST_P(PanelPagerRender, draws_one_wide_strong_dot_and_narrow_faint_ones_between_the_chevrons) {
    int active = 1;
    PanelPager pager(3, {[&] { return active; }, [&](int value) { active = value; }});
    // 26 + 8 + (6 + 5 + 16 + 5 + 6) + 8 + 26.
    ASSERT_EQ(pager.sizeHint(), QSize(106, 22));
    pager.resize(pager.sizeHint());
    const QImage image = render(pager);
    image.save(QStringLiteral("panel-pager-%1.png").arg(GetParam().name));

    // Each frame starts where the last one ends plus the gap: 26 + 8 = 34, 34 + 6 + 5 = 45, 45 +
    // 16 + 5 = 66. The next chevron follows at 66 + 6 + 8 = 80.
    EXPECT_EQ(pager.dotFrame(0), QRectF(34, 2, 6, 18));
    EXPECT_EQ(pager.dotFrame(1), QRectF(45, 2, 16, 18));
    EXPECT_EQ(pager.dotFrame(2), QRectF(66, 2, 6, 18));
    EXPECT_EQ(pager.previousChevron()->geometry(), QRect(0, 1, 26, 20));
    EXPECT_EQ(pager.nextChevron()->geometry(), QRect(80, 1, 26, 20));

    const QColor window = pager.palette().color(QPalette::Window);
    const QColor primary = pager.palette().color(QPalette::WindowText);
    // The red value expected when text colour is laid over the window at the given opacity. Only
    // red is compared, with a tolerance of 3 for rounding.
    const auto blend = [&](double opacity) { return window.red() + (primary.red() - window.red()) * opacity; };
    // The sample points are frame centres: 45 + 8 = 53 and 34 + 3 = 37 across, 2 + 9 = 11 down.
    EXPECT_NEAR(image.pixelColor(53, 11).red(), blend(0.85), 3) << "the current dot";
    EXPECT_NEAR(image.pixelColor(37, 11).red(), blend(0.28), 3) << "a resting dot";
    // A dot 4 high centred on y 11 fills rows 9 to 12, so row 8 is the first clear one above it.
    // Across, x 42 lies in the gap from 40 to 45.
    EXPECT_EQ(image.pixelColor(53, 8), window) << "dots are 4 high";
    EXPECT_EQ(image.pixelColor(42, 11), window) << "5 apart";
    // Both chevrons enabled: a glyph as strong as text, darker than the window in light, lighter in dark.
    const auto strongest = [&](int fromX) {
        int best = 0;
        for (int y = 1; y < 21; ++y)
            for (int x = fromX; x < fromX + 26; ++x)
                best = std::max(best, std::abs(image.pixelColor(x, y).red() - window.red()));
        return best;
    };
    EXPECT_GT(strongest(0), 100);
    EXPECT_GT(strongest(80), 100);
}

TEST_P(PanelPagerRender, with_one_page_both_chevrons_are_dim_around_a_single_wide_dot) {
    int active = 0;
    PanelPager pager(1, {[&] { return active; }, [&](int value) { active = value; }});
    pager.resize(pager.sizeHint());
    // Two chevrons, two gaps and one wide dot add up to 84.
    EXPECT_EQ(pager.sizeHint(), QSize(26 + 8 + 16 + 8 + 26, 22));
    EXPECT_FALSE(pager.previousChevron()->isEnabled());
    EXPECT_FALSE(pager.nextChevron()->isEnabled());
    EXPECT_EQ(pager.dotFrame(0).width(), 16);
    EXPECT_DOUBLE_EQ(pager.dotOpacityAt(0), 0.85);
    const QImage image = render(pager);
    image.save(QStringLiteral("panel-pager-one-%1.png").arg(GetParam().name));
    const QColor window = pager.palette().color(QPalette::Window);
    // Searches the previous chevron's area for the pixel furthest from the window colour. The
    // upper bound of 60 tells it from an enabled one, which exceeds 100, and the lower bound of 5
    // proves that it is still drawn.
    int strongest = 0;
    for (int y = 1; y < 21; ++y)
        for (int x = 0; x < 26; ++x)
            strongest = std::max(strongest, std::abs(image.pixelColor(x, y).red() - window.red()));
    EXPECT_LT(strongest, 60) << "a disabled chevron is drawn at 0.35 in the secondary colour";
    EXPECT_GT(strongest, 5);

    // With no pages both gaps of 8 remain around nothing, giving 68, and asking for a dot that
    // does not exist returns a null rectangle.
    PanelPager none(0, {[] { return 0; }, [](int) {}});
    EXPECT_EQ(none.sizeHint(), QSize(26 + 8 + 8 + 26, 22));
    EXPECT_FALSE(none.previousChevron()->isEnabled());
    EXPECT_FALSE(none.nextChevron()->isEnabled());
    EXPECT_TRUE(none.dotFrame(0).isNull());
}

TEST_P(PanelPagerRender, a_hovered_chevron_lights_its_card_only_while_enabled) {
    int active = 0;
    PanelPager pager(2, {[&] { return active; }, [&](int value) { active = value; }});
    pager.resize(pager.sizeHint());
    // The baseline has to be drawn before the enter events, or there would be no unlit card to
    // compare with.
    const QImage resting = render(pager);
    for (PanelPagerChevron* chevron : {pager.previousChevron(), pager.nextChevron()}) {
        // Both chevrons get the same enter event at their centre, half of 26 by 20, so only their
        // enabled state can make the outcome differ. On page 0 of two, the previous one is
        // disabled.
        QEnterEvent enter(QPointF(13, 10), QPointF(13, 10), chevron->mapToGlobal(QPointF(13, 10)));
        QApplication::sendEvent(chevron, &enter);
    }
    EXPECT_TRUE(pager.nextChevron()->isHovered());
    EXPECT_EQ(pager.nextChevron()->cardInputs().state, DockCardState::focused);
    EXPECT_TRUE(pager.nextChevron()->cardInputs().isHovered);
    EXPECT_EQ(pager.previousChevron()->cardInputs().state, DockCardState::idle) << "disabled";
    EXPECT_FALSE(pager.previousChevron()->cardInputs().isHovered);
    EXPECT_EQ(pager.nextChevron()->cardInputs().cornerRadius, 7);

    const QImage hovered = render(pager);
    hovered.save(QStringLiteral("panel-pager-hovered-%1.png").arg(GetParam().name));
    // A spot of each card clear of its glyph.
    const int next = pager.nextChevron()->geometry().left() + 4;
    // The sample lies 4 in from each card's left edge, where a change can only come from the card.
    EXPECT_NE(hovered.pixelColor(next, 10), resting.pixelColor(next, 10)) << "the next card lit up";
    EXPECT_EQ(hovered.pixelColor(4, 10), resting.pixelColor(4, 10)) << "the previous card did not";
}

INSTANTIATE_TEST_SUITE_P(Schemes, PanelPagerRender,
                         ::testing::Values(SchemeCase{"Light", false}, SchemeCase{"Dark", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
