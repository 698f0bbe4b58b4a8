/*
 * Checks how a countdown face picks up a stored timer when it is shown: a run still in progress is
 * scheduled to complete and redraws as it counts down, and a run whose end has passed is completed
 * without a sound. Each test writes its state to the store first and then builds the face, since
 * showing it starts the work. Time moves through the simulated scheduler, while waitUntil bridges
 * the steps that do not finish at once.
 */
#include "widgets/clocks/CountdownTimerLiveView.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSystemSounds.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "widgets/clocks/CountdownTimerDockView.h"
#include "widgets/clocks/FocusNotifications.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUuid>
#include <QWindow>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// A timer face on a shown window over sim time, its state as a relaunch finds it.
class CountdownTimerLiveViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Under test control virtual time moves by advance(), so the seconds counted below are
        // exact and need no real waiting.
        desktop.scheduler().takeControl();
        FocusNotifications::install(&desktop.platform());
        context.size = {44, 44};
        context.instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        context.options.descriptors = CountdownTimerWidget().optionDescriptors();
        context.services.clock = &desktop.platform().clock();
        context.services.scheduler = &desktop.platform().scheduler();
        window.resize(44, 44);
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
    }
    void TearDown() override { FocusNotifications::install(nullptr); }

    QDateTime now() const { return desktop.platform().clock().wallNow(); }
    CountdownTimerStore& store() const { return *CountdownTimerWidget::store(context.instanceId); }
    std::unique_ptr<CountdownTimerLiveView> shownFace() {
        auto face = std::make_unique<CountdownTimerLiveView>(context, CountdownTimerWidget::store(context.instanceId));
        // The face takes its visibility from the attached window; tests begin with a face that is
        // already visible.
        face->visibility().attach(&window);
        EXPECT_TRUE(test::waitUntil([&] { return face->visibility().isVisible(); }));
        return face;
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    BuiltInWidgetContext context;
    QWindow window;
};

TEST_F(CountdownTimerLiveViewTest, shown_after_a_relaunch_it_rearms_a_running_timer_and_ticks_only_while_it_runs) {
    CountdownTimerState running;
    running.duration = 300;
    running.endsAt = now().addSecs(120);
    store().setValue(running);
    const auto face = shownFace();
    // Rearming is awaited before time moves, since advancing earlier could pass the end with no
    // completion scheduled.
    ASSERT_TRUE(test::waitUntil(
        [&] { return isFocusActionScheduled(CountdownTimerWidget::completionKey(context.instanceId)); }));
    EXPECT_EQ(face->view().content({}).centreText, QStringLiteral("2:00"));

    QSignalSpy repaints(face.get(), &BuiltInWidgetFace::repaintRequested);
    desktop.scheduler().advance(3s);
    EXPECT_GE(repaints.count(), 3) << "a redraw each second while running";
    EXPECT_EQ(face->view().content({}).centreText, QStringLiteral("1:57"));

    // 3 s plus 117 s reaches the end at 120 s; the extra 50 ms covers the delay after which a
    // focus action fires.
    desktop.scheduler().advance(117s + 50ms);
    EXPECT_EQ(store().value().phase(), CountdownTimerPhase::finished);
    EXPECT_EQ(desktop.systemSounds().played(), QStringList{QStringLiteral("Glass")});
    // Drops the redraws of the run, so the next count holds those after the finish.
    repaints.clear();
    desktop.scheduler().advance(60s);
    EXPECT_EQ(repaints.count(), 0) << "a finished face is still";
}

TEST_F(CountdownTimerLiveViewTest, shown_long_after_the_end_it_completes_the_run_silently) {
    CountdownTimerState running;
    running.duration = 300;
    running.endsAt = now().addSecs(-600);
    store().setValue(running);
    const auto face = shownFace();
    ASSERT_TRUE(test::waitUntil([&] { return store().value().phase() == CountdownTimerPhase::finished; }));
    // The finish carries the stored end, 600 s ago, and not the moment the face appeared.
    EXPECT_EQ(store().value().finishedAt, running.endsAt);
    EXPECT_TRUE(desktop.systemSounds().played().isEmpty());
}

} // namespace
} // namespace quayline
