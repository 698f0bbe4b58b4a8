/*
 * Runs the location service on a simulated desktop, where the test sets the authorization, hands
 * out fixes and failures, and moves the time by hand. A test asks through the fixture, lets the
 * desktop settle or advance, then reads the slot that the service's callback fills. An empty slot
 * means the caller is still waiting, so the same slot shows both that an answer came and when. The
 * counts of starts and prompts show whether callers share one wait.
 */
#include "widgets/weather/WeatherLocationService.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimLocation.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Authorization = platform::Location::Authorization;
using Fix = platform::Location::Fix;

class WeatherLocationServiceTest : public testing::Test {
protected:
    // Access is granted by default, so a test that says nothing about authorization goes straight
    // to waiting for a fix. Tests about prompts and refusals overwrite this before they ask.
    void SetUp() override { location().setAuthorizationStatus(Authorization::authorizedWhenInUse); }

    platform::sim::SimLocation& location() { return desktop.location(); }
    QDateTime now() const { return desktop.platform().clock().wallNow(); }

    // Asks for the location; the answer lands in the returned slot.
    std::shared_ptr<std::optional<WeatherLocationService::LocationResult>> ask() {
        // The slot is owned by both the test and the callback, so an answer that comes late still
        // has somewhere to land. The outer optional is empty until the callback runs; inside it is
        // either a fix or an error.
        auto answer = std::make_shared<std::optional<WeatherLocationService::LocationResult>>();
        service.currentLocation([answer](const WeatherLocationService::LocationResult& result) { *answer = result; });
        return answer;
    }
    static WeatherError::Case errorOf(const std::optional<WeatherLocationService::LocationResult>& answer) {
        // No answer and a successful answer both come out as platformError, so a check for
        // locationUnavailable or locationDenied fails in either case. A check for platformError
        // itself would prove nothing.
        return answer && !*answer ? answer->error().errorCase() : WeatherError::Case::platformError;
    }

    platform::sim::SimDesktop desktop;
    // Declared after the desktop because it is built on the desktop's platform, and so it is
    // destroyed before it.
    WeatherLocationService service{desktop.platform()};
};

TEST_F(WeatherLocationServiceTest, callers_five_seconds_apart_share_one_wait_that_ends_twenty_seconds_after_the_first) {
    const auto first = ask();
    desktop.advance(5s);
    const auto second = ask();
    EXPECT_EQ(location().starts(), 1);
    // Now 5 s + 14.9 s = 19.9 s after the first question, just short of the limit. The next 200 ms
    // reach 20.1 s, which is only 15.1 s after the second question, yet both callers are answered.
    desktop.advance(14900ms);
    EXPECT_FALSE(*first);
    EXPECT_FALSE(*second);
    desktop.advance(200ms);
    EXPECT_EQ(errorOf(*first), WeatherError::Case::locationUnavailable);
    EXPECT_EQ((*second)->error().localizedDescription(), "Location unavailable");
    EXPECT_FALSE(location().isUpdating());
}

TEST_F(WeatherLocationServiceTest, one_fix_answers_every_waiter_and_stops_the_updates) {
    const auto first = ask();
    const auto second = ask();
    desktop.settle();
    location().deliver({}); // nothing in it, and no last fix: the waiters go on waiting
    desktop.settle();
    EXPECT_FALSE(*first);
    // Both fixes carry the same time, so age cannot choose between them: the expected 52.52 is the
    // later entry in the list.
    location().deliver({{1, 2, now()}, {52.52, 13.405, now()}});
    desktop.settle();
    ASSERT_TRUE(*first && **first);
    EXPECT_EQ((*first)->value().latitude, 52.52);
    EXPECT_EQ((*second)->value(), (*first)->value());
    EXPECT_FALSE(location().isUpdating());
}

TEST_F(WeatherLocationServiceTest, reuses_a_fix_younger_than_five_minutes) {
    location().setLastFix(Fix{48.85, 2.35, now().addSecs(-4 * 60)});
    const auto recent = ask();
    desktop.settle();
    ASSERT_TRUE(*recent && **recent);
    EXPECT_EQ(location().starts(), 0);

    // Six minutes is too old to answer at once, so the updates start, but the fix is kept to fall
    // back on when the wait ends.
    location().setLastFix(Fix{48.85, 2.35, now().addSecs(-6 * 60)});
    const auto old = ask();
    desktop.settle();
    EXPECT_FALSE(*old);
    EXPECT_EQ(location().starts(), 1);
    // Silence, or a position that cannot be found yet, ends in the old fix.
    location().fail(platform::Location::locationUnknownCode, QStringLiteral("not yet"));
    desktop.advance(20s);
    ASSERT_TRUE(*old && **old);
    EXPECT_EQ((*old)->value().latitude, 48.85);
}

TEST_F(WeatherLocationServiceTest, a_sleep_across_the_time_out_ends_the_wait_on_waking) {
    const auto answer = ask();
    desktop.advance(2s);
    desktop.scheduler().sleep(10min);
    // Nothing advances the clock after the sleep. The 2 s awake and the 10 min asleep must already
    // count as past the limit; a timer that resumed with 18 s left would leave the slot empty
    // here.
    desktop.settle();
    EXPECT_EQ(errorOf(*answer), WeatherError::Case::locationUnavailable);
}

TEST_F(WeatherLocationServiceTest, a_refused_prompt_fails_every_waiter) {
    location().setAuthorizationStatus(Authorization::notDetermined);
    location().setPromptAnswer(Authorization::denied);
    // Both callers ask before the prompt is answered, so one prompt has to serve them both.
    const auto first = ask();
    const auto second = ask();
    desktop.settle();
    EXPECT_EQ(location().prompts(), 1);
    EXPECT_EQ((*first)->error().localizedDescription(), "Location access denied");
    EXPECT_EQ(errorOf(*second), WeatherError::Case::locationDenied);
    // Refused now: the next caller fails at once, without a prompt.
    const auto later = ask();
    desktop.settle();
    EXPECT_EQ(errorOf(*later), WeatherError::Case::locationDenied);
    EXPECT_EQ(location().prompts(), 1);
}

TEST_F(WeatherLocationServiceTest, a_granted_prompt_starts_the_updates) {
    location().setAuthorizationStatus(Authorization::notDetermined);
    location().setPromptAnswer(Authorization::authorizedWhenInUse);
    const auto answer = ask();
    desktop.settle();
    EXPECT_TRUE(location().isUpdating());
    location().deliver({{47.37, 8.55, now()}});
    desktop.settle();
    ASSERT_TRUE(*answer && **answer);
}

TEST_F(WeatherLocationServiceTest, other_failures_reach_the_waiters_with_their_own_text) {
    const auto answer = ask();
    // Unlike a position that is not known yet, this failure ends the wait without the time-out:
    // the answer is there after settling alone.
    location().fail(1, QStringLiteral("The location service crashed"));
    desktop.settle();
    ASSERT_TRUE(*answer && !**answer);
    EXPECT_EQ((*answer)->error().localizedDescription(), "The location service crashed");
}

TEST_F(WeatherLocationServiceTest, access_is_asked_only_when_undecided_and_refusals_open_the_settings) {
    // Access is already granted by SetUp, so there is neither a prompt nor a settings pane to
    // open.
    service.requestAccess();
    EXPECT_EQ(location().prompts(), 0);
    EXPECT_TRUE(desktop.permissions().openedPanes().isEmpty());

    location().setAuthorizationStatus(Authorization::notDetermined);
    service.requestAccess();
    EXPECT_EQ(location().prompts(), 1);

    location().setAuthorizationStatus(Authorization::denied);
    service.requestAccess();
    // The status is still denied here. This second request opens the pane again, which is why the
    // list below holds the same pane twice.
    location().setServicesEnabled(false);
    service.requestAccess();
    EXPECT_EQ(desktop.permissions().openedPanes(),
              QStringList(2, WeatherLocationService::locationSettingsPane));
    const auto answer = ask();
    desktop.settle();
    EXPECT_EQ(errorOf(*answer), WeatherError::Case::locationDenied);
}

} // namespace
} // namespace quayline
