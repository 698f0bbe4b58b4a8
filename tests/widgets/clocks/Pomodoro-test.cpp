/*
 * Drives the Pomodoro timer through its public steps (click, skip, reset, sync) on virtual time
 * and checks the stored record, the planned notifications and the sounds. The record is the one
 * source of truth: a running phase has an end time, a paused one has remaining seconds, a ready
 * one has neither. Ends reached while the timer runs and ends found late by a sync go through the
 * same rules, but only a punctual one is heard. The tests cover the phase cycle, catching up after
 * long absences, the daily count, and how options and stored JSON are read and limited.
 */
#include "widgets/clocks/PomodoroWidget.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimNotifications.h"
#include "platform/sim/SimSystemSounds.h"
#include "platform/sim/VirtualScheduler.h"
#include "platform/sim/VirtualTime.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/clocks/FocusTexts.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QLocale>
#include <QUuid>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// A sim desktop on controlled time with the timers' platform installed, and a fresh Pomodoro instance.
class PomodoroTest : public ::testing::Test {
protected:
    // Control of the scheduler is taken before the wall clock is set, and the platform is
    // installed last. The fixed locale matters because tests compare whole tooltip and
    // notification texts, and the fixed morning of 2 March because they compare days and count
    // sessions since midnight.
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        desktop.scheduler().takeControl();
        desktop.scheduler().time().setWallNow(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        FocusNotifications::install(&desktop.platform());
    }
    // The installed pointer refers to a member of this fixture, so it has to be withdrawn before
    // the desktop is destroyed.
    void TearDown() override {
        FocusNotifications::install(nullptr);
        QLocale::setDefault(m_locale);
    }

    QDateTime now() const { return desktop.platform().clock().wallNow(); }
    // Supplies the module's own option descriptors next to the stored values, so an option a test
    // leaves out is read with its real default.
    BuiltInWidgetContext context(WidgetOptionMap options = {}) const {
        BuiltInWidgetContext made;
        made.size = {44, 44};
        made.instanceId = instanceId;
        made.options.descriptors = module.optionDescriptors();
        made.options.stored = std::move(options);
        return made;
    }
    static WidgetOptionMap autoStart(bool on = true) {
        return {{QStringLiteral("autoStart"), WidgetOptionValue::fromBool(on)}};
    }
    PomodoroConfig config(WidgetOptionMap options = {}) const { return PomodoroConfig(context(options).options); }
    PomodoroStore& store() const { return *PomodoroWidget::store(instanceId); }
    // Runs the action that the tap returns. The options travel with the context, so a test that
    // wants automatic start has to pass it in the context it clicks with.
    void click(const BuiltInWidgetContext& on) const {
        const BuiltInWidgetTap tap = module.tap(on);
        ASSERT_EQ(tap.kind, BuiltInWidgetTap::Kind::perform);
        tap.action();
    }
    QString key() const { return PomodoroWidget::deadlineKey(instanceId); }
    platform::sim::SimNotifications& notifications() const { return desktop.notifications(); }
    const QStringList& played() const { return desktop.systemSounds().played(); }
    // Runs the instance to the end of its phase (and the deadline just after).
    void runToEnd() const {
        // Guards the dereference below: a paused or ready phase has no end to run to. The 60 ms
        // take the clock past the end so that the scheduled deadline has run by the time this
        // returns.
        ASSERT_TRUE(store().value().endsAt);
        desktop.scheduler().advance(std::chrono::milliseconds(now().msecsTo(*store().value().endsAt) + 60));
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    // A fresh id for each test keeps the record, deadline and notifications, which are looked up
    // by it, apart from those of other tests.
    const QString instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const PomodoroWidget module;

private:
    // Copies the default locale when the fixture is built, before SetUp replaces it, so TearDown
    // can put it back.
    QLocale m_locale;
};

struct CycleCase {
    const char* name;
    double sessions;
    int ends;
    const char* phases; // the phase after each natural end
};

class PomodoroCycle : public PomodoroTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(PomodoroCycle, natural_ends_alternate_focus_and_breaks_with_the_long_break_after_the_cycle) {
    const WidgetOptionMap options{{QStringLiteral("sessions"), WidgetOptionValue::fromNumber(GetParam().sessions)},
                                  {QStringLiteral("autoStart"), WidgetOptionValue::fromBool(true)}};
    click(context(options));
    QStringList phases;
    for (int i = 0; i < GetParam().ends; ++i) {
        runToEnd();
        // Each entry joins the phase just entered with the sessions completed in the cycle, so
        // shortBreak1 is the break after the first session.
        phases << rawValue(store().value().phase) + QString::number(store().value().completedInCycle);
    }
    EXPECT_EQ(phases.join(u' '), QString::fromLatin1(GetParam().phases));
    EXPECT_TRUE(store().value().isRunning()) << "automatic start runs the next phase";
}

// The count rises when a focus phase ends and drops to 0 when the long break ends, not when it
// begins: hence longBreak4 and then focus0. With one session per cycle each focus phase leads
// straight to a long break.
INSTANTIATE_TEST_SUITE_P(
    Cases, PomodoroCycle,
    ::testing::Values(CycleCase{"four_sessions", 4, 8,
                                "shortBreak1 focus1 shortBreak2 focus2 shortBreak3 focus3 longBreak4 focus0"},
                      CycleCase{"one_session", 1, 4, "longBreak1 focus0 longBreak1 focus0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PomodoroTest, a_click_starts_and_pauses_and_the_last_second_is_kept) {
    click(context());
    ASSERT_TRUE(store().value().endsAt);
    EXPECT_EQ(now().msecsTo(*store().value().endsAt), 25 * 60'000);
    EXPECT_TRUE(isFocusActionScheduled(key()));
    ASSERT_EQ(notifications().pending().size(), 1) << "without automatic start only this end is announced";
    EXPECT_EQ(module.tooltip(context()), QStringLiteral("Focus, 25:00 left"));

    desktop.scheduler().advance(std::chrono::milliseconds(25 * 60'000 - 300));
    // With 300 ms left the pause stores a full second rather than 0.3, so the tooltip and the
    // resumed phase never start from nothing. Pausing also drops the end time, the deadline and
    // the notification together.
    click(context()); // 0.3 s left
    EXPECT_EQ(store().value().pausedRemaining, 1.0);
    EXPECT_FALSE(store().value().endsAt);
    EXPECT_FALSE(isFocusActionScheduled(key()));
    EXPECT_TRUE(notifications().pending().isEmpty());

    // Ten minutes pass while paused. The phase resumes with the stored second, so its new end is
    // counted from the moment of the click.
    desktop.scheduler().advance(10min);
    click(context()); // resume
    EXPECT_EQ(now().msecsTo(*store().value().endsAt), 1000);
    desktop.scheduler().advance(1060ms);
    EXPECT_EQ(store().value().phase, PomodoroPhase::shortBreak);
    EXPECT_TRUE(store().value().isReady()) << "without automatic start the break waits";
    EXPECT_EQ(store().value().completedToday, 1);
    EXPECT_EQ(store().value().countDay, QStringLiteral("2026-03-02"));
    // The announcement of the end that just passed is the desktop's to show; nothing later is planned.
    for (const platform::NotificationRequest& request : notifications().pending())
        EXPECT_LE(std::get<platform::NotificationTrigger::At>(request.trigger.when).date, now());
    EXPECT_EQ(module.tooltip(context()), QStringLiteral("Short Break ready"));
}

TEST_F(PomodoroTest, skip_moves_on_without_counting_and_reset_keeps_the_day) {
    // Three sessions are done and the fourth is ready. Had the skip counted it, the next phase
    // would be the long break.
    PomodoroState third;
    third.completedInCycle = 3;
    third.countDay = QStringLiteral("2026-03-02");
    third.completedToday = 3;
    store().setValue(third);
    PomodoroWidget::skip(store(), config(), instanceId, now());
    EXPECT_EQ(store().value().phase, PomodoroPhase::shortBreak) << "the skipped fourth session does not count";
    EXPECT_EQ(store().value().completedInCycle, 3);
    EXPECT_EQ(store().value().completedToday, 3);
    EXPECT_TRUE(store().value().isReady()) << "skipping a ready phase leaves the next one ready";

    // The break is started and then skipped after one of its minutes. The next focus phase gets
    // its full 25 minutes from now, not from where the break would have ended.
    click(context());
    desktop.scheduler().advance(1min);
    PomodoroWidget::skip(store(), config(), instanceId, now());
    EXPECT_EQ(store().value().phase, PomodoroPhase::focus);
    EXPECT_EQ(now().msecsTo(*store().value().endsAt), 25 * 60'000) << "a running skip starts the next at once";
    EXPECT_EQ(notifications().pending().size(), 1);

    // Copies the running state, end time included, so this skip leaves a long break in progress.
    // Leaving it clears the cycle count just as a natural end would.
    PomodoroState longBreak = store().value();
    longBreak.phase = PomodoroPhase::longBreak;
    longBreak.completedInCycle = 4;
    store().setValue(longBreak);
    PomodoroWidget::skip(store(), config(), instanceId, now());
    EXPECT_EQ(store().value().phase, PomodoroPhase::focus);
    EXPECT_EQ(store().value().completedInCycle, 0);

    PomodoroWidget::reset(store(), instanceId);
    // A default record is ready, in focus, with an empty cycle. Comparing the whole record shows
    // that the reset keeps the day and its count and nothing else.
    PomodoroState expected;
    expected.countDay = QStringLiteral("2026-03-02");
    expected.completedToday = 3;
    EXPECT_EQ(store().value(), expected);
    EXPECT_FALSE(isFocusActionScheduled(key()));
    EXPECT_TRUE(notifications().pending().isEmpty());
}

// The application was quit during a focus session and opened 40 minutes after it ended.
TEST_F(PomodoroTest, a_relaunch_replays_the_phases_that_ended_unseen_silently) {
    PomodoroState stored;
    const QDateTime firstEnd = now().addSecs(-40 * 60);
    stored.endsAt = firstEnd;
    stored.countDay = QStringLiteral("2026-03-02");
    stored.completedToday = 5;
    store().setValue(stored);

    // The stored end is 9:20. The sync passes the ends at 9:20, 9:25, 9:50 and 9:55, two of them
    // sessions, so the day goes from 5 to 7. The phase now running began at 9:55 and ends at
    // 10:20: phases follow on from the stored end, not from the time of the relaunch.
    PomodoroWidget::sync(store(), config(autoStart()), instanceId);
    const PomodoroState& state = store().value();
    EXPECT_EQ(state.phase, PomodoroPhase::focus);
    EXPECT_EQ(state.completedInCycle, 2);
    EXPECT_EQ(state.completedToday, 7);
    ASSERT_TRUE(state.endsAt);
    EXPECT_EQ(*state.endsAt, firstEnd.addSecs((5 + 25 + 5 + 25) * 60));
    EXPECT_EQ(now().secsTo(*state.endsAt), 20 * 60);
    EXPECT_TRUE(played().isEmpty()) << "ends caught up late make no sound";
    ASSERT_EQ(notifications().pending().size(), 8);
    EXPECT_EQ(notifications().pending().front().trigger,
              platform::NotificationTrigger{platform::NotificationTrigger::At{*state.endsAt}});
}

// With one-minute phases and four sessions a cycle is 4 + 3 + 1 = 8 minutes, so even a few hours
// away hold many cycles.
WidgetOptionMap minutePhases(double sessions = 4) {
    return {{QStringLiteral("focusMinutes"), WidgetOptionValue::fromNumber(1)},
            {QStringLiteral("shortBreakMinutes"), WidgetOptionValue::fromNumber(1)},
            {QStringLiteral("longBreakMinutes"), WidgetOptionValue::fromNumber(1)},
            {QStringLiteral("sessions"), WidgetOptionValue::fromNumber(sessions)},
            {QStringLiteral("autoStart"), WidgetOptionValue::fromBool(true)}};
}

// Stands outside the fixture because the case list below is built at namespace scope, where the
// fixture's protected helper cannot be reached.
WidgetOptionMap defaultLengths() {
    return {{QStringLiteral("autoStart"), WidgetOptionValue::fromBool(true)}};
}

// Every end applied in turn, with nothing passed over: what a catch-up must come to.
PomodoroState replayedOneByOne(PomodoroState state, const PomodoroConfig& config, const QDateTime& limit) {
    // An end exactly at the limit counts as passed. The end is copied first because it is replaced
    // in the loop, and the duration is read after the phase has changed, so it is the length of
    // the phase now starting. The result is right only with automatic start, since each phase runs
    // on into the next.
    while (state.endsAt && *state.endsAt <= limit) {
        const QDateTime end = *state.endsAt;
        PomodoroWidget::applyPhaseEnd(state, config, end);
        state.endsAt = end.addMSecs(qint64(config.duration(state.phase) * 1000));
    }
    return state;
}

struct AbsenceCase {
    const char* name;
    WidgetOptionMap options;
    PomodoroPhase phase;
    int completedInCycle;
    qint64 secondsBehind;
};

class PomodoroLongAbsence : public PomodoroTest, public ::testing::WithParamInterface<AbsenceCase> {};

TEST_P(PomodoroLongAbsence, settles_in_one_sync_as_if_every_end_had_run) {
    PomodoroState stored;
    stored.phase = GetParam().phase;
    stored.completedInCycle = GetParam().completedInCycle;
    stored.endsAt = now().addSecs(-GetParam().secondsBehind);
    // A day long past with a count of 7 shows whether the old count is dropped when sessions end
    // on later days, rather than added to.
    stored.countDay = QStringLiteral("2001-01-01");
    stored.completedToday = 7;
    store().setValue(stored);
    const PomodoroConfig lengths = config(GetParam().options);
    const PomodoroState expected = replayedOneByOne(stored, lengths, now().addMSecs(500));

    int saves = 0;
    // Connected after the stored record is written, so that write is not counted and the single
    // save expected below is the sync's own.
    QObject::connect(&store(), &WidgetStateStoreBase::valueChanged, [&saves] { ++saves; });
    PomodoroWidget::sync(store(), lengths, instanceId);
    EXPECT_EQ(store().value(), expected);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(notifications().pending().size(), 8);
    desktop.scheduler().advance(2s);
    EXPECT_EQ(saves, 1) << "nothing is left to catch up";
    EXPECT_TRUE(played().isEmpty());
}

// The default cycle is 4 × 25 + 3 × 5 + 15 = 130 minutes. In the long-break case 9 days and 41
// minutes are 13001 minutes, or 100 cycles and 1 minute, which leaves the timer in a focus phase
// with 24 minutes to go. In the ten-hour case the 600th minute falls exactly on now, so that end
// is passed as well and the next is a minute ahead.
INSTANTIATE_TEST_SUITE_P(
    Cases, PomodoroLongAbsence,
    ::testing::Values(
        AbsenceCase{"ten_hours_of_minute_phases", minutePhases(), PomodoroPhase::focus, 0, 10 * 3600},
        AbsenceCase{"days_of_minute_phases", minutePhases(), PomodoroPhase::focus, 0, 3 * 86400 + 17 * 60 + 5},
        AbsenceCase{"mid_cycle_with_the_default_lengths", defaultLengths(), PomodoroPhase::focus, 2, 5 * 86400 + 3 * 3600},
        AbsenceCase{"in_a_long_break", defaultLengths(), PomodoroPhase::longBreak, 4, 9 * 86400 + 41 * 60},
        AbsenceCase{"a_damaged_cycle_count", minutePhases(), PomodoroPhase::focus, -1000, 2 * 86400 + 7},
        AbsenceCase{"the_longest_cycle", minutePhases(1e9), PomodoroPhase::shortBreak, 3, 10 * 86400 + 30}),
    [](const auto& info) { return std::string(info.param.name); });

class PomodoroAncientEnd : public PomodoroTest, public ::testing::WithParamInterface<double> {};

// An end stored long ago (seconds since 2001) is settled at once, not in steps that keep the deadline in the past.
TEST_P(PomodoroAncientEnd, settles_in_one_sync_with_one_save) {
    // Goes through the JSON reader so that the end time is converted as it would be for a stored
    // record. The assertion below makes sure these extreme values are still accepted as dates.
    const std::optional<PomodoroState> stored = PomodoroState::fromJson(
        QJsonObject{{"phase", "focus"}, {"completedInCycle", 0}, {"countDay", ""}, {"completedToday", 0},
                    {"endsAt", GetParam()}});
    ASSERT_TRUE(stored && stored->endsAt);
    store().setValue(*stored);
    int saves = 0;
    QObject::connect(&store(), &WidgetStateStoreBase::valueChanged, [&saves] { ++saves; });
    PomodoroWidget::sync(store(), config(autoStart()), instanceId);
    // Checked with bounds, not against a replay: a default cycle has 8 ends in 7800 s, so 9e15 s
    // would mean about 9e12 steps. What must hold is that the next end lies ahead by no more than
    // the longest phase, 25 minutes.
    const PomodoroState& state = store().value();
    ASSERT_TRUE(state.endsAt);
    EXPECT_GT(*state.endsAt, now());
    EXPECT_LE(now().secsTo(*state.endsAt), 25 * 60);
    EXPECT_EQ(state.countDay, QStringLiteral("2026-03-02")) << "sessions ended today";
    EXPECT_GE(state.completedToday, 1);
    // From midnight to 10:00 there are 600 minutes, so at most 600 / 25 + 1 = 25 sessions could
    // have ended today, even without breaks. The one extra allows for a session that began before
    // midnight.
    EXPECT_LE(state.completedToday, 10 * 60 / 25 + 1) << "only today's sessions count";
    EXPECT_EQ(notifications().pending().size(), 8);

    desktop.scheduler().advance(10s);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(played().isEmpty());
}

// Named by index because a test name may hold only letters, digits and underscores, which rules
// out the text of these numbers.
INSTANTIATE_TEST_SUITE_P(Cases, PomodoroAncientEnd, ::testing::Values(0.0, -9e15),
                         [](const auto& info) { return info.index == 0 ? std::string("at_the_reference_date")
                                                                        : std::string("near_the_oldest_date"); });

TEST_F(PomodoroTest, glass_plays_for_an_end_handled_within_ten_seconds_only) {
    click(context());
    runToEnd();
    EXPECT_EQ(played(), QStringList{QStringLiteral("Glass")});

    click(context()); // the short break
    const QDateTime end = *store().value().endsAt;
    // Without this the deadline would handle the end on time and play the sound, and the sync
    // below would find nothing late.
    cancelFocusAction(key()); // as if nothing ran at the end
    desktop.scheduler().advance(std::chrono::milliseconds(now().msecsTo(end) + 11'000));
    PomodoroWidget::sync(store(), config(), instanceId);
    EXPECT_EQ(store().value().phase, PomodoroPhase::focus);
    EXPECT_EQ(played().size(), 1) << "handled 11 s late: silent";
}

TEST_F(PomodoroTest, automatic_start_plans_the_next_eight_ends_silently) {
    click(context(autoStart()));
    const QList<platform::NotificationRequest>& pending = notifications().pending();
    ASSERT_EQ(pending.size(), 8);
    QDateTime end = *store().value().endsAt;
    // Lengths of the eight phases in order, the running one first. The first end is already known,
    // so after checking end i the loop adds the length of phase i + 1: 5 minutes after the first,
    // 15 after the seventh. The remainder keeps the last pass inside the array; the end it
    // computes is not used.
    const int lengths[] = {25, 5, 25, 5, 25, 5, 25, 15};
    for (int i = 0; i < 8; ++i) {
        const platform::NotificationRequest& request = pending[i];
        EXPECT_EQ(request.identifier, PomodoroWidget::notificationPrefix(instanceId) + "." + QString::number(i));
        EXPECT_TRUE(request.silent);
        EXPECT_EQ(request.trigger, platform::NotificationTrigger{platform::NotificationTrigger::At{end}}) << i;
        EXPECT_EQ(request.title, i % 2 == 0 ? QStringLiteral("Focus Session Complete") : QStringLiteral("Break Over"));
        end = end.addSecs(lengths[(i + 1) % 8] * 60);
    }
    EXPECT_EQ(pending[0].body, QStringLiteral("Time for a short break."));
    EXPECT_EQ(pending[1].body, QStringLiteral("Time to focus."));
    // Entry 6 is the end of the fourth focus phase, so it is the one that announces the long
    // break.
    EXPECT_EQ(pending[6].body, QStringLiteral("Time for a long break. Nice work."));

    // Removing the instance withdraws its notifications.
    module.pruneInstances({});
    EXPECT_TRUE(notifications().pending().isEmpty());
}

// The session starts at 23:50 and ends at 00:15, and it is the day of the end that counts. The
// three sessions of 2 March are dropped instead of becoming four, and the reset afterwards keeps
// the new day.
TEST_F(PomodoroTest, a_session_ending_after_midnight_counts_for_the_new_day) {
    desktop.scheduler().time().setWallNow(QDateTime(QDate(2026, 3, 2), QTime(23, 50)));
    PomodoroState yesterday;
    yesterday.countDay = QStringLiteral("2026-03-02");
    yesterday.completedToday = 3;
    store().setValue(yesterday);
    click(context());
    runToEnd(); // 00:15
    EXPECT_EQ(store().value().countDay, QStringLiteral("2026-03-03"));
    EXPECT_EQ(store().value().completedToday, 1);
    PomodoroWidget::reset(store(), instanceId);
    EXPECT_EQ(store().value().countDay, QStringLiteral("2026-03-03"));
    EXPECT_EQ(store().value().completedToday, 1);
}

TEST_F(PomodoroTest, hover_texts_name_the_phase_and_the_time_left) {
    EXPECT_EQ(module.tooltip(context()), QStringLiteral("Focus ready"));
    PomodoroState paused;
    // Part seconds are rounded up: 61.2 s left is shown as 62 s, so 1:02.
    paused.pausedRemaining = 61.2;
    store().setValue(paused);
    EXPECT_EQ(module.tooltip(context()), QStringLiteral("Focus paused, 1:02 left"));
    PomodoroState running;
    running.endsAt = now().addSecs(12 * 60 + 30);
    store().setValue(running);
    EXPECT_EQ(module.tooltip(context()), QStringLiteral("Focus, 12:30 left"));
}

struct ConfigCase {
    const char* name;
    WidgetOptionMap options;
    PomodoroConfig expected;
};

// Lengths are in seconds, while the options are in minutes: the default of 25 minutes is 1500
// here.
PomodoroConfig made(double focus, double shortBreak, double longBreak, int sessions, bool autoStart) {
    PomodoroConfig config;
    config.focus = focus;
    config.shortBreak = shortBreak;
    config.longBreak = longBreak;
    config.sessions = sessions;
    config.autoStart = autoStart;
    return config;
}

class PomodoroConfigFromOptions : public PomodoroTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(PomodoroConfigFromOptions, rounds_and_holds_the_lengths_in_64_bits) {
    EXPECT_EQ(config(GetParam().options), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PomodoroConfigFromOptions,
    ::testing::Values(
        ConfigCase{"defaults", {}, made(1500, 300, 900, 4, false)},
        ConfigCase{"zero_focus_is_a_minute", {{"focusMinutes", WidgetOptionValue::fromNumber(0)}},
                   made(60, 300, 900, 4, false)},
        ConfigCase{"two_and_a_half_is_three", {{"focusMinutes", WidgetOptionValue::fromNumber(2.5)}},
                   made(180, 300, 900, 4, false)},
        ConfigCase{"past_the_int_range",
                   {{"longBreakMinutes", WidgetOptionValue::fromNumber(5e9)}},
                   made(1500, 300, double(WidgetOptionValues::longestMinutes) * 60, 4, false)},
        ConfigCase{"not_finite_take_the_lower_bound",
                   {{"shortBreakMinutes", WidgetOptionValue::fromNumber(qInf())},
                    {"sessions", WidgetOptionValue::fromNumber(qQNaN())}},
                   made(1500, 60, 900, 1, false)},
        ConfigCase{"a_huge_cycle_is_held", {{"sessions", WidgetOptionValue::fromNumber(1e300)}},
                   made(1500, 300, 900, PomodoroConfig::sessionsLimit, false)},
        ConfigCase{"auto_start_only_as_a_boolean", {{"autoStart", WidgetOptionValue::fromString("true")}},
                   made(1500, 300, 900, 4, false)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PomodoroState, is_stored_with_absent_fields_left_out_and_damaged_entries_read_as_nothing) {
    PomodoroState state;
    state.phase = PomodoroPhase::longBreak;
    state.completedInCycle = 4;
    state.pausedRemaining = 42.5;
    state.countDay = QStringLiteral("2026-03-02");
    state.completedToday = 4;
    const QJsonObject json = state.toJson();
    EXPECT_FALSE(json.contains("endsAt"));
    EXPECT_EQ(json.value("phase").toString(), QStringLiteral("longBreak"));
    // The reader returns an optional, so this checks both that the record was accepted and that
    // the paused half second survived the trip.
    EXPECT_EQ(PomodoroState::fromJson(json), state);

    const auto read = [](const char* text) { return PomodoroState::fromJson(QJsonDocument::fromJson(text).object()); };
    EXPECT_TRUE(read(R"({"phase":"focus","completedInCycle":0,"countDay":"","completedToday":0})"));
    EXPECT_FALSE(read(R"({"phase":"nap","completedInCycle":0,"countDay":"","completedToday":0})"));
    EXPECT_FALSE(read(R"({"phase":"focus","countDay":"","completedToday":0})")) << "a required key is missing";
    // An end too far off for a date rejects the whole record, not just that field, in either
    // direction. Dropping the field alone would turn a running phase into a ready one.
    EXPECT_FALSE(read(R"({"phase":"focus","completedInCycle":0,"countDay":"","completedToday":0,"endsAt":1e300})"));
    EXPECT_FALSE(read(R"({"phase":"focus","completedInCycle":0,"countDay":"","completedToday":0,"endsAt":-1e300})"));
}

TEST_F(PomodoroTest, a_stored_end_beyond_any_date_gives_the_default_record) {
    for (const char* end : {"1e300", "-1e300"}) {
        // A new id per pass, with the bytes written before the store is first asked for, so the
        // value has to come from these settings and not from a store already loaded.
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        settings.domain().setValue(
            WidgetStateStoreBase::fullKey(id, QStringLiteral("pomodoro")),
            QByteArray(R"({"phase":"shortBreak","completedInCycle":1,"countDay":"","completedToday":0,"endsAt":)") +
                end + "}");
        EXPECT_EQ(PomodoroWidget::store(id)->value(), PomodoroState()) << end;
        // The default record has no end time, so the sync has no deadline to schedule.
        PomodoroWidget::sync(*PomodoroWidget::store(id), config(), id);
        EXPECT_FALSE(isFocusActionScheduled(PomodoroWidget::deadlineKey(id)));
    }
}

} // namespace
} // namespace quayline
