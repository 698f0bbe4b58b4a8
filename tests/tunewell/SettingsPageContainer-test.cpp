/*
 * Checks how a page container swaps its pages and how a split page shares out its width. A switch
 * calls the builder, takes the old page out at once, deletes it later and starts a transition over
 * the container. Time comes from a simulated clock, so the transition moves on when the test
 * advances it.
 */
#include "tunewell/SettingsPageContainer.h"

#include "SettingsSearchSimClock.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using namespace std::chrono_literals;

TEST(SettingsPageContainerTest, each_switch_replaces_the_page_and_runs_the_scale_and_blur_transition) {
    test::SettingsSearchSimClock clock;
    int built = 0;
    SettingsPageContainer container(1, [&](std::int64_t page) {
        ++built;
        return new QLabel(QStringLiteral("Page %1").arg(page));
    });
    container.resize(500, 400);
    container.show();
    // A QPointer turns null when its widget is destroyed, so the old page can be tested after
    // deletion without touching freed memory.
    QPointer<QWidget> first = container.pageView();

    container.setCurrentPage(2);
    QPointer<QWidget> second = container.pageView();
    ASSERT_TRUE(first);
    EXPECT_FALSE(container.isAncestorOf(first)) << "the leaving page goes at once from the container";
    // No event loop runs here, so a deferred deletion stays pending until its event is sent by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "and is destroyed next";
    container.setCurrentPage(2);
    EXPECT_EQ(container.pageView(), second) << "the same id changes nothing";
    clock.advance(100ms);
    // At 100 ms the first transition is still short of its 0.22 s, so this switch interrupts it,
    // and a single transition must remain.
    container.setCurrentPage(3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(built, 3);
    EXPECT_EQ(static_cast<QLabel*>(container.pageView())->text(), QStringLiteral("Page 3"));

    SettingsPageTransition* transition = SettingsPageTransition::runningOver(&container);
    ASSERT_TRUE(transition) << "the quick second switch has its own transition";
    EXPECT_EQ(container.findChildren<SettingsPageTransition*>().size(), 1);
    // The clock has not moved since the switch, so the starting values can be compared exactly.
    const SettingsPageTransitionLook arriving = transition->arrivingLook();
    const SettingsPageTransitionLook leaving = transition->leavingLook();
    EXPECT_DOUBLE_EQ(arriving.opacity, 0);
    EXPECT_DOUBLE_EQ(arriving.scale, 0.985);
    EXPECT_DOUBLE_EQ(arriving.blur, 6);
    EXPECT_DOUBLE_EQ(leaving.opacity, 1);
    EXPECT_DOUBLE_EQ(leaving.scale, 1);
    EXPECT_DOUBLE_EQ(leaving.blur, 0);

    // 112 ms is about half of 220 ms.
    clock.advance(112ms);
    EXPECT_GT(transition->progress(), 0.5) << "the curve runs fast early";
    EXPECT_LT(transition->progress(), 1);
    EXPECT_GT(transition->leavingLook().blur, 0);
    EXPECT_LT(transition->leavingLook().scale, 1);

    clock.advance(130ms); // 0.22 s and the frame that ends it
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SettingsPageTransition::runningOver(&container), nullptr) << "gone after 0.22 s";
    EXPECT_TRUE(container.pageView()->isVisible());
}

TEST(SettingsSplitPageTest, the_side_column_keeps_its_width_and_the_main_one_takes_the_rest) {
    auto* side = new QWidget;
    auto* main = new QWidget;
    SettingsSplitPage page(side, main, 200);
    page.resize(700, 400);
    page.show();
    EXPECT_EQ(side->width(), 200);
    // The main column gets 700 - 16 - 12 - 200 = 472.
    EXPECT_EQ(main->width(), 700 - 16 - 12 - 200);
}

} // namespace
} // namespace tunewell
