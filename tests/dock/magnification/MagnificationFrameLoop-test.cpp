/*
 * Drives the coordinator one simulated frame at a time and checks the spring arithmetic, what it
 * publishes, what it hands to background hosts, and when its loop stops. Six icons stand at 24 to
 * 284 points before each test. A pointer position or a direct spring target starts the motion,
 * frames step it, and the slot records, the recording host and the published state are then
 * compared. Some tests call back into the coordinator from inside an update to check that the
 * running pass survives.
 */
#include "MagnificationFixture.h"

#include "dock/bar/DockNode.h"
#include "dock/magnification/MagnificationLayerHostView.h"
#include "settings/store/GestureKeys.h"

#include <QSignalSpy>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace quayline {
namespace {

// A background piece that records what it is handed.
class RecordingHost : public ElasticHost {
public:
    struct Applied {
        MagnificationLayerHostView::Stretch stretch;
        bool animated;
    };
    std::vector<Applied> applied;
    void applyElasticStretch(double leading, double trailing, DockPosition position, bool animated) override {
        applied.push_back({{leading, trailing, position}, animated});
    }
};

class MagnificationFrameLoopTest : public test::MagnificationFixture, public ::testing::Test {
protected:
    void SetUp() override {
        configure();
        addRow(6);
    }
    void stepClockAlone(std::chrono::nanoseconds by) {
        // Time moves on with nothing run, as when the main thread was held up; then the late frame runs once.
        auto& timeline = m_desktop.scheduler().time();
        // Moving the timeline directly runs no work, so all of the delay falls between two frames.
        timeline.advanceTo(timeline.now() + by);
        m_desktop.scheduler().runDue();
    }
};

TEST_F(MagnificationFrameLoopTest, first_frame_steps_a_120th_and_a_stalled_frame_a_30th) {
    m_coordinator.updatePointerPosition(24);
    frames(1);
    // Entry speed 18, raised by 80 x dt before the step.
    const double firstAlpha = 1 - std::exp(-(18 + 80.0 / 120) / 120);
    // The speed is 18.667, the share covered is 1 - exp(-0.15556) = 0.1441, and the scale goes
    // from 1 to about 1.0864 on its way to 1.6.
    EXPECT_NEAR(slot(0).spring.currentScale, 1 + 0.6 * firstAlpha, 1e-9);
    const double before = slot(0).spring.currentScale;
    const double speed = m_coordinator.currentSpeed();
    stepClockAlone(2s);
    // Two seconds passed, but the step counts 1/30 s, so the speed rises from 18.667 to 21.333 and
    // the spring covers about 0.509 of what is left. With the full two seconds it would
    // practically land on the target at once.
    const double stalledSpeed = std::min(80.0, speed + 80.0 / 30);
    const double stalledAlpha = 1 - std::exp(-stalledSpeed / 30);
    EXPECT_NEAR(slot(0).spring.currentScale, before + (1.6 - before) * stalledAlpha, 1e-9);
}

TEST_F(MagnificationFrameLoopTest, speed_climbs_from_ease_to_rest_to_its_top_in_seven_eighths_of_a_second) {
    m_coordinator.updatePointerPosition(24);
    framesUntilSettled();
    addSlot(QStringLiteral("sep"), 400, -19, Region::content, false);
    // Over the slot that does not magnify the speed stands at 10. The climb back to 80 is then 70
    // at 80 a second, hence 0.875 s.
    m_coordinator.updatePointerPosition(400);
    ASSERT_DOUBLE_EQ(m_coordinator.currentSpeed(), 10);
    m_coordinator.updatePointerPosition(24);
    const double start = seconds();
    double reached = 0;
    while (m_coordinator.isDisplayLinkRunning() && reached == 0) {
        frames(1);
        if (m_coordinator.currentSpeed() >= 80) reached = seconds() - start;
    }
    // 0.875 s of frame time; the first frame counts only a 120th.
    EXPECT_NEAR(reached, 0.875 + 1.0 / 120, 1.0 / 60 + 1e-9);
    frames(5);
    EXPECT_DOUBLE_EQ(m_coordinator.currentSpeed(), 80);
}

TEST_F(MagnificationFrameLoopTest, a_settling_spring_lands_exactly_and_a_slow_one_is_delivered_past_its_steps) {
    // The whole way is 0.003, below the 0.004 delivery step, so the single update counted below
    // must come from settling.
    m_coordinator.setSpringTarget(2, 1.003, 0, 0);
    int frameCount = 0;
    while (m_coordinator.slots()[2].hasSpring && frameCount < 200) {
        frames(1);
        ++frameCount;
    }
    const Seen& seen = m_seen[QStringLiteral("i2")];
    EXPECT_EQ(seen.updates, 1) << "moving by less than 0.004 is not delivered until it settles";
    EXPECT_DOUBLE_EQ(seen.scale, 1.003) << "a settled spring lands on its target exactly";
    EXPECT_TRUE(m_coordinator.slots()[2].spring.isSettled());

    // Already within the settle thresholds: lands, is delivered once and leaves the list in the same frame.
    m_coordinator.setSpringTarget(3, 1.0015, 0.04, 0);
    frames(1);
    EXPECT_FALSE(slot(3).hasSpring);
    EXPECT_EQ(m_seen[QStringLiteral("i3")].updates, 1);
    EXPECT_DOUBLE_EQ(m_seen[QStringLiteral("i3")].nudge, 0.04);
    // A settled move smaller than the settling steps is not delivered at all.
    m_coordinator.setSpringTarget(3, 1.0018, 0.04, 0);
    frames(1);
    EXPECT_EQ(m_seen[QStringLiteral("i3")].updates, 1);
}

TEST_F(MagnificationFrameLoopTest, entry_frames_hold_back_the_published_expansion_but_still_move_the_hosts) {
    RecordingHost host;
    const auto unregister = m_coordinator.registerStretchHost(host, DockPosition::bottom);
    QSignalSpy trailing(&m_coordinator.state(), &DockMagnificationState::trailingExpansionChanged);
    // This is 284, the centre of the last icon, so the growth pushes out at the trailing end.
    m_coordinator.updatePointerPosition(24 + 52 * 5);
    frames(2);
    EXPECT_EQ(trailing.count(), 0) << "two warm-up frames publish nothing";
    EXPECT_GT(m_coordinator.smoothedTrailingExpansion(), 0.25);
    ASSERT_GE(host.applied.size(), 3u);
    EXPECT_GT(host.applied.back().stretch.trailing, 0.25) << "the host is stretched meanwhile";
    frames(1);
    EXPECT_EQ(trailing.count(), 1);
    EXPECT_TRUE(m_coordinator.state().isMagnifying());
    unregister();
}

TEST_F(MagnificationFrameLoopTest, an_ease_to_rest_asked_inside_an_update_runs_once_after_the_frame) {
    m_coordinator.updatePointerPosition(24);
    frames(3);
    const int session = m_coordinator.state().elasticEaseSession();
    int sessionInside = -1;
    // Runs inside the frame's pass over the slots. The session number read right after the call
    // shows that the ease was put off until the pass is over.
    m_duringUpdate = [&] {
        m_coordinator.easeToRest();
        sessionInside = m_coordinator.state().elasticEaseSession();
    };
    const int easesBefore = m_seen[QStringLiteral("i0")].eases;
    frames(1);
    EXPECT_EQ(sessionInside, session) << "not inside the frame";
    EXPECT_EQ(m_coordinator.state().elasticEaseSession(), session + 1);
    EXPECT_EQ(m_seen[QStringLiteral("i0")].eases, easesBefore + 1);
    EXPECT_DOUBLE_EQ(slot(0).lastScale, 1);
    EXPECT_TRUE(m_coordinator.slots()[0].spring.isSettled());
}

TEST_F(MagnificationFrameLoopTest, ease_to_rest_at_rest_only_slows_the_springs_and_clears_the_nearest) {
    RecordingHost host;
    const auto unregister = m_coordinator.registerStretchHost(host, DockPosition::bottom);
    // Drops whatever registering delivered, so that an empty list below speaks for easeToRest
    // alone.
    host.applied.clear();
    QSignalSpy sessions(&m_coordinator.state(), &DockMagnificationState::elasticEaseSessionChanged);
    m_coordinator.easeToRest();
    EXPECT_DOUBLE_EQ(m_coordinator.currentSpeed(), 10);
    EXPECT_EQ(sessions.count(), 0);
    EXPECT_TRUE(host.applied.empty());
    for (const auto& [id, seen] : m_seen)
        EXPECT_EQ(seen.eases, 0) << id.toStdString();
    unregister();
}

TEST_F(MagnificationFrameLoopTest, hosts_follow_the_growth_and_go_back_to_rest_on_ease_to_rest) {
    RecordingHost stretch;
    DockNode nudge;
    const auto dropStretch = m_coordinator.registerStretchHost(stretch, DockPosition::bottom);
    const auto token = m_coordinator.registerNudgeHost(nudge, DockPosition::bottom, NudgeEdge::trailing);
    m_coordinator.updatePointerPosition(24 + 52 * 5);
    frames(6);
    ASSERT_GT(m_coordinator.smoothedTrailingExpansion(), 1);
    // On a bottom dock the trailing direction is x, so the shift equals the smoothed expansion.
    EXPECT_NEAR(nudge.transform().dx(), m_coordinator.smoothedTrailingExpansion(), 1e-9);

    m_coordinator.easeToRest();
    EXPECT_TRUE(stretch.applied.back().animated);
    EXPECT_TRUE(nudge.transform().isIdentity());

    // The same round is repeated with another animation speed stored, because the nudge has to be
    // back at identity whether or not the return is animated.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    m_coordinator.updatePointerPosition(24 + 52 * 4);
    frames(6);
    m_coordinator.easeToRest();
    EXPECT_TRUE(nudge.transform().isIdentity());
    dropStretch();
    m_coordinator.nudgeHosts().unregisterHost(token);
    // Counted after both hosts are withdrawn, so any later growth of the list would be a call to a
    // host that is no longer registered.
    const size_t after = stretch.applied.size();
    m_coordinator.updatePointerPosition(24);
    frames(3);
    EXPECT_EQ(stretch.applied.size(), after) << "an unregistered host is left alone";
    EXPECT_TRUE(nudge.transform().isIdentity());
}

TEST_F(MagnificationFrameLoopTest, an_auto_hide_slide_freezes_the_expansion_where_it_stands) {
    m_coordinator.updatePointerPosition(24 + 52 * 5);
    frames(8);
    ASSERT_GT(m_coordinator.state().trailingExpansion(), 1);
    m_coordinator.pause(MagnificationCoordinator::PauseReason::autoHideSlide);
    const double frozen = m_coordinator.state().trailingExpansion();
    const double smoothed = m_coordinator.smoothedTrailingExpansion();
    // A slot that grows meanwhile moves neither.
    m_coordinator.setSpringTarget(5, 1.6, 0, 0);
    frames(10);
    EXPECT_DOUBLE_EQ(m_coordinator.state().trailingExpansion(), frozen);
    EXPECT_DOUBLE_EQ(m_coordinator.smoothedTrailingExpansion(), smoothed);
}

TEST_F(MagnificationFrameLoopTest, once_the_pointer_has_gone_and_everything_settled_no_frame_runs) {
    m_coordinator.updatePointerPosition(130);
    frames(10);
    // Clearing the position is how the pointer leaves here. The targets are then worked out again
    // from it, which sends the slots back to scale 1.
    m_coordinator.state().setContentPosition(std::nullopt);
    m_coordinator.recalculateTargets();
    framesUntilIdle();
    EXPECT_FALSE(m_coordinator.isDisplayLinkRunning());
    EXPECT_FALSE(m_coordinator.frameClock().isRunning());
    EXPECT_FALSE(m_desktop.scheduler().nextDueTime()) << "nothing wakes the idle dock";
    EXPECT_DOUBLE_EQ(m_coordinator.state().trailingExpansion(), 0);
    for (const IconSlot& s : m_coordinator.slots())
        EXPECT_EQ(s.lastScale, 1.0);
}

TEST_F(MagnificationFrameLoopTest, a_slot_withdrawn_by_its_own_update_ends_the_pass_without_harm) {
    m_coordinator.updatePointerPosition(24);
    m_duringUpdate = [this] {
        const IconSlot& first = slot(0);
        m_coordinator.unregisterSlot(first.id, first.ownerID, first.generation);
    };
    frames(1);
    // One of the six slots is gone. The five left must still come to rest, so the pass cut short
    // may not leave a spring flagged as running.
    EXPECT_EQ(m_coordinator.slots().size(), 5u);
    framesUntilSettled();
    for (const IconSlot& s : m_coordinator.slots())
        EXPECT_FALSE(s.hasSpring);
}

} // namespace
} // namespace quayline
