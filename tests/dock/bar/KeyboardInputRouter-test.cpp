/*
 * Runs the keyboard router against a simulated desktop and checks which handlers see a key, in
 * which order, and whether the key still reaches the application in front. Handlers are registered
 * for as long as their token lives. A flags tap follows the modifiers, while the key-down tap is
 * switched on only when a modifier, a forcing handler, a hold or a bare-key shortcut needs it.
 * Changes to the taps reach the simulated platform once the desktop has settled, so tests settle
 * before they press keys. The later tests add the stored shortcuts, which feed the router through
 * a provider and a change hook.
 */
#include "dock/bar/KeyboardInputRouter.h"

#include "dock/bar/InitializerShortcutDefinition.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyTap.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QStringList>

using platform::KeyTapDisposition;
using platform::KeyTapEvent;
using platform::KeyTapEventType;
using platform::sim::SimDesktop;
using platform::sim::SimKeyTap;
using quayline::KeyboardInputRouter;
namespace Modifier = platform::KeyTapModifier;

namespace {

// Zero is a valid key code, so it can't stand for "no key" in these tests.
constexpr quint32 keyA = 0;
constexpr quint32 keyReturn = 36;

class KeyboardInputRouterTest : public ::testing::Test {
protected:
    // Declared before the router so that it is destroyed after it: the router and the reference
    // below both depend on the desktop.
    SimDesktop m_desktop;
    SimKeyTap& m_keys = m_desktop.keyTap();
    // Held by pointer so that a test can destroy the router early and look at what is left behind.
    std::unique_ptr<KeyboardInputRouter> m_router = std::make_unique<KeyboardInputRouter>(m_desktop.platform());
    // Names of the handlers in the order they were called. Flags changes are recorded too, not
    // just key presses, so tests clear it before the press they want to examine.
    QStringList m_visits;

    // A handler that records its name and consumes the keys given.
    std::unique_ptr<KeyboardInputRouter::Registration> add(const QString& name, KeyboardInputRouter::Priority priority,
                                                           QList<quint32> consumed = {}, bool forcesKeyDown = false) {
        // The caller must keep the returned token, since dropping it unregisters the handler.
        // Returning true consumes the event, which this handler does only for key-downs of the
        // listed keys.
        return m_router->registerHandler(priority, forcesKeyDown, [this, name, consumed](const KeyTapEvent& event) {
            m_visits.append(name);
            return event.type == KeyTapEventType::keyDown && consumed.contains(event.keyCode);
        });
    }

    // Presses the key with the key-down tap held on, so only dispatch decides.
    KeyTapDisposition pressHeld(quint32 keyCode) {
        // A hold is an entry in a set of addresses, and the fixture's own address serves here.
        // Inserting it has to be followed by a refresh, which is when the router looks at the
        // holds.
        m_router->keyDownHolds().insert(this);
        m_router->refreshKeyDownTap();
        m_desktop.settle();
        // Removes anything recorded while the taps were starting, so that the list shows the
        // coming press alone.
        m_visits.clear();
        return m_keys.press(keyCode);
    }
};

struct HandlerCase {
    const char* name;
    KeyboardInputRouter::Priority priority;
    bool consumes;
};

// One press of Return: who is registered, who must be asked, and what must happen to the key.
struct DispatchCase {
    const char* label;
    QList<HandlerCase> handlers; // in registration order
    QStringList visited;
    KeyTapDisposition disposition;
};

// GoogleTest finds this function through the type's namespace and prints the label on a failure
// instead of the raw bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) {
    *os << c.label;
}

class KeyboardInputRouterDispatch : public KeyboardInputRouterTest,
                                    public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(KeyboardInputRouterDispatch, offers_keys_in_priority_order_until_one_consumes) {
    const DispatchCase& c = GetParam();
    // Keeps the tokens until the test ends. Without it each handler would be unregistered again
    // before the key is pressed.
    std::vector<std::unique_ptr<KeyboardInputRouter::Registration>> registrations;
    for (const HandlerCase& handler : c.handlers)
        registrations.push_back(add(QString::fromLatin1(handler.name), handler.priority,
                                    handler.consumes ? QList<quint32>{keyReturn} : QList<quint32>{}));
    int consumedReports = 0;
    // Expected once for a swallowed key and not at all for a passed one, however many handlers
    // were asked before.
    m_router->setOnEventConsumed([&](const KeyTapEvent& event) {
        EXPECT_EQ(event.keyCode, keyReturn);
        ++consumedReports;
    });

    EXPECT_EQ(pressHeld(keyReturn), c.disposition);
    EXPECT_EQ(m_visits, c.visited);
    EXPECT_EQ(consumedReports, c.disposition == KeyTapDisposition::swallow ? 1 : 0);
    ASSERT_EQ(m_keys.deliveries().size(), 1);
    EXPECT_EQ(m_keys.deliveries().back().disposition, c.disposition) << "what reached the application in front";
}

using P = KeyboardInputRouter::Priority;
// Panels come before navigation, and within a priority the newest comes first. With nav1, panel1,
// nav2 and panel2 registered in that order, the walk is panel2, panel1, nav2; nav2 consumes the
// key, so nav1 is never asked.
INSTANTIATE_TEST_SUITE_P(Cases, KeyboardInputRouterDispatch,
                         ::testing::Values(DispatchCase{"no_handler_consumes",
                                                        {{"nav", P::navigation, false}, {"panel", P::panel, false}},
                                                        {"panel", "nav"},
                                                        KeyTapDisposition::pass},
                                           DispatchCase{"later_of_same_priority_first_and_consumes",
                                                        {{"nav1", P::navigation, true}, {"nav2", P::navigation, true}},
                                                        {"nav2"},
                                                        KeyTapDisposition::swallow},
                                           DispatchCase{"later_passes_earlier_consumes",
                                                        {{"nav1", P::navigation, true}, {"nav2", P::navigation, false}},
                                                        {"nav2", "nav1"},
                                                        KeyTapDisposition::swallow},
                                           DispatchCase{"panel_registered_first_still_first",
                                                        {{"panel", P::panel, true}, {"nav", P::navigation, true}},
                                                        {"panel"},
                                                        KeyTapDisposition::swallow},
                                           DispatchCase{"panels_newest_first_then_navigation",
                                                        {{"nav1", P::navigation, false},
                                                         {"panel1", P::panel, false},
                                                         {"nav2", P::navigation, true},
                                                         {"panel2", P::panel, false}},
                                                        {"panel2", "panel1", "nav2"},
                                                        KeyTapDisposition::swallow},
                                           DispatchCase{"only_the_oldest_navigation_consumes",
                                                        {{"nav1", P::navigation, true},
                                                         {"panel1", P::panel, false},
                                                         {"nav2", P::navigation, false}},
                                                        {"panel1", "nav2", "nav1"},
                                                        KeyTapDisposition::swallow}),
                         [](const auto& info) { return std::string(info.param.label); });

// A raw value between the two gives no priority at all; it is not rounded to the nearer one.
TEST_F(KeyboardInputRouterTest, priorities_have_two_raw_values) {
    EXPECT_EQ(KeyboardInputRouter::priorityFromRawValue(0), P::navigation);
    EXPECT_EQ(KeyboardInputRouter::priorityFromRawValue(100), P::panel);
    EXPECT_EQ(KeyboardInputRouter::priorityFromRawValue(50), std::nullopt);
}

TEST_F(KeyboardInputRouterTest, key_down_tap_runs_only_while_a_modifier_is_held_without_other_needs) {
    EXPECT_EQ(m_keys.liveTapCount(), 0) << "no tap before the first registration";
    auto nav = add("nav", P::navigation, {keyA});
    m_desktop.settle();
    // Both taps exist after the first registration, but the key-down tap is not watching yet, as
    // the next checks show.
    EXPECT_EQ(m_keys.liveTapCount(), 2);
    EXPECT_TRUE(m_keys.isWatching(KeyTapEventType::flagsChanged));
    EXPECT_FALSE(m_keys.isWatching(KeyTapEventType::keyDown));
    // The handler would consume this key if it were offered, so the pass shows that the key-down
    // tap is really off.
    EXPECT_EQ(m_keys.press(keyA), KeyTapDisposition::pass) << "plain typing never reaches the handlers";
    EXPECT_TRUE(m_visits.isEmpty());

    m_keys.setModifiers(Modifier::control | Modifier::option);
    EXPECT_TRUE(m_visits.contains("nav")) << "the flags change is offered after the switch";
    m_desktop.settle();
    EXPECT_TRUE(m_keys.isWatching(KeyTapEventType::keyDown));
    // The same key as before, now swallowed: the held modifiers alone make the difference.
    EXPECT_EQ(m_keys.press(keyA), KeyTapDisposition::swallow);

    m_keys.setModifiers(Modifier::capsLock); // not a gating modifier
    m_desktop.settle();
    // Control and option are gone and caps lock is all that remains, so nothing keeps the tap on.
    EXPECT_FALSE(m_keys.isWatching(KeyTapEventType::keyDown));
}

// Each reason is switched on and off alone, starting from a state where the tap is off, so none
// can hide behind another.
TEST_F(KeyboardInputRouterTest, forcing_handler_holds_and_bare_key_shortcut_each_keep_the_key_down_tap_on) {
    auto nav = add("nav", P::navigation);
    m_desktop.settle();
    ASSERT_FALSE(m_router->isKeyDownTapActive());

    {
        auto panel = add("panel", P::panel, {}, true);
        // Checked without settling: the router's own state changes at once, while the platform's
        // is read only after the settle at the end of the test.
        EXPECT_TRUE(m_router->isKeyDownTapActive());
        panel->cancel();
        EXPECT_FALSE(m_router->isKeyDownTapActive());
    }

    // Any address will do as the owner of a hold, provided the same one is used to remove it.
    m_router->keyDownHolds().insert(&m_visits);
    m_router->refreshKeyDownTap();
    EXPECT_TRUE(m_router->isKeyDownTapActive());
    m_router->keyDownHolds().remove(&m_visits);
    m_router->refreshKeyDownTap();
    EXPECT_FALSE(m_router->isKeyDownTapActive());

    bool bareKeyRecorded = true;
    // The provider is asked during a refresh. Changing the variable below has no effect until the
    // next refresh.
    m_router->setBareKeyShortcutProvider([&] { return bareKeyRecorded; });
    m_router->refreshKeyDownTap();
    EXPECT_TRUE(m_router->isKeyDownTapActive());
    bareKeyRecorded = false;
    m_router->refreshKeyDownTap();
    EXPECT_FALSE(m_router->isKeyDownTapActive());
    m_desktop.settle();
    EXPECT_FALSE(m_keys.isWatching(KeyTapEventType::keyDown));
}

TEST_F(KeyboardInputRouterTest, flags_change_may_be_consumed) {
    auto nav = m_router->registerHandler(
        P::navigation, false, [](const KeyTapEvent& event) { return event.type == KeyTapEventType::flagsChanged; });
    m_desktop.settle();
    EXPECT_EQ(m_keys.setModifiers(Modifier::command), KeyTapDisposition::swallow);
    // The router must take note of the modifier even when a handler consumes the change; otherwise
    // it would lose track of what is held.
    EXPECT_TRUE(m_router->isGatingModifierHeld());
}

TEST_F(KeyboardInputRouterTest, removing_the_last_handler_stops_both_taps_and_a_new_one_reads_the_modifiers_again) {
    auto nav = add("nav", P::navigation);
    m_desktop.settle();
    EXPECT_EQ(m_keys.createdTapCount(), 2);
    nav.reset(); // dropping the token unregisters
    m_desktop.settle();
    EXPECT_EQ(m_router->handlerCount(), 0);
    EXPECT_EQ(m_keys.liveTapCount(), 0);

    // Changes the modifiers without sending an event, so the router can learn of shift only by
    // asking when it starts again.
    m_keys.setModifiersSilently(Modifier::shift);
    auto again = add("nav", P::navigation);
    m_desktop.settle();
    // Two taps from the first start and two from the second: stopped taps are replaced by new
    // ones, not resumed.
    EXPECT_EQ(m_keys.createdTapCount(), 4);
    EXPECT_TRUE(m_router->isGatingModifierHeld());
    EXPECT_TRUE(m_keys.isWatching(KeyTapEventType::keyDown));
}

TEST_F(KeyboardInputRouterTest, cancel_twice_or_after_the_router_is_gone_does_nothing_more) {
    auto first = add("first", P::navigation, {keyReturn});
    auto second = add("second", P::navigation);
    // The second call must not remove anything more: the count below stays at one, and the other
    // handler still gets the key.
    first->cancel();
    first->cancel();
    EXPECT_TRUE(first->isCancelled());
    EXPECT_EQ(m_router->handlerCount(), 1);
    EXPECT_EQ(pressHeld(keyReturn), KeyTapDisposition::pass);
    EXPECT_EQ(m_visits, QStringList{"second"});

    // The second token outlives the router on purpose, as an owner may drop its token later than
    // the router goes away.
    m_router.reset();
    m_desktop.settle();
    second->cancel(); // must not touch the destroyed router
    EXPECT_TRUE(second->isCancelled());
    EXPECT_EQ(m_keys.liveTapCount(), 0);
}

TEST_F(KeyboardInputRouterTest, handler_may_cancel_itself_and_register_another_during_dispatch) {
    // Both tokens are declared before the handler is made because it captures them by reference,
    // and it runs only after self has been assigned.
    std::unique_ptr<KeyboardInputRouter::Registration> late;
    std::unique_ptr<KeyboardInputRouter::Registration> self;
    self = m_router->registerHandler(P::panel, false, [&](const KeyTapEvent&) {
        m_visits.append("self");
        self->cancel();
        late = add("late", P::panel, {keyReturn});
        // Lets the walk go on after the handler has removed itself, so that the handlers behind it
        // are still asked.
        return false;
    });
    auto nav = add("nav", P::navigation, {keyReturn});
    EXPECT_EQ(pressHeld(keyReturn), KeyTapDisposition::swallow);
    // As a panel, the new handler would have come before nav if the first press had already
    // included it.
    EXPECT_EQ(m_visits, (QStringList{"self", "nav"})) << "the walk uses the list as it was";
    m_visits.clear();
    EXPECT_EQ(m_keys.press(keyReturn), KeyTapDisposition::swallow);
    // On the second press it is asked first and consumes the key, so nav is not reached, and the
    // cancelled handler is gone.
    EXPECT_EQ(m_visits, QStringList{"late"});
}

// A refused tap must not cost the handler its registration. Adding the second handler starts both
// taps, and Return then passes the panel and is consumed by the handler that was registered while
// taps were refused.
TEST_F(KeyboardInputRouterTest, missing_taps_are_tried_again_at_the_next_registration) {
    m_keys.setRefusesTaps(true);
    auto nav = add("nav", P::navigation, {keyReturn}, true);
    EXPECT_FALSE(m_router->flagsMonitor().isStarted());
    EXPECT_FALSE(m_router->isKeyDownTapActive());
    m_keys.setRefusesTaps(false);
    auto panel = add("panel", P::panel);
    m_desktop.settle();
    EXPECT_TRUE(m_router->flagsMonitor().isStarted());
    EXPECT_EQ(m_keys.press(keyReturn), KeyTapDisposition::swallow);
}

TEST_F(KeyboardInputRouterTest, tap_switched_off_by_the_system_comes_back_on) {
    auto panel = add("panel", P::panel, {keyReturn}, true);
    m_desktop.settle();
    // The system can switch off a tap that responds too slowly. Without being switched on again,
    // the tap would miss the press below and the key would pass.
    m_keys.disableTaps(KeyTapEventType::tapDisabledByTimeout);
    m_desktop.settle();
    EXPECT_EQ(m_keys.press(keyReturn), KeyTapDisposition::swallow);
}

TEST_F(KeyboardInputRouterTest, intercepted_keys_of_all_owners_reach_the_platform) {
    // Only the addresses of these two variables are used, to tell the owners apart.
    int nav = 0;
    int panel = 0;
    const platform::KeyChord ctrlA{keyA, Modifier::control};
    const platform::KeyChord enter{keyReturn, 0};
    m_router->setInterceptedKeys(&nav, {ctrlA});
    m_router->setInterceptedKeys(&panel, {enter, ctrlA});
    // Three chords were given by two owners, but control-A is in both sets and reaches the
    // platform once.
    EXPECT_EQ(m_keys.interceptedKeys().size(), 2);
    m_router->setInterceptedKeys(&panel, {});
    // Control-A has to stay, because the other owner still wants it; only Return goes.
    EXPECT_EQ(m_keys.interceptedKeys(), QList<platform::KeyChord>{ctrlA});
    m_router.reset();
    EXPECT_TRUE(m_keys.interceptedKeys().isEmpty());
}

// MARK: Shortcut helpers around the router

class KeyboardShortcutHelpersTest : public KeyboardInputRouterTest {
protected:
    // A member of the derived fixture, so it is created after the desktop and the router and
    // destroyed before them.
    quayline::test::TemporarySettingsStore m_settings;

    void TearDown() override {
        // The hook and the modifier side are not part of the fixture and would carry over into the
        // next test.
        quayline::setShortcutsDidChange({});
        quayline::KeyboardShortcutRegistry::setModifierSide(quayline::ModifierKeySide::both);
    }
};

TEST_F(KeyboardShortcutHelpersTest, a_bare_direct_profile_shortcut_keeps_the_key_down_tap_on_while_it_is_recorded) {
    using namespace quayline;
    // The service container's wiring.
    m_router->setBareKeyShortcutProvider(bareKeyShortcutLive);
    // The hook can outlive the router, so it holds a QPointer, which turns null when the router is
    // destroyed; a late call then does nothing.
    setShortcutsDidChange([router = QPointer<KeyboardInputRouter>(m_router.get())] {
        if (router) router->refreshKeyDownTap();
    });
    auto nav = add("nav", P::navigation);
    m_desktop.settle();
    const QString work = InitializerShortcuts::directDockProfileName(QStringLiteral("work"));

    InitializerShortcuts::storeShortcut(work, 18, 0, false);
    EXPECT_FALSE(m_router->isKeyDownTapActive()) << "a profile not listed for direct shortcuts does not count";
    SettingsStore::write(SettingsKeys::directProfileShortcutProfileIds(), {QStringLiteral("work")});
    // Writing the list of profiles does not run the hook, so it is called by hand. Storing a
    // shortcut runs it, as the later steps rely on.
    shortcutsDidChange();
    EXPECT_TRUE(m_router->isKeyDownTapActive());
    m_desktop.settle();
    m_visits.clear();
    // The handler consumes nothing, so the key passes; what counts is that the handler was asked
    // although no modifier is held.
    EXPECT_EQ(m_keys.press(18), KeyTapDisposition::pass);
    EXPECT_EQ(m_visits, QStringList{QStringLiteral("nav")}) << "the bare key reaches the handlers";

    InitializerShortcuts::storeShortcut(work, 18, Modifier::option, false);
    EXPECT_FALSE(m_router->isKeyDownTapActive()) << "with a modifier the flags tap gates it again";
    // This shortcut needs no entry in a list: recorded without a modifier, it counts at once, and
    // emptying it ends the need again.
    InitializerShortcuts::storeShortcut(InitializerShortcuts::hideActiveWindowName(), 4, 0, false);
    EXPECT_TRUE(m_router->isKeyDownTapActive());
    InitializerShortcuts::storeShortcut(InitializerShortcuts::hideActiveWindowName(), 0, 0, true);
    EXPECT_FALSE(m_router->isKeyDownTapActive());
}

TEST_F(KeyboardShortcutHelpersTest, modifier_keys_map_to_their_flags_and_nothing_else_does) {
    using quayline::modifierFlagForKeyCode;
    // Each modifier appears twice, once for each side. Codes 57 and 63 lie among them but must
    // give no flag, and neither must 53 or 0.
    const std::vector<std::pair<quint32, std::optional<quint64>>> table{
        {53, std::nullopt},     {54, Modifier::command}, {55, Modifier::command}, {56, Modifier::shift},
        {57, std::nullopt},     {58, Modifier::option},  {59, Modifier::control}, {60, Modifier::shift},
        {61, Modifier::option}, {62, Modifier::control}, {63, std::nullopt},      {0, std::nullopt},
    };
    for (const auto& [keyCode, flag] : table)
        EXPECT_EQ(modifierFlagForKeyCode(keyCode), flag) << "key code " << keyCode;
}

// A key-down with its flags, the side setting in force, and whether the recorded shortcut must
// match.
struct MatchCase {
    const char* label;
    quayline::ModifierKeySide side;
    quint32 keyCode;
    quint64 flags;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.label;
}

class ShortcutMatching : public KeyboardShortcutHelpersTest, public ::testing::WithParamInterface<MatchCase> {};

constexpr quint32 keyW = 13;

TEST_P(ShortcutMatching, recorded_option_w_against_a_key_down) {
    using namespace quayline;
    const MatchCase& c = GetParam();
    // Two shortcuts on the same key, so only the modifiers can tell them apart.
    KeyboardShortcutRegistry::setShortcut(QStringLiteral("optionW"), KeyboardShortcut{keyW, Modifier::option});
    KeyboardShortcutRegistry::setShortcut(QStringLiteral("controlW"), KeyboardShortcut{keyW, Modifier::control});
    KeyboardShortcutRegistry::setModifierSide(c.side);
    const KeyTapEvent event{KeyTapEventType::keyDown, c.keyCode, c.flags, false};
    // Events with control are compared with the control shortcut, all others with the option one,
    // so one table can cover both.
    const QString name = (c.flags & Modifier::control) ? QStringLiteral("controlW") : QStringLiteral("optionW");
    EXPECT_EQ(shortcutMatchesEvent(event, name), c.matches);
    // A name without a recorded shortcut must match no event, even one that matches another name.
    EXPECT_FALSE(shortcutMatchesEvent(event, QStringLiteral("nothingRecorded")));
}

using Side = quayline::ModifierKeySide;
// The flags carry option itself and a bit for the side. With the right side required, option plus
// the left bit fails and option plus the right bit matches. Additional modifiers fail whatever the
// side. The last case shows that the side setting concerns option alone: left control still
// matches under a right-only rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortcutMatching,
    ::testing::Values(
        MatchCase{"both_sides_left_key", Side::both, keyW, Modifier::option | Modifier::leftOption, true},
        MatchCase{"right_only_left_key", Side::rightOnly, keyW, Modifier::option | Modifier::leftOption, false},
        MatchCase{"right_only_right_key", Side::rightOnly, keyW, Modifier::option | Modifier::rightOption, true},
        MatchCase{"left_only_left_key", Side::leftOnly, keyW, Modifier::option | Modifier::leftOption, true},
        MatchCase{"left_only_right_key", Side::leftOnly, keyW, Modifier::option | Modifier::rightOption, false},
        MatchCase{"extra_shift", Side::both, keyW, Modifier::option | Modifier::shift | Modifier::leftOption, false},
        MatchCase{"extra_command", Side::both, keyW, Modifier::option | Modifier::command, false},
        MatchCase{"other_key", Side::both, 12, Modifier::option, false},
        MatchCase{"no_side_rule_without_option", Side::rightOnly, keyW, Modifier::control | Modifier::leftControl,
                  true}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
