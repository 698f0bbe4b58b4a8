/*
 * Checks how key presses on a simulated key tap become card actions in a preview panel. The
 * fixture writes the settings and key bindings, and the tests register the commands with a router
 * built on the simulated desktop and press keys through it. A callback records which action
 * reached which window, and the tests compare that record with whether the tap swallowed or passed
 * the key. The hovered card travels through a shared box that can change after registering, while
 * the list of cards is handed over at registration.
 */
#include "panels/previews/PreviewKeyboardCommands.h"

#include "core/ScreenIdentity.h"
#include "dock/bar/DockNavController.h"
#include "model/PreviewKeyBindingKeys.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyTap.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

using platform::KeyTapDisposition;

constexpr quint32 keyW = 13;
constexpr quint32 keyM = 46;
constexpr quint32 keyQ = 12;

// The id joins bundle and window id, so card(12) gets "com.example.notes-12". Hovering is
// expressed with this string, while performed actions are recorded by the numeric window id.
WindowPreview card(qint64 windowId) {
    WindowPreview preview;
    preview.windowId = windowId;
    preview.bundleId = QStringLiteral("com.example.notes");
    preview.id = preview.bundleId + u'-' + QString::number(windowId);
    return preview;
}

// A dock preview panel's keys over three cards, with the router of a simulated desktop.
class PanelKeys : public ::testing::Test {
protected:
    PanelKeys() {
        SettingsStore::write(SettingsKeys::enableWindowPreviews(), true);
        // Two bindings share keyM on purpose: a lookup that took the last match would record hide
        // instead of minimize.
        SettingsStore::write(SettingsKeys::previewKeyboardActionBindings(),
                             std::vector<PreviewKeyboardActionBinding>{{0, PreviewAction::close, keyW, true},
                                                                       {1, PreviewAction::minimize, keyM, true},
                                                                       {2, PreviewAction::hide, keyM, true}});
    }

    // Builds a fresh set of inputs from the fixture's present state. A later change to previews
    // needs another inputs() call and another registration, but keyHover is a shared pointer, so
    // writing its value reaches commands that are already registered.
    PreviewKeyboardCommands::Inputs inputs() {
        PreviewKeyboardCommands::Inputs in;
        in.keyboardInputRouter = &router;
        in.visiblePreviews = previews;
        in.keyHoveredPreviewId = keyHover;
        in.performCardAction = [this](PreviewAction action, const WindowPreview& preview) {
            performed.append({action, preview.windowId});
        };
        return in;
    }

    // Settles the desktop before the key goes down and sets the modifiers silently, so the key
    // press is the only event whose disposition is returned. Modifiers are set on every call, so
    // shift from one press does not leak into the next.
    KeyTapDisposition press(quint32 keyCode, quint64 modifiers = 0) {
        desktop.settle();
        desktop.keyTap().setModifiersSilently(modifiers);
        return desktop.keyTap().press(keyCode);
    }

    // The order of these members matters: the router is built from the desktop's platform, so the
    // desktop must come first. Destruction runs in reverse, so the commands go before the router
    // and the router before the desktop.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    KeyboardInputRouter router{desktop.platform()};
    QList<WindowPreview> previews{card(11), card(12), card(13)};
    std::shared_ptr<MutableBox<std::optional<QString>>> keyHover =
        std::make_shared<MutableBox<std::optional<QString>>>();
    QList<std::pair<PreviewAction, qint64>> performed;
    PreviewKeyboardCommands commands;
};

TEST_F(PanelKeys, a_bound_key_acts_on_the_hovered_card_whatever_modifiers_are_held) {
    commands.registerKeyboardCommands(inputs());
    keyHover->value = previews[1].id; // after registering: the box itself is read at the key press
    // The binding for keyW names no modifier, yet it has to match with shift held.
    EXPECT_EQ(press(keyW, platform::KeyTapModifier::shift), KeyTapDisposition::swallow);
    // M is bound twice: the first binding wins.
    EXPECT_EQ(press(keyM), KeyTapDisposition::swallow);
    using Performed = QList<std::pair<PreviewAction, qint64>>;
    EXPECT_EQ(performed, (Performed{{PreviewAction::close, 12}, {PreviewAction::minimize, 12}}));
    // Keys bound to nothing pass.
    performed.clear();
    EXPECT_EQ(press(keyQ), KeyTapDisposition::pass);
    EXPECT_EQ(press(0), KeyTapDisposition::pass);
    EXPECT_TRUE(performed.isEmpty());
    // Held only while the panel keeps its keys: a bare bound key is taken from the focused application.
    EXPECT_TRUE(desktop.keyTap().interceptedKeys().contains(platform::KeyChord{keyW, 0}));
}

TEST_F(PanelKeys, a_bound_key_without_a_card_to_act_on_passes) {
    commands.registerKeyboardCommands(inputs());
    // The hover box is still empty here and no window is selected, so there is no target and the
    // key goes on to the application.
    EXPECT_EQ(press(keyW), KeyTapDisposition::pass);
    keyHover->value = QStringLiteral("com.example.notes-99"); // a card no longer shown
    EXPECT_EQ(press(keyW), KeyTapDisposition::pass);
    EXPECT_TRUE(performed.isEmpty());
}

TEST_F(PanelKeys, modifier_changes_are_never_taken) {
    commands.registerKeyboardCommands(inputs());
    keyHover->value = previews[0].id;
    // Unlike the silent variant in press(), this call reports a disposition, so the modifier
    // change itself is what gets judged.
    EXPECT_EQ(desktop.keyTap().setModifiers(platform::KeyTapModifier::command), KeyTapDisposition::pass);
    EXPECT_TRUE(performed.isEmpty());
}

struct SwitchCase {
    const char* name;
    bool shortcutsEnabled;
    bool previewsEnabled;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

// Inherits the fixture's constructor, which turns previews on and binds the keys; the test body
// then overrides the switches for its case.
class PanelKeySwitches : public PanelKeys, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PanelKeySwitches, keys_pass_unless_shortcuts_and_the_contexts_previews_are_on) {
    // Both switches are written before registering. Each case turns off just one of them, which
    // shows that either one alone is enough to keep the keys free.
    SettingsStore::write(SettingsKeys::enableKeyboardShortcuts(), GetParam().shortcutsEnabled);
    SettingsStore::write(SettingsKeys::enableWindowPreviews(), GetParam().previewsEnabled);
    commands.registerKeyboardCommands(inputs());
    keyHover->value = previews[0].id;
    EXPECT_EQ(press(keyW), KeyTapDisposition::pass);
    EXPECT_TRUE(performed.isEmpty());
    // Passing the press is not enough: with a switch off, the tap must not list a key as
    // intercepted at all.
    EXPECT_TRUE(desktop.keyTap().interceptedKeys().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Settings, PanelKeySwitches,
                         ::testing::Values(SwitchCase{"shortcuts_off", false, true},
                                           SwitchCase{"previews_off", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Window 13 is among the cards, so it beats the hovered 11. Window 99 is not, so the second
// registration falls back to the hovered card and closes 11.
TEST_F(PanelKeys, the_hosts_selected_window_is_the_target_even_under_another_hovered_card) {
    PreviewKeyboardCommands::Inputs in = inputs();
    in.selectedWindowId = 13;
    commands.registerKeyboardCommands(in);
    keyHover->value = previews[0].id;
    EXPECT_EQ(press(keyW), KeyTapDisposition::swallow);
    // A selected window that is not shown leaves the hovered card.
    in = inputs();
    in.selectedWindowId = 99;
    commands.registerKeyboardCommands(in);
    EXPECT_EQ(press(keyW), KeyTapDisposition::swallow);
    using Performed = QList<std::pair<PreviewAction, qint64>>;
    EXPECT_EQ(performed, (Performed{{PreviewAction::close, 13}, {PreviewAction::close, 11}}));
}

TEST_F(PanelKeys, the_dock_navigations_selection_wins_over_the_pointer_in_the_panel_it_opened) {
    platform::DisplayInfo display;
    display.name = QStringLiteral("Built-in");
    display.frame = display.visibleFrame = {0, 0, 1440, 900};
    display.isMain = true;
    display.displayID = 1;
    desktop.addDisplay(display);
    DockNavController navigation(desktop.platform(), router);
    DockNavController::ScreenNavData dock;
    dock.itemCount = 3;
    dock.isIndexPreviewable = [](int) { return true; };
    const platform::DisplayInfo screen = desktop.platform().displays().displays().front();
    navigation.registerScreenNavData(ScreenIdentity::stableIdentifier(desktop.platform().displays(), screen),
                                     QUuid::createUuid(), dock);
    navigation.startPreviewNavigator(true);
    // Guards the dereference below: without a requested popover there is no panel index to compare
    // with.
    ASSERT_TRUE(navigation.popoverRequestIndex().has_value());
    const int panelIndex = *navigation.popoverRequestIndex();
    navigation.selectPreviewWindow(0, 11);
    keyHover->value = previews[1].id;

    // Returns 0 when there is no target, which matches none of the cards 11 to 13.
    const auto target = [&](std::optional<int> keyboardIndex) {
        const auto found = PreviewKeyboardCommands::keyboardActionTarget(previews, std::nullopt, &navigation,
                                                                         keyboardIndex, keyHover->value);
        return found ? found->windowId : 0;
    };
    EXPECT_EQ(target(panelIndex), 11);
    // Another icon's panel, or a selection beyond the cards, goes by the pointer.
    EXPECT_EQ(target(panelIndex + 1), 12);
    // Index 5 lies beyond the three cards, so even the matching panel index gives way to the
    // hovered card 12.
    navigation.selectPreviewWindow(5, 0);
    EXPECT_EQ(target(panelIndex), 12);
    EXPECT_EQ(target(std::nullopt), 12);
}

TEST_F(PanelKeys, registering_again_replaces_the_handler_and_cancel_releases_the_keys) {
    commands.registerKeyboardCommands(inputs());
    const int before = router.handlerCount();
    // Changes only the fixture's list. The commands learn of it through the inputs() call that
    // follows.
    previews.removeFirst();
    commands.registerKeyboardCommands(inputs());
    EXPECT_EQ(router.handlerCount(), before);
    keyHover->value = card(11).id; // gone from the panel since the second registration
    EXPECT_EQ(press(keyW), KeyTapDisposition::pass);

    commands.cancel();
    // Cancelling keeps the registration object reachable, so its cancelled state can be read
    // afterwards.
    ASSERT_NE(commands.keyRegistration(), nullptr);
    EXPECT_TRUE(commands.keyRegistration()->isCancelled());
    EXPECT_EQ(router.handlerCount(), before - 1);
    EXPECT_TRUE(desktop.keyTap().interceptedKeys().isEmpty());
}

TEST_F(PanelKeys, a_panel_without_a_router_takes_no_keys) {
    commands.registerKeyboardCommands(inputs());
    // Registering with a null router still ends the earlier registration; otherwise keys would go
    // on reaching a panel that gave up its router.
    PreviewKeyboardCommands::Inputs in = inputs();
    in.keyboardInputRouter = nullptr;
    commands.registerKeyboardCommands(in);
    // The earlier registration is cancelled and stays the one kept.
    ASSERT_NE(commands.keyRegistration(), nullptr);
    EXPECT_TRUE(commands.keyRegistration()->isCancelled());
    EXPECT_EQ(router.handlerCount(), 0);
    keyHover->value = previews[0].id;
    EXPECT_EQ(press(keyW), KeyTapDisposition::pass);
}

} // namespace
} // namespace quayline
