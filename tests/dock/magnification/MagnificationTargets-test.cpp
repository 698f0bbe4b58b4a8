/*
 * Drives a magnification coordinator with pointer positions and checks the scale, nudge and tilt
 * that its slots reach. A test configures the coordinator first, then adds slots, moves the
 * pointer and runs frames until the springs settle; what is read before the frames is what the
 * pointer update did on its own. Two tables feed parameterised tests, one of slot layouts and one
 * of stored settings, and the plain tests share a row of six icons. Those cover the thresholds for
 * small moves, mapping a point back, easing out, and a slot moved while the pointer is away.
 */
#include "MagnificationFixture.h"

#include "settings/store/BounceMotion.h"

#include <chrono>
#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using Region = MagnificationCoordinator::SlotRegion;
// Stands both for a slot centre and for a stored setting. A result that became NaN would fail its
// check, because EXPECT_NEAR does not hold for NaN.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The tables fill this by position, so the field order matters.
struct SlotSpec {
    double center = 0;
    // Added to the 24 that an icon spans on either side of its centre. A negative value narrows
    // the slot: center 110 with -19 leaves 24 - 19 = 5 on either side, so it spans 105 to 115 and
    // a pointer at 115 is still on its edge.
    double halfWidth = 0;
    bool magnifies = true;
    Region region = Region::content;
};

// The test indexes these vectors by slot without a bounds check, so scales needs one entry for
// each slot, and so do nudges and tilts unless they are empty.
struct TargetCase {
    const char* name;
    std::vector<SlotSpec> slots;
    double pointer;
    MagnificationStyle style = MagnificationStyle::scale;
    // -1 when no slot is nearest, as when the pointer is on a slot that does not magnify.
    int nearest;
    std::vector<double> scales;
    std::vector<double> nudges; // empty: not checked
    std::vector<double> tilts;  // empty: all 0
};

// With the defaults, row(4) gives the centres 24, 76, 128 and 180.
std::vector<SlotSpec> row(int count, double first = 24, double pitch = 52) {
    std::vector<SlotSpec> slots;
    for (int i = 0; i < count; ++i)
        slots.push_back({first + pitch * i});
    return slots;
}

// Six icons, a stack, two icons, an icon under the trash, the trash.
std::vector<SlotSpec> deepRow() {
    // Centres 24 to 284, as slots 0 to 5.
    std::vector<SlotSpec> slots = row(6);
    // The stack stands one pitch plus its extra 26 from either neighbour: 284 + 52 + 26 = 362 and
    // 362 + 26 + 52 = 440. It is slot 6, the nearest one in the deep cases.
    slots.insert(slots.end(), {{362, 26}, {440}, {492}, {520}, {540, 0, true, Region::trailingAccessory}});
    return slots;
}
// One entry for each slot of deepRow. The icon at 440 is 50 from the pointer, where the falloff is
// 0.75, hence 1 + 0.6 x 0.75 = 1.45.
const std::vector<double> deepScales{1, 1, 1, 1, 1.042742, 1.317583, 1.599737, 1.45, 1.139252, 1, 1};
// A slot moves by minus the total, plus twice the growth before it, plus its own. Slot 4 grows by
// 0.042742 x 24 x 1.02378 = 1.0502 on either side, so its nudge is -54.0319 + 1.0502 = -52.9817.
const std::vector<double> deepNudges{-54.0319, -54.0319, -54.0319, -54.0319, -52.9817, -44.1282,
                                     -5.6249,  36.132,   50.6104,  54.0319,  54.0319};
// The stack leans and the plain icons stay upright. The sign is positive when the pointer is to
// the right of the slot's centre.
const std::vector<double> deepTilts{0, 0, 0, 0, 0, 0, 6.416667, 0, 0, 0, 0};

// The fixture is mixed in beside the gtest base, so that parameterised and plain tests can both
// use it.
class MagnificationTargetsTable : public test::MagnificationFixture, public ::testing::TestWithParam<TargetCase> {};

// The pointer's targets, read from the springs and again once they have settled.
TEST_P(MagnificationTargetsTable, pointer_sets_the_targets_and_the_nearest_slot) {
    const TargetCase& c = GetParam();
    // Names just the style; the expected values rest on the defaults for the rest, a largest scale
    // of 1.6 and an effect distance of 150.
    configure({.style = c.style});
    for (size_t i = 0; i < c.slots.size(); ++i)
        addSlot(QStringLiteral("s%1").arg(i), c.slots[i].center, c.slots[i].halfWidth, c.slots[i].region,
                c.slots[i].magnifies);
    m_coordinator.updatePointerPosition(c.pointer);
    // Checked before a frame has run: the nearest slot is known at once, while the scales still
    // have to travel.
    EXPECT_EQ(m_coordinator.nearestSlotIndex(), c.nearest);
    framesUntilSettled();
    for (size_t i = 0; i < c.slots.size(); ++i) {
        // Adds the slot number to a failure message, since the checks in the loop share their
        // source lines.
        SCOPED_TRACE(testing::Message() << "slot " << i);
        EXPECT_NEAR(slot(int(i)).lastScale, c.scales[i], 1e-4);
        if (!c.nudges.empty()) {
            EXPECT_NEAR(slot(int(i)).lastNudge, c.nudges[i], 0.01);
        }
        EXPECT_NEAR(slot(int(i)).lastTilt, c.tilts.empty() ? 0 : c.tilts[i], 0.01);
    }
}

// The expected scales fit 1 + 0.6 f(d) with f(d) = (1 + cos(pi d / 150)) / 2. A distance of 52
// gives f = 0.731648 and 1.438989, 104 gives 0.214643 and 1.128786, and 156 lies past the effect
// distance and gives 1. In PointerOnTheFirstIcon the second icon's nudge is 14.4 - 0.128786 x 24 =
// 11.3091. When two growers are half a point apart, the icon after them moves by 14.4, not by
// 28.8.
INSTANTIATE_TEST_SUITE_P(Cases, MagnificationTargetsTable,
                         ::testing::Values(
                             // The first icon grows by 0.6 x 48 / 2 = 14.4 on either side; later ones move on by the
                             // growth before them less the growth after them.
                             TargetCase{"PointerOnTheFirstIcon",
                                        row(4),
                                        24,
                                        MagnificationStyle::scale,
                                        0,
                                        {1.6, 1.438989, 1.128786, 1.0},
                                        {-13.6266, 11.3091, 24.9357, 28.0266},
                                        {}},
                             TargetCase{"EdgeOfAStillSlotRelaxesEverything",
                                        {{24}, {76}, {110, -19, false}, {144}},
                                        115,
                                        MagnificationStyle::scale,
                                        -1,
                                        {1, 1, 1, 1},
                                        {0, 0, 0, 0},
                                        {}},
                             TargetCase{"BetweenTwoEquallyDistantIconsTheLowerIsNearest",
                                        row(2),
                                        50,
                                        MagnificationStyle::scale,
                                        0,
                                        {1.556609, 1.556609},
                                        {},
                                        {}},
                             TargetCase{"InsideTwoOverlappingSlotsTheLowerIsNearest",
                                        {{100, 20}, {120, 20}},
                                        110,
                                        MagnificationStyle::scale,
                                        0,
                                        {1.6, 1.6},
                                        {},
                                        {5.0, -5.0}},
                             TargetCase{"GrowersHalfAPointApartCountOnce",
                                        {{100}, {100.5}, {300}},
                                        100,
                                        MagnificationStyle::scale,
                                        0,
                                        {1.6, 1.599984, 1.0},
                                        {0, 0, 14.4},
                                        {}},
                             TargetCase{"HopLeavesScalesAndNudgesAtRest",
                                        row(4),
                                        24,
                                        MagnificationStyle::bounce,
                                        0,
                                        {1, 1, 1, 1},
                                        {0, 0, 0, 0},
                                        {}},
                             // No finite distance: the slot neither grows nor adds to the growth total, and the
                             // others are as in PointerOnTheFirstIcon.
                             TargetCase{"ASlotWithoutAFiniteCentreCountsNothing",
                                        {{24}, {nan}, {76}, {128}, {180}},
                                        24,
                                        MagnificationStyle::scale,
                                        0,
                                        {1.6, 1, 1.438989, 1.128786, 1.0},
                                        {-13.6266, -13.6266, 11.3091, 24.9357, 28.0266},
                                        {}},
                             // Deep in the row, the nudges follow the steady growth, for either style. At x = 390,
                             // the stack's extra width [336, 388] puts 0.65 x 52 = 33.8 between the pointer and
                             // the icons after it: d = 2 (stack), 50, 102; before it 72.2, 124.2. The slot at 520
                             // lies under the trash (from 516 on) and counts nothing; the trash, at d = 150, too.
                             // L = sum of 0.6 f(d) (48 + 2 halfWidth) / 2 = 52.7767. Pitch 52: the steady row is
                             // 14.4 (1 + 2 f(52) + 2 f(104)), less the ideal icons under the stack
                             // (F(-2 + 33.1) - F(-2 - 33.1)) x 14.4 / 52 (F the integral of f, 33.1 = 0.35 x 26
                             // + 24), plus the stack's own 30 f(2): 54.0319, taken whole 150 from the span's end
                             // (564 - 24). k = 54.0319 / 52.7767 = 1.02378, so the outermost slots move by
                             // -+54.0319; the stack tilts 7 (1 - 2/24).
                             TargetCase{"DeepInTheRowTheScaleStyleNudgesByTheSteadyGrowth", deepRow(), 390,
                                        MagnificationStyle::scale, 6, deepScales, deepNudges, deepTilts},
                             TargetCase{"DeepInTheRowTheWaveStyleNudgesByTheSteadyGrowth", deepRow(), 390,
                                        MagnificationStyle::wave, 6, deepScales, deepNudges, deepTilts}),
                         [](const auto& info) { return info.param.name; });

// The icons follow the same spacing as row(6), so a pointer at 24 is on slot 0 and one at 128 is
// on slot 2.
class MagnificationTargetsTest : public test::MagnificationFixture, public ::testing::Test {
protected:
    void SetUp() override {
        configure();
        addRow(6);
    }
};

// Two thresholds work apart from each other: publishing measures from the last published position,
// recalculating from the position of the last recalculation.
TEST_F(MagnificationTargetsTest, small_moves_neither_recalculate_nor_publish_the_position) {
    // Reads what the springs aim for, not where they are, so a recalculation shows without running
    // a frame.
    const auto targets = [this] {
        std::vector<double> values;
        for (const IconSlot& s : m_coordinator.slots())
            values.insert(values.end(), {s.spring.targetScale, s.spring.targetNudge});
        return values;
    };
    m_coordinator.updatePointerPosition(100);
    framesUntilSettled();
    m_coordinator.updatePointerPosition(102);
    const std::vector<double> at102 = targets();
    // One point from the published 102, so it stays published.
    m_coordinator.updatePointerPosition(103);
    EXPECT_EQ(m_coordinator.state().contentPosition(), 102.0) << "the position follows only moves of 2 points";
    m_coordinator.updatePointerPosition(103.5); // recalculates, from the published 102
    // Two points from the published 102, so 104 is published, but 0.5 from the recalculation at
    // 103.5, so the targets remain those computed for 102.
    m_coordinator.updatePointerPosition(104);
    EXPECT_EQ(m_coordinator.state().contentPosition(), 104.0);
    EXPECT_EQ(targets(), at102) << "half a point from the last recalculation does not recalculate";
    // 1.5 points from the recalculation at 103.5. With 104 published in the meantime, the targets
    // now come out different.
    m_coordinator.updatePointerPosition(105);
    EXPECT_NE(targets(), at102) << "1.5 points from it does";
}

TEST_F(MagnificationTargetsTest, unmagnified_point_maps_back_only_while_the_nearest_icon_is_magnified) {
    // The viewport starts at x = 10, so the icon at 128 on the content axis appears at 138 in the
    // view.
    m_coordinator.setViewportFrame(QRectF(10, 0, 400, 80), 0.0);
    const QRectF rect(10, 0, 400, 80);
    m_coordinator.updatePointerPosition(128);
    // The pointer is already on the icon, but no frame has run, so its scale is still at rest and
    // there is nothing to map back.
    EXPECT_FALSE(m_coordinator.unmagnifiedPoint({138, 60}, rect)) << "nothing is magnified yet";
    framesUntilSettled();
    const IconSlot& nearest = slot(m_coordinator.nearestSlotIndex());
    ASSERT_NEAR(nearest.lastScale, 1.6, 1e-3);
    // The icon grows up from the bottom edge and is shifted by its nudge.
    const double c = 10 + nearest.centerAxis;
    // A point 8 right of the icon's centre and 20 above the bottom edge. Magnified, it appears
    // 12.8 right of the nudged centre and 32 above the edge, at y = 48; mapping back must give x =
    // 146 and y = 60.
    const QPointF shown(c + nearest.lastNudge + 1.6 * 8, 80 - 1.6 * 20);
    const std::optional<QPointF> back = m_coordinator.unmagnifiedPoint(shown, rect);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x(), c + 8, 1e-9);
    EXPECT_NEAR(back->y(), 60, 1e-9);
}

TEST_F(MagnificationTargetsTest, leaving_through_a_still_slot_eases_everything_back) {
    // Spans 395 to 405, clear of the last icon at 284, so a pointer at 400 is well inside it.
    addSlot(QStringLiteral("sep"), 400, -19, Region::content, false);
    m_coordinator.updatePointerPosition(128);
    framesUntilSettled();
    // Taken just before the move, so that the check counts this one ease whatever the earlier
    // steps did to the counter.
    const int session = m_coordinator.state().elasticEaseSession();
    m_coordinator.updatePointerPosition(400);
    EXPECT_EQ(m_coordinator.state().elasticEaseSession(), session + 1);
    EXPECT_EQ(m_coordinator.nearestSlotIndex(), -1);
    // No frame runs after the move, and the comparison is exact: the coordinator drops its own
    // scales to 1 at once instead of springing back.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(slot(i).lastScale, 1.0);
    EXPECT_EQ(m_seen[QStringLiteral("i2")].eases, 1) << "the view animates itself back";
    EXPECT_DOUBLE_EQ(m_coordinator.currentSpeed(), 10);
}

// The targets taken straight after the move must equal those from a forced rebuild.
TEST_F(MagnificationTargetsTest, a_wide_slot_moved_off_the_dock_counts_where_it_is_when_the_pointer_comes) {
    addSlot(QStringLiteral("stack"), 362, 26);
    addSlot(QStringLiteral("j0"), 440);
    addSlot(QStringLiteral("j1"), 492);
    m_coordinator.updatePointerPosition(350);
    framesUntilSettled();
    m_coordinator.resetToRest();
    // The pointer has to be gone before the stack moves, or this would test a move under the
    // pointer instead.
    ASSERT_FALSE(m_coordinator.state().contentPosition());
    // Its extra width goes from [336, 388] to [354, 406]; the recompute waits for the next turn of the loop.
    m_coordinator.updateSlotCenter(QStringLiteral("stack"), slot(6).ownerID, 380);
    // Comes before the event loop has turned, so the pointer update itself must work with the new
    // centre. At 350 the pointer was inside the stack's extra width; now it is 4 short of its
    // start at 354.
    m_coordinator.updatePointerPosition(350);
    const auto targets = [this] {
        // The gaps are compared along with the targets, so stale spans show up directly too.
        std::vector<double> values = m_coordinator.hoverSpans().wideSlotGaps(350);
        for (const IconSlot& s : m_coordinator.slots())
            values.insert(values.end(), {s.spring.targetScale, s.spring.targetNudge, s.spring.targetTilt});
        return values;
    };
    const std::vector<double> taken = targets();
    // Makes the recalculation below start from rebuilt spans, which gives the reference values.
    m_coordinator.hoverSpans().invalidate();
    m_coordinator.recalculateTargets();
    const std::vector<double> fresh = targets();
    // Stops the test on a mismatch, because the loop indexes both vectors by the size of the
    // first.
    ASSERT_EQ(taken.size(), fresh.size());
    for (size_t i = 0; i < taken.size(); ++i)
        EXPECT_NEAR(taken[i], fresh[i], 1e-9) << "value " << i;
}

// Stored settings come from a file other processes can write.
struct StoredCase {
    const char* name;
    double maxScale;
    double effectDistance;
    double keptScale; // what configure keeps
    double keptDistance;
};

class MagnificationStoredValues : public test::MagnificationFixture, public ::testing::TestWithParam<StoredCase> {};

// After configure has bounded the settings, a long row is swept and the settled values must be
// finite and within the kept scale.
TEST_P(MagnificationStoredValues, unbounded_settings_neither_hang_nor_make_values_unusable) {
    const StoredCase& c = GetParam();
    configure({.maxScale = c.maxScale, .effectDistance = c.effectDistance});
    EXPECT_DOUBLE_EQ(m_coordinator.maxScale(), c.keptScale);
    EXPECT_DOUBLE_EQ(m_coordinator.effectDistance(), c.keptDistance);
    addRow(60);
    // Centre 3200, past the last icon at 24 + 59 x 52 = 3092, so the last pointer position lands
    // on the middle of the stack.
    addSlot(QStringLiteral("stack"), 60 * 52 + 80, 52);
    for (double x : {24.0, 700.0, 1500.0, 3200.0}) {
        m_coordinator.updatePointerPosition(x);
        // Too few frames are asked for to wait for rest, so the next position can retarget springs
        // that are still moving.
        frames(3);
    }
    framesUntilSettled();
    for (const IconSlot& s : m_coordinator.slots()) {
        ASSERT_TRUE(std::isfinite(s.lastScale)) << s.id.toStdString();
        ASSERT_TRUE(std::isfinite(s.lastNudge)) << s.id.toStdString();
        ASSERT_TRUE(std::isfinite(s.lastTilt)) << s.id.toStdString();
        // Where the kept scale is 1, this bound and the next meet, and the slots must stay at 1 to
        // within 1e-9.
        ASSERT_GE(s.lastScale, 1 - 1e-9) << s.id.toStdString();
        ASSERT_LE(s.lastScale, c.keptScale + 1e-9) << s.id.toStdString();
    }
    EXPECT_TRUE(std::isfinite(m_coordinator.state().trailingExpansion()));
}

using C = MagnificationCoordinator;

// Two rules decide what is kept. NaN and the infinities fall back to the defaults, 1.6 and 150, so
// minus infinity gives 1.6 and not the lower bound. A finite value is clamped, so 1e308 becomes
// the largest allowed and -2 becomes 1. A plain clamp would not do for NaN, since its comparisons
// are all false.
INSTANTIATE_TEST_SUITE_P(Cases, MagnificationStoredValues,
                         ::testing::Values(StoredCase{"NaNScaleAndDistance", nan, nan, 1.6, 150},
                                           StoredCase{"InfiniteDistance", 1.6, infinity, 1.6, 150},
                                           StoredCase{"HugeDistance", 1.6, 1e308, 1.6, C::largestEffectDistance},
                                           StoredCase{"ZeroDistance", 1.6, 0, 1.6, C::smallestEffectDistance},
                                           StoredCase{"NegativeDistance", 1.6, -300, 1.6, C::smallestEffectDistance},
                                           StoredCase{"HugeScale", 1e308, 150, C::largestMaxScale, 150},
                                           StoredCase{"ZeroScale", 0, 150, 1, 150},
                                           StoredCase{"NegativeScale", -2, 150, 1, 150},
                                           StoredCase{"NegativeInfiniteScale", -infinity, 150, 1.6, 150}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MagnificationTargetsTest, a_value_that_is_not_finite_counts_as_its_default) {
    // Configures a second time, after SetUp has added the icons, so the settings must also hold
    // for slots that already exist.
    configure({.maxScale = nan, .effectDistance = infinity});
    EXPECT_DOUBLE_EQ(m_coordinator.maxScale(), 1.6);
    EXPECT_DOUBLE_EQ(m_coordinator.effectDistance(), 150);
    m_coordinator.updatePointerPosition(24);
    framesUntilSettled();
    EXPECT_NEAR(slot(0).lastScale, 1.6, 1e-9);
    // The neighbour's scale depends on the effect distance: 1.438989 at 52 points is what 150
    // gives.
    EXPECT_NEAR(slot(1).lastScale, 1.438989, 1e-5);
}

} // namespace
} // namespace quayline
