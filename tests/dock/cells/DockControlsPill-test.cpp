/*
 * Drives the dock's settings pill and profile button on a simulated desktop, first through static
 * measurements taken from a hand-built context, then through live nodes built from the same
 * context. The fixture owns the settings, expansion controller, coordinator and hover state, and
 * the context points at them, so a test changes one of these and reads the effect off the pill.
 * Animations and hover delays move on when a test calls desktop.advance, so checks on settled
 * values come after it. A change of expansion state replaces the gear, so it has to be looked up
 * again afterwards.
 */
#include "dock/DockSettings.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNodePointerRouter.h"
#include "dock/cells/DockControlsPill.h"
#include "dock/cells/MagnifiedControlHost.h"
#include "dock/cells/NudgeWrapper.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "kit/DockIconHoverState.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace quayline;
using namespace std::chrono_literals;

class DockControlsPillTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the temporary store is already in place when
    // load() reads the settings. The values written after it are pinned because the expected
    // lengths further down are computed from them.
    DockControlsPillTest() {
        settings = DockSettings::load();
        settings.iconSpacing = 4;
        settings.widgetGap = 10;
        settings.cardCornerRadiusExtra = 2;
        settings.dockBackgroundRadius = 14;
    }
    // The context points into the fixture, so a later write to settings shows through a context
    // already handed out. Plain values such as position, chin and hasLeadingSection are copies,
    // which a test changes on its own context.
    DockControlsPill::Context context() {
        DockControlsPill::Context c;
        c.settings = &settings;
        c.iconSize = 40;
        c.position = DockPosition::bottom;
        c.chin = 9;
        c.hasLeadingSection = true;
        c.expansionController = &expansion;
        c.magnificationCoordinator = &coordinator;
        c.settingsPillHoverState = &pillHover;
        c.openSettingsWindow = [this] { ++settingsOpened; };
        return c;
    }

    // The pill's gear, in its nudge host or not.
    static const DockSettingsButton* gearOf(const SettingsPillContainer& pill) {
        // Gives null when the pill has no content or the content is not a gear. The magnification
        // cases also need this lookup to find the gear behind a magnified host.
        return pill.content() ? dynamic_cast<const DockSettingsButton*>(&NudgeWrapper::unwrapped(*pill.content()))
                              : nullptr;
    }

    // Declaration order matters: store exists before settings, and desktop before expansion and
    // coordinator, whose initialisers take its scheduler and platform. Destruction in reverse lets
    // desktop outlive both.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockSettings settings;
    DockExpansionController expansion{desktop.platform().scheduler()};
    MagnificationCoordinator coordinator{desktop.platform()};
    DockIconHoverState pillHover;
    int settingsOpened = 0;
};

TEST_F(DockControlsPillTest, lengths_follow_the_compact_flag_and_the_leading_section) {
    settings.compactProfileButton = true;
    auto c = context();
    // The compact pill is 22 long. With a leading section the reserve adds iconSpacing, 22 + 4 =
    // 26, and the gear's centre is half the pill less the reserve, 11 - 26 = -15.
    EXPECT_DOUBLE_EQ(DockControlsPill::pillLength(c), 22);
    EXPECT_DOUBLE_EQ(DockControlsPill::leadingReserve(c), 26);
    EXPECT_DOUBLE_EQ(DockControlsPill::gearCenterAxis(c), 11 - 26);
    EXPECT_DOUBLE_EQ(DockControlsPill::cardRadius(c), 0.18 * 40 + 2);
    // Without a leading section widgetGap is added instead: 22 + 10 = 32. With the compact flag
    // off the pill is as long as the icon, 40, so the reserve becomes 50 and the centre 20 - 50 =
    // -30.
    c.hasLeadingSection = false;
    EXPECT_DOUBLE_EQ(DockControlsPill::leadingReserve(c), 32);
    settings.compactProfileButton = false;
    EXPECT_DOUBLE_EQ(DockControlsPill::pillLength(c), 40);
    EXPECT_DOUBLE_EQ(DockControlsPill::gearCenterAxis(c), 20 - 50);
}

// One combination of the two switches and what follows from it. A coordinator needs both; nudging
// needs magnification on with the controls left out. The boost follows enableMagnification alone,
// so the second row expects 1.8 although its gear keeps still.
struct MagnifyCase {
    bool enableMagnification;
    bool magnifyDockControls;
    bool hasCoordinator;
    bool nudged;
    double boost;
};

class DockControlsPillMagnification : public DockControlsPillTest, public ::testing::WithParamInterface<MagnifyCase> {};

TEST_P(DockControlsPillMagnification, the_controls_magnify_only_when_both_settings_are_on) {
    settings.enableMagnification = GetParam().enableMagnification;
    settings.magnifyDockControls = GetParam().magnifyDockControls;
    settings.magnificationScale = 1.8;
    const auto c = context();
    EXPECT_EQ(DockControlsPill::controlsCoordinator(c) != nullptr, GetParam().hasCoordinator);
    EXPECT_EQ(DockControlsPill::controlsNudged(c), GetParam().nudged);
    EXPECT_DOUBLE_EQ(DockControlsPill::contentsScaleBoost(c), GetParam().boost);
    EXPECT_EQ(DockControlsPill::gearInputs(c, false).magnificationCoordinator != nullptr, GetParam().hasCoordinator);
    // Kept still, the gear stands in a nudge host that its magnified neighbours push aside; magnified, in a slot
    // of its own.
    const auto pill = DockControlsPill::makePill(desktop.platform(), c);
    // The two hosts exclude each other. In the third row both casts give null, because without
    // magnification the gear needs neither host, yet gearOf must still find it.
    EXPECT_EQ(dynamic_cast<const NudgeWrapper*>(pill->content()) != nullptr, GetParam().nudged);
    EXPECT_EQ(dynamic_cast<const MagnifiedControlHost*>(pill->content()) != nullptr, GetParam().hasCoordinator);
    EXPECT_TRUE(gearOf(*pill));
}

INSTANTIATE_TEST_SUITE_P(Cases, DockControlsPillMagnification,
                         ::testing::Values(MagnifyCase{true, true, true, false, 1.8},
                                           MagnifyCase{true, false, false, true, 1.8},
                                           MagnifyCase{false, true, false, false, 1.0}));

// The pill builds its gear again as the shelf opens; a magnified gear keeps its slot without a new layout.
TEST_F(DockControlsPillTest, a_magnified_gear_rebuilt_as_the_shelf_opens_keeps_its_slot) {
    settings.enableMagnification = true;
    settings.magnifyDockControls = true;
    auto pill = DockControlsPill::makePill(desktop.platform(), context());
    // The pill needs a frame and a layout before captureFrame, after which the slot is expected in
    // the coordinator. The centre read here is the reference for the check after the rebuild.
    pill->setFrame(QRectF(0, 0, 40, 60));
    pill->layoutContent();
    auto* host = dynamic_cast<MagnifiedControlHost*>(pill->content());
    ASSERT_TRUE(host);
    host->captureFrame({});
    const QString id = QStringLiteral("settingsButton");
    ASSERT_TRUE(coordinator.isSlotRegistered(id, host->magnification().ownerID()));
    const double center = coordinator.slots().front().centerAxis;

    expansion.setState(DockExpansionController::ExpansionState::superExpanded);
    ASSERT_FALSE(gearOf(*pill)->inputs().showsCardBackground) << "rebuilt";
    // The content was rebuilt, so the earlier host pointer must not be used again. The new host
    // has to own the slot without another captureFrame from the test; a single slot shows that the
    // id was taken over, not added a second time.
    host = dynamic_cast<MagnifiedControlHost*>(pill->content());
    ASSERT_TRUE(host);
    EXPECT_TRUE(coordinator.isSlotRegistered(id, host->magnification().ownerID()));
    ASSERT_EQ(coordinator.slots().size(), 1u);
    EXPECT_DOUBLE_EQ(coordinator.slots().front().centerAxis, center);
}

TEST_F(DockControlsPillTest, opening_the_shelf_drops_the_gear_card_shows_the_pill_card_and_the_chin) {
    settings.showDockControlsCardBackground = true;
    settings.compactProfileButton = false;
    auto pill = DockControlsPill::makePill(desktop.platform(), context());
    // With the shelf closed, the chin of 9 leaves the content 60 - 9 = 51 of this frame's height.
    pill->setFrame(QRectF(0, 0, 40, 60));
    pill->layoutContent();
    const DockSettingsButton* gear = gearOf(*pill);
    ASSERT_TRUE(gear);
    EXPECT_TRUE(gear->inputs().showsCardBackground);
    EXPECT_EQ(pill->contentFrame(), QRectF(0, 0, 40, 51)); // the chin pads the screen-edge side
    EXPECT_DOUBLE_EQ(pill->backgroundProgress(), 0);

    expansion.setState(DockExpansionController::ExpansionState::superExpanded);
    // The gear's card goes at once, before any time has passed, whereas the padding and the pill's
    // background need the clock.
    gear = gearOf(*pill);
    ASSERT_TRUE(gear);
    EXPECT_FALSE(gear->inputs().showsCardBackground);
    desktop.advance(50ms);
    // A value strictly between 0 and 9 shows that the padding is animated and does not jump. One
    // second is then enough for it to settle.
    EXPECT_GT(pill->edgePadding(), 0);
    EXPECT_LT(pill->edgePadding(), 9);
    desktop.advance(1s);
    EXPECT_DOUBLE_EQ(pill->edgePadding(), 0);
    EXPECT_DOUBLE_EQ(pill->backgroundProgress(), 1);
    // With the padding at 0 the content fills the whole frame, and the test has not called
    // layoutContent() again to get there.
    EXPECT_EQ(pill->content()->frame(), QRectF(0, 0, 40, 60));

    expansion.setState(DockExpansionController::ExpansionState::expanded);
    desktop.advance(1s);
    EXPECT_DOUBLE_EQ(pill->edgePadding(), 9);
    EXPECT_TRUE(gearOf(*pill)->inputs().showsCardBackground);
}

TEST_F(DockControlsPillTest, hover_lights_the_gear_and_a_release_anywhere_opens_the_settings) {
    DockNode root;
    root.setFrame(QRectF(0, 0, 300, 60));
    // The root takes ownership of the pill, and addChild hands back a reference to the base node,
    // hence the cast.
    auto& pill =
        static_cast<SettingsPillContainer&>(root.addChild(DockControlsPill::makePill(desktop.platform(), context())));
    pill.setFrame(QRectF(0, 0, 40, 60));
    pill.layoutContent();
    const DockSettingsButton* gear = gearOf(pill);
    ASSERT_TRUE(gear);
    DockNodePointerRouter router(root);

    // The gear takes no pointer itself: the pill does, also at its ends outside the gear, through the controls'
    // hover gate.
    router.move({20, 58});
    // y = 58 is inside the pill but below the gear's area, which ends at 51. Hover does not start
    // with the move itself; it comes after a delay that 50 ms covers.
    EXPECT_FALSE(pillHover.isHovered());
    desktop.advance(50ms);
    EXPECT_TRUE(pillHover.isHovered());
    EXPECT_TRUE(gear->isLit());

    router.press({20, 30}, Qt::LeftButton);
    // x = 150 is well outside the 40 wide pill. The press has to survive leaving it, since the
    // release out there must still open the settings.
    router.move({150, 30}, Qt::LeftButton);
    desktop.advance(300ms);
    EXPECT_TRUE(pill.isPressed());
    EXPECT_NEAR(pill.pressedHighlight(), SettingsPillContainer::pressedHighlightOpacity, 1e-9);
    QImage image(40, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    pill.paintTree(painter);
    // The painter must finish with the image before its pixels are read.
    painter.end();
    // The 8 % highlight in the primary colour (the palette's text colour).
    const QColor primary = QGuiApplication::palette().color(QPalette::WindowText);
    // Blends the primary colour at 8 % over white, channel by channel. Black text, for example,
    // gives 1 - 0.08 = 0.92, about 235 of 255. The tolerance of 2 takes up rounding, and the
    // comparison with white catches a highlight that was not painted.
    const QColor expected = QColor::fromRgbF(1 - 0.08 * (1 - primary.redF()), 1 - 0.08 * (1 - primary.greenF()),
                                             1 - 0.08 * (1 - primary.blueF()));
    EXPECT_NEAR(image.pixelColor(20, 4).red(), expected.red(), 2);
    EXPECT_NE(image.pixelColor(20, 4), QColor(Qt::white));
    router.release({150, 30}, Qt::LeftButton);
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_FALSE(pill.isPressed());
    desktop.advance(100ms);
    EXPECT_FALSE(pillHover.isHovered());
}

TEST_F(DockControlsPillTest, the_profile_button_sizes_itself_and_reports_its_click) {
    int taps = 0;
    DockProfile profile;
    profile.id = QStringLiteral("work");
    profile.name = QStringLiteral("Work");
    settings.compactProfileButton = true;
    auto c = context();
    c.position = DockPosition::left;
    DockNode root;
    root.setFrame(QRectF(0, 0, 60, 300));
    auto& button = static_cast<DockProfileButton&>(root.addChild(std::make_unique<DockProfileButton>(
        desktop.platform(), DockControlsPill::profileButtonInputs(c, profile, [&] { ++taps; }))));
    // On a left dock the length runs vertically, so the compact 22 becomes the height and the icon
    // size of 40 the width. The test sets no frame: the size comes from the button.
    EXPECT_EQ(button.frame().size(), QSizeF(40, 22));
    DockNodePointerRouter router(root);
    EXPECT_TRUE(router.press({20, 10}, Qt::LeftButton));
    router.release({20, 10}, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

} // namespace
