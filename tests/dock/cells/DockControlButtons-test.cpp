#include "dock/cells/DockProfileButton.h"
#include "dock/cells/DockSettingsButton.h"

#include "core/HapticFeedback.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "model/DockProfileManager.h"
#include "panels/host/DockFrameRegistry.h"
#include "panels/host/PanelCoordinator.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHapticFeedback.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace quayline {
namespace {

DockPointerEvent pointer(DockPointerEvent::Kind kind, QPointF at, QPointF wheel = {}) {
    DockPointerEvent event;
    event.kind = kind;
    event.position = at;
    event.button = kind == DockPointerEvent::Kind::press || kind == DockPointerEvent::Kind::release ? Qt::LeftButton
                                                                                                    : Qt::NoButton;
    event.wheelDelta = wheel;
    return event;
}

// --- the settings gear ---

struct GearCase {
    const char* name;
    DockPosition position;
    bool compact;
    QSizeF control, symbol; // in icon sizes
};

class DockSettingsButtonSizeTest : public ::testing::TestWithParam<GearCase> {};

TEST_P(DockSettingsButtonSizeTest, compact_mode_narrows_the_control_and_its_gear_along_the_dock_only) {
    const GearCase& c = GetParam();
    EXPECT_EQ(DockSettingsButton::controlSize(100, c.position, c.compact), c.control * 100);
    EXPECT_EQ(DockSettingsButton::symbolSize(100, c.position, c.compact), c.symbol * 100);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DockSettingsButtonSizeTest,
    ::testing::Values(GearCase{"compact_bottom", DockPosition::bottom, true, {0.55, 1.0}, {0.32, 0.54}},
                      GearCase{"compact_left", DockPosition::left, true, {1.0, 0.55}, {0.54, 0.32}},
                      GearCase{"full_bottom", DockPosition::bottom, false, {1.0, 1.0}, {0.54, 0.54}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockSettingsButtonTest, the_card_radius_is_at_most_half_the_control_and_a_release_anywhere_opens_settings) {
    EXPECT_DOUBLE_EQ(DockSettingsButton::cardCornerRadius(48, false, 20), 20);
    EXPECT_DOUBLE_EQ(DockSettingsButton::cardCornerRadius(48, true, 20), 13.2);

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    int opened = 0;
    DockSettingsButton::Inputs in;
    in.openSettingsWindow = [&] { ++opened; };
    DockSettingsButton button(desktop.platform(), in);
    button.setFrame({0, 0, 48, 48});
    EXPECT_TRUE(button.pointerEvent(pointer(DockPointerEvent::Kind::press, {24, 24})));
    EXPECT_TRUE(button.isPressed());
    button.pointerEvent(pointer(DockPointerEvent::Kind::move, {300, -80}));
    button.pointerEvent(pointer(DockPointerEvent::Kind::release, {300, -80})); // dragged off first
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(opened, 1);
}

// --- the profile button ---

class DockProfileButtonTest : public ::testing::Test {
protected:
    DockProfileButtonTest() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        SettingsStore::write(SettingsKeys::hapticIntensity(), HapticIntensity::full);
        HapticFeedback::install(&haptics);
        work = manager.createProfile(QStringLiteral("Work"), {}).id;
        off = manager.createProfile(QStringLiteral("Off"), {}).id;
        home = manager.createProfile(QStringLiteral("Home"), {}).id;
        manager.toggleProfileEnabled(off);
        window.setGeometry(0, 0, 400, 100);
        registry.setWindow(&window);
    }
    ~DockProfileButtonTest() override { HapticFeedback::install(nullptr); }

    std::unique_ptr<DockProfileButton> makeButton(ProfileButtonMode mode = ProfileButtonMode::inline_) {
        DockProfileButton::Inputs in;
        in.activeProfile =
            manager.profileForDisplay(screenID, SettingsStore::read(SettingsKeys::displayProfileMapping()));
        in.expansionController = &expansion;
        in.profileButtonMode = mode;
        in.screenIdentifier = screenID;
        in.profileManager = &manager;
        in.keyboardNavController = &navigation;
        in.panelScreen = desktop.platform().displays().mainDisplay();
        in.frameRegistry = &registry;
        in.panels = &panels;
        auto button = std::make_unique<DockProfileButton>(desktop.platform(), std::move(in));
        button->captureFrame();
        return button;
    }
    QString shown() const {
        return manager.profileForDisplay(screenID, SettingsStore::read(SettingsKeys::displayProfileMapping())).id;
    }

    const QString screenID = QStringLiteral("screen-1");
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    platform::sim::SimHapticFeedback haptics;
    DockProfileManager manager{desktop.platform()};
    DockExpansionController expansion{desktop.platform().scheduler()};
    KeyboardInputRouter router{desktop.platform()};
    DockNavController navigation{desktop.platform(), router};
    QWidget window;
    DockFrameRegistry registry{desktop.platform()};
    PanelCoordinator panels{desktop.platform()};
    QString work, off, home;
};

TEST_F(DockProfileButtonTest, scrolling_and_the_keyboard_cycle_switch_this_displays_profile_through_the_enabled_ones) {
    auto button = makeButton();
    std::vector<QString> ids;
    for (const DockProfile& profile : button->profileItems())
        ids.push_back(profile.id);
    ASSERT_EQ(ids.size(), 3u); // the default profile, Work and Home; Off is disabled
    EXPECT_EQ(std::count(ids.begin(), ids.end(), off), 0);
    const QString first = ids[0];
    EXPECT_EQ(shown(), first);

    button->pointerEvent(pointer(DockPointerEvent::Kind::wheel, {10, 10}, {0, 20}));
    EXPECT_EQ(shown(), first); // less than a step
    button->pointerEvent(pointer(DockPointerEvent::Kind::wheel, {10, 10}, {0, 20}));
    EXPECT_EQ(shown(), work);
    EXPECT_EQ(button->currentProfileIndex(), 1);
    button->scroll(-2 * DockProfileButton::scrollPerItem - 5); // back past the first (5 were left), to the last
    EXPECT_EQ(shown(), home);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayProfileMapping()).size(), 1u); // this display only
    EXPECT_EQ(manager.activeProfile().id, first);

    navigation.incrementProfileCycleGeneration(); // the keyboard's cycling steps forward, wrapping
    EXPECT_EQ(shown(), first);
}

TEST_F(DockProfileButtonTest, committing_the_shown_profile_or_an_index_out_of_range_writes_nothing) {
    auto button = makeButton();
    const qsizetype hapticsBefore = haptics.performed().size();
    button->commitProfile(0);
    button->commitProfile(7);
    button->commitProfile(-1);
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::displayProfileMapping()).empty());
    EXPECT_EQ(haptics.performed().size(), hapticsBefore);
    button->commitProfile(2);
    EXPECT_EQ(shown(), home);
    EXPECT_EQ(haptics.performed().size(), hapticsBefore + 1);
}

TEST_F(DockProfileButtonTest, a_click_opens_the_drawer_at_the_button_and_the_next_closes_it) {
    auto button = makeButton(ProfileButtonMode::panel);
    button->setFrame({10, 10, 26, 48});
    button->captureFrame();
    // No drawer view registered yet: nothing opens, and the button does not look open.
    button->togglePanel();
    EXPECT_FALSE(button->isPanelOpen());
    EXPECT_FALSE(panels.currentlyDisplayedID());

    panels.registerContent(QString::fromLatin1(ControlPanelDrawerSource::panelKind),
                           [](const std::any&) { return new QWidget; });
    button->togglePanel();
    EXPECT_TRUE(button->isPanelOpen());
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("profileButton"));
    button->togglePanel();
    EXPECT_FALSE(button->isPanelOpen());
    EXPECT_FALSE(panels.currentlyDisplayedID());

    // The host already shows this drawer: the click only takes note.
    PanelCoordinator::DismissalContainerRequest request;
    request.id = QStringLiteral("profileButton");
    panels.showInDismissalContainer(request);
    button->togglePanel();
    EXPECT_TRUE(button->isPanelOpen());
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("profileButton"));

    // Without an anchor frame nothing opens and the flag goes back.
    panels.hide(false, false);
    auto unplaced = makeButton(ProfileButtonMode::panel);
    registry.removeFrame(QStringLiteral("profileButton"));
    unplaced->togglePanel();
    EXPECT_FALSE(unplaced->isPanelOpen());
    EXPECT_FALSE(panels.currentlyDisplayedID());
}

} // namespace
} // namespace quayline
