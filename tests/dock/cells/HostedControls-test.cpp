/*
 * Checks how a hosted node shifts with magnification growth, how it pops in when it first appears,
 * and when the tint store reports a change. The nudge tests push growth through the coordinator's
 * host registry and read the shift off the wrapper's transform. The appear tests run on the
 * simulated desktop's clock, so values halfway through an animation are reached without real
 * waiting.
 */
#include "dock/cells/HostedContentAppear.h"
#include "dock/cells/NudgeWrapper.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

struct NudgeCase {
    const char* name;
    DockPosition position;
    NudgeEdge edge;
    QPointF moved; // with 10 points of growth at the start and 4 at the end
};

class NudgeWrapperMoves : public ::testing::TestWithParam<NudgeCase> {};

TEST_P(NudgeWrapperMoves, along_the_dock_by_the_growth_at_its_end) {
    platform::sim::SimDesktop desktop;
    MagnificationCoordinator coordinator(desktop.platform());
    DockNode parent;
    auto& wrapper = parent.emplaceChild<NudgeWrapper>(&coordinator, GetParam().position, GetParam().edge,
                                                      std::make_unique<DockNode>(QStringLiteral("settingsButton")));
    wrapper.place(QRectF(20, 0, 40, 40));
    coordinator.nudgeHosts().apply(10, 4);
    // Leading takes the start growth with a minus sign and trailing the end growth with a plus
    // sign. Bottom and top docks shift x, left and right docks shift y, so 10 and 4 give (-10, 0)
    // for bottom leading and (0, 4) for right trailing.
    EXPECT_EQ(wrapper.transform().map(QPointF(0, 0)), GetParam().moved);
    EXPECT_EQ(wrapper.frame(), QRectF(20, 0, 40, 40)) << "the layout frame stays";
    EXPECT_EQ(wrapper.content().frame(), QRectF(0, 0, 40, 40));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, NudgeWrapperMoves,
    ::testing::Values(NudgeCase{"BottomLeading", DockPosition::bottom, NudgeEdge::leading, {-10, 0}},
                      NudgeCase{"TopTrailing", DockPosition::top, NudgeEdge::trailing, {4, 0}},
                      NudgeCase{"LeftLeading", DockPosition::left, NudgeEdge::leading, {0, -10}},
                      NudgeCase{"RightTrailing", DockPosition::right, NudgeEdge::trailing, {0, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NudgeWrapperTest, registers_once_takes_the_current_growth_at_once_and_leaves_with_the_wrapper) {
    platform::sim::SimDesktop desktop;
    MagnificationCoordinator coordinator(desktop.platform());
    // Applied before the wrapper exists, so the -6 below shows that the wrapper picks up the
    // current growth while it is constructed.
    coordinator.nudgeHosts().apply(6, 0);
    {
        NudgeWrapper wrapper(&coordinator, DockPosition::bottom, NudgeEdge::leading, std::make_unique<DockNode>());
        EXPECT_EQ(wrapper.transform().dx(), -6);
        coordinator.registerNudgeHost(wrapper, DockPosition::bottom, NudgeEdge::leading);
        EXPECT_EQ(coordinator.nudgeHosts().count(), 1);
    }
    EXPECT_EQ(coordinator.nudgeHosts().count(), 0);
    coordinator.nudgeHosts().apply(8, 0); // no dead host is touched
}

class HostedContentAppearTest : public ::testing::Test {
protected:
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
};

TEST_F(HostedContentAppearTest, pops_in_once_from_seven_tenths_and_transparent) {
    HostedContentAppear appear(desktop.platform(), std::make_unique<DockNode>(QStringLiteral("profileButton")));
    appear.place(QRectF(0, 0, 40, 40));
    EXPECT_DOUBLE_EQ(appear.opacity(), 0);
    EXPECT_DOUBLE_EQ(appear.transform().m11(), 0.7);
    EXPECT_EQ(appear.transform().map(QPointF(20, 20)), QPointF(20, 20)) << "about its centre";
    appear.appear();
    // 100 ms falls inside the animation, so strict bounds on both sides rule out a jump to the end
    // value.
    desktop.advance(100ms);
    EXPECT_GT(appear.opacity(), 0);
    EXPECT_LT(appear.opacity(), 1);
    desktop.advance(1s);
    EXPECT_DOUBLE_EQ(appear.opacity(), 1);
    EXPECT_DOUBLE_EQ(appear.transform().m11(), 1);
    // The clock is not advanced after this second call, so a restarted animation would show as an
    // opacity of 0.
    appear.appear(); // showing again
    EXPECT_DOUBLE_EQ(appear.opacity(), 1);
}

TEST_F(HostedContentAppearTest, appears_at_once_with_animations_off) {
    // With 4.0 stored, appear() has to reach its end state within the call, as no time passes in
    // this test.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    HostedContentAppear appear(desktop.platform(), std::make_unique<DockNode>());
    appear.appear();
    EXPECT_DOUBLE_EQ(appear.opacity(), 1);
    EXPECT_DOUBLE_EQ(appear.transform().m11(), 1);
}

TEST(IconGlowTintsTest, tells_only_real_changes) {
    IconGlowTints tints;
    int changes = 0;
    QObject::connect(&tints, &IconGlowTints::tintChanged, [&] { ++changes; });
    tints.setTint(QStringLiteral("a"), QColor(Qt::red));
    // An equal colour for the same key sends no signal, while clearing the key with nullopt does.
    tints.setTint(QStringLiteral("a"), QColor(Qt::red));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tints.tint(QStringLiteral("a")), QColor(Qt::red));
    tints.setTint(QStringLiteral("a"), std::nullopt);
    EXPECT_FALSE(tints.tint(QStringLiteral("a")));
    EXPECT_EQ(changes, 2);
}

} // namespace
