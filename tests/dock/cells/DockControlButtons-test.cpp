/*
 * Drives the dock's settings gear, its settings pill and its profile button as a bar would, and
 * checks what they draw, when they light up and what they change. A test places a control in a
 * root node, sends pointer events through the router and advances the simulated clock, then reads
 * the control's state or paints it into an image. The profile button is wired to a profile
 * manager, a scroll router, keyboard navigation and panels; stepping it writes the profile stored
 * for its display. Controls keep pointers to these services, so they must leave the root first.
 */
#include "dock/cells/DockProfileButton.h"
#include "dock/cells/DockSettingsButton.h"

#include "core/HapticFeedback.h"
#include "core/ScreenIdentity.h"
#include "core/UpdaterState.h"
#include "dock/UpdateNotificationDot.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockIconHoverSuppression.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockNodePointerRouter.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/cells/PagedDockControl.h"
#include "dock/cells/SettingsPillContainer.h"
#include "dock/icon/PageIndicatorStrip.h"
#include "kit/DockAccentColor.h"
#include "model/DockProfileManager.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimHapticFeedback.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <string>

namespace quayline {
namespace {

using namespace std::chrono_literals;

platform::DisplayInfo display(const QString& name, QRectF frame) {
    platform::DisplayInfo info;
    info.name = name;
    info.frame = frame;
    info.visibleFrame = frame;
    return info;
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
    // At an icon size of 100 the factors turn into plain sizes: compact on a bottom dock gives a
    // control of 55 × 100 and a gear of 32 × 54. On the left dock the two sides swap, because the
    // narrowing follows the dock's direction.
    EXPECT_EQ(DockSettingsButton::controlSize(100, c.position, c.compact), c.control * 100);
    EXPECT_EQ(DockSettingsButton::symbolSize(100, c.position, c.compact), c.symbol * 100);
    EXPECT_EQ(PagedDockControl::controlSize(100, c.position, c.compact), c.control * 100) << "the profile button";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DockSettingsButtonSizeTest,
    ::testing::Values(GearCase{"compact_bottom", DockPosition::bottom, true, {0.55, 1.0}, {0.32, 0.54}},
                      GearCase{"compact_left", DockPosition::left, true, {1.0, 0.55}, {0.54, 0.32}},
                      GearCase{"full_bottom", DockPosition::bottom, false, {1.0, 1.0}, {0.54, 0.54}}),
    [](const auto& info) { return std::string(info.param.name); });

// The controls sit in a bar's root, at (10, 10), driven through the bar's pointer router.
class DockControlsTest : public ::testing::Test {
protected:
    // The point (300, 90), which the tests use for the pointer being elsewhere, lies inside this
    // root of 400 × 100 but outside a control at (10, 10) of 48 × 48, which ends at 58.
    DockControlsTest() {
        desktop.addDisplay(display(QStringLiteral("Built-in"), {0, 0, 1440, 900}));
        root.setFrame({0, 0, 400, 100});
    }
    // The root owns the node, and the reference returned is valid until the root's children are
    // cleared. A second control lands on the same spot as the first.
    template <typename Node> Node& place(std::unique_ptr<Node> node, QSizeF size = {48, 48}) {
        Node& placed = static_cast<Node&>(root.addChild(std::move(node)));
        placed.setFrame(QRectF(QPointF(10, 10), size));
        return placed;
    }
    // Sets the end of the scroll first and asks for the flush second, so the flush is planned
    // against the new end: scroll(0.3) at 0 ms holds hover back until 300 ms, and an entered
    // control then lights.
    void scroll(double seconds) {
        DockIconHoverSuppression::setSuppressUntil(DockIconHoverSuppression::mediaNow() + seconds);
        DockIconHoverSuppression::scheduleResumeFlush();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<DockIconHoverSuppression::Installation> suppression =
        DockIconHoverSuppression::install(desktop.platform().clock(), desktop.platform().scheduler());
    DockNode root;
    DockNodePointerRouter router{root};
};

TEST_F(DockControlsTest, the_gears_card_radius_is_at_most_half_the_control_and_a_release_anywhere_opens_settings) {
    // Compact narrows a control of 48 to 48 × 0.55 = 26.4, and half of that is 13.2, less than the
    // 20 asked for. At full size the limit is 24, so 20 stands.
    EXPECT_DOUBLE_EQ(DockSettingsButton::cardCornerRadius(48, false, 20), 20);
    EXPECT_DOUBLE_EQ(DockSettingsButton::cardCornerRadius(48, true, 20), 13.2);

    int opened = 0;
    DockSettingsButton::Inputs in;
    in.openSettingsWindow = [&] { ++opened; };
    auto& button = place(std::make_unique<DockSettingsButton>(desktop.platform(), in));
    router.press({30, 30}, Qt::LeftButton);
    EXPECT_TRUE(button.isPressed());
    desktop.advance(40ms);
    EXPECT_LT(button.pressScale(), 1.0);
    EXPECT_GT(button.pressScale(), DockSettingsButton::pressedScale - 0.05);
    desktop.advance(500ms);
    EXPECT_NEAR(button.pressScale(), DockSettingsButton::pressedScale, 0.01);
    router.move({300, 90}, Qt::LeftButton);
    router.release({300, 90}, Qt::LeftButton); // dragged off first
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(opened, 1);
    desktop.advance(1s);
    EXPECT_DOUBLE_EQ(button.pressScale(), 1.0);
}

TEST_F(DockControlsTest, the_settings_pill_shows_on_the_stand_alone_gear_and_on_the_pill_never_on_a_hosted_gear) {
    auto& gear = place(std::make_unique<DockSettingsButton>(desktop.platform(), DockSettingsButton::Inputs{}));
    int told = 0;
    gear.setOnTooltipRequestChanged([&] { ++told; });
    // The tooltip follows the gated hover, not the raw pointer, so it waits for the entry delay on
    // the way in and the exit delay on the way out. The listener is called once for each change,
    // hence 1 and then 2.
    router.move({30, 30});
    EXPECT_FALSE(gear.tooltipRequest()) << "not before the entry delay";
    desktop.advance(50ms);
    const std::optional<TooltipData> tip = gear.tooltipRequest();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->name, QStringLiteral("Settings"));
    EXPECT_EQ(tip->anchor, QRectF(10, 10, 48, 48));
    EXPECT_EQ(tip->animationStyle, TooltipAnimationStyle::dockEdge);
    EXPECT_FALSE(tip->isMagnified);
    EXPECT_EQ(told, 1);
    router.move({300, 90});
    desktop.advance(100ms);
    EXPECT_FALSE(gear.tooltipRequest());
    EXPECT_EQ(told, 2);

    // A gear inside the pill takes its lit look from the state it shares with the pill. It takes
    // neither pointer nor tooltip, so one hover yields one tooltip, the pill's, which carries the
    // icon size given to the pill.
    DockIconHoverState shared;
    DockSettingsButton::Inputs hosted;
    hosted.externalHoverState = &shared;
    DockSettingsButton inPill(desktop.platform(), hosted);
    shared.setHovered(true);
    EXPECT_TRUE(inPill.isLit());
    EXPECT_FALSE(inPill.tooltipRequest());
    EXPECT_FALSE(inPill.acceptsPointer());

    SettingsPillContainer::Inputs pillInputs;
    pillInputs.hoverState = &shared;
    pillInputs.iconSize = 40;
    SettingsPillContainer pill(desktop.platform(), pillInputs);
    pill.setFrame({0, 0, 22, 60});
    ASSERT_TRUE(pill.tooltipRequest());
    EXPECT_EQ(pill.tooltipRequest()->name, QStringLiteral("Settings"));
    EXPECT_EQ(pill.tooltipRequest()->iconSize, 40);
}

// A gear lit by hover turns a quarter and takes the accent colour over the controls' auxiliary card.
TEST_F(DockControlsTest, a_lit_gear_is_drawn_in_the_accent_colour_on_the_auxiliary_card) {
    SettingsStore::write(SettingsKeys::dockControlsCardBackground(), true);
    SettingsStore::write(SettingsKeys::compactProfileButton(), false);
    DockIconHoverState hover;
    DockSettingsButton::Inputs in;
    in.externalHoverState = &hover;
    in.cardRadius = 10;
    DockSettingsButton gear(desktop.platform(), in);
    gear.setFrame({0, 0, 48, 48});
    const auto draw = [&] {
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        gear.paintTree(painter);
        painter.end();
        return image;
    };
    // The gear's middle, and a corner of the card outside the gear.
    const auto gearPixels = [](const QImage& image) {
        // Looks for the most opaque pixel in the middle 20 × 20, so the test need not know which
        // pixels the symbol covers in either position. Only a higher alpha replaces the find, so
        // among equals the first in reading order stays.
        QColor strongest(Qt::transparent);
        for (int y = 14; y < 34; ++y)
            for (int x = 14; x < 34; ++x)
                if (image.pixelColor(x, y).alpha() > strongest.alpha()) strongest = image.pixelColor(x, y);
        return strongest;
    };
    const QImage normal = draw();
    hover.setHovered(true);
    const QImage lit = draw();

    const QColor accent = dockAccentColor(QGuiApplication::palette());
    const QColor litGear = gearPixels(lit);
    EXPECT_NEAR(litGear.red(), accent.red(), 12);
    EXPECT_NEAR(litGear.green(), accent.green(), 12);
    EXPECT_NEAR(litGear.blue(), accent.blue(), 12);
    const QColor primary = QGuiApplication::palette().color(QPalette::WindowText);
    const QColor normalGear = gearPixels(normal);
    EXPECT_NEAR(normalGear.red(), primary.red(), 12);
    // An opaque colour at 0.8 has an alpha of about 204. The faint card beneath adds a few levels,
    // so the distance to a fully opaque lit gear is less than 51, and 30 leaves room for that.
    EXPECT_LT(normalGear.alpha(), litGear.alpha() - 30); // the primary colour at 0.8
    // The card: a faint fill that hover raises (0.08 to 0.16), with the accent wash.
    const QColor card = normal.pixelColor(4, 24), litCard = lit.pixelColor(4, 24);
    EXPECT_GT(card.alpha(), 0);
    EXPECT_GT(litCard.alpha(), card.alpha());
    // With the hovered fill of 0.16 and the wash of 0.075 over it the alpha is 0.16 + 0.075 × 0.84
    // = 0.223, about 57 of 255. The limit of 90 keeps the card faint without fixing the exact
    // value.
    EXPECT_LT(litCard.alpha(), 90);
}

TEST_F(DockControlsTest, the_gear_takes_a_change_of_its_card_setting_when_told_and_asks_to_be_drawn_again) {
    DockSettingsButton::Inputs in;
    in.cardRadius = 10;
    auto& gear = place(std::make_unique<DockSettingsButton>(desktop.platform(), in));
    const auto cardCorner = [&] {
        QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        root.paintTree(painter);
        painter.end();
        // Root coordinates: (14, 34) is (4, 24) within a control at (10, 10), left of the gear,
        // where only the card can draw.
        return image.pixelColor(14, 34).alpha();
    };
    ASSERT_FALSE(gear.drawsCard());
    EXPECT_EQ(cardCorner(), 0);
    int repaints = 0;
    root.setUpdateHook([&](const QRectF&) { ++repaints; });
    SettingsStore::write(SettingsKeys::dockControlsCardBackground(), true);
    // The gear hears of the written setting through the event loop, so the change counts only once
    // the desktop has settled.
    desktop.settle();
    EXPECT_TRUE(gear.drawsCard());
    EXPECT_GT(repaints, 0);
    EXPECT_GT(cardCorner(), 0);
}

// --- the hover timings of the controls, on virtual time ---

struct Control {
    DockNode* node = nullptr;
    std::function<bool()> isLit;
};

// One row of the timing table. Both lists have to be in order of time, because the test walks them
// once from the front, and changes counts each flip of the flag, also one that comes and goes
// between two checks.
struct HoverCase {
    const char* name;
    std::vector<std::pair<int, char>> events; // milliseconds: 'E' enter, 'L' leave, 'S' the row scrolls for 300 ms
    std::vector<std::pair<int, bool>> checks; // milliseconds: lit
    int changes;                              // of the hover flag, in all
};

class DockControlHoverTimings : public DockControlsTest,
                                public ::testing::WithParamInterface<std::tuple<const char*, HoverCase>> {
protected:
    // The controls point at pillHover and manager, which belong to this class and are destroyed
    // before the base fixture's root. Clearing the root here ends the controls while both still
    // exist.
    ~DockControlHoverTimings() override { root.clearChildren(); }
    // A kind other than the two named gives the profile button. Each lambda reads the flag that
    // kind lights by: the gear's and the button's own, but for the pill the shared state it was
    // given. The references stay good as long as the root holds the nodes.
    Control make(const std::string& kind) {
        if (kind == "settingsButton") {
            auto& gear = place(std::make_unique<DockSettingsButton>(desktop.platform(), DockSettingsButton::Inputs{}));
            return {&gear, [&gear] { return gear.isLit(); }};
        }
        if (kind == "settingsPill") {
            SettingsPillContainer::Inputs in;
            in.hoverState = &pillHover;
            auto& pill = place(std::make_unique<SettingsPillContainer>(desktop.platform(), in), {26, 60});
            return {&pill, [this] { return pillHover.isHovered(); }};
        }
        DockProfileButton::Inputs in;
        in.profileManager = &manager;
        auto& button =
            place(std::make_unique<DockProfileButton>(desktop.platform(), in), DockProfileButton::sizeFor(in));
        return {&button, [&button] { return button.isHovered(); }};
    }

    DockIconHoverState pillHover;
    DockProfileManager manager{desktop.platform()};
};

TEST_P(DockControlHoverTimings, follow_the_controls_gate) {
    const auto& [kind, row] = GetParam();
    const Control control = make(kind);
    int changes = 0;
    bool last = control.isLit();
    auto events = row.events;
    auto checks = row.checks;
    int now = 0;
    // Goes forward one millisecond at a time and compares after each, so a short flash between two
    // checks is counted too. One jump to the target would show only the last state.
    const auto advanceTo = [&](int at) {
        for (; now < at; ++now) {
            desktop.advance(1ms);
            if (control.isLit() != last) {
                last = control.isLit();
                ++changes;
            }
        }
    };
    std::size_t e = 0, c = 0;
    while (e < events.size() || c < checks.size()) {
        // At equal times the event goes first. In the row that leaves during a scroll, the pointer
        // leaves at 150 ms and the check at 150 ms already expects the flag to be off.
        const bool eventFirst = c == checks.size() || (e < events.size() && events[e].first <= checks[c].first);
        if (eventFirst) {
            advanceTo(events[e].first);
            switch (events[e].second) {
            case 'E':
                router.move({20, 20});
                break;
            case 'L':
                router.move({300, 90});
                break;
            case 'S':
                scroll(0.3);
                break;
            }
            // An event can flip the flag at once. The leave at 150 ms during a scroll is the last
            // event of its row, so no later millisecond would count that flip and the total would
            // be 1, not 2.
            if (control.isLit() != last) {
                last = control.isLit();
                ++changes;
            }
            ++e;
        } else {
            advanceTo(checks[c].first);
            EXPECT_EQ(control.isLit(), checks[c].second) << "at " << checks[c].first << " ms";
            ++c;
        }
    }
    EXPECT_EQ(changes, row.changes);
}

// The rows bracket the delays: still dark 30 ms after entering and lit at 40, still lit 50 ms
// after leaving and dark at 70. A leave at 20 ms or a return after 40 ms falls within its delay
// and flips nothing. While the row scrolls, entering waits for the end of the 300 ms, but leaving
// takes effect at once.
const HoverCase hoverCases[] = {
    {"PassShorterThanTheEntryDelay", {{0, 'E'}, {20, 'L'}}, {{10, false}, {200, false}}, 0},
    {"LightsAfterTheEntryDelay", {{0, 'E'}}, {{30, false}, {40, true}}, 1},
    {"GoesOutAfterTheExitDelay", {{0, 'E'}, {100, 'L'}}, {{150, true}, {170, false}}, 2},
    {"ReturnWithinTheExitDelayStaysLit", {{0, 'E'}, {100, 'L'}, {140, 'E'}}, {{300, true}}, 1},
    {"EnteringWhileTheRowScrollsWaitsForTheEnd", {{0, 'S'}, {10, 'E'}}, {{250, false}, {320, true}}, 1},
    {"LeavingWhileTheRowScrollsDropsAtOnce", {{0, 'E'}, {100, 'S'}, {150, 'L'}}, {{149, true}, {150, false}}, 2},
};

INSTANTIATE_TEST_SUITE_P(Controls, DockControlHoverTimings,
                         ::testing::Combine(::testing::Values("settingsButton", "settingsPill", "profileButton"),
                                            ::testing::ValuesIn(hoverCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// --- the profile button ---

class DockProfileButtonTest : public DockControlsTest {
protected:
    DockProfileButtonTest() {
        SettingsStore::write(SettingsKeys::hapticIntensity(), HapticIntensity::full);
        HapticFeedback::install(&haptics);
        // With the default profile in front, the enabled ones are the default at index 0, Work at
        // 1 and Home at 2. Off stands between the last two, so stepping from Work to Home has to
        // pass over a disabled one.
        work = manager.createProfile(QStringLiteral("Work"), {}).id;
        off = manager.createProfile(QStringLiteral("Off"), {}).id;
        home = manager.createProfile(QStringLiteral("Home"), {}).id;
        manager.toggleProfileEnabled(off);
        window.setGeometry(0, 0, 400, 100);
        registry.setWindow(&window);
    }
    ~DockProfileButtonTest() override {
        root.clearChildren(); // before the services the buttons use
        // The feedback was given the address of a member of this fixture, so it is withdrawn
        // before that member is destroyed.
        HapticFeedback::install(nullptr);
    }

    // The built-in display's identifier, under the pointer.
    QString mainScreen() const {
        const platform::Displays& displays = desktop.platform().displays();
        return ScreenIdentity::stableIdentifier(displays, *displays.mainDisplay());
    }
    DockProfileButton::Inputs inputs(ProfileButtonMode mode = ProfileButtonMode::inline_, QString screen = {}) {
        if (screen.isEmpty()) screen = mainScreen();
        // The profile is looked up when the inputs are built and not later. A test that wants
        // another starting profile has to set it before calling this.
        DockProfileButton::Inputs in;
        in.activeProfile =
            manager.profileForDisplay(screen, SettingsStore::read(SettingsKeys::displayProfileMapping()));
        in.expansionController = &expansion;
        in.profileButtonMode = mode;
        in.screenIdentifier = screen;
        in.profileManager = &manager;
        in.keyboardNavController = &navigation;
        in.scrollRouter = &scrollRouter;
        in.panelScreen = desktop.platform().displays().mainDisplay();
        in.frameRegistry = &registry;
        in.panels = &panels;
        in.cardRadius = 10;
        return in;
    }
    DockProfileButton& makeButton(DockProfileButton::Inputs in) {
        // Measured in a statement of its own: the inputs move into the button on the next line,
        // and the order in which arguments are evaluated is not fixed, so sizeFor could otherwise
        // meet emptied inputs.
        const QSizeF size = DockProfileButton::sizeFor(in);
        auto& button = place(std::make_unique<DockProfileButton>(desktop.platform(), std::move(in)), size);
        // The frame is recorded only after the button has been placed. The drawer needs this
        // recorded frame as its anchor and does not open without it.
        button.captureFrame();
        return button;
    }
    DockProfileButton& makeButton(ProfileButtonMode mode = ProfileButtonMode::inline_) {
        return makeButton(inputs(mode));
    }
    QString shown(QString screen = {}) const {
        if (screen.isEmpty()) screen = mainScreen();
        return manager.profileForDisplay(screen, SettingsStore::read(SettingsKeys::displayProfileMapping())).id;
    }
    static ScrollEvent wheel(double dy) {
        ScrollEvent event;
        event.scrollingDeltaY = dy;
        return event;
    }
    void wheelOverTheDock(double dy) {
        scrollRouter.route(wheel(dy), DockPosition::bottom, [this](const ScrollInput&) { ++shelfScrolls; });
    }
    void wheelAlongTheDock(double dx) {
        ScrollEvent event;
        event.scrollingDeltaX = dx;
        scrollRouter.route(event, DockPosition::bottom, [this](const ScrollInput&) { ++shelfScrolls; });
    }

    platform::sim::SimHapticFeedback haptics;
    DockProfileManager manager{desktop.platform()};
    DockExpansionController expansion{desktop.platform().scheduler()};
    KeyboardInputRouter keys{desktop.platform()};
    DockNavController navigation{desktop.platform(), keys};
    DockScrollRouter scrollRouter{desktop.platform().clock()};
    QWidget window;
    DockFrameRegistry registry{desktop.platform()};
    PanelCoordinator panels{desktop.platform()};
    QString work, off, home;
    int shelfScrolls = 0;
};

TEST_F(DockProfileButtonTest, scrolling_over_the_button_pages_this_displays_profile_through_the_enabled_ones) {
    auto& button = makeButton();
    std::vector<QString> ids;
    for (const DockProfile* profile : button.profileItems())
        ids.push_back(profile->id);
    ASSERT_EQ(ids.size(), 3u); // the default profile, Work and Home; Off is disabled
    EXPECT_EQ(std::count(ids.begin(), ids.end(), off), 0);
    const QString first = ids[0];

    // Away from the button the dock's scrolling is the shelf's.
    wheelOverTheDock(-40);
    EXPECT_EQ(shelfScrolls, 1);
    router.move({20, 20});
    // Once the hover has passed its entry delay the button claims the dock's scrolling, and after
    // the exit delay it gives it back; outside that stretch the shelf gets the events.
    desktop.advance(50ms);
    EXPECT_EQ(scrollRouter.overlayOwner(), QStringLiteral("profileButtonScroll"));

    // On a bottom dock the profiles page along the dock: a vertical wheel over the button pages nothing and
    // is not the shelf's either while the button holds the dock's scrolling.
    wheelOverTheDock(-20);
    desktop.advance(400ms);
    EXPECT_EQ(shown(), first);
    EXPECT_EQ(shelfScrolls, 1);

    // The first tick selects Work and the second is dropped by the cooldown. The choice stays in
    // the button until the wheel has rested, so the 400 ms are needed before the stored profile
    // changes.
    wheelAlongTheDock(1); // one profile per step
    wheelAlongTheDock(1);
    EXPECT_EQ(shown(), first) << "committed only when the wheel rests";
    desktop.advance(400ms);
    EXPECT_EQ(shown(), work) << "the second tick came within the step's cooldown";
    EXPECT_EQ(button.currentProfileIndex(), 1);

    // From Work at index 1 one step back gives the default at 0, and the next wraps to Home at 2.
    // The pause between them lets the cooldown run out, or the second step would be lost.
    wheelAlongTheDock(-1);
    desktop.advance(400ms);
    wheelAlongTheDock(-1); // back past the first to the last
    desktop.advance(400ms);
    EXPECT_EQ(shown(), home);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayProfileMapping()).size(), 1u); // this display only
    EXPECT_EQ(manager.activeProfile().id, first);
    EXPECT_EQ(shelfScrolls, 1);

    router.move({300, 90});
    desktop.advance(100ms);
    EXPECT_FALSE(scrollRouter.hasOverlay());
    wheelOverTheDock(-40);
    EXPECT_EQ(shelfScrolls, 2);
    EXPECT_EQ(shown(), home);
}

TEST_F(DockProfileButtonTest, a_hovered_button_shows_the_name_pill_of_the_profile_it_shows) {
    manager.setActiveProfileId(work);
    auto& button = makeButton();
    EXPECT_FALSE(button.control().tooltipRequest());
    router.move({20, 20});
    desktop.advance(50ms);
    const std::optional<TooltipData> tip = button.control().tooltipRequest();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->name, QStringLiteral("Work"));
    EXPECT_EQ(tip->anchor, button.rootFrame());
}

TEST_F(DockProfileButtonTest, the_keyboard_cycle_steps_to_the_next_enabled_profile_with_wrap_around) {
    makeButton();
    const QString first = shown();
    haptics.clear();
    // Unlike the wheel, the keyboard step commits at once, with no virtual time in between. The
    // steps go default, Work, Home and default again, with Off passed over.
    navigation.incrementProfileCycleGeneration();
    EXPECT_EQ(shown(), work);
    EXPECT_EQ(haptics.performed(), QList<platform::HapticPattern>({platform::HapticPattern::levelChange}))
        << "one haptic per step";
    navigation.incrementProfileCycleGeneration();
    EXPECT_EQ(shown(), home);
    navigation.incrementProfileCycleGeneration();
    EXPECT_EQ(shown(), first);
    EXPECT_EQ(haptics.performed().size(), 3);
}

// All docks hear the one keyboard cycle; only the dock on the pointer's display switches its profile.
TEST_F(DockProfileButtonTest, with_two_displays_the_cycle_switches_only_the_display_under_the_pointer) {
    desktop.addDisplay(display(QStringLiteral("External"), {1440, 0, 1920, 1080}));
    const platform::Displays& displays = desktop.platform().displays();
    QString builtIn, external;
    for (const platform::DisplayInfo& display : displays.displays())
        (display.name == QLatin1String("External") ? external : builtIn) =
            ScreenIdentity::stableIdentifier(displays, display);
    ASSERT_NE(builtIn, external);
    makeButton(inputs(ProfileButtonMode::panel, builtIn));
    // Kept out of the root, so it has no place there and gets no pointer events; the keyboard
    // cycle reaches it through the shared navigation. As a local it is destroyed before the
    // fixture's services.
    auto second = std::make_unique<DockProfileButton>(desktop.platform(), inputs(ProfileButtonMode::panel, external));
    const QString first = shown(builtIn);
    const qsizetype hapticsBefore = haptics.performed().size();

    // (2000, 500) lies in the external display, which spans 1440 to 3360, and (300, 300) in the
    // built-in one.
    desktop.displays().setPointerLocation({2000, 500});
    navigation.incrementProfileCycleGeneration();
    EXPECT_EQ(shown(external), work);
    EXPECT_EQ(shown(builtIn), first);
    EXPECT_GT(haptics.performed().size(), hapticsBefore);

    desktop.displays().setPointerLocation({300, 300});
    navigation.incrementProfileCycleGeneration();
    EXPECT_EQ(shown(builtIn), work);
    EXPECT_EQ(shown(external), work);
}

TEST_F(DockProfileButtonTest, committing_the_shown_profile_or_an_index_out_of_range_writes_nothing) {
    auto& button = makeButton();
    const qsizetype hapticsBefore = haptics.performed().size();
    // Index 0 is the default profile already shown; 7 and -1 fall outside the three items. Each is
    // turned away before anything is written or felt, while 2 stores Home with one haptic.
    button.commitProfile(0);
    button.commitProfile(7);
    button.commitProfile(-1);
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::displayProfileMapping()).empty());
    EXPECT_EQ(haptics.performed().size(), hapticsBefore);
    button.commitProfile(2);
    EXPECT_EQ(shown(), home);
    EXPECT_EQ(haptics.performed().size(), hapticsBefore + 1);
}

TEST_F(DockProfileButtonTest, a_click_released_anywhere_opens_the_drawer_at_the_button_and_the_next_closes_it) {
    auto& button = makeButton(ProfileButtonMode::panel);
    // No drawer view registered yet: nothing opens, and the button does not look open.
    button.togglePanel();
    EXPECT_FALSE(button.isPanelOpen());
    EXPECT_FALSE(panels.currentlyDisplayedID());

    panels.registerContent(QString::fromLatin1(ControlPanelDrawerSource::panelKind),
                           [](const std::any&) { return new QWidget; });
    router.press({20, 20}, Qt::LeftButton);
    router.move({300, 90}, Qt::LeftButton);
    router.release({300, 90}, Qt::LeftButton); // let go off the button
    EXPECT_TRUE(button.isPanelOpen());
    EXPECT_TRUE(button.control().inputs().isActive);
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("profileButton"));
    router.press({20, 20}, Qt::LeftButton);
    router.release({20, 20}, Qt::LeftButton);
    EXPECT_FALSE(button.isPanelOpen());
    EXPECT_FALSE(panels.currentlyDisplayedID());

    // The host already shows this drawer: the click only takes note.
    PanelCoordinator::DismissalContainerRequest request;
    request.id = QStringLiteral("profileButton");
    // The panel is shown without the button's doing, so its own flag is still false. The toggle
    // finds its id on display and just sets the flag, where a plain toggle would hide or reopen
    // the drawer.
    panels.showInDismissalContainer(request);
    button.togglePanel();
    EXPECT_TRUE(button.isPanelOpen());
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("profileButton"));

    // Without an anchor frame nothing opens and the flag goes back.
    panels.hide(false, false);
    auto& unplaced = makeButton(ProfileButtonMode::panel);
    registry.removeFrame(QStringLiteral("profileButton"));
    unplaced.togglePanel();
    EXPECT_FALSE(unplaced.isPanelOpen());
    EXPECT_FALSE(panels.currentlyDisplayedID());
}

TEST_F(DockProfileButtonTest, with_icon_styling_a_profile_whose_custom_picture_loads_shows_it_and_takes_no_click) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("profile.png"));
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(QColor(220, 40, 40));
    ASSERT_TRUE(picture.save(path));
    // The picture is attached before inputs() looks up the profile, and the folder object stays in
    // scope because its destructor deletes the file.
    manager.setProfileCustomIcon(manager.activeProfile().id, path);
    SettingsStore::write(SettingsKeys::profileButtonIconStyling(), true);
    SettingsStore::write(SettingsKeys::compactProfileButton(), false);
    DockProfileButton::Inputs in = inputs(ProfileButtonMode::panel);
    in.compactProfileButton = false;
    auto& button = makeButton(std::move(in));
    EXPECT_TRUE(button.control().showsStyledIcon());

    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    button.paintTree(painter);
    painter.end();
    EXPECT_EQ(image.pixelColor(24, 24), QColor(220, 40, 40)) << "the picture fills the control";
    EXPECT_EQ(image.pixelColor(47, 0).red(), image.pixelColor(47, 0).blue()) << "its corners are rounded off";

    router.press({20, 20}, Qt::LeftButton);
    router.release({20, 20}, Qt::LeftButton);
    EXPECT_FALSE(button.isPanelOpen());

    SettingsStore::write(SettingsKeys::profileButtonIconStyling(), false);
    desktop.settle(); // the control hears of the change through the event loop
    EXPECT_FALSE(button.control().showsStyledIcon());
    panels.registerContent(QString::fromLatin1(ControlPanelDrawerSource::panelKind),
                           [](const std::any&) { return new QWidget; });
    router.press({20, 20}, Qt::LeftButton);
    router.release({20, 20}, Qt::LeftButton);
    EXPECT_TRUE(button.isPanelOpen());
}

struct IndicatorCase {
    const char* name;
    ProfileButtonMode mode;
    bool setting;
    bool showsPanel, showsIndicator;
};

class DockProfileButtonIndicator : public DockProfileButtonTest, public ::testing::WithParamInterface<IndicatorCase> {};

TEST_P(DockProfileButtonIndicator, shows_the_page_strip_only_inline_with_the_setting_on) {
    DockProfileButton::Inputs in = inputs(GetParam().mode);
    in.showProfileButtonIndicator = GetParam().setting;
    auto& button = makeButton(std::move(in));
    EXPECT_EQ(button.control().inputs().showsPanel, GetParam().showsPanel);
    EXPECT_EQ(button.control().inputs().showsIndicator, GetParam().showsIndicator);
    EXPECT_EQ(!button.control().indicator()->isHidden(), GetParam().showsIndicator);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DockProfileButtonIndicator,
    ::testing::Values(IndicatorCase{"InlineWithDots", ProfileButtonMode::inline_, true, false, true},
                      IndicatorCase{"InlineWithoutDots", ProfileButtonMode::inline_, false, false, false},
                      IndicatorCase{"PanelIgnoresTheSetting", ProfileButtonMode::panel, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockProfileButtonTest, the_update_dot_sits_at_the_top_trailing_corner_while_an_update_is_available) {
    UpdaterState updates(desktop.platform());
    // Shared before the button is made, so that the button finds it. At the end the order is
    // reversed: the button goes first, then the shared pointer, and last the local object itself.
    UpdaterState::setShared(&updates);
    auto& button = makeButton();
    EXPECT_TRUE(button.updateDot().isHidden());
    updates.setUpdateStatus(UpdateStatus::available(QStringLiteral("2.0"), {}, {}));
    EXPECT_FALSE(button.updateDot().isHidden());
    const QSizeF size = button.frame().size();
    // 8 pixels of dot and 2 of margin make the 10: in a control 48 wide it spans 38 to 46.
    EXPECT_EQ(button.updateDot().frame(), QRectF(size.width() - 10, 2, 8, 8));
    root.clearChildren();
    UpdaterState::setShared(nullptr);
}

} // namespace
} // namespace quayline
