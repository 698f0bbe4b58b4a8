/*
 * Drives the stopwatch on a simulated clock with a temporary settings store. Clicks run the action
 * that the module's tap hands out, while laps and resets call StopwatchState directly on the same
 * per-instance store. Results are read back three ways: the store's value, the hover or status
 * text, and the bytes persisted in the settings domain, which show whether anything was written at
 * all. The time texts and lap colours at the end are checked as plain functions without the
 * fixture.
 */
#include "widgets/wellness/StopwatchViews.h"
#include "widgets/wellness/StopwatchWidget.h"

#include "core/SharedFormatting.h"
#include "platform/PreferencesDomain.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/clocks/FocusNotifications.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QLocale>
#include <QUuid>

#include <cmath>

namespace quayline {
namespace {

using namespace std::chrono_literals;

class StopwatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        desktop.scheduler().takeControl();
        FocusNotifications::install(&desktop.platform());
    }
    void TearDown() override {
        // The installed pointer leads into the desktop member, which is destroyed after TearDown,
        // so it is taken back while the desktop still exists.
        FocusNotifications::install(nullptr);
        QLocale::setDefault(m_locale);
    }

    QDateTime now() const { return desktop.platform().clock().wallNow(); }
    BuiltInWidgetContext context(const QString& id) const {
        BuiltInWidgetContext made;
        made.size = {44, 44};
        made.instanceId = id;
        return made;
    }
    void click(const QString& id) const {
        const BuiltInWidgetTap tap = module.tap(context(id));
        // A failed ASSERT leaves this helper but not the calling test; it does keep the action
        // from being run for a tap of another kind.
        ASSERT_EQ(tap.kind, BuiltInWidgetTap::Kind::perform);
        tap.action();
    }
    StopwatchStore& store() const { return *StopwatchWidget::store(instanceId); }
    // Reads the persisted entry rather than the store's value, so a test can tell "nothing
    // written" from "written as the default". No entry gives nullopt.
    std::optional<QByteArray> stored(const QString& id) const {
        const auto value = SettingsStore::domain()->persistentValue(QStringLiteral("builtInWidget.") + id +
                                                                    QStringLiteral(".stopwatch"));
        return value ? value->toData() : std::nullopt;
    }
    void advance(std::chrono::milliseconds by) { desktop.scheduler().advance(by); }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    const QString instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const StopwatchWidget module;

private:
    // Default-constructed before SetUp runs, so it holds the locale that was the default until
    // then, and TearDown can put it back.
    QLocale m_locale;
};

TEST_F(StopwatchTest, a_click_starts_a_second_pauses_and_the_hover_text_follows) {
    EXPECT_EQ(module.tooltip(context(instanceId)), QStringLiteral("Stopwatch"));
    EXPECT_FALSE(stored(instanceId)) << "an untouched stopwatch writes nothing";
    const QDateTime start = now();
    click(instanceId);
    EXPECT_EQ(store().value().startedAt, start);
    EXPECT_EQ(module.tooltip(context(instanceId)), QStringLiteral("Stopwatch 0:00, running"));
    // 3725.4 s is 1 h 2 min 5.4 s; the banked time keeps the fraction while the hover text drops
    // it and shows 1:02:05.
    advance(3725'400ms);
    click(instanceId);
    EXPECT_FALSE(store().value().isRunning());
    EXPECT_NEAR(store().value().accumulated, 3725.4, 1e-6);
    EXPECT_EQ(module.tooltip(context(instanceId)), QStringLiteral("Stopwatch 1:02:05, paused"));
    // Resumes from the banked time.
    click(instanceId);
    advance(10s);
    // 3725.4 s banked plus 10 s of the new run.
    EXPECT_NEAR(store().value().elapsed(now()), 3735.4, 1e-6);
    ASSERT_TRUE(stored(instanceId));
    EXPECT_TRUE(QJsonDocument::fromJson(*stored(instanceId)).object().contains("startedAt"));
}

TEST_F(StopwatchTest, two_toggles_at_one_instant_are_ready_again_and_reset_clears_a_running_one) {
    click(instanceId);
    // Starting and pausing at the same instant banks 0 s, which has to count as reset and not as
    // paused.
    click(instanceId);
    EXPECT_TRUE(store().value().isReset());
    EXPECT_EQ(module.tooltip(context(instanceId)), QStringLiteral("Stopwatch"));
    click(instanceId);
    advance(5s);
    // The lap gives the reset something to clear besides the running time.
    StopwatchState::lap(store(), now());
    StopwatchState::reset(store());
    EXPECT_TRUE(store().value().isReset());
    EXPECT_EQ(StopwatchWidget::statusText(store().value()), QStringLiteral("Ready"));
}

TEST_F(StopwatchTest, laps_store_totals_only_while_running_and_keep_the_newest_99) {
    StopwatchState::lap(store(), now());
    EXPECT_FALSE(stored(instanceId)) << "a lap while reset writes nothing";
    click(instanceId);
    advance(10s);
    StopwatchState::lap(store(), now());
    advance(15s);
    StopwatchState::lap(store(), now());
    // Each lap holds the total at its press, not its split: 10 s, then 10 + 15 = 25.
    EXPECT_EQ(store().value().laps, (std::vector<double>{10, 25}));
    click(instanceId);
    const QByteArray paused = *stored(instanceId);
    StopwatchState::lap(store(), now());
    EXPECT_EQ(*stored(instanceId), paused) << "a lap while paused writes nothing";
    click(instanceId);

    int writes = 0;
    QObject::connect(&store(), &WidgetStateStoreBase::valueChanged, [&] { ++writes; });
    // Two laps are stored already, so 98 more make 100. The last one pushes out the oldest, 10,
    // and leaves 25 in front.
    for (int i = 0; i < 98; ++i) {
        advance(1s);
        StopwatchState::lap(store(), now());
    }
    EXPECT_EQ(writes, 98) << "the hundredth lap is one change, not two";
    ASSERT_EQ(store().value().laps.size(), 99u);
    EXPECT_EQ(store().value().laps.front(), 25) << "the oldest went";
    advance(1s);
    StopwatchState::lap(store(), now());
    EXPECT_EQ(store().value().laps.size(), 99u);
}

TEST_F(StopwatchTest, a_stored_start_in_the_future_or_a_damaged_entry_never_counts_backwards) {
    StopwatchState ahead;
    ahead.startedAt = now().addSecs(60);
    ahead.accumulated = 12;
    // The start lies 60 s ahead, so the current run would add a negative time; the result stays at
    // the banked 12 s.
    EXPECT_EQ(ahead.elapsed(now()), 12);
    EXPECT_EQ(StopwatchWidget::tooltipText(ahead, now()), QStringLiteral("Stopwatch 0:12, running"));
    // Dates beyond what a date holds are no date: the record's default.
    for (const char* json : {R"({"accumulated": 1, "laps": [], "startedAt": 1e300})",
                             R"({"accumulated": 1, "laps": [], "startedAt": -1e300})", R"({"laps": []})",
                             R"({"accumulated": 1, "laps": ["x"]})"})
        EXPECT_FALSE(StopwatchState::fromJson(QJsonDocument::fromJson(json).object())) << json;
    // A missing startedAt is accepted, unlike a missing accumulated: it means the stopwatch is not
    // running, and 3 s banked make it paused.
    const auto paused = StopwatchState::fromJson(QJsonDocument::fromJson(R"({"laps": [], "accumulated": 3})").object());
    ASSERT_TRUE(paused);
    EXPECT_EQ(StopwatchWidget::statusText(*paused), QStringLiteral("Paused"));
}

TEST_F(StopwatchTest, two_instances_keep_separate_entries) {
    const QString other = QUuid::createUuid().toString(QUuid::WithoutBraces);
    click(instanceId);
    EXPECT_TRUE(stored(instanceId));
    EXPECT_FALSE(stored(other));
    EXPECT_TRUE(StopwatchWidget::store(other)->value().isReset());
}

struct TextCase {
    double seconds;
    const char* whole;
    const char* hundredths;
};

class StopwatchTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(StopwatchTextTest, whole_seconds_and_hundredths_truncate) {
    EXPECT_EQ(formatDurationSeconds(GetParam().seconds, true), QLatin1String(GetParam().whole));
    EXPECT_EQ(stopwatchHundredthsText(GetParam().seconds), QLatin1String(GetParam().hundredths));
}

// 59.999 s would read 1:00 if it were rounded. Hours appear from 3600 s on, so 6000 s is 1:40:00
// and not 100:00. Negative and NaN durations read as zero.
INSTANTIATE_TEST_SUITE_P(Times, StopwatchTextTest,
                         ::testing::Values(TextCase{59.999, "0:59", "0:59.99"}, TextCase{3600, "1:00:00", "1:00:00.00"},
                                           TextCase{6000, "1:40:00", "1:40:00.00"}, TextCase{75.678, "1:15", "1:15.67"},
                                           TextCase{0.009, "0:00", "0:00.00"}, TextCase{-4, "0:00", "0:00.00"},
                                           TextCase{NAN, "0:00", "0:00.00"}));

TEST(StopwatchLapsTest, the_earliest_fastest_is_green_and_the_earliest_slowest_red) {
    using H = StopwatchPanelContent::LapHighlight;
    EXPECT_EQ(StopwatchPanelContent::highlights({12}), (std::vector<H>{H::none}));
    // The input is totals, and the splits are compared: 12, 21.5 and 36.75 give splits of 12, 9.5
    // and 15.25, so the second lap is fastest and the third slowest. A single lap has nothing to
    // be compared with and gets no colour.
    EXPECT_EQ(StopwatchPanelContent::highlights({12, 21.5, 36.75}), (std::vector<H>{H::none, H::fastest, H::slowest}));
    EXPECT_EQ(StopwatchPanelContent::highlights({5, 10, 15}), (std::vector<H>{H::fastest, H::none, H::none}))
        << "equal splits: the first lap is both and shows green";
}

} // namespace
} // namespace quayline
