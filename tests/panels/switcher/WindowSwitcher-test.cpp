/*
 * Checks the switcher from the first key of a session to its end: which entry is selected, when
 * the panel appears and which app is in front afterwards. A session test presses Tab with Option
 * held, moves the selection by keys, hover or direct calls, and then releases, cancels or commits,
 * with simulated time passing before the slower effects are looked at. Held-back answers from the
 * fetcher put a release or a newer press ahead of the list. The initial selection, the panel's
 * origin and the grid's geometry are checked as computed values or on a rendered widget, without a
 * key session.
 */
#include "SwitcherWorld.h"

#include "panels/previews/WindowPreviewPanelContent.h"
#include "panels/switcher/WindowSwitcherPanelState.h"
#include "settings/store/GestureKeys.h"

#include <QScrollArea>
#include <QTest>

namespace quayline {
namespace {

// Notes is focused, so the session opens on index 1, Mail. The moves below end on index 1 again,
// and the release therefore brings pid 200 forward.
TEST_F(SwitcherWorld, the_shortcut_opens_the_grid_on_the_second_window_and_releasing_the_modifier_focuses_it) {
    EXPECT_EQ(press(keyTab), KeyTapDisposition::swallow);
    ASSERT_TRUE(switcher->isActive());
    EXPECT_TRUE(desktop.keyTap().isKeyboardSessionActive()) << "a session holds the keyboard";
    EXPECT_TRUE(panelShown());
    ASSERT_NE(content(), nullptr);
    EXPECT_EQ(content()->cards().size(), 3);
    EXPECT_EQ(switcher->panelState().selectedWindowId(), idAt(1));
    EXPECT_TRUE(switcher->hasOutsideClickMonitor());
    ASSERT_TRUE(desktop.advance(100ms));
    int reported = 0;
    for (const auto& row : switcher->panelRowLayout())
        reported += int(row.size());
    EXPECT_EQ(reported, 3) << "the grid reports its rows for the arrow keys";

    // Tab and Shift+Tab wrap around; plain keys are held by the session too.
    press(keyTab);
    // From 1 the two Tabs go to 2 and then past the end to 0; Shift+Tab goes back from 0 to 2, and
    // Left from 2 to 1.
    press(keyTab);
    EXPECT_EQ(switcher->selectedIndex(), 0);
    // Option stays down while Shift is added, so this modifier change does not end the session.
    press(keyTab, Mod::option | Mod::leftOption | Mod::shift | Mod::leftShift);
    EXPECT_EQ(switcher->selectedIndex(), 2);
    EXPECT_EQ(press(keyLeft, Mod::option | Mod::leftOption), KeyTapDisposition::swallow);
    EXPECT_EQ(switcher->selectedIndex(), 1);

    release();
    EXPECT_FALSE(switcher->isActive());
    EXPECT_FALSE(desktop.keyTap().isKeyboardSessionActive());
    EXPECT_FALSE(switcher->hasOutsideClickMonitor());
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(frontmost(), 200) << "Mail's window came forward";
    EXPECT_EQ(router->keyDownHolds().size(), 0);
}

// A windowless entry's app comes forward only once the session is gone (its panel and the keyboard let go):
// unhidden and activated while it still has no windows, with all its windows when some appeared meanwhile.
class SwitcherWindowlessCommit : public SwitcherWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(SwitcherWindowlessCommit, activates_the_app_after_the_session_is_torn_down) {
    const bool windowsAppeared = GetParam();
    desktop.addApp({.pid = 400,
                    .bundleIdentifier = QStringLiteral("org.example.quiet"),
                    .name = QStringLiteral("Quiet"),
                    .isHidden = true});
    // The entry carries minus the pid in place of a window id, and that number is what
    // `selectAndCommit` is given below.
    previews.append(preview(-400, QStringLiteral("org.example.quiet"), 400, false));
    ASSERT_TRUE(desktop.advance(1s));
    press(keyTab);
    ASSERT_TRUE(switcher->isActive());
    // The session already has its list, so its entry stays windowless while the desktop now has a
    // window for the app.
    if (windowsAppeared) {
        desktop.addWindow(
            {.ownerPid = 400, .title = QStringLiteral("Late"), .frame = {500, 60, 300, 200}, .isOnScreen = true});
        ASSERT_TRUE(desktop.advance(1s));
    }
    struct Seen {
        bool sessionActive, keyboardHeld, panelShown;
    };
    // Holds the state at the moment the app comes forward. Looking after the wait would not tell
    // whether the session ended before or after the activation. The first change to pid 400 is
    // kept, and later ones do not overwrite it.
    std::optional<Seen> seen;
    QObject::connect(
        &desktop.platform().workspace(), &platform::Workspace::frontmostApplicationChanged, switcher.get(),
        [&](const platform::RunningApp& app) {
            if (app.pid == 400 && !seen)
                seen = Seen{switcher->isActive(), desktop.keyTap().isKeyboardSessionActive(), panelShown()};
        });
    switcher->selectAndCommit(-400);
    EXPECT_FALSE(seen) << "nothing comes forward within the commit";
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_TRUE(seen) << "the app came forward";
    EXPECT_FALSE(seen->sessionActive);
    EXPECT_FALSE(seen->keyboardHeld);
    EXPECT_FALSE(seen->panelShown);
    EXPECT_EQ(frontmost(), 400);
    EXPECT_FALSE(desktop.platform().workspace().runningApplication(400)->isHidden);
}

INSTANTIATE_TEST_SUITE_P(WindowsAppeared, SwitcherWindowlessCommit, ::testing::Bool());

// Every way out of a session lets the keyboard go and leaves nothing selected or shown.
struct ExitCase {
    const char* name;
    std::function<void(SwitcherWorld&)> exit;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a case would be printed
// as the raw bytes of the struct.
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class SwitcherExits : public SwitcherWorld, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SwitcherExits, end_the_session_and_let_the_keyboard_go_without_focusing_anything) {
    press(keyTab);
    ASSERT_TRUE(switcher->isActive());
    const auto front = frontmost();
    GetParam().exit(*this);
    EXPECT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(switcher->isActive());
    EXPECT_FALSE(desktop.keyTap().isKeyboardSessionActive());
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(switcher->sessionWindowIDs().isEmpty());
    EXPECT_FALSE(switcher->panelState().screen().has_value());
    EXPECT_EQ(frontmost(), front);
    // Option has been down through the whole exit; letting it go now must not bring the ended
    // session back.
    release();
    EXPECT_FALSE(switcher->isActive());
}

INSTANTIATE_TEST_SUITE_P(Exits, SwitcherExits,
                         ::testing::Values(ExitCase{"escape", [](SwitcherWorld& w) { w.press(keyEscape); }},
                                           ExitCase{"outside_click",
                                                    [](SwitcherWorld& w) {
                                                        // The panel is centred on the display, so this
                                                        // corner lies outside it.
                                                        w.desktop.input().setPointerPosition({5, 5});
                                                        w.desktop.input().injectMouseDown();
                                                    }},
                                           ExitCase{"switched_off",
                                                    [](SwitcherWorld& w) {
                                                        SettingsStore::write(SettingsKeys::enableAltTabWindowSwitcher(),
                                                                             false);
                                                        // Writing the setting is followed by one more Tab,
                                                        // and that key finds the switcher off.
                                                        w.press(keyTab);
                                                    }},
                                           ExitCase{"keyboard_lost",
                                                    [](SwitcherWorld& w) { w.desktop.keyTap().loseKeyboardSession(); }},
                                           ExitCase{"stop", [](SwitcherWorld& w) { w.switcher->stop(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitcherWorld, a_click_inside_the_panel_keeps_the_session) {
    press(keyTab);
    // The display is 900 high, so a panel centre 440 up from the bottom is clicked at 900 - 440 =
    // 460 from the top.
    const QRectF frame = host->frame();
    // Bottom-left origin; the pointer is read top-left in device pixels.
    desktop.input().setPointerPosition({frame.center().x(), 900 - frame.center().y()});
    desktop.input().injectMouseDown();
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(switcher->isActive());
}

// A refused keyboard still lets the press fetch its list, which gives the one entry in
// `restricted`, but no session starts. A refused shortcut stops earlier: the key passes through
// and nothing is fetched, so two further presses leave the count at 1.
TEST_F(SwitcherWorld, no_keyboard_no_session_and_a_shortcut_another_client_holds_is_logged_once) {
    desktop.keyTap().setRefusesKeyboardSession(true);
    press(keyTab);
    EXPECT_FALSE(switcher->isActive());
    EXPECT_FALSE(panelShown());
    release();
    desktop.keyTap().setRefusesKeyboardSession(false);

    desktop.keyTap().setRefusedKeys({platform::KeyChord{keyTab, Mod::option}});
    EXPECT_TRUE(switcher->isShortcutInUse(InitializerShortcutDefinition::altTabWindowSwitcher));
    EXPECT_EQ(press(keyTab), KeyTapDisposition::pass) << "the other client's shortcut";
    release();
    press(keyTab);
    EXPECT_FALSE(switcher->isActive());
    EXPECT_EQ(logLines().filter(QStringLiteral("shortcut in use")).size(), 1);
    EXPECT_TRUE(restricted.size() == 1) << "only the first, refused-keyboard press fetched";
}

TEST_F(SwitcherWorld, a_list_of_an_older_press_is_dropped_and_the_newer_session_starts) {
    // With the answers held back, two requests are open together. The release between the presses
    // makes the second Tab a new press, not a step in the first session.
    answerAtOnce = false;
    press(keyTab);
    release();
    press(keyTab);
    ASSERT_EQ(fetches.size(), 2);
    // The older list arrives while the newer one is still awaited; dropping it must leave the
    // switcher pending.
    answer(0, previews);
    EXPECT_FALSE(switcher->isActive()) << "the first list is stale";
    EXPECT_TRUE(switcher->isPending());
    answer(1, previews);
    EXPECT_TRUE(switcher->isActive());
    EXPECT_FALSE(switcher->isPending());
    const QStringList begins = logLines().filter(QStringLiteral("begin"));
    ASSERT_EQ(begins.size(), 2);
    // The starting generation is not fixed, so it is read from the text after the last '=' of the
    // first line, and the second line must be one higher.
    const int first = begins[0].section(u'=', -1).toInt();
    EXPECT_TRUE(begins[1].endsWith(QStringLiteral("begin - generation=%1").arg(first + 1))) << begins[1].toStdString();
    EXPECT_EQ(logLines().filter(QStringLiteral("fetched")).size(), 2) << "the dropped list still logs its fetch";
}

struct ReleaseCase {
    const char* name;
    WindowCycleActivationMode mode;
    bool shows;
};

class ReleaseBeforeFetch : public SwitcherWorld, public ::testing::WithParamInterface<ReleaseCase> {};

// Option is up before the list arrives. On key release this is remembered in
// `shouldActivateWhenReady`, and the answer activates the initial selection, Mail, with no panel.
// On confirmation the same answer opens a session that stays up with no key held, until Return.
TEST_P(ReleaseBeforeFetch, on_key_release_activates_without_a_panel_and_on_confirmation_shows_it) {
    SettingsStore::write(SettingsKeys::windowCycleActivationMode(), GetParam().mode);
    answerAtOnce = false;
    press(keyTab);
    release();
    EXPECT_EQ(switcher->shouldActivateWhenReady(), !GetParam().shows);
    answer(0, previews);
    EXPECT_TRUE(desktop.advance(1s));
    EXPECT_EQ(panelShown(), GetParam().shows);
    EXPECT_EQ(switcher->isActive(), GetParam().shows);
    if (!GetParam().shows) EXPECT_EQ(frontmost(), 200) << "the initial selection was activated";
    if (GetParam().shows) {
        press(keyReturn);
        EXPECT_FALSE(switcher->isActive()) << "the confirm key commits";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ReleaseBeforeFetch,
                         ::testing::Values(ReleaseCase{"onKeyRelease", WindowCycleActivationMode::onKeyRelease, false},
                                           ReleaseCase{"onConfirmation", WindowCycleActivationMode::onConfirmation,
                                                       true}),
                         [](const auto& info) { return std::string(info.param.name); });

// No time is advanced between the two Tabs, so the panel's delay is still running when the
// selection reaches 2 and the release commits Files, pid 300. The absent showPanel log line tells
// a panel that never showed from one that came and went.
TEST_F(SwitcherWorld, fast_tap_switches_without_the_panel_and_a_held_shortcut_shows_it_a_tenth_later) {
    SettingsStore::write(SettingsKeys::windowSwitcherPreviewTiming(), WindowSwitcherPreviewTiming::fastTap);
    press(keyTab);
    EXPECT_TRUE(switcher->isActive());
    EXPECT_FALSE(panelShown());
    press(keyTab);
    EXPECT_EQ(switcher->selectedIndex(), 2) << "the selection moves before the panel shows";
    release();
    EXPECT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(logLines().filter(QStringLiteral("showPanel")).size(), 0);
    EXPECT_EQ(frontmost(), 300);

    press(keyTab);
    // 90 ms is too early and 90 + 20 = 110 ms is late enough, which puts the tenth of a second
    // between the two looks.
    EXPECT_TRUE(desktop.advance(90ms));
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(desktop.advance(20ms));
    EXPECT_TRUE(panelShown());
}

// The fetcher answers with an empty list, so the press must not leave the keyboard or the click
// monitor taken, and the release has nothing to commit.
TEST_F(SwitcherWorld, an_empty_list_starts_nothing) {
    previews.clear();
    press(keyTab);
    release();
    EXPECT_FALSE(switcher->isActive());
    EXPECT_FALSE(switcher->hasOutsideClickMonitor());
    EXPECT_FALSE(desktop.keyTap().isKeyboardSessionActive());
    EXPECT_FALSE(panelShown());
}

struct InitialCase {
    const char* name;
    QList<qint64> ids;
    bool backward;
    std::optional<qint64> focused;
    bool startOnSecond;
    int expected;
};

void PrintTo(const InitialCase& c, std::ostream* os) {
    *os << c.name;
}

// The tested function is static, so a store for its setting is enough and no desktop is built.
class InitialSelection : public ::testing::TestWithParam<InitialCase> {
protected:
    test::TemporarySettingsStore store;
};

TEST_P(InitialSelection, skips_the_focused_window) {
    const InitialCase& c = GetParam();
    SettingsStore::write(SettingsKeys::windowSwitcherStartOnSecondWindow(), c.startOnSecond);
    EXPECT_EQ(WindowSwitcherController::initialSelectionIndex(c.backward, c.ids, c.focused), c.expected);
}

constexpr qint64 A = 1, B = 2, C = 3;
// A start that falls on the focused window gives way to the first unfocused one. With B focused
// and start on second, 1 is skipped and the result is 0, not 2; backward with C focused, 2 is
// skipped and the result is again 0. With A focused and start on second off, 0 is skipped and the
// result is 1. Where all entries are focused there is nothing to skip to: {A, A} stays on 1 and a
// single A on 0.
INSTANTIATE_TEST_SUITE_P(Table, InitialSelection,
                         ::testing::Values(InitialCase{"first_focused", {A, B, C}, false, A, false, 1},
                                           InitialCase{"last_focused", {A, B, C}, false, C, false, 0},
                                           InitialCase{"second_on_first_focused", {A, B, C}, false, A, true, 1},
                                           InitialCase{"second_on_last_focused", {A, B, C}, false, C, true, 1},
                                           InitialCase{"second_on_second_focused", {A, B, C}, false, B, true, 0},
                                           InitialCase{"all_focused", {A, A}, false, A, true, 1},
                                           InitialCase{"backward_last_focused", {A, B, C}, true, C, true, 0},
                                           InitialCase{"backward_first_focused", {A, B, C}, true, A, true, 2},
                                           InitialCase{"single", {A}, true, A, true, 0},
                                           InitialCase{"none_focused", {A, B, C}, false, std::nullopt, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RowCase {
    const char* name;
    int selected; // index into A, B, C, D
    int step;
    int expected;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class RowMoves : public SwitcherWorld, public ::testing::WithParamInterface<RowCase> {};

// Rows [[A(100), B(300)], [C(150), D(350)]] with four windows.
TEST_P(RowMoves, go_to_the_nearest_card_of_the_next_row_and_wrap) {
    const RowCase& c = GetParam();
    previews.append(preview(9999, QStringLiteral("org.example.extra"), 400, false));
    press(keyTab);
    const QList<qint64> ids = switcher->sessionWindowIDs();
    ASSERT_EQ(ids.size(), 4);
    using Item = PreviewPanelRowLayoutItem;
    // Replaces the rows the open panel may have reported, so the distances do not depend on the
    // size of the cards.
    switcher->setPanelRowLayout({{Item{ids[0], 100}, Item{ids[1], 300}}, {Item{ids[2], 150}, Item{ids[3], 350}}});
    while (switcher->selectedIndex() != c.selected)
        switcher->cycleForward();
    switcher->moveSelectionVertically(c.step);
    EXPECT_EQ(switcher->selectedIndex(), c.expected);
    EXPECT_EQ(switcher->panelState().selectedWindowId(), ids[c.expected]);
}

// From B at 300, C is 150 away and D 50, so down goes to D. From A at 100, C is 50 away and D 250,
// so down goes to C. Down from D at 350 wraps to the top row, where B is 50 away and A 250; up
// from A wraps to the bottom row and finds C.
INSTANTIATE_TEST_SUITE_P(Table, RowMoves,
                         ::testing::Values(RowCase{"down_from_B_to_D", 1, 1, 3}, RowCase{"down_from_A_to_C", 0, 1, 2},
                                           RowCase{"down_from_bottom_wraps", 3, 1, 1},
                                           RowCase{"up_from_top_wraps", 0, -1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwitcherWorld, equal_distances_choose_the_earlier_card_and_without_rows_up_and_down_cycle) {
    press(keyTab);
    const QList<qint64> ids = switcher->sessionWindowIDs();
    EXPECT_EQ(switcher->selectedIndex(), 1);
    switcher->setPanelRowLayout({});
    press(keyDown);
    EXPECT_EQ(switcher->selectedIndex(), 2) << "down acts as forward until rows are reported";
    using Item = PreviewPanelRowLayoutItem;
    // Rows need not follow the session's order. Files, the selected card, stands alone in the
    // upper row at 200, and both cards below are 100 away; the tie goes to Notes, the earlier one
    // in its row.
    switcher->setPanelRowLayout({{Item{ids[2], 200}}, {Item{ids[0], 100}, Item{ids[1], 300}}});
    switcher->moveSelectionVertically(1);
    EXPECT_EQ(switcher->selectedIndex(), 0);
}

TEST_F(SwitcherWorld, a_resting_pointer_never_takes_the_selection_until_it_moves_more_than_a_point) {
    press(keyTab);
    EXPECT_EQ(switcher->selectedIndex(), 1);
    press(keyTab);
    switcher->hoverSelect(idAt(0));
    EXPECT_EQ(switcher->selectedIndex(), 2) << "right after a key, under a still pointer";
    // The fixture left the pointer at (700, 300), so this is a move of about 0.71 points. The next
    // position, (702, 300), is over the limit whether counted from the start (2) or from here
    // (about 1.58).
    desktop.input().setPointerPosition({700.5, 300.5});
    switcher->hoverSelect(idAt(0));
    EXPECT_EQ(switcher->selectedIndex(), 2) << "less than a point";
    desktop.input().setPointerPosition({702, 300});
    switcher->hoverSelect(idAt(0));
    EXPECT_EQ(switcher->selectedIndex(), 0);
    EXPECT_TRUE(switcher->isActive()) << "hovering never commits";
}

TEST_F(SwitcherWorld, twenty_pictures_within_a_twentieth_of_a_second_update_the_panel_once) {
    for (int i = 0; i < 17; ++i)
        previews.append(preview(5000 + i, QStringLiteral("org.example.more"), 500, false));
    press(keyTab);
    ASSERT_TRUE(panelShown());
    // Attached once the panel is up, so the updates made while opening it are not counted.
    QSignalSpy published(&switcher->panelState(), &WindowSwitcherPanelState::previewsChanged);
    QImage picture(40, 25, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    // The pictures come at 0, 2 and so on up to 38 ms, and at 40 ms nothing is published yet; at
    // 60 ms the one update is out. The twentieth of a second therefore runs from the first
    // picture: started anew by the last one, it would end at 88 ms.
    for (int i = 0; i < 20; ++i) {
        switcher->enqueueCapturedImage(switcher->sessionWindowIDs().at(i), picture);
        ASSERT_TRUE(desktop.advance(2ms));
    }
    EXPECT_EQ(published.size(), 0);
    ASSERT_TRUE(desktop.advance(20ms));
    EXPECT_EQ(published.size(), 1);
    EXPECT_EQ(switcher->pendingCapturedImageCount(), 0);
    int withPicture = 0;
    for (const WindowPreview& p : switcher->panelState().previews())
        withPicture += p.image ? 1 : 0;
    EXPECT_EQ(withPicture, 20);

    // A session that ended meanwhile drops its batch.
    switcher->enqueueCapturedImage(idAt(0), picture);
    // One picture is still waiting when Escape ends the session, and the second that follows would
    // be long enough for its batch to run.
    press(keyEscape);
    EXPECT_TRUE(desktop.advance(1s));
    EXPECT_EQ(switcher->pendingCapturedImageCount(), 0);
    EXPECT_TRUE(switcher->panelState().previews().isEmpty());
}

TEST_F(SwitcherWorld, the_first_twelve_windows_without_a_picture_are_captured_when_the_session_opens) {
    for (int i = 0; i < 17; ++i) {
        const auto window = desktop.addWindow(
            {.ownerPid = 100, .title = QStringLiteral("More"), .frame = {10.0 + i, 60, 300, 200}, .isOnScreen = true});
        previews.append(preview(window, QStringLiteral("org.example.notes"), 100, false));
    }
    ASSERT_TRUE(desktop.advance(1s));
    // Mail is among the first twelve but has a picture, so it takes up a place without being
    // requested: 12 - 1 = 11.
    previews[1].image = QImage(4, 4, QImage::Format_RGB32);
    previews.append(preview(-700, QStringLiteral("org.example.windowless"), 700, false));
    SettingsStore::write(SettingsKeys::windowSwitcherPreviewTiming(), WindowSwitcherPreviewTiming::fastTap);
    // Option and Tab are sent by hand here because `press` settles after the key, and captures
    // could then run before the sinks are counted.
    desktop.keyTap().setModifiers(Mod::option | Mod::leftOption);
    ASSERT_TRUE(desktop.settle());
    // The list arrives within the press: look before any capture is made.
    desktop.keyTap().press(keyTab);
    PreviewCaptureScheduler& scheduler = service->previewCaptureScheduler();
    int requested = 0;
    for (int i = 0; i < previews.size(); ++i)
        if (scheduler.hasSink(std::uint32_t(previews[i].windowId))) {
            ++requested;
            EXPECT_LT(i, 12);
        }
    EXPECT_EQ(requested, 11) << "the one with a picture is skipped";
    press(keyEscape);
    EXPECT_FALSE(scheduler.hasSink(std::uint32_t(idAt(0)))) << "finish resets the scheduler";
}

TEST_F(SwitcherWorld, the_selected_window_closing_keeps_the_position_and_the_last_one_ends_the_session) {
    press(keyTab);
    switcher->cycleForward();
    EXPECT_EQ(switcher->selectedIndex(), 2);
    // Notes stood before the selected Files, so the index drops from 2 to 1 while the window stays
    // the same. When Files itself goes, index 1 no longer exists in a list of one, and the
    // selection falls to Mail at 0.
    switcher->windowDidDisappear(idAt(0));
    EXPECT_EQ(switcher->selectedIndex(), 1) << "the selection stays on Files";
    EXPECT_EQ(switcher->selectedWindowID(), idAt(2));
    switcher->windowDidDisappear(idAt(2));
    EXPECT_EQ(switcher->selectedWindowID(), idAt(1)) << "clamped to the shorter list";
    switcher->windowDidDisappear(idAt(2));
    EXPECT_EQ(switcher->currentPreviews().size(), 1) << "a second report changes nothing";
    switcher->windowDidDisappear(idAt(1));
    EXPECT_FALSE(switcher->isActive());
    EXPECT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(panelShown());
}

TEST_F(SwitcherWorld, two_closes_with_keep_open_refresh_once_without_the_closed_or_windowless_entries) {
    SettingsStore::write(SettingsKeys::windowSwitcherKeepOpenAfterWindowAction(), true);
    press(keyTab);
    int fetchesBefore = int(restricted.size());
    const WindowPreview mail = previews[1];
    switcher->removeCardsAfterAction(PreviewAction::close, mail.windowId);
    switcher->refreshAfterWindowAction();
    EXPECT_TRUE(switcher->panelState().removingPreviewIds().contains(mail.id)) << "its card goes at once";
    // The second close comes at 100 ms and starts the wait anew. Counted from the first close, the
    // wait would end at 180 ms; instead there is no fetch at 270 ms and one at 290 ms, 190 ms
    // after the second close.
    ASSERT_TRUE(desktop.advance(100ms));
    switcher->removeCardsAfterAction(PreviewAction::close, previews[2].windowId);
    switcher->refreshAfterWindowAction();
    // The service still lists Mail, now windowless.
    previews[1] = preview(-200, mail.bundleId, 200, false);
    // The fetcher reads `previews` when the refresh asks, so it returns the entry changed just
    // above. That list still has Files under its old id and Mail under -200, and the session must
    // take neither.
    ASSERT_TRUE(desktop.advance(170ms));
    EXPECT_EQ(restricted.size(), fetchesBefore) << "0.18 s after the last action";
    ASSERT_TRUE(desktop.advance(20ms));
    EXPECT_EQ(restricted.size(), fetchesBefore + 1);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(restricted.size(), fetchesBefore + 1) << "one refresh";
    EXPECT_EQ(switcher->sessionWindowIDs(), QList<qint64>{idAt(0)});
    EXPECT_TRUE(switcher->panelState().removingPreviewIds().isEmpty());
    EXPECT_TRUE(switcher->isActive());
}

TEST_F(SwitcherWorld, a_script_session_replaces_a_key_session_and_shows_at_once) {
    // With fastTap the key session has no panel yet, so the panel seen below comes from the script
    // session, which does not wait for the delay.
    SettingsStore::write(SettingsKeys::windowSwitcherPreviewTiming(), WindowSwitcherPreviewTiming::fastTap);
    press(keyTab);
    const int generation = switcher->sessionGeneration();
    // Mail is left out and the other two are swapped; the session must keep the list in the order
    // given.
    QList<WindowPreview> scripted{previews[2], previews[0]};
    switcher->beginScriptSession([scripted](WindowSwitcherController::PreviewsDone done) { done(scripted); });
    ASSERT_TRUE(desktop.settle());
    EXPECT_GT(switcher->sessionGeneration(), generation);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(switcher->sessionWindowIDs(), (QList<qint64>{idAt(2), idAt(0)}));
    // No held modifier began it: the first modifier change that finds them up commits it.
    desktop.keyTap().setModifiers(Mod::shift);
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(switcher->isActive());

    switcher->beginScriptSession([](WindowSwitcherController::PreviewsDone done) { done({}); });
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(switcher->isActive()) << "an empty list shows nothing";
    EXPECT_FALSE(switcher->isPending()) << "and leaves the switcher idle";
}

TEST_F(SwitcherWorld, the_panel_is_centred_on_the_visible_frame_and_offsets_move_it) {
    platform::DisplayInfo screen;
    screen.visibleFrame = {0, 20, 1440, 880};
    // Centred, x is (1440 - 400) / 2 = 520, and y, counted from the bottom, is 20 + (880 - 200) /
    // 2 = 360.
    EXPECT_EQ(WindowSwitcherController::switcherPanelOrigin(screen, 400, 200), QPointF(520, 360));
    SettingsStore::write(SettingsKeys::windowSwitcherHorizontalOffsetPercent(), 10.0);
    // Adding half the panel's width, 200, turns the origin into the centre, which 10 per cent of
    // 1440 moves from 720 to 864.
    EXPECT_EQ(WindowSwitcherController::switcherPanelOrigin(screen, 400, 200).x() + 200, 720 + 144);
    SettingsStore::write(SettingsKeys::windowSwitcherAnchorToTop(), true);
    SettingsStore::write(SettingsKeys::windowSwitcherVerticalOffsetPercent(), 10.0);
    // The visible frame ends at 20 + 880 = 900. The offset lowers the panel's upper edge by 10 per
    // cent of 880, which is 88, and its height takes off 200 more, so the origin is at 612.
    EXPECT_EQ(WindowSwitcherController::switcherPanelOrigin(screen, 400, 200).y(), 900 - 200 - 88);

    SettingsStore::write(SettingsKeys::windowSwitcherPlacementStrategy(),
                         PreviewPanelPlacementStrategy::pinnedToScreen);
    // This identifier matches no display, so the pin cannot be met and the choice falls back to
    // the display with the pointer.
    SettingsStore::write(SettingsKeys::windowSwitcherPinnedScreenIdentifier(), QStringLiteral("gone"));
    EXPECT_EQ(switcher->screenForSwitcher(previews).name, QStringLiteral("Built-in")) << "the screen under the mouse";
}

// The switcher's grid shows what its edge cards draw beyond their bounds (the selection's growth and shadows) in a
// ring of 8 points, taken from the panel's padding of 10: the cards stay where the padding puts them.
TEST(SwitcherPanelContent, the_grid_shows_an_eight_point_ring_around_its_cards_within_the_padding) {
    test::TemporarySettingsStore store;
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    WindowSwitcherPanelState state;
    state.setScreen(platform::DisplayInfo{
        .name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .visibleFrame = {0, 0, 1440, 880}});
    QList<WindowPreview> previews;
    for (const qint64 id : {1, 2, 3})
        previews.append(SwitcherWorld::preview(id, QStringLiteral("org.example.notes"), 100, id == 1));
    state.setPreviews(previews);
    state.setSelectedWindowId(1);
    WindowSwitcherSessionPreviewPanelContent root(
        state, {.configuration = PreviewConfiguration::current(PreviewContext::altTabWindowSwitcher)});
    // Lets the widget be laid out and grabbed without a window appearing on the screen.
    root.setAttribute(Qt::WA_DontShowOnScreen);
    root.show();
    WindowPreviewPanelContent* content = root.previewContent();
    ASSERT_TRUE(content && content->scrollArea());
    const auto& grid = content->measurement();
    const QWidget* viewport = content->scrollArea()->viewport();
    const int width = int(std::ceil(grid.width)), height = int(std::ceil(grid.height));
    // The viewport starts at 10 - 8 = 2 and exceeds the grid by 8 on both sides, 16 in all.
    EXPECT_EQ(QRect(viewport->mapTo(&root, QPoint(0, 0)), viewport->size()), QRect(2, 2, width + 16, height + 16));
    WindowPreviewCard* first = content->card(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->mapTo(&root, QPoint(0, 0)), QPoint(12, 12)) << "padding 10, then the grid's own 2";
    // The padding of 10 on both sides makes the 20; the ring lies within it and adds nothing.
    EXPECT_EQ(root.sizeHint(), QSize(width + 20, height + 20)) << "the panel keeps its size";

    // Below the selected card, past the grid's own bounds, its shadow is drawn; the padding outside the ring is not.
    const QImage shot = root.grab().toImage();
    // Both pixels are taken in the column through the middle of the card. Five points below the
    // card is still inside the ring, where the shadow shows; the panel's last row lies in the 2
    // points of padding that the ring leaves free.
    const int x = first->mapTo(&root, first->rect().center()).x();
    const int cardBottom = first->mapTo(&root, QPoint(0, first->height())).y();
    EXPECT_NE(shot.pixel(x, cardBottom + 5), shot.pixel(x, root.height() - 1));
}

} // namespace
} // namespace quayline
