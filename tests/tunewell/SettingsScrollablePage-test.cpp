/*
 * Drives settings pages on a simulated clock and checks how a search target is reached: the
 * collapsed block around it opens, the page scrolls to it, its row lights for a while, and a hint
 * shows if it cannot be found. Most tests set the target on a root widget and watch the page
 * inside it react. Advancing the clock moves delays and animations on, while processEvents
 * delivers what Qt has posted, so several tests need both before they look. The last test follows
 * the set of target ids inside a container as views come and go.
 */
#include "tunewell/SettingsScrollablePage.h"

#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsDisclosure.h"
#include "tunewell/SettingsNavigate.h"
#include "tunewell/SettingsOpeningFrame.h"
#include "tunewell/SettingsSearchHighlight.h"
#include "tunewell/SettingsSearchTargets.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsViewMarks.h"

#include "SettingsSearchSimClock.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using namespace std::chrono_literals;

// Rows without a target are plain filler that gives the page its height. The widget has no parent
// yet; the caller puts it into a page or layout.
QWidget* row(int height, const QString& target = {}) {
    auto* view = new QWidget;
    view->setFixedHeight(height);
    if (!target.isEmpty()) settingsSearchTarget(view, target);
    return view;
}

TEST(SettingsAdvancedSectionTest, starts_collapsed_and_opens_and_closes_from_its_button) {
    // Declared before the section, so the simulated time is in place when the section is built and
    // is still there when it is destroyed.
    test::SettingsSearchSimClock clock;
    auto* inner = row(40);
    SettingsAdvancedSection section(QStringLiteral("Windows Shown"), QStringLiteral("Filters."), true, true, 24, inner);
    section.resize(400, 300);
    section.show();
    EXPECT_FALSE(section.isExpanded());
    EXPECT_FALSE(inner->isVisible());
    int changes = 0;
    QObject::connect(&section, &SettingsAdvancedSection::expandedChanged, [&] { ++changes; });

    // Only the button acts: a click elsewhere on the header does nothing.
    QTest::mouseClick(section.header(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(section.isExpanded());
    QTest::mouseClick(section.toggleButton(), Qt::LeftButton);
    // A second lets the opening run out, so the positions read below are those at rest.
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(section.isExpanded());
    EXPECT_TRUE(inner->isVisible());
    // Indented content stands in from the indented header by the same width.
    EXPECT_EQ(inner->mapTo(&section, QPoint(0, 0)).x(), 48);
    // The header stands in by the indent of 24 and the content by twice that, 48.
    EXPECT_EQ(section.header()->mapTo(&section, QPoint(0, 0)).x(), 24);

    QTest::mouseClick(section.toggleButton(), Qt::LeftButton);
    EXPECT_TRUE(inner->isVisible()) << "shown while it closes";
    clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(inner->isVisible());
    // The section is already closed here, so the two changes counted are the opening click and the
    // closing click.
    section.setExpanded(false);
    EXPECT_EQ(changes, 2) << "an unchanged state tells nothing";
}

class SettingsScrollablePageTest : public ::testing::Test {
protected:
    // The collapsed section starts at least 200 + 8 + 200 + 8 = 416 down a page only 300 high. Its
    // row "deep" is therefore both folded away and out of sight until a search reaches it.
    SettingsScrollablePageTest() {
        page.resize(400, 300);
        page.addRow(row(200, QStringLiteral("first")));
        page.addRow(row(200));
        auto* hidden = new QWidget;
        auto* rows = new QVBoxLayout(hidden);
        rows->addWidget(row(60, QStringLiteral("deep")));
        advanced = new SettingsAdvancedSection(QStringLiteral("More"), QString(), true, false, 24, hidden);
        page.addRow(advanced);
        page.addRow(row(400));
        page.show();
        // Layout work is posted as events; handling them here settles the scroll range before a
        // test reads it.
        QCoreApplication::processEvents();
    }
    // Must stay ahead of the page: members are built in this order and destroyed in reverse, so
    // the clock outlives the page.
    test::SettingsSearchSimClock clock;
    SettingsScrollablePage page{10, 8};
    SettingsAdvancedSection* advanced = nullptr;
};

TEST_F(SettingsScrollablePageTest, a_search_opens_the_block_around_its_target_scrolls_to_it_and_highlights_it) {
    EXPECT_EQ(page.spacing(), 8);
    EXPECT_EQ(page.verticalScrollBar()->value(), 0);
    // The section must be open as soon as this call returns; only the scrolling needs the clock to
    // move.
    ASSERT_TRUE(page.scrollToSearchTarget(QStringLiteral("deep")));
    EXPECT_TRUE(advanced->isExpanded());
    clock.advance(1s);
    EXPECT_GT(page.verticalScrollBar()->value(), 0);
    QWidget* deep = nullptr;
    for (QWidget* view : page.widget()->findChildren<QWidget*>())
        if (settingsSearchTargetOf(view) == QStringLiteral("deep")) deep = view;
    ASSERT_TRUE(deep);
    // The row's rectangle in viewport coordinates, so that the whole row and not just one point of
    // it can be tested for being in sight.
    const QRect inViewport(deep->mapTo(page.viewport(), QPoint(0, 0)), deep->size());
    EXPECT_TRUE(page.viewport()->rect().contains(inViewport)) << "the row is in sight";
    EXPECT_EQ(page.highlightedTarget(), QStringLiteral("deep"));

    // An unknown id is refused and leaves the highlight of the earlier target alone.
    EXPECT_FALSE(page.scrollToSearchTarget(QStringLiteral("nowhere")));
    EXPECT_EQ(page.highlightedTarget(), QStringLiteral("deep"));
    // The light was still on just before, so one full duration from here takes it past its end
    // whenever it began.
    clock.advance(SettingsSearchHighlight::lightDuration);
    EXPECT_TRUE(page.highlightedTarget().isEmpty());
}

TEST_F(SettingsScrollablePageTest, fades_the_edges_only_where_more_content_lies_beyond) {
    EXPECT_FALSE(page.showsTopFade());
    EXPECT_TRUE(page.showsBottomFade());
    // The last position has content above and none below, which swaps the two fades.
    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
    EXPECT_TRUE(page.showsTopFade());
    EXPECT_FALSE(page.showsBottomFade());
}

// A page under a root that sets the scroll target, on the virtual clock: a tall page with one target in the
// middle ("middle") and one in a collapsed section ("folded"), others mounted on cue.
class SettingsScrollTargetTest : public ::testing::Test {
protected:
    // Without margins the page fills the root's 400 by 300. "middle" starts at least 608 down, so
    // it cannot be in sight before the page scrolls. The layout gives the page to the root, which
    // deletes it.
    SettingsScrollTargetTest() {
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new SettingsScrollablePage(10, 8);
        layout->addWidget(page);
        page->addRow(row(600));
        page->addRow(row(40, QStringLiteral("middle")));
        page->addRow(row(600));
        root.resize(400, 300);
        QObject::connect(page->verticalScrollBar(), &QScrollBar::valueChanged, [this](int value) {
            // Keeps the time of the first move away from the top; later moves do not overwrite it.
            if (value != 0 && !firstScroll) firstScroll = elapsed();
        });
    }

    std::chrono::milliseconds elapsed() const { return clock.now() - start; }
    // The target is set on the root and not on the page, which has to pick it up from its
    // ancestor. An empty optional clears it.
    void request(const std::optional<QString>& target) { setSettingsScrollTarget(&root, target); }
    // The filler below the new row leaves the page room to scroll far enough to bring the row up.
    void mount(const QString& target) {
        page->addRow(row(40, target));
        page->addRow(row(600));
    }
    // The target's centre lies in the middle of the page's view (or as near as the content's end allows).
    bool inSight(const QString& target) const {
        // Goes through the reachable targets only, so one that is not reachable counts as out of
        // sight. The test is for the row's centre point inside the viewport; a row cut off at its
        // edge can still pass.
        for (QWidget* view : settingsReachableSearchTargets(page->widget()))
            if (settingsSearchTargetOf(view) == target)
                return page->viewport()->rect().contains(view->mapTo(page->viewport(), view->rect().center()));
        return false;
    }

    test::SettingsSearchSimClock clock;
    // Reads the clock while the fixture is being built, so it has to be declared after it.
    std::chrono::milliseconds start = clock.now();
    QWidget root;
    SettingsScrollablePage* page;
    // Stays empty as long as the page has never left the top, which is how a test tells that no
    // scroll happened.
    std::optional<std::chrono::milliseconds> firstScroll;
};

// One action in a case's timeline. The loop compares times for equality on a 50 ms grid from 0 to
// 7000, so a step at 1225 would silently never run.
struct Step {
    int at; // ms after the start
    enum { request, clear, mount, hidePage } what;
    // Read by request and mount only; the other two actions leave it empty.
    const char* target = "";
};

// One timeline with its expected outcome. Without a hint range the hint must never show, and
// without scrollAt the page must never leave the top.
struct HintCase {
    const char* name;
    std::vector<Step> steps;
    // The end is exclusive: {1200, 3700} expects the hint in the samples from 1200 to 3650 and
    // none at 3700.
    std::optional<std::pair<int, int>> hint; // shown from, hidden at (ms)
    std::optional<int> scrollAt;             // the first scroll (ms)
    // Left empty, it skips the final check for a target in sight.
    const char* reached = "";                // in sight at the end
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const HintCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsUnreachableHintTest : public SettingsScrollTargetTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(SettingsUnreachableHintTest, scrolls_to_a_mounted_target_and_shows_the_hint_for_one_that_is_not) {
    root.show();
    const HintCase& c = GetParam();
    std::vector<int> mismatches;
    for (int at = 0; at <= 7000; at += 50) {
        // Advances by the distance to the absolute time, so each sample falls on its grid point
        // whatever the clock has already covered.
        clock.advance(std::chrono::milliseconds(at) - elapsed());
        // Steps run once the clock has reached their time and before the hint is read, so their
        // effect already counts in the same sample: a mount at 1800 must have the hint gone at
        // 1800.
        for (const Step& step : c.steps) {
            if (step.at != at) continue;
            if (step.what == Step::request) request(QString::fromLatin1(step.target));
            if (step.what == Step::clear) request(std::nullopt);
            if (step.what == Step::mount) mount(QString::fromLatin1(step.target));
            if (step.what == Step::hidePage) page->hide();
        }
        // Lets the page hear of a row mounted in this round, and the layout settle, before the
        // hint is checked.
        QCoreApplication::processEvents();
        const bool expected = c.hint && at >= c.hint->first && at < c.hint->second;
        // Wrong samples are collected and compared once after the loop, so a failure lists the
        // times together instead of reporting each one.
        if (page->showsUnreachableHint() != expected) mismatches.push_back(at);
        // Shown while it is meant to, and still while it slides out.
        if (page->showsUnreachableHint()) EXPECT_TRUE(page->unreachableHint()->isVisible());
    }
    EXPECT_FALSE(page->unreachableHint()->isVisible()) << "gone once it has slid out";
    EXPECT_EQ(mismatches, std::vector<int>{}) << "times (ms) where the hint's visibility was wrong";
    if (c.scrollAt) {
        // The spring moves the page from its first frame on.
        ASSERT_TRUE(firstScroll);
        // The first movement may come up to one frame of about 17 ms after the expected time: for
        // 550, anything from 550 to 567 passes.
        EXPECT_GE(*firstScroll, std::chrono::milliseconds(*c.scrollAt));
        EXPECT_LE(*firstScroll, std::chrono::milliseconds(*c.scrollAt + 17));
    } else
        EXPECT_EQ(firstScroll, std::nullopt);
    if (*c.reached) EXPECT_TRUE(inSight(QString::fromLatin1(c.reached)));
}

// The numbers follow from three delays: a scroll starts 50 ms after its target is there, the hint
// comes 1200 ms after a request that finds nothing, and it stays 2500 ms, hence 1200 to 3700. A
// second failing request at 2000 would bring its hint at 3200, while the first still shows, so the
// hint runs on to 3200 + 2500 = 5700. A newer target mounting at 1800 takes the hint down at once
// and is scrolled to at 1850. A target that mounts after its own hint came changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Requests, SettingsUnreachableHintTest,
    ::testing::Values(
        HintCase{"mounted_target", {{0, Step::request, "middle"}, {1000, Step::clear}}, {}, 50, "middle"},
        HintCase{"target_mounting_at_half_a_second",
                 {{0, Step::request, "late"}, {500, Step::mount, "late"}, {1000, Step::clear}},
                 {},
                 550,
                 "late"},
        HintCase{"target_that_never_mounts", {{0, Step::request, "gone"}, {1000, Step::clear}}, {{1200, 3700}}, {}},
        HintCase{"target_mounting_after_its_hint",
                 {{0, Step::request, "late"}, {1000, Step::clear}, {2000, Step::mount, "late"}},
                 {{1200, 3700}},
                 {}},
        HintCase{"two_unreachable_requests_two_seconds_apart",
                 {{0, Step::request, "gone"}, {1000, Step::clear}, {2000, Step::request, "away"}, {3000, Step::clear}},
                 {{1200, 5700}},
                 {}},
        HintCase{"newer_target_mounting_while_the_hint_shows",
                 {{0, Step::request, "gone"},
                  {1000, Step::clear},
                  {1500, Step::request, "late"},
                  {1800, Step::mount, "late"},
                  {2500, Step::clear}},
                 {{1200, 1800}},
                 1850,
                 "late"},
        HintCase{"leaving_the_page_during_the_wait", {{0, Step::request, "gone"}, {600, Step::hidePage}}, {}, {}},
        HintCase{"clearing_the_target_keeps_the_check",
                 {{0, Step::request, "gone"}, {100, Step::clear}},
                 {{1200, 3700}},
                 {}}),
    [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsScrollTargetTest, a_page_coming_on_screen_with_its_target_scrolls_to_it_without_a_hint) {
    // Requested before the root is shown, so the page finds the target already set when it comes
    // on screen. It then waits about 300 ms, not the 50 ms of a page already showing.
    request(QStringLiteral("middle"));
    root.show();
    clock.advance(300ms);
    EXPECT_FALSE(firstScroll) << "the page waits before it scrolls";
    clock.advance(600ms);
    ASSERT_TRUE(firstScroll);
    // With the check at 300 ms above, this pins the first movement to the 17 ms after it.
    EXPECT_LE(*firstScroll, 317ms) << "the spring starts on the first frame";
    EXPECT_TRUE(inSight(QStringLiteral("middle")));
    clock.advance(3s);
    EXPECT_FALSE(page->showsUnreachableHint());
}

TEST_F(SettingsScrollTargetTest, the_target_lights_for_a_moment_and_goes_out_for_another) {
    auto* twin = row(40, QStringLiteral("middle"));
    page->addRow(twin);
    root.show();
    QWidget* middle = settingsReachableSearchTargets(page->widget()).front();
    request(QStringLiteral("middle"));
    EXPECT_TRUE(SettingsSearchHighlight::of(middle)->isHighlighted());
    EXPECT_TRUE(SettingsSearchHighlight::of(twin)->isHighlighted()) << "both views with the id light";
    // Together with the 1 ms step below this fixes the light's length: still on at 1199 ms, out at
    // 1200.
    clock.advance(1199ms);
    EXPECT_TRUE(SettingsSearchHighlight::of(middle)->isHighlighted());
    clock.advance(1ms);
    EXPECT_FALSE(SettingsSearchHighlight::of(middle)->isHighlighted());

    // Clearing in between makes the repeated id a new request, so the row lights a second time.
    request(std::nullopt);
    request(QStringLiteral("middle"));
    EXPECT_TRUE(SettingsSearchHighlight::of(middle)->isHighlighted());
    request(std::nullopt);
    EXPECT_FALSE(SettingsSearchHighlight::of(middle)->isHighlighted()) << "no target: out at once";

    // A target asked for before its view is on screen lights as the view comes.
    auto* later = row(40, QStringLiteral("later"));
    // Hidden explicitly before it is added; otherwise Qt would show it along with the page that
    // takes it in.
    later->hide();
    page->addRow(later);
    request(QStringLiteral("later"));
    EXPECT_FALSE(SettingsSearchHighlight::of(later)->isHighlighted());
    later->show();
    EXPECT_TRUE(SettingsSearchHighlight::of(later)->isHighlighted());
}

// The last row can come only as far up as the content's end allows: it rests lit there, and asked for again once
// the page holds still it lights where it stands, the page staying put.
TEST_F(SettingsScrollTargetTest, a_row_at_the_pages_end_lights_where_the_page_stops_and_again_at_rest) {
    page->addRow(row(40, QStringLiteral("end")));
    root.show();
    QScrollBar* bar = page->verticalScrollBar();
    request(QStringLiteral("end"));
    clock.advance(1s);
    EXPECT_EQ(bar->value(), bar->maximum());
    QWidget* end = nullptr;
    for (QWidget* view : settingsReachableSearchTargets(page->widget()))
        if (settingsSearchTargetOf(view) == QStringLiteral("end")) end = view;
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(page->viewport()->rect().contains(QRect(end->mapTo(page->viewport(), QPoint(0, 0)), end->size())));
    EXPECT_TRUE(SettingsSearchHighlight::of(end)->isHighlighted());
    // The content is at least 600 + 40 + 600 + 40 and three gaps of 8, 1304 in all. At its end a
    // view of 300 starts past 1000, well below "middle", which ends near 650.
    EXPECT_FALSE(inSight(QStringLiteral("middle")));
    request(std::nullopt);
    // Gives the page time to come to rest, so the next request finds it standing still at its end.
    clock.advance(2s);
    EXPECT_FALSE(SettingsSearchHighlight::of(end)->isHighlighted());

    const int rested = bar->value();
    request(QStringLiteral("end"));
    EXPECT_TRUE(SettingsSearchHighlight::of(end)->isHighlighted());
    clock.advance(500ms);
    EXPECT_TRUE(SettingsSearchHighlight::of(end)->isHighlighted());
    // The page is already as near to the row as it can get, so asking again must light the row
    // without moving the bar.
    EXPECT_EQ(bar->value(), rested);
}

// The parameter picks the collapsible block around the target: true for a SettingsDisclosure card,
// false for a SettingsAdvancedSection.
class SettingsCollapsedTargetTest : public SettingsScrollTargetTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SettingsCollapsedTargetTest, a_target_in_a_collapsed_card_or_section_opens_it_at_once_and_is_reached) {
    // The target at the foot of tall content in a block that ends the page: only the opened page reaches it.
    auto* inner = new QWidget;
    auto* rows = new QVBoxLayout(inner);
    // This filler is as tall as the whole view, so the target below it comes into sight only if
    // the page scrolls by the opened block's height and not the collapsed one's.
    rows->addWidget(row(300));
    rows->addWidget(row(40, QStringLiteral("folded")));
    const bool card = GetParam();
    QWidget* block = card ? static_cast<QWidget*>(new SettingsDisclosure(false, 10, new QLabel("More"), inner))
                          : new SettingsAdvancedSection(QStringLiteral("More"), QString(), true, false, 24, inner);
    // The block is held as a plain QWidget, so the question has to go to the concrete class that
    // the parameter chose.
    const auto expanded = [&] {
        return card ? static_cast<SettingsDisclosure*>(block)->isExpanded()
                    : static_cast<SettingsAdvancedSection*>(block)->isExpanded();
    };
    page->addRow(block);
    root.show();
    EXPECT_TRUE(settingsSearchTargetIDs(page->widget()).contains(QStringLiteral("folded")))
        << "a collapsed block still holds its targets";
    // The clock does not move between this request and the next check, so the block has to open
    // within the call itself.
    request(QStringLiteral("folded"));
    EXPECT_TRUE(expanded()) << "the owner hears at once";
    clock.advance(16ms);
    // An opening of 1 is fully open. An animated opening would still be below that after a single
    // frame of 16 ms.
    EXPECT_EQ(block->findChild<SettingsOpeningFrame*>()->opening(), 1) << "open on the first frame, on no spring";
    if (card) {
        // 16 + 84 puts the look at the chevron 100 ms after the request, when it must be clearly
        // under way but not yet at its end.
        clock.advance(84ms);
        const double turn = static_cast<SettingsDisclosure*>(block)->chevronRotation();
        EXPECT_GT(turn, 5) << "the chevron still turns on its own spring";
        EXPECT_LT(turn, 85) << "the chevron still turns on its own spring";
    }
    clock.advance(1s);
    EXPECT_TRUE(inSight(QStringLiteral("folded"))) << "scrolled to where the open block puts it";
    clock.advance(3s);
    EXPECT_FALSE(page->showsUnreachableHint());
}

TEST_P(SettingsCollapsedTargetTest, a_block_the_user_closes_after_a_search_opened_it_stays_closed) {
    auto* inner = new QWidget;
    (new QVBoxLayout(inner))->addWidget(row(40, QStringLiteral("folded")));
    const bool card = GetParam();
    // Exactly one of the two pointers is set; the lambdas below and addRow choose by the same flag
    // and so never touch the null one.
    auto* disclosure = card ? new SettingsDisclosure(false, 10, new QLabel("More"), inner) : nullptr;
    auto* section =
        card ? nullptr : new SettingsAdvancedSection(QStringLiteral("More"), QString(), true, false, 24, inner);
    const auto expanded = [&] { return card ? disclosure->isExpanded() : section->isExpanded(); };
    // The card closes from a click anywhere on its header, here near the corner, while the section
    // reacts only to its button.
    const auto close = [&] {
        if (card)
            QTest::mouseClick(disclosure->header(), Qt::LeftButton, {}, QPoint(4, 4));
        else
            QTest::mouseClick(section->toggleButton(), Qt::LeftButton);
    };
    page->addRow(card ? static_cast<QWidget*>(disclosure) : section);
    root.show();
    request(QStringLiteral("folded"));
    ASSERT_TRUE(expanded());
    close();
    ASSERT_FALSE(expanded());
    // Long enough to cover the delayed scroll and the check for an unreachable target at 1200 ms;
    // neither may open the block again.
    clock.advance(1500ms);
    EXPECT_FALSE(expanded()) << "the page's later steps leave it closed";

    // The same for a page that comes on screen with the target set.
    request(std::nullopt);
    // The order matters: the target is set while the page is off screen, so showing the root takes
    // the path of a page coming on screen. Its scroll starts only some 300 ms later, after the
    // user has closed the block again.
    root.hide();
    request(QStringLiteral("folded"));
    root.show();
    clock.advance(16ms);
    ASSERT_TRUE(expanded());
    close();
    clock.advance(1500ms);
    EXPECT_FALSE(expanded()) << "the scroll on coming on screen leaves it closed";
}

// Sends one notch of the wheel, 120 units, straight to the widget. A positive angle scrolls
// towards the top, so the page must already have left it for this to have an effect.
void wheel(QWidget* over) {
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent turn(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &turn);
}

// One way for the user to scroll. It is a plain function pointer, so the lambdas given for it
// cannot capture anything.
struct UserScroll {
    const char* name;
    void (*scroll)(SettingsScrollablePage& page);
};

void PrintTo(const UserScroll& c, std::ostream* out) {
    *out << c.name;
}

class SettingsUserScrollTest : public SettingsScrollTargetTest, public ::testing::WithParamInterface<UserScroll> {};

TEST_P(SettingsUserScrollTest, the_users_own_scrolling_takes_over_from_the_scroll_to_a_target) {
    root.show();
    request(QStringLiteral("middle"));
    // The scroll starts 50 ms after the request, so at 150 ms the page has been moving for about
    // 100 ms and is not yet at its target.
    clock.advance(150ms);
    QScrollBar* bar = page->verticalScrollBar();
    const int moving = bar->value();
    ASSERT_GT(moving, 0) << "on its way";
    GetParam().scroll(*page);
    const int scrolled = bar->value();
    EXPECT_NE(scrolled, moving) << "the user's scrolling moved the page";
    // Time enough for the scroll to finish had it gone on; any later step of it would change the
    // value.
    clock.advance(1s);
    EXPECT_EQ(bar->value(), scrolled) << "and the page stays where the user put it";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SettingsUserScrollTest,
    ::testing::Values(
        UserScroll{"wheel_over_the_page", [](SettingsScrollablePage& page) { wheel(page.viewport()); }},
        UserScroll{"wheel_over_the_scroll_bar", [](SettingsScrollablePage& page) { wheel(page.verticalScrollBar()); }},
        UserScroll{"page_down_key", [](SettingsScrollablePage& page) { QTest::keyClick(&page, Qt::Key_PageDown); }},
        UserScroll{"click_in_the_track",
                   [](SettingsScrollablePage& page) {
                       // The page is still in its upper part here, so a point 20 above the bar's
                       // lower end lies in the track beyond the handle.
                       QScrollBar* bar = page.verticalScrollBar();
                       QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 20));
                   }}),
    [](const ::testing::TestParamInfo<UserScroll>& info) { return std::string(info.param.name); });

// Runs both of the collapsed-target tests above, each once with a card and once with a section.
INSTANTIATE_TEST_SUITE_P(CardAndSection, SettingsCollapsedTargetTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "card" : "section");
                         });

TEST(SettingsSearchTargetIDsKeyTest, follows_the_targets_mounted_inside_once_per_turn) {
    QWidget container;
    auto* layout = new QVBoxLayout(&container);
    auto* nested = new QWidget;
    new QVBoxLayout(nested);
    nested->layout()->addWidget(row(10, QStringLiteral("c")));
    layout->addWidget(row(10, QStringLiteral("a")));
    auto* b = row(10, QStringLiteral("b"));
    layout->addWidget(b);
    layout->addWidget(nested);
    SettingsSearchTargetIDsKey key(&container);
    // The ids are there right after construction, with no signal needed. The container itself is
    // never shown, so its targets count without being visible on screen.
    EXPECT_EQ(key.ids(), (QSet<QString>{"a", "b", "c"}));
    std::vector<QSet<QString>> reports;
    QObject::connect(&key, &SettingsSearchTargetIDsKey::changed,
                     [&](const QSet<QString>& ids) { reports.push_back(ids); });

    // Deleting the view also takes it out of the layout. This, the hiding and the new row are
    // three changes in one turn and must give a single report, {"a", "d"}.
    delete b;
    nested->hide(); // hidden by something other than a collapsed block: not mounted
    layout->addWidget(row(10, QStringLiteral("d")));
    EXPECT_TRUE(reports.empty()) << "nothing before the next turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, (std::vector<QSet<QString>>{{"a", "d"}}));
    // Another turn without any change must add no report.
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.size(), 1u);

    // A view that comes later is followed with what it holds and whatever it gets since; one moved out takes its
    // targets with it and is followed no more.
    auto* later = new QWidget;
    new QVBoxLayout(later);
    later->layout()->addWidget(row(10, QStringLiteral("e")));
    layout->addWidget(later);
    QCoreApplication::processEvents();
    // A row without a target leaves the ids as they are, so this turn reports nothing. It is still
    // followed from now on, which is why marking it "f" afterwards does.
    auto* plain = row(10);
    later->layout()->addWidget(plain);
    QCoreApplication::processEvents();
    settingsSearchTarget(plain, QStringLiteral("f"));
    QCoreApplication::processEvents();
    QWidget outside;
    // Moves the view with "e" and "f" inside to another parent, so the set falls back to {"a",
    // "d"}. The "g" set after that must not show up.
    later->setParent(&outside);
    QCoreApplication::processEvents();
    settingsSearchTarget(plain, QStringLiteral("g"));
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, (std::vector<QSet<QString>>{{"a", "d"}, {"a", "d", "e"}, {"a", "d", "e", "f"}, {"a", "d"}}));
}

} // namespace
} // namespace tunewell
