/*
 * Tests a dock background whose outline swells into a crest under the magnified icon. State
 * published on a coordinator (pointer position, nearest slot, scale, nudge, expansions) becomes a
 * crest centre and an engagement, those become a target shape, and a spring eases the drawn shape
 * towards it on the simulated frame clock. The tests climb that path: the motion model evaluated
 * by hand, the background ticking frame by frame, its painted pixels, and last a whole dock
 * container that decides whether to draw a crest. The glass runtime is installed globally, so it
 * has to outlive what draws with it.
 */
#include "dock/magnification/LiquidCrestDockBackground.h"

#include "dock/bar/DockView.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/windows/DockContainerView.h"
#include "kit/LiquidGlass.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimGlassVariants.h"
#include "platform/x11/X11GlassVariants.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/SimDockContainerTest.h"
#include "support/TemporarySettingsStore.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// The glass runtime with the dock's flavour, so that the crest has something to draw with.
struct SimGlass {
    // Registers the symbols of the one flavour the crest draws with. install() is given the
    // address of a member, so this object must stay where it is for as long as it is installed.
    SimGlass() {
        runtime.installPrivateGlassRuntime();
        for (const auto& row : LiquidGlass::variants())
            if (row.flavor == DockLiquidGlassFlavor::controlCenter) runtime.addSymbol(row.symbol);
        LiquidGlass::install(&runtime);
    }
    ~SimGlass() { LiquidGlass::install(nullptr); }
    // Dereferences the glass it looks up, so it may be called only while a runtime with this
    // flavour is installed.
    static QColor fill() { return LiquidGlass::glass(DockLiquidGlassFlavor::controlCenter, false)->fill; }
    platform::sim::SimGlassVariants runtime;
};

// A coordinator on the simulated desktop's clock whose viewport starts at x = 200 of the window.
class CrestFixture : public ::testing::Test {
protected:
    // Row position p is window x 200 + p. The growth that engagement is measured against is 1.6 −
    // 1 = 0.6.
    CrestFixture() {
        m_coordinator.configure({.iconSize = 48, .maxScale = 1.6});
        m_coordinator.setViewportFrame(QRectF(200, 100, 400, 64), std::nullopt);
    }
    DockMagnificationState& state() { return m_coordinator.state(); }
    std::chrono::nanoseconds period() const { return m_coordinator.frameClock().period(); }

    // The order of these members matters: the settings are temporary before anything else is
    // built, and the coordinator takes its platform from the desktop, which therefore has to exist
    // first and go last.
    test::TemporarySettingsStore m_settings;
    platform::sim::SimDesktop m_desktop;
    MagnificationCoordinator m_coordinator{m_desktop.platform()};
};

// The motion model, one evaluation at a time: a surface of axis length 700 whose frame starts at x = 150.
class CrestMotionTest : public CrestFixture {
protected:
    static constexpr double axisLength = 700;
    static constexpr double pad = 60;

    // Builds a new surface for each evaluation. The smoothing lives in m_model alone, so one call
    // is one smoothing step. Row position p lands at surface x 200 + p − 150 = p + 50.
    LiquidCrestSurface::Crest resolve(double magnificationScale = 1.6) {
        LiquidCrestSurface::Inputs in;
        in.magnificationCoordinator = &m_coordinator;
        in.config = DockMagnificationConfig{48, magnificationScale, true, MagnificationStyle::scale};
        in.lateralPad = pad;
        in.surfaceSize = QSizeF(axisLength, 100);
        in.surfaceGlobalFrame = m_frame;
        in.motionState = m_model;
        return LiquidCrestSurface(in).resolveCrest(axisLength);
    }
    const CrestMotionModel& model() const { return m_model->value; }

    // Frame and model sit in shared boxes, so a surface that lives for one call can leave its
    // result behind, and a test can read or clear the model between calls.
    std::shared_ptr<MutableBox<QRectF>> m_frame =
        std::make_shared<MutableBox<QRectF>>(QRectF(150, 70, axisLength, 100));
    std::shared_ptr<MutableBox<CrestMotionModel>> m_model = std::make_shared<MutableBox<CrestMotionModel>>();
};

TEST_F(CrestMotionTest, before_the_first_target_the_crest_is_at_0_with_no_engagement) {
    const auto crest = resolve();
    EXPECT_EQ(crest.center, 0);
    EXPECT_EQ(crest.engagement, 0);
    EXPECT_FALSE(model().wasActive);
}

TEST_F(CrestMotionTest, the_first_active_evaluation_starts_on_the_target_and_later_ones_close_a_share_of_the_gap) {
    state().setContentPosition(100); // window x 300, surface x 150
    state().setNearestScale(1.3);    // half of the growth: P = 0.5
    // The target is 150 and P is (1.3 − 1) / (1.6 − 1) = 0.5. The centre jumps to its target on
    // this first active evaluation, but the engagement starts from 0 and takes 0.18 of the gap,
    // which is 0.09.
    auto crest = resolve();
    EXPECT_DOUBLE_EQ(crest.center, 150);
    EXPECT_DOUBLE_EQ(crest.engagement, 0.18 * 0.5);
    EXPECT_TRUE(model().wasActive);
    double engagement = crest.engagement;
    // From 0.09 the engagement goes to 0.09 + 0.41 × 0.18 = 0.1638, then to about 0.2243 and
    // 0.2739, nearing 0.5 without passing it.
    for (int i = 0; i < 3; ++i) {
        crest = resolve();
        const double expected = engagement + (0.5 - engagement) * 0.18;
        EXPECT_DOUBLE_EQ(crest.engagement, expected) << i;
        engagement = expected;
    }
    state().setContentPosition(200);
    // The target is now surface x 250. The centre takes 0.35 of the 100-point gap and lands at
    // 185, while lastCenter holds the target before smoothing.
    crest = resolve();
    EXPECT_DOUBLE_EQ(crest.center, 150 + 100 * 0.35);
    EXPECT_DOUBLE_EQ(model().lastCenter, 250);
    // The nudge can engage it too: half of 0.35 icon sizes.
    state().setNearestScale(1);
    // With the scale back at 1 the nudge alone counts: 8.4 of the 16.8 points (0.35 × 48) that
    // make a full engagement give P = 0.5 again.
    state().setNearestNudge(0.35 * 48 / 2);
    const double before = model().smoothedEngagement;
    EXPECT_DOUBLE_EQ(resolve().engagement, before + (0.5 - before) * 0.18);
}

TEST_F(CrestMotionTest, a_target_is_kept_between_the_pads_of_the_surface) {
    state().setNearestScale(1.6);
    // The kept range runs from 60 + 10 = 70 to 700 − 70 = 630. Unclamped, the positions would land
    // at −950, 10, 350 and 2050, so 300 is the one that comes through as it is.
    for (const double position : {-1000.0, -40.0, 300.0, 2000.0}) {
        // A cleared model makes the next call a first activation, so the centre it returns is the
        // target itself and not a 0.35 step from the previous position.
        m_model->value = {};
        state().setContentPosition(position);
        const double target = resolve().center;
        EXPECT_GE(target, std::min(axisLength / 2, pad + 10)) << position;
        EXPECT_LE(target, std::max(axisLength / 2, axisLength - pad - 10)) << position;
        if (position == 300) EXPECT_DOUBLE_EQ(target, 350);
    }
}

TEST_F(CrestMotionTest, an_engaged_slot_outside_the_viewport_by_more_than_half_an_icon_leads_the_crest) {
    state().setContentPosition(100);
    state().setNearestScale(1.5);
    // One point past the margin: the viewport is 400 long and half an icon is 24, so a slot at 425
    // leads and puts the crest at 425 + 50 = 475, where the pointer would give 150.
    state().setNearestSlotCenter(400 + 24 + 1);
    EXPECT_DOUBLE_EQ(resolve().center, 475);
    m_model->value = {};
    state().setNearestSlotCenter(400 + 23);
    EXPECT_DOUBLE_EQ(resolve().center, 150) << "inside the margin the pointer leads";
    m_model->value = {};
    // A slot at −30 is beyond the near margin of −24, but a scale of 1.01 is a P of about 0.017,
    // too little for the slot to lead.
    state().setNearestScale(1.01);
    state().setNearestSlotCenter(-30);
    EXPECT_DOUBLE_EQ(resolve().center, 150) << "not engaged: the pointer leads";
}

TEST_F(CrestMotionTest, pausing_or_leaving_drops_the_engagement_and_the_next_activation_starts_afresh) {
    state().setContentPosition(100);
    state().setNearestScale(1.6);
    resolve();
    resolve();
    // A pause takes the engagement to 0 in one evaluation instead of easing it out, and keeps the
    // centre where it was.
    state().setPaused(true);
    auto crest = resolve();
    EXPECT_DOUBLE_EQ(crest.center, 150);
    EXPECT_EQ(crest.engagement, 0);
    EXPECT_FALSE(model().wasActive);
    state().setPaused(false);
    // Eased from the old centre this would give 150 + 50 × 0.35 = 167.5. Landing on 200 shows that
    // the cleared wasActive makes the model jump again. The engagement starts over from 0 as well:
    // 0.18 × 1.
    state().setContentPosition(150);
    crest = resolve();
    EXPECT_DOUBLE_EQ(crest.center, 200) << "on the target, not on the old centre";
    EXPECT_DOUBLE_EQ(crest.engagement, 0.18);
    // The pointer leaves: no new target, the crest stays where it last was.
    state().setContentPosition(std::nullopt);
    crest = resolve();
    EXPECT_DOUBLE_EQ(crest.center, 200);
    EXPECT_EQ(crest.engagement, 0);
}

TEST_F(CrestMotionTest, a_magnification_scale_of_1_holds_the_divisor_at_a_hundredth) {
    // A scale of 1 leaves a growth range of 0 to divide by. Held at 0.01 it gives P = 0.001 / 0.01
    // = 0.1. The comparison has a tolerance because 1.001 − 1 is not exact in binary.
    state().setContentPosition(100);
    state().setNearestScale(1.001);
    EXPECT_NEAR(resolve(1.0).engagement, 0.18 * 0.1, 1e-9);
}

// The background on the bar's frame clock, offered a 400 × 64 bar at window x 200.
class CrestBackgroundTest : public CrestFixture {
protected:
    // The offered rect equals the coordinator's viewport, so bar and row agree. The redraw counter
    // is connected last and leaves out redraws caused by the set-up.
    CrestBackgroundTest() {
        LiquidCrestDockBackground::Inputs inputs;
        inputs.magnificationCoordinator = &m_coordinator;
        inputs.config = DockMagnificationConfig{48, 1.6, true, MagnificationStyle::scale};
        inputs.cornerRadius = 16;
        m_background = std::make_unique<LiquidCrestDockBackground>(inputs);
        m_background->setOfferedRect(QRectF(200, 100, 400, 64), QPointF());
        QObject::connect(m_background.get(), &LiquidCrestDockBackground::redrawNeeded,
                         [this](const QRectF&) { ++m_redraws; });
    }
    // A failed ASSERT returns from this helper alone; the calling test goes on to its own checks.
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(m_desktop.advance(period()));
    }
    // Engages the crest over the slot "a" for a number of published frames.
    void engage(int count = 12) {
        // The scale climbs by 0.1 a frame and reaches 1.6 at the sixth; the frames after that
        // publish the same 1.6 again.
        state().setContentPosition(100);
        for (int i = 1; i <= count; ++i) {
            state().setNearestScale(1 + 0.6 * std::min(1.0, i / 6.0));
            frames(1);
        }
    }
    int framesUntilStill(int limit = 600) {
        // Reaching the limit is not a failure here, so a caller that depends on stillness has to
        // check the count or isTicking() itself.
        int ran = 0;
        while (m_background->isTicking() && ran < limit) {
            frames(1);
            ++ran;
        }
        return ran;
    }

    // Declared before the background, so the glass is uninstalled only after the background has
    // gone.
    SimGlass m_glass;
    std::unique_ptr<LiquidCrestDockBackground> m_background;
    int m_redraws = 0;
};

TEST_F(CrestBackgroundTest, changes_published_in_one_frame_are_one_evaluation_and_nothing_ticks_once_still) {
    const int evaluations = m_background->evaluationCount();
    EXPECT_FALSE(m_background->isTicking());
    // Four changes start the ticking, but they are read together at the next frame. An evaluation
    // inside one of the setters would mix a new position with the old slot and scale.
    state().setContentPosition(100);
    state().setNearestScale(1.3);
    state().setNearestSlotId(QStringLiteral("a"));
    state().setNearestSlotCenter(100);
    EXPECT_EQ(m_background->evaluationCount(), evaluations) << "nothing evaluates inside the publishing frame";
    EXPECT_TRUE(m_background->isTicking());
    frames(1);
    EXPECT_EQ(m_background->evaluationCount(), evaluations + 1);
    // Coming in flips the rest key: the rest spring plays, then the clock is left alone.
    const int ran = framesUntilStill();
    // The spring moves the shown shape towards an evaluation that is already fixed, so frames pass
    // here while the evaluation count stands still.
    EXPECT_GT(ran, 5);
    EXPECT_LT(ran, 60);
    EXPECT_EQ(m_background->evaluationCount(), evaluations + 1);
    const int redraws = m_redraws;
    // Ten idle seconds would expose a client left on the clock: a still crest must cost neither
    // redraws nor frames.
    ASSERT_TRUE(m_desktop.advance(10s));
    EXPECT_FALSE(m_background->isTicking());
    EXPECT_EQ(m_redraws, redraws);
    EXPECT_EQ(m_coordinator.frameClock().clientCount(), 0);
}

TEST_F(CrestBackgroundTest, leaving_sinks_the_crest_with_the_rest_spring_while_its_centre_stays) {
    engage();
    framesUntilStill();
    // shown() is what gets drawn, evaluation() is where it is heading. The amplitude has to be
    // well above 0 first, or the sinking below would prove nothing.
    const double center = m_background->shown().shape.crestCenter;
    const double amplitude = m_background->shown().shape.crestAmplitude;
    ASSERT_GT(amplitude, 5);
    state().setContentPosition(std::nullopt);
    frames(1);
    ASSERT_TRUE(m_background->evaluation());
    // The target falls to 0 at once, while after this same frame the shown amplitude must still be
    // above 0.7 of its old height.
    EXPECT_EQ(m_background->evaluation()->shape.crestAmplitude, 0);
    EXPECT_FALSE(m_background->evaluation()->key.isActive);
    double last = m_background->shown().shape.crestAmplitude;
    EXPECT_GT(last, 0.7 * amplitude) << "the shape eases from where it was";
    int ran = 0;
    // A critically damped spring does not overshoot, so the amplitude may not grow from one frame
    // to the next beyond rounding. The ASSERT on the frame count ends the loop if the spring does
    // not settle.
    while (m_background->isTicking()) {
        frames(1);
        const double now = m_background->shown().shape.crestAmplitude;
        EXPECT_LE(now, last + 1e-9);
        EXPECT_DOUBLE_EQ(m_background->shown().shape.crestCenter, center);
        last = now;
        ASSERT_LT(++ran, 100);
    }
    EXPECT_EQ(last, 0);
    // 0.28 s critically damped, one and a half responses to rest.
    EXPECT_NEAR(ran * std::chrono::duration<double>(period()).count(), 0.42, 0.05);
}

TEST_F(CrestBackgroundTest, with_animations_off_the_crest_sinks_at_once) {
    // A speed of 4 turns animations off altogether rather than running them four times as fast. It
    // is written before the crest engages.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    engage();
    state().setContentPosition(std::nullopt);
    frames(1);
    EXPECT_EQ(m_background->shown().shape.crestAmplitude, 0);
    EXPECT_FALSE(m_background->isAnimating());
}

TEST_F(CrestBackgroundTest, the_glow_tint_follows_the_nearest_icon_and_blends_when_it_changes) {
    m_coordinator.iconGlowTints().setTint(QStringLiteral("a"), QColor(255, 0, 0));
    m_coordinator.iconGlowTints().setTint(QStringLiteral("b"), QColor(0, 0, 255));
    state().setNearestSlotId(QStringLiteral("a"));
    engage();
    framesUntilStill();
    EXPECT_EQ(m_background->shown().tint, QColor(255, 0, 0));
    state().setNearestSlotId(QStringLiteral("b"));
    // Four frames fall inside the blend, so both tints have a share in the colour; a jump would
    // leave no red.
    frames(4);
    const QColor between = m_background->shown().tint;
    EXPECT_GT(between.red(), 0);
    EXPECT_GT(between.blue(), 0);
    framesUntilStill();
    EXPECT_EQ(m_background->shown().tint, QColor(0, 0, 255));
    // An icon without a tint: the glow is clear.
    state().setNearestSlotId(QStringLiteral("c"));
    framesUntilStill();
    EXPECT_EQ(m_background->shown().tint.alpha(), 0);
}

TEST_F(CrestBackgroundTest, the_ends_stretch_with_the_rows_growth_up_to_the_pad_and_ease_back_on_a_rest) {
    engage();
    framesUntilStill();
    // The most an end may grow. The expectations below need it to be at least 30.
    const double pad = m_background->currentMetrics().lateralPad;
    // Growth is the expansion held between 0 and the pad, and without a rest it is reached within
    // one frame. The row of 12 comes last because the bounds and the ease below start from it: 12
    // leading, 6 trailing.
    for (const auto& [expansion, growth] : {std::pair{30.0, 30.0}, {-5.0, 0.0}, {1000.0, pad}, {12.0, 12.0}}) {
        state().setLeadingExpansion(expansion);
        state().setTrailingExpansion(expansion / 2);
        frames(1);
        EXPECT_DOUBLE_EQ(m_background->shown().shape.leadingGrowth, growth) << expansion;
        EXPECT_DOUBLE_EQ(m_background->shown().shape.trailingGrowth, std::clamp(expansion / 2, 0.0, pad));
    }
    // The bar's 200 … 600 becomes 188 … 606 in window coordinates.
    const QRectF bounds = m_background->shown().shape.path(m_background->surfaceRect()).boundingRect();
    EXPECT_NEAR(bounds.left(), 200 - 12, 1e-6);
    EXPECT_NEAR(bounds.right(), 600 + 6, 1e-6);
    // An ease to rest: the growth eases from what shows to the new value rather than jumping.
    state().setLeadingExpansion(0);
    state().setTrailingExpansion(0);
    // The raised session number sets this fall to 0 apart from an ordinary change, which would
    // show in full after one frame as in the rows above.
    state().setElasticEaseSession(state().elasticEaseSession() + 1);
    frames(1);
    EXPECT_GT(m_background->shown().shape.leadingGrowth, 9);
    framesUntilStill();
    EXPECT_EQ(m_background->shown().shape.leadingGrowth, 0);
}

// The crest stands at window x 300 (pointer at 100 in the row, whose viewport starts at 200).
TEST_F(CrestBackgroundTest, the_glow_lies_on_the_crest_in_the_nearest_icons_tint_and_fades_along_the_bar) {
    // A pure green tint leaves red and blue at 0 wherever the glow paints alone, which the halo
    // check relies on.
    m_coordinator.iconGlowTints().setTint(QStringLiteral("a"), QColor(0, 255, 0));
    state().setNearestSlotId(QStringLiteral("a"));
    engage();
    framesUntilStill();
    const LiquidCrestSurface::Shown shown = m_background->shown();
    ASSERT_GT(shown.engagement, LiquidCrestSurface::glowThreshold);
    const QRectF surface = m_background->surfaceRect();
    ASSERT_NEAR(surface.left() + shown.shape.crestCenter, 300, 1e-9);
    QImage image(800, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter, and with it the drawing, before the image is read.
        QPainter painter(&image);
        m_background->paint(painter);
    }
    const auto green = [&image](double x, double y) { return qGreen(image.pixel(int(x), int(y))); };
    // Deep in the bar's body no glow reaches: the glass alone.
    const double glass = green(300, surface.bottom() - 5);
    // y grows downwards: the surface's top plus the headroom is the resting edge of the bar, and
    // the amplitude lifts the tip above that edge.
    const double tip = surface.top() + shown.shape.crossHeadroom - shown.shape.crestAmplitude;
    EXPECT_GT(green(300, tip + 2) - glass, 8) << "on the crest";
    // x 490 is 190 points along the bar from the crest at 300, two points inside the bar's edge.
    EXPECT_LE(green(490, surface.top() + shown.shape.crossHeadroom + 2) - glass, 2) << "past the glow's reach";
    // Just above the crest only the glow's halo shows, in the tint alone.
    const QRgb halo = image.pixel(300, int(tip) - 3);
    EXPECT_GT(qAlpha(halo), 5);
    EXPECT_EQ(qGreen(halo), qAlpha(halo));
    EXPECT_EQ(qRed(halo) + qBlue(halo), 0);
    EXPECT_EQ(qAlpha(image.pixel(490, int(surface.top()) + 2)), 0) << "nothing above the bar beside the crest";
}

// A bar given new services makes a new coordinator, which may land where the old one was.
TEST_F(CrestFixture, a_crest_does_not_take_a_new_coordinator_at_its_old_ones_address_for_its_own) {
    // On the heap, so that it can be destroyed while the crest lives on. The fixture's own
    // coordinator plays the stranger.
    auto coordinator = std::make_unique<MagnificationCoordinator>(m_desktop.platform());
    LiquidCrestDockBackground::Inputs inputs;
    inputs.magnificationCoordinator = coordinator.get();
    LiquidCrestDockBackground crest(inputs);
    EXPECT_TRUE(crest.follows(coordinator.get()));
    EXPECT_FALSE(crest.follows(&m_coordinator));
    // The address is compared after the reset but not dereferenced. A crest that went by the bare
    // pointer would answer yes and pass off the state of a destroyed coordinator as that of a new
    // one at the same place.
    const auto* address = coordinator.get();
    coordinator.reset();
    EXPECT_FALSE(crest.follows(address));
    // A coordinator that has gone is no match for null either, so a bar without a coordinator does
    // not keep this crest.
    EXPECT_FALSE(crest.follows(nullptr));
}

TEST_F(CrestBackgroundTest, draws_nothing_without_glass) {
    // The background was built while glass was installed, so drawing nothing after this shows that
    // the runtime is consulted later than construction.
    LiquidGlass::install(nullptr);
    engage();
    QImage image(800, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        m_background->paint(painter);
    }
    // Samples 115 × 43 pixels, seven apart both ways. The ASSERT stops at the first painted one
    // instead of reporting thousands.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
}

// A dock container on a simulated 1440 × 900 display with five pinned folders and the crest turned on.
class CrestContainerTest : public test::SimDockContainerTest {
protected:
    // The setting and the shared profiles have to be in place before a test calls make(), which
    // builds the container.
    CrestContainerTest() {
        SettingsStore::write(SettingsKeys::dockLiquidCrestEnabled(), true);
        m_profiles = std::make_unique<DockProfileManager>(m_desktop.platform());
        std::vector<DockItem> items;
        for (const QString& path :
             {QDir::homePath(), QDir::tempPath(), QStringLiteral("/"), QStringLiteral("/usr"), QStringLiteral("/etc")})
            items.push_back(DockItem::folder(path, path));
        m_profiles->replacePinnedItems(m_profiles->activeProfileId(), items);
        DockProfileManager::setShared(m_profiles.get());
    }
    // The view goes first, while its profile manager is still shared. The manager itself is freed
    // after this body, when it is no longer the shared one.
    ~CrestContainerTest() override {
        m_view.reset();
        DockProfileManager::setShared(nullptr);
        LiquidGlass::install(nullptr);
    }
    // The container's own drawing, without the bar's icons over it.
    QImage background() const {
        // DrawWindowBackground without DrawChildren leaves the child widgets out, and the
        // transparent fill lets alpha tell painted pixels from untouched ones.
        QImage image(m_view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        m_view->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    }

    std::unique_ptr<DockProfileManager> m_profiles;
};

// The first y from the top of `rect` that lies inside the outline at column x (a hundredth of a point), searched
// down to the middle of the bar's body.
double outlineTop(const QPainterPath& path, const QRectF& rect, double x, double headroom) {
    // A point above the rect and the middle of the body bracket the edge. For a rect at y 0 with
    // height 100 and headroom 40 the search runs from −1 to 40 + 30 = 70.
    double outside = rect.top() - 1;
    double inside = rect.top() + headroom + (rect.height() - headroom) / 2;
    // A column beside the bar has no inside point to start from; the rect's bottom is the answer
    // for it.
    if (!path.contains(QPointF(x, inside))) return rect.bottom();
    // Bisection: outside stays off the outline and inside stays within it, which finds the edge if
    // the column enters the outline once on the way down. The 71 points of the example take 13
    // halvings to come under 0.01.
    while (inside - outside > 0.01) {
        const double mid = (inside + outside) / 2;
        (path.contains(QPointF(x, mid)) ? inside : outside) = mid;
    }
    return inside;
}

TEST_F(CrestContainerTest, the_drawn_crest_swells_under_the_magnified_icon_along_its_outline) {
    // Has to stand before make(), because the container draws a crest only if there is glass.
    SimGlass glass;
    DockContainerView& view = make();
    LiquidCrestDockBackground* crest = view.crestBackground();
    ASSERT_NE(crest, nullptr);
    MagnificationCoordinator* magnification = view.dockView().magnificationCoordinator();
    std::vector<QString> icons;
    for (const IconSlot& slot : magnification->slots())
        if (slot.magnifies && slot.region == SlotRegion::content) icons.push_back(slot.id);
    ASSERT_GE(icons.size(), 3u);
    // The middle of the five folders: the Trash at the dock's end takes the last slot.
    const QString id = icons[(icons.size() - 1) / 2];
    // With five folders and the Trash the index is (6 − 1) / 2 = 2, the third folder. centerAxis
    // is a position in the row, the coordinate updatePointerPosition() takes, not a window one.
    const double x = magnification->slots()[size_t(*magnification->indexOfSlot(id))].centerAxis;
    // Past the slide of the first layout, which holds magnification.
    ASSERT_TRUE(m_desktop.advance(1s));
    ASSERT_FALSE(magnification->isPaused());
    magnification->updatePointerPosition(x);
    // Two things have to come to rest, the coordinator's display link and the crest, which may
    // tick on after it. The loop gives up after 200 × 16 ms = 3.2 s, and the ASSERT after it tells
    // a settled crest from an exhausted loop.
    for (int i = 0; i < 200 && (magnification->isDisplayLinkRunning() || crest->isTicking()); ++i)
        ASSERT_TRUE(m_desktop.advance(16ms));
    ASSERT_FALSE(crest->isTicking());
    ASSERT_GT(magnification->slotTransform(id).value_or(MagnificationCoordinator::SlotTransform{}).scale, 1.5)
        << "the icon under the pointer is magnified";

    const QRectF surface = crest->surfaceRect();
    const LiquidCrestBarShape shape = crest->shown().shape;
    const double centre = surface.left() + shape.crestCenter;
    EXPECT_NEAR(centre, magnification->viewportFrame().left() + x, 0.5) << "the crest stands under the pointer";
    ASSERT_GT(shape.crestAmplitude, 0.5 * crest->currentMetrics().maxSwell);

    const QImage image = background();
    const QPainterPath outline = shape.path(surface);
    const double head = crest->currentMetrics().crossHeadroom;
    const double barTop = view.restingBarRect().top();
    for (const double dx : {-200.0, -120.0, -60.0, -20.0, 0.0, 20.0, 60.0, 120.0, 200.0}) {
        const int column = int(std::lround(centre + dx));
        // The first pixel from the top with any alpha is the painted edge. An empty column keeps
        // the image height, which lies far below any expected edge.
        int painted = image.height();
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(column, y)) > 0) {
                painted = y;
                break;
            }
        // The outline is probed at the pixel's centre, column + 0.5. The 1.5 points allow for
        // whole pixel rows and soft edges.
        EXPECT_NEAR(painted, outlineTop(outline, surface, column + 0.5, head), 1.5) << "column " << dx;
    }
    // The tip rises well above the bar, and the glass fills it.
    const int tip = int(std::lround(outlineTop(outline, surface, centre, head)));
    EXPECT_LT(tip, barTop - 0.5 * crest->currentMetrics().maxSwell);
    // Just below the tip the image must be at least as opaque as the plain glass fill, so the
    // crest is filled and not merely outlined.
    const QColor inside = QColor::fromRgba(image.pixel(int(std::lround(centre)), tip + 3));
    EXPECT_GE(inside.alpha(), SimGlass::fill().alpha());
    // Beside the crest the glass stays on the bar.
    const int aside = int(std::lround(centre + 2.5 * crest->currentMetrics().crestHalfWidth));
    if (aside < view.restingBarRect().right() - 20) {
        EXPECT_EQ(qAlpha(image.pixel(aside, int(barTop) - 2)), 0);
        EXPECT_GT(qAlpha(image.pixel(aside, int(barTop) + 2)), 0);
    }

    // Turned off: the ordinary bar again, nothing above it; turned on again, the crest starts afresh.
    SettingsStore::write(SettingsKeys::dockLiquidCrestEnabled(), false);
    // The setting takes effect once the desktop settles. From here on the view is asked for its
    // crest again, since the pointer held in crest belongs to the one that was turned off.
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_EQ(view.crestBackground(), nullptr);
    EXPECT_EQ(qAlpha(background().pixel(int(std::lround(centre)), tip + 3)), 0);
    SettingsStore::write(SettingsKeys::dockLiquidCrestEnabled(), true);
    ASSERT_TRUE(m_desktop.settle());
    ASSERT_NE(view.crestBackground(), nullptr);
    // A new background may or may not have run a frame by now, so its model has a centre exactly
    // if it has been evaluated. The small count shows that nothing was carried over.
    EXPECT_EQ(view.crestBackground()->motionState().smoothedCenter.has_value(),
              view.crestBackground()->evaluationCount() > 0);
    EXPECT_LE(view.crestBackground()->evaluationCount(), 2);
}

// Which glass runtime a row installs: the simulated one with its symbols, the X11 one, or a null
// pointer.
enum class Runtime { simGlass, x11, none };

// One row of the choice table: the runtime and the four settings that the container meets, and
// whether it should then have a crest. The name ends up in the test's name.
struct ChoiceCase {
    const char* name;
    Runtime runtime;
    bool crestEnabled;
    bool magnification;
    MagnificationStyle style;
    DockBackgroundStyle background;
    bool drawsCrest;
};

class CrestChoiceTest : public CrestContainerTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CrestChoiceTest,
       the_container_draws_the_crest_only_with_glass_magnification_that_does_not_bounce_and_the_setting) {
    const ChoiceCase& row = GetParam();
    // Both runtimes are locals and must outlive the view, which is why the test resets the view
    // and uninstalls the glass before it returns.
    platform::sim::SimGlassVariants sim;
    const platform::x11::X11GlassVariants x11;
    if (row.runtime == Runtime::simGlass) {
        sim.installPrivateGlassRuntime();
        for (const auto& variant : LiquidGlass::variants())
            if (variant.flavor == DockLiquidGlassFlavor::controlCenter) sim.addSymbol(variant.symbol);
        LiquidGlass::install(&sim);
    } else {
        // In the X11 row a runtime is installed and no crest is expected, so the presence of a
        // runtime is not enough by itself.
        LiquidGlass::install(row.runtime == Runtime::x11 ? static_cast<const platform::GlassVariants*>(&x11) : nullptr);
    }
    // Written before make(), so the container's first choice is what gets tested. The first line
    // overrides the setting that the fixture's constructor turned on.
    SettingsStore::write(SettingsKeys::dockLiquidCrestEnabled(), row.crestEnabled);
    SettingsStore::write(SettingsKeys::enableMagnification(), row.magnification);
    SettingsStore::write(SettingsKeys::magnificationStyle(), row.style);
    SettingsStore::write(SettingsKeys::dockBackgroundStyle(), row.background);
    DockContainerView& view = make();
    EXPECT_EQ(view.crestBackground() != nullptr, row.drawsCrest);
    m_view.reset();
    LiquidGlass::install(nullptr);
}

// The first two rows draw the crest. Each of the other six differs from the SimGlass row in one
// input, so a failure names the condition that was missed. googletest builds test names from these
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, CrestChoiceTest,
    ::testing::Values(ChoiceCase{"SimGlass", Runtime::simGlass, true, true, MagnificationStyle::scale,
                                 DockBackgroundStyle::liquidGlass, true},
                      ChoiceCase{"Wave", Runtime::simGlass, true, true, MagnificationStyle::wave,
                                 DockBackgroundStyle::liquidGlass, true},
                      ChoiceCase{"NoGlassOnX11", Runtime::x11, true, true, MagnificationStyle::scale,
                                 DockBackgroundStyle::liquidGlass, false},
                      ChoiceCase{"NoRuntime", Runtime::none, true, true, MagnificationStyle::scale,
                                 DockBackgroundStyle::liquidGlass, false},
                      ChoiceCase{"SettingOff", Runtime::simGlass, false, true, MagnificationStyle::scale,
                                 DockBackgroundStyle::liquidGlass, false},
                      ChoiceCase{"Bounce", Runtime::simGlass, true, true, MagnificationStyle::bounce,
                                 DockBackgroundStyle::liquidGlass, false},
                      ChoiceCase{"MagnificationOff", Runtime::simGlass, true, false, MagnificationStyle::scale,
                                 DockBackgroundStyle::liquidGlass, false},
                      ChoiceCase{"FrostedBackground", Runtime::simGlass, true, true, MagnificationStyle::scale,
                                 DockBackgroundStyle::frostedMaterial, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
