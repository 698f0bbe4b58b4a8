// The switcher's search on the simulated desktop: the match rule, where the field goes, the keys while typing and
// while not, the search that holds a session, and how each way out leaves the keyboard.

#include "SwitcherWorld.h"

#include "kit/PanelSearchTextField.h"
#include "panels/switcher/WindowSearchMatches.h"
#include "panels/switcher/WindowSwitcherSearchPanel.h"

#include <QTest>

namespace quayline {
namespace {

// Exercises the window switcher's search against a simulated desktop, from the bare match and
// placement functions up to whole sessions. The table tests feed plain values to static or free
// functions and compare the result, while the session tests share one fixture that opens the
// switcher, moves the keyboard into the field and reads back the list, the selection and the key
// tap. Keys take two routes: press() goes through the key tap, as when the switcher holds the
// keyboard, and type() and key() go to the field widget, as when the field holds it. A test must
// therefore use the route that fits the current holder, and must let the desktop settle or advance
// before it checks results that arrive later.
constexpr quint32 keySlash = 44, keyDelete = 51, keyRight = 124;

struct MatchCase {
    const char* name;
    // Both strings are UTF-16 literals read up to their terminating zero, so a case can spell an
    // accent either as one code unit or as a letter and a combining mark.
    const char16_t* query;
    const char16_t* candidate;
    int fuzziness;
    bool matches;
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in a
// failure instead of the raw bytes of the struct. It has to stay in the same namespace as the
// type.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class SearchMatchRule : public ::testing::TestWithParam<MatchCase> {};

TEST_P(SearchMatchRule, decides_by_the_query_the_candidate_and_the_fuzziness) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(windowSearchMatches(QString::fromUtf16(c.query), QString::fromUtf16(c.candidate), c.fuzziness),
              c.matches);
}

// Fuzziness sets how many characters may be skipped between two matched ones. At 1 or below,
// negatives included, the query must appear in one piece: "far" is found in "safari" at -4. At 2
// one may be skipped, so "sfr" matches s(a)f(a)r, and "ac" in "abbbc", with three skipped, fails.
// At 3 and 4 those three pass, but six fail at 4. From 5 on the gap has no limit, though order
// still counts. In "axxxxxab" the first a is six characters from b, so the match has to start
// again at the second a.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchMatchRule,
    ::testing::Values(MatchCase{"empty_query_matches_anything", u"", u"", 3, true},
                      MatchCase{"empty_candidate_matches_nothing", u"a", u"", 3, false},
                      MatchCase{"prefix_at_fuzziness_0", u"saf", u"safari", 0, true},
                      MatchCase{"prefix_at_fuzziness_5", u"saf", u"safari", 5, true},
                      MatchCase{"gaps_of_one_at_fuzziness_2", u"sfr", u"safari", 2, true},
                      MatchCase{"no_gaps_at_fuzziness_1", u"sfr", u"safari", 1, false},
                      MatchCase{"negative_fuzziness_is_a_substring", u"far", u"safari", -4, true},
                      MatchCase{"three_skipped_at_fuzziness_1", u"ac", u"abbbc", 1, false},
                      MatchCase{"three_skipped_at_fuzziness_2", u"ac", u"abbbc", 2, false},
                      MatchCase{"three_skipped_at_fuzziness_3", u"ac", u"abbbc", 3, true},
                      MatchCase{"three_skipped_at_fuzziness_4", u"ac", u"abbbc", 4, true},
                      MatchCase{"three_skipped_at_fuzziness_5", u"ac", u"abbbc", 5, true},
                      MatchCase{"six_skipped_at_fuzziness_4", u"ac", u"abbbbbbc", 4, false},
                      MatchCase{"any_gap_from_fuzziness_5", u"ac", u"abbbbbbbbbbbbbbbbbbbbbbbbbc", 9, true},
                      MatchCase{"order_counts", u"ca", u"abc", 5, false},
                      MatchCase{"a_later_start_can_match", u"ab", u"axxxxxab", 2, true},
                      MatchCase{"longer_query_than_candidate", u"safarix", u"safari", 5, false},
                      // "é" written as one character matches it written as e and an accent.
                      MatchCase{"canonically_equal_characters", u"caf\u00e9", u"cafe\u0301", 1, true},
                      // The accent belongs to the e: a plain e is another character.
                      MatchCase{"a_letter_with_its_accent_is_one_character", u"cafe", u"cafe\u0301s", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// One call of the placement function: the switcher's frame, the visible area to stay within, and
// the expected bottom-left corner of the field.
struct PlacementCase {
    const char* name;
    QRectF switcherFrame;          // bottom-left origin
    // With no value there is nothing to measure room against, so the field goes above the switcher
    // and its x is left as computed, even when negative.
    std::optional<QRectF> visible; // of the screen
    QPointF origin;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class SearchPanelPlacement : public ::testing::TestWithParam<PlacementCase> {};

// Sides are tried in a fixed order: above, below, right, left, and last inside the top edge. The
// cases below use a field of 300 by 40 with a gap of 8, so a change to either size shifts the
// expected origins.
TEST_P(SearchPanelPlacement, puts_the_field_beside_the_switcher_panel_within_the_visible_frame) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(WindowSwitcherSearchPanel::searchPanelOrigin(c.switcherFrame, c.visible), c.origin);
}

// The origin is at the bottom left, so y grows upwards and 900 is the top edge.
const QRectF screen1440(0, 0, 1440, 900);

// Centred above: x = 420 + 600/2 - 150 = 570 and y = 300 + 400 + 8 = 708. With a height of 580 the
// top would reach 928, past 900, so y becomes 300 - 8 - 40 = 252. Beside the panel the field's top
// meets the screen's: 900 - 40 = 860, with x = 1040 + 8 on the right or 400 - 8 - 300 = 92 on the
// left. Inside the top edge y is 900 - 40 - 8 = 852. Above or below, x keeps 10 from the sides: -5
// becomes 10, and 1200 becomes 1440 - 300 - 10 = 1130.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchPanelPlacement,
    ::testing::Values(
        PlacementCase{"centred_above_with_room_above", {420, 300, 600, 400}, screen1440, {570, 708}},
        PlacementCase{"centred_below_without_room_above", {420, 300, 600, 580}, screen1440, {570, 252}},
        PlacementCase{"right_of_a_panel_filling_the_height", {40, 0, 1000, 900}, screen1440, {1048, 860}},
        PlacementCase{"left_without_room_to_the_right", {400, 0, 1040, 900}, screen1440, {92, 860}},
        PlacementCase{"inside_the_top_edge_without_room_anywhere", {0, 0, 1440, 900}, screen1440, {570, 852}},
        PlacementCase{"five_points_left_of_the_screen", {45, 300, 200, 100}, screen1440, {10, 408}},
        PlacementCase{"past_the_right_edge", {1300, 300, 100, 100}, screen1440, {1130, 408}},
        PlacementCase{"without_a_screen_above_and_unclamped", {-100, 300, 200, 100}, std::nullopt, {-150, 408}}),
    [](const auto& info) { return std::string(info.param.name); });

// The switcher with search on, its windows titled apart from their apps' names.
class SearchWorld : public SwitcherWorld {
public:
    // Search has to be on before the first key press, because no panel is made while it is off.
    // Titles that differ from the app names let a test tell whether a window was found by its
    // title or by its app.
    SearchWorld() {
        SettingsStore::write(SettingsKeys::windowSwitcherSearchEnabled(), true);
        previews[0].title = QStringLiteral("Groceries");
        previews[1].title = QStringLiteral("Inbox");
        previews[2].title = QStringLiteral("Downloads");
    }

    WindowSwitcherSearchPanel* panel() const { return switcher->searchPanel(); }
    // Null until a panel exists, so a test that may run without one checks panel() first. type()
    // and key() use the field without a check.
    PanelSearchTextField* field() const { return panel() ? panel()->searchField() : nullptr; }
    // The session, with the field typing.
    void beginSearch() {
        // Tab opens the session with the second window selected, and the slash then moves the
        // keyboard into the field. A fatal assertion returns from this helper alone, not from the
        // test that called it.
        press(keyTab);
        ASSERT_TRUE(switcher->isActive());
        press(keySlash);
        ASSERT_TRUE(panel() && panel()->isFieldBeingEdited());
    }
    // Keys the field gets while it holds the keyboard.
    void type(const QString& text) {
        // QTest delivers the keys straight to the widget, past the simulated key tap. Settling
        // afterwards lets the list catch up with the text before a test reads it.
        QTest::keyClicks(field(), text);
        EXPECT_TRUE(desktop.settle());
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(field(), key, modifiers);
        EXPECT_TRUE(desktop.settle());
    }
    // Wrapped in an optional so that it compares directly with the key tap's session window, which
    // is also empty when no window holds the keyboard.
    std::optional<platform::WindowId> panelWindow() const {
        return panel() ? std::optional<platform::WindowId>(platform::WindowId(panel()->winId())) : std::nullopt;
    }
};

TEST_F(SearchWorld, typing_narrows_the_list_holds_the_session_past_the_release_and_return_commits) {
    press(keyTab);
    ASSERT_NE(panel(), nullptr) << "the field shows with the panel";
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(field()->placeholderText(), QStringLiteral("Press / to search windows"));
    EXPECT_FALSE(panel()->isKeyWindow()) << "the placeholder alone takes no keyboard";
    const QRectF frame = panel()->frame();
    const QRectF switcherFrame = host->frame();
    EXPECT_EQ(frame.size(), QSizeF(300, 40));
    EXPECT_NEAR(frame.center().x(), switcherFrame.center().x(), 1) << "centred on the switcher panel";
    EXPECT_NEAR(frame.y(), switcherFrame.y() + switcherFrame.height() + 8, 1) << "8 points above it";

    EXPECT_EQ(press(keySlash), KeyTapDisposition::swallow);
    EXPECT_TRUE(switcher->searchHoldsSession());
    EXPECT_TRUE(panel()->isFieldBeingEdited());
    EXPECT_TRUE(field()->hasFocus()) << "with the text cursor";
    EXPECT_EQ(desktop.keyTap().keyboardSessionWindow(), panelWindow()) << "the field has the session's keyboard";

    // Outside a search this same release commits the selection, so the session surviving here is
    // the effect of the search holding it.
    release();
    EXPECT_TRUE(switcher->isActive()) << "letting Alt go does not commit while searching";

    type(QStringLiteral("IN"));
    // The query keeps the case as typed; only the comparison ignores it.
    EXPECT_EQ(switcher->searchQuery(), QStringLiteral("IN"));
    EXPECT_EQ(switcher->sessionWindowIDs(), QList<qint64>({idAt(1)})) << "Mail's title: case does not count";
    EXPECT_EQ(switcher->panelState().previews().size(), 1);
    // The selection was on index 1 of three windows. With one match left it has to move to 0 to
    // stay within the list.
    EXPECT_EQ(switcher->selectedIndex(), 0);

    // The text is now "INzzz", which no title or app name contains, so the session goes on with an
    // empty list.
    type(QStringLiteral("zzz"));
    EXPECT_TRUE(switcher->sessionWindowIDs().isEmpty());
    ASSERT_NE(content(), nullptr);
    EXPECT_TRUE(content()->showsNoMatches());
    // Three deletions take "INzzz" back to "IN", and the list must widen again from empty to
    // Mail's window.
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Backspace);
    EXPECT_EQ(field()->text(), QStringLiteral("IN")) << "Backspace edits the text";
    EXPECT_EQ(switcher->sessionWindowIDs(), QList<qint64>({idAt(1)}));

    key(Qt::Key_Return);
    EXPECT_FALSE(switcher->isActive());
    EXPECT_FALSE(desktop.keyTap().isKeyboardSessionActive());
    EXPECT_EQ(desktop.keyTap().keyboardSessionWindow(), std::nullopt);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(field()->text().isEmpty());
    EXPECT_TRUE(switcher->searchQuery().isEmpty());
    // Focusing the committed window takes simulated time, so the front app is read only after the
    // clock has moved.
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(frontmost(), 200) << "Mail's window came forward";
}

TEST_F(SearchWorld, app_names_match_as_well_and_the_fuzziness_setting_widens_the_match) {
    beginSearch();
    // The title "Downloads" has no f, so the match can only come from the app's name: f, skip i,
    // l, skip e, s.
    type(QStringLiteral("fls"));
    EXPECT_EQ(switcher->sessionWindowIDs(), QList<qint64>({idAt(2)})) << "files, one skipped before l and s";
    SettingsStore::write(SettingsKeys::windowSwitcherSearchFuzziness(), 1);
    // Typing a letter and deleting it leaves the query at "fls" but makes the list be worked out
    // again, this time with the new fuzziness.
    type(QStringLiteral("x"));
    key(Qt::Key_Backspace);
    EXPECT_TRUE(switcher->sessionWindowIDs().isEmpty()) << "fuzziness 1 wants one piece";
}

TEST_F(SearchWorld, escape_clears_the_query_and_gives_the_keyboard_back_and_a_second_escape_ends_the_session) {
    beginSearch();
    type(QStringLiteral("gro"));
    ASSERT_EQ(switcher->sessionWindowIDs(), QList<qint64>({idAt(0)}));
    // With text in the field, Escape only ends the typing. The session, its three windows and the
    // key tap's hold on the keyboard must all remain.
    key(Qt::Key_Escape);
    EXPECT_TRUE(switcher->isActive());
    EXPECT_TRUE(switcher->searchQuery().isEmpty());
    EXPECT_TRUE(field()->text().isEmpty());
    EXPECT_EQ(switcher->sessionWindowIDs().size(), 3);
    EXPECT_FALSE(switcher->searchHoldsSession());
    EXPECT_FALSE(panel()->isFieldBeingEdited());
    EXPECT_TRUE(panel()->isVisible()) << "the field stays beside the panel";
    EXPECT_EQ(desktop.keyTap().keyboardSessionWindow(), std::nullopt) << "the key tap has the keyboard again";
    EXPECT_TRUE(desktop.keyTap().isKeyboardSessionActive());

    // The field no longer has the keyboard, so this Escape goes through the key tap. The query is
    // already empty, so it ends the session.
    EXPECT_EQ(press(keyEscape), KeyTapDisposition::swallow);
    EXPECT_FALSE(switcher->isActive());
    EXPECT_FALSE(desktop.keyTap().isKeyboardSessionActive());
}

TEST_F(SearchWorld, without_the_field_delete_shortens_the_query_and_escape_empties_it_before_it_ends_the_session) {
    press(keyTab);
    // Sets a query without giving the field the keyboard. Delete and Escape then arrive through
    // the key tap, and the switcher edits the query itself.
    switcher->setSearchQuery(QStringLiteral("term"));
    EXPECT_EQ(press(keyDelete), KeyTapDisposition::swallow);
    EXPECT_EQ(switcher->searchQuery(), QStringLiteral("ter"));
    EXPECT_EQ(field()->text(), QStringLiteral("ter")) << "the field shows the query it does not edit";
    press(keyEscape);
    EXPECT_TRUE(switcher->isActive());
    EXPECT_TRUE(switcher->searchQuery().isEmpty());
    press(keyDelete);
    EXPECT_TRUE(switcher->isActive()) << "with no query Delete goes on to the usual keys";
    EXPECT_TRUE(switcher->searchQuery().isEmpty());
    press(keyEscape);
    EXPECT_FALSE(switcher->isActive());
}

// Keys the field gets while the user types: they move and commit, or they are typing.
struct FieldKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int selectedIndex; // -1: the session ended; typing puts the selection on the first match
    // Whether the key left text in the field. Keys that move, commit or cancel must leave it
    // empty.
    bool typed;
};

void PrintTo(const FieldKeyCase& c, std::ostream* os) {
    *os << c.name;
}

// SearchWorld already brings the GoogleTest fixture base, so only the parameter interface is
// added. TestWithParam would bring in a second one.
class SearchFieldKeys : public SearchWorld, public ::testing::WithParamInterface<FieldKeyCase> {};

TEST_P(SearchFieldKeys, act_on_the_selection_or_reach_the_field) {
    const FieldKeyCase& c = GetParam();
    beginSearch();
    // The table's expected indexes count from here: with three windows, forward from 1 gives 2 and
    // back gives 0.
    ASSERT_EQ(switcher->selectedIndex(), 1);
    // Read before the key is sent, so that the Escape case can show that the front app is
    // unchanged.
    const auto front = frontmost();
    key(c.key, c.modifiers);
    EXPECT_EQ(switcher->isActive(), c.selectedIndex >= 0);
    if (c.selectedIndex >= 0) EXPECT_EQ(switcher->selectedIndex(), c.selectedIndex);
    EXPECT_EQ(!field()->text().isEmpty(), c.typed);
    if (c.selectedIndex < 0) {
        ASSERT_TRUE(desktop.advance(1s));
        if (c.key == Qt::Key_Escape)
            EXPECT_EQ(frontmost(), front) << "Escape focuses nothing";
        else
            EXPECT_EQ(frontmost(), 200) << "a commit focuses Mail";
    }
}

// Return and keypad Enter commit index 1, which is Mail. The slash opened the search, but once the
// field is being edited it is ordinary text. Typed keys expect index 0, since a changed query
// resets the selection.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchFieldKeys,
    ::testing::Values(FieldKeyCase{"tab_cycles_forward", Qt::Key_Tab, Qt::NoModifier, 2, false},
                      FieldKeyCase{"shift_tab_cycles_back", Qt::Key_Backtab, Qt::ShiftModifier, 0, false},
                      FieldKeyCase{"left_cycles_back", Qt::Key_Left, Qt::NoModifier, 0, false},
                      FieldKeyCase{"right_cycles_forward", Qt::Key_Right, Qt::NoModifier, 2, false},
                      FieldKeyCase{"down_without_rows_cycles_forward", Qt::Key_Down, Qt::NoModifier, 2, false},
                      FieldKeyCase{"return_commits", Qt::Key_Return, Qt::NoModifier, -1, false},
                      FieldKeyCase{"keypad_enter_commits", Qt::Key_Enter, Qt::KeypadModifier, -1, false},
                      FieldKeyCase{"escape_without_a_query_ends_the_session", Qt::Key_Escape, Qt::NoModifier, -1,
                                   false},
                      FieldKeyCase{"the_trigger_key_is_typing_here", Qt::Key_Slash, Qt::NoModifier, 0, true},
                      FieldKeyCase{"a_letter_is_typing", Qt::Key_Q, Qt::NoModifier, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchWorld, the_trigger_key_does_nothing_with_search_off_and_is_the_command_when_it_names_one) {
    SettingsStore::write(SettingsKeys::windowSwitcherSearchEnabled(), false);
    press(keyTab);
    // The key is still swallowed while the session is open, so it does not reach the app behind
    // the switcher even though it starts no search.
    EXPECT_EQ(press(keySlash), KeyTapDisposition::swallow);
    EXPECT_EQ(panel(), nullptr) << "no field with search off";
    EXPECT_FALSE(switcher->searchHoldsSession());
    release();
    EXPECT_FALSE(switcher->isActive()) << "the release commits as usual";

    SettingsStore::write(SettingsKeys::windowSwitcherSearchEnabled(), true);
    // The right arrow is now both the search trigger and a movement key. Movement wins: the
    // selection goes from 1 to 2 and the field stays without the keyboard.
    SettingsStore::write(SettingsKeys::windowSwitcherSearchTriggerKey(), std::uint16_t(keyRight));
    press(keyTab);
    press(keyRight);
    EXPECT_EQ(switcher->selectedIndex(), 2) << "the right arrow moves on";
    EXPECT_FALSE(switcher->searchHoldsSession());
    EXPECT_FALSE(panel()->isKeyWindow());
}

TEST_F(SearchWorld, search_switched_off_while_typing_goes_at_the_next_key_with_its_query) {
    beginSearch();
    type(QStringLiteral("in"));
    // Nothing is checked right after this write, because the session takes up the changed setting
    // when the next key arrives.
    SettingsStore::write(SettingsKeys::windowSwitcherSearchEnabled(), false);
    // This key makes the switcher drop the search: the field is hidden and emptied, and the full
    // list returns. The session itself stays open, and a release can end it again.
    key(Qt::Key_X);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(switcher->searchQuery().isEmpty());
    EXPECT_TRUE(field()->text().isEmpty()) << "the x was not typed";
    EXPECT_EQ(switcher->sessionWindowIDs().size(), 3);
    EXPECT_FALSE(switcher->searchHoldsSession());
    EXPECT_EQ(desktop.keyTap().keyboardSessionWindow(), std::nullopt);
    EXPECT_TRUE(switcher->isActive());
    release();
    EXPECT_FALSE(switcher->isActive()) << "the release commits again";
}

TEST_F(SearchWorld, focus_on_open_takes_the_keyboard_once_and_a_refresh_does_not_take_it_again) {
    SettingsStore::write(SettingsKeys::windowSwitcherFocusSearchOnOpen(), true);
    press(keyTab);
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isFieldBeingEdited());
    // A query is needed first: Escape with an empty field would end the session, while here it
    // only gives the keyboard back.
    type(QStringLiteral("d"));
    key(Qt::Key_Escape);
    ASSERT_FALSE(panel()->isFieldBeingEdited());
    // Shows the same windows again on the same screen, as a refresh in mid-session does. Focus on
    // open applies to the opening alone, so the field must not take back the keyboard the user has
    // just left.
    switcher->showPanel(switcher->currentPreviews(), switcher->panelState().screen());
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(panel()->isFieldBeingEdited());
    EXPECT_FALSE(switcher->searchHoldsSession());
}

// Qt hands the grab's keys to whichever of our windows the desktop focused last.
TEST_F(SearchWorld, keys_that_reach_another_of_our_windows_while_searching_go_to_the_field) {
    beginSearch();
    // The keys go to the switcher's own window, not to the field, and must still end up as text
    // there. Return below takes the same way and commits.
    QTest::keyClicks(host.get(), QStringLiteral("gro"));
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(field()->text(), QStringLiteral("gro"));
    EXPECT_EQ(switcher->sessionWindowIDs(), QList<qint64>({idAt(0)}));
    QTest::keyClick(host.get(), Qt::Key_Return);
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(switcher->isActive());
}

TEST_F(SearchWorld, a_click_in_the_search_field_keeps_the_session) {
    beginSearch();
    // The click has to land on the field itself, since a click outside ends the session, as the
    // outside_click case further down shows. The vertical flip is therefore part of the test:
    // without it the pointer would be at another height.
    const QRectF frame = panel()->frame();
    // Bottom-left origin; the pointer is read top-left.
    desktop.input().setPointerPosition({frame.center().x(), 900 - frame.center().y()});
    desktop.input().injectMouseDown();
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(switcher->isActive());
}

TEST_F(SearchWorld, a_field_that_cannot_have_the_keyboard_still_holds_the_session_until_escape) {
    // The key tap will now turn down any window offered as the keyboard's holder. The search still
    // starts, but its keys keep coming through the key tap.
    desktop.keyTap().setRefusesSessionWindow(true);
    press(keyTab);
    press(keySlash);
    EXPECT_FALSE(panel()->isFieldBeingEdited());
    EXPECT_TRUE(switcher->searchHoldsSession());
    EXPECT_TRUE(desktop.keyTap().isKeyboardSessionActive()) << "the key tap keeps the keyboard";
    release();
    EXPECT_TRUE(switcher->isActive());
    // Comes after the release, so it passes 0 in place of the default second argument. No query
    // was typed, so a single Escape is enough to end the session.
    press(keyEscape, 0);
    EXPECT_FALSE(switcher->isActive());
}

// Every way out of a search ends with no keyboard held, no field shown and no query kept.
struct SearchExitCase {
    const char* name;
    // Gets the running fixture with a search under way and takes one way out. It can only use what
    // the fixture makes public.
    std::function<void(SearchWorld&)> exit;
};

void PrintTo(const SearchExitCase& c, std::ostream* os) {
    *os << c.name;
}

class SearchExits : public SearchWorld, public ::testing::WithParamInterface<SearchExitCase> {};

TEST_P(SearchExits, leave_no_keyboard_held) {
    beginSearch();
    // Leaves a query behind, so that each exit has text to clear. It is also why leaving by Escape
    // takes two presses.
    type(QStringLiteral("i"));
    GetParam().exit(*this);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_FALSE(switcher->isActive());
    EXPECT_FALSE(desktop.keyTap().isKeyboardSessionActive());
    EXPECT_EQ(desktop.keyTap().keyboardSessionWindow(), std::nullopt);
    EXPECT_FALSE(switcher->searchHoldsSession());
    EXPECT_TRUE(switcher->searchQuery().isEmpty());
    // The panel is checked only if it still exists after the exit. If it does, it must be hidden,
    // empty and without the keyboard.
    if (panel()) {
        EXPECT_FALSE(panel()->isVisible());
        EXPECT_FALSE(panel()->isKeyWindow());
        EXPECT_TRUE(field()->text().isEmpty());
    }
    EXPECT_EQ(router->keyDownHolds().size(), 0);

    // The next session starts with an empty, unfocused field.
    if (!switcher->isRegistered()) return;
    // Undoes the case that switched the switcher off, so that one check of the next session serves
    // the other exits too.
    SettingsStore::write(SettingsKeys::enableAltTabWindowSwitcher(), true);
    // The search was begun without letting Alt go, so the old hold is released before Tab opens a
    // new session.
    release();
    press(keyTab);
    ASSERT_TRUE(switcher->isActive());
    EXPECT_TRUE(switcher->searchQuery().isEmpty());
    EXPECT_EQ(switcher->sessionWindowIDs().size(), 3);
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(panel()->isKeyWindow());
    EXPECT_TRUE(field()->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Exits, SearchExits,
    ::testing::Values(SearchExitCase{"return", [](SearchWorld& w) { w.key(Qt::Key_Return); }},
                      SearchExitCase{"escape_twice",
                                     [](SearchWorld& w) {
                                         w.key(Qt::Key_Escape);
                                         // The first Escape gave the keyboard back to the key tap,
                                         // so the second has to be pressed there and not sent to
                                         // the field.
                                         w.press(keyEscape);
                                     }},
                      SearchExitCase{"outside_click",
                                     [](SearchWorld& w) {
                                         w.desktop.input().setPointerPosition({5, 5});
                                         w.desktop.input().injectMouseDown();
                                     }},
                      SearchExitCase{"switcher_switched_off",
                                     [](SearchWorld& w) {
                                         SettingsStore::write(SettingsKeys::enableAltTabWindowSwitcher(), false);
                                         // As with the search setting, the switch is acted on when
                                         // the next key arrives, so a key is sent to bring the
                                         // exit about.
                                         w.key(Qt::Key_X);
                                     }},
                      SearchExitCase{"keyboard_lost", [](SearchWorld& w) { w.desktop.keyTap().loseKeyboardSession(); }},
                      SearchExitCase{"stop", [](SearchWorld& w) { w.switcher->stop(); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
