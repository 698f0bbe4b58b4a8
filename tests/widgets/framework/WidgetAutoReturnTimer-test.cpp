/*
 * Drives the auto-return countdown on a simulated desktop whose time the tests advance by hand, so
 * delays of seconds are checked without waiting. The timer takes its clock and scheduler from that
 * desktop, and its callback bumps a counter that is compared before and after the deadline. The
 * later tests need no timer object: they put stacks through the static shouldReturn rule, which
 * weighs the visible widgets, the primary page and the active page.
 */
#include "widgets/framework/WidgetAutoReturnTimer.h"

#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

class WidgetAutoReturnTimerTest : public testing::Test {
protected:
    WidgetAutoReturnTimerTest() {
        timer->setOnReturn([this] { ++returns; });
    }

    // Declaration order matters: members are destroyed in reverse, so the timer goes while the
    // clock and scheduler it was given still exist.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<WidgetAutoReturnTimer> timer =
        std::make_unique<WidgetAutoReturnTimer>(desktop.platform().clock(), desktop.platform().scheduler());
    int returns = 0;
};

TEST_F(WidgetAutoReturnTimerTest, starts_idle_and_returns_once_after_the_default_delay) {
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(timer->task());
    EXPECT_EQ(timer->duration(), 0);
    // An idle timer reports a date in the far past, not the current time.
    EXPECT_LT(timer->startDate().date().year(), 1000);

    const double delay = SettingsStore::read(SettingsKeys::widgetAutoReturnDelay());
    EXPECT_EQ(delay, 5.0);
    // The spy sees both flips of the activity: on at start, off when the return runs, hence the
    // count of 2 below.
    QSignalSpy activity(timer.get(), &WidgetAutoReturnTimer::isActiveChanged);
    timer->start(delay);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->task());
    EXPECT_EQ(timer->duration(), 5.0);
    EXPECT_EQ(timer->startDate(), desktop.platform().clock().wallNow());
    // 4.9 s is just short of the 5 s delay; the next 200 ms bring the total to 5.1 s.
    desktop.advance(4900ms);
    EXPECT_EQ(returns, 0);
    EXPECT_TRUE(timer->isActive());
    desktop.advance(200ms);
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(timer->task());
    EXPECT_EQ(activity.count(), 2);
    desktop.advance(10s);
    EXPECT_EQ(returns, 1);
}

TEST_F(WidgetAutoReturnTimerTest, paging_again_restarts_the_whole_delay) {
    timer->start(5);
    desktop.advance(4s);
    timer->start(5);
    // Now 8 s after the first start but only 4 s after the second, so a surviving first countdown
    // would show up as a return here.
    desktop.advance(4s);
    EXPECT_EQ(returns, 0);
    desktop.advance(1100ms);
    EXPECT_EQ(returns, 1);
}

TEST_F(WidgetAutoReturnTimerTest, a_cancelled_return_never_runs) {
    timer->start(1);
    timer->cancel();
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(timer->task());
    desktop.advance(5s);
    EXPECT_EQ(returns, 0);

    timer->start(1);
    timer.reset(); // the tile goes away with a return pending
    desktop.advance(5s);
    EXPECT_EQ(returns, 0);
}

TEST_F(WidgetAutoReturnTimerTest, a_zero_delay_returns_once_the_main_loop_has_run) {
    timer->start(0);
    // Even without a delay the action does not run inside start itself, so a caller can finish its
    // own work first.
    EXPECT_EQ(returns, 0);
    EXPECT_TRUE(timer->isActive());
    desktop.settle();
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(WidgetAutoReturnTimerTest, every_new_action_is_announced) {
    QSignalSpy changes(timer.get(), &WidgetAutoReturnTimer::onReturnChanged);
    timer->setOnReturn([] {});
    timer->setOnReturn([] {});
    EXPECT_EQ(changes.count(), 2);
}

struct ReturnCase {
    const char* name;
    int instances;
    std::optional<int> primaryIndex;
    int activeIndex;
    bool expected;
};

class WidgetAutoReturnRuleTest : public testing::TestWithParam<ReturnCase> {};

TEST_P(WidgetAutoReturnRuleTest, starts_only_when_a_visible_stack_shows_another_page_than_its_primary) {
    WidgetStackConfig stack;
    for (int i = 0; i < GetParam().instances; ++i)
        stack.widgetInstances.push_back(WidgetInstance::make(QStringLiteral("clock")));
    // An index past the end counts as the last page: with 3 widgets, primary 7 acts as 2, so
    // active page 2 stays and active page 0 returns.
    stack.primaryIndex = GetParam().primaryIndex;
    stack.activeIndex = GetParam().activeIndex;
    EXPECT_EQ(WidgetAutoReturnTimer::shouldReturn(stack, false), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WidgetAutoReturnRuleTest,
                         testing::Values(ReturnCase{"AwayFromPrimary", 3, 0, 2, true},
                                         ReturnCase{"OnPrimary", 3, 1, 1, false},
                                         ReturnCase{"NoPrimary", 3, std::nullopt, 2, false},
                                         ReturnCase{"OneWidget", 1, 0, 1, false},
                                         ReturnCase{"NoWidgets", 0, 0, 1, false},
                                         ReturnCase{"PrimaryPastTheEndMeansTheLast", 3, 7, 2, false},
                                         ReturnCase{"PrimaryPastTheEndAwayFromTheLast", 3, 7, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetAutoReturnRuleTest, a_stack_with_one_visible_widget_never_returns) {
    // Only the clock fits a triple stack once the other type spans two slots.
    WidgetStackConfig::setSlotSpanLookup([](const QString& typeId) { return typeId == "clock" ? 3 : 2; });
    WidgetStackConfig stack;
    stack.slotSize = WidgetStackConfig::SlotSize::triple;
    stack.widgetInstances = {WidgetInstance::make(QStringLiteral("clock")), WidgetInstance::make(QStringLiteral("m"))};
    stack.primaryIndex = 0;
    stack.activeIndex = 1;
    EXPECT_FALSE(WidgetAutoReturnTimer::shouldReturn(stack, false));
    // In a double stack both spans, 3 and 2, are large enough, so two widgets are visible and page
    // 1 is away from primary page 0.
    stack.slotSize = WidgetStackConfig::SlotSize::double_;
    EXPECT_TRUE(WidgetAutoReturnTimer::shouldReturn(stack, false));
    // The lookup is static and would otherwise leak into later tests.
    WidgetStackConfig::setSlotSpanLookup({});
}

} // namespace
} // namespace quayline
