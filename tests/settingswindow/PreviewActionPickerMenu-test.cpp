/*
 * Checks the menu that picks up to five actions for the buttons on a window preview. The
 * parameterised test covers the rule itself through the static toggled(), which takes the stored
 * list and the clicked action and gives the list to write. The fixture tests open a real menu over
 * a stored list, click its rows, and compare the store with the row states, the counter and the
 * notices. Notices go to a runner installed by the fixture, so no message box waits for a user.
 */
#include "settingswindow/PreviewActionPickerMenu.h"

#include "model/WindowAction.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsViewMarks.h"

#include <QAbstractButton>
#include <QFrame>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

using A = PreviewAction;
using Actions = std::vector<PreviewAction>;

// A click on a row, over a stored list: the list written after it, or none when nothing is written.
struct ToggleCase {
    // Also used as the name of the test, so it must be unique and hold only letters, digits and
    // underscores.
    const char* label;
    Actions stored;
    A clicked;
    // std::nullopt means the click is refused and nothing is written. That differs from an empty
    // list, which would be a write that clears the setting.
    std::optional<Actions> written;
};

class PreviewActionToggleTest : public testing::TestWithParam<ToggleCase> {};

TEST_P(PreviewActionToggleTest, writes_the_list_the_click_makes) {
    const ToggleCase& c = GetParam();
    EXPECT_EQ(PreviewActionPickerMenu::toggled(c.stored, c.clicked), c.written);
}

// The limit stops additions, not removals: taking quit out of six leaves five and cuts nothing.
// Adding to close, close, minimize first drops the second close. In the last case maximize is
// stored, but in sixth place, so it does not count as on; the click is an addition and is refused.
INSTANTIATE_TEST_SUITE_P(
    Clicks, PreviewActionToggleTest,
    testing::Values(
        ToggleCase{"appends_to_an_empty_list", {}, A::close, Actions{A::close}},
        ToggleCase{"appends_at_the_end_whatever_the_group", {A::close, A::minimize}, A::quit,
                   Actions{A::close, A::minimize, A::quit}},
        ToggleCase{"cleans_duplicates_when_adding", {A::close, A::close, A::minimize}, A::maximize,
                   Actions{A::close, A::minimize, A::maximize}},
        ToggleCase{"removes_every_copy_and_keeps_the_rest", {A::close, A::minimize, A::close, A::hide}, A::close,
                   Actions{A::minimize, A::hide}},
        ToggleCase{"keeps_entries_beyond_the_fifth_when_removing",
                   {A::close, A::minimize, A::quit, A::hide, A::focus, A::maximize}, A::quit,
                   Actions{A::close, A::minimize, A::hide, A::focus, A::maximize}},
        ToggleCase{"refuses_a_sixth", {A::close, A::minimize, A::quit, A::hide, A::focus}, A::maximize, std::nullopt},
        ToggleCase{"refuses_the_sixth_of_a_long_list",
                   {A::close, A::minimize, A::quit, A::hide, A::focus, A::maximize}, A::maximize, std::nullopt}),
    [](const testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.label); });

class PreviewActionPickerMenuTest : public testing::Test {
protected:
    PreviewActionPickerMenuTest() {
        // The kit is installed for the whole process and the runner captures this fixture, so the
        // destructor must uninstall it. Returning Ok at once stands in for the user closing the
        // notice.
        tunewell::SettingsKit::install({.scheduler = &desktop.platform().scheduler(),
                                        .alertRunner = [this](QMessageBox& alert) {
                                            // The list is written before the notice shows.
                                            storedAtAlert = SettingsStore::read(key());
                                            // Heading and body are joined by a bar, so a test can
                                            // match the whole heading by its start.
                                            alerts << alert.text() + u'|' + alert.informativeText();
                                            return int(QMessageBox::Ok);
                                        }});
    }
    ~PreviewActionPickerMenuTest() override {
        // The menu goes first, while the kit it draws on and the scheduler of the desktop are
        // still there.
        menu.reset();
        tunewell::SettingsKit::uninstall();
    }
    static const SettingsKey<Actions>& key() { return SettingsKeys::windowSwitcherPreviewEnabledActionOrder(); }
    PreviewActionPickerMenu& open(const Actions& stored) {
        // Stored before the menu is built, so that its first drawing shows this list. No refresh
        // is needed.
        SettingsStore::write(key(), stored);
        menu = std::make_unique<PreviewActionPickerMenu>(key());
        menu->show();
        desktop.settle();
        return *menu;
    }
    void click(A action) {
        // The row is looked up on each click, so a menu that rebuilds its rows leaves no stale
        // pointer here. A failed assertion returns from this helper alone, not from the test that
        // called it.
        QAbstractButton* row = menu->row(action);
        ASSERT_TRUE(row);
        row->click();
        desktop.settle();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<PreviewActionPickerMenu> menu;
    QStringList alerts;
    // The store as it was when the latest notice ran, which lets a test prove that the write came
    // first.
    Actions storedAtAlert;
};

TEST_F(PreviewActionPickerMenuTest, lists_every_action_once_each_row_marked_with_its_search_id) {
    PreviewActionPickerMenu& shown = open({});
    // An empty list reads "None" and not "0/5".
    EXPECT_EQ(shown.summary(), QStringLiteral("None"));
    for (const WindowAction& action : WindowAction::all()) {
        QAbstractButton* row = shown.row(action.action());
        ASSERT_TRUE(row) << action.rawValue().toStdString();
        EXPECT_EQ(tunewell::settingsSearchTargetOf(row), action.settingsSearchId());
        EXPECT_EQ(shown.rowState(action.action()), PreviewActionPickerMenu::RowState::available);
    }
    // The loop compares each row with the model's own id; this literal pins one of them, so a
    // change in the model shows up too.
    EXPECT_EQ(tunewell::settingsSearchTargetOf(shown.row(A::newWindow)),
              QStringLiteral("previews.enableNewWindowButton"));
    EXPECT_EQ(shown.counterColor(), tunewell::primaryColor(shown.palette(), tunewell::SettingsTint::secondary));
}

TEST_F(PreviewActionPickerMenuTest, the_fifth_action_puts_the_others_at_the_limit_and_one_off_frees_them) {
    using State = PreviewActionPickerMenu::RowState;
    // Four are on, which leaves one place for the click on focus.
    PreviewActionPickerMenu& shown = open({A::close, A::minimize, A::quit, A::hide});
    EXPECT_EQ(shown.summary(), QStringLiteral("4/5"));
    click(A::focus);
    EXPECT_EQ(SettingsStore::read(key()), (Actions{A::close, A::minimize, A::quit, A::hide, A::focus}));
    EXPECT_EQ(shown.summary(), QStringLiteral("5/5"));
    EXPECT_EQ(shown.counterColor(), tunewell::accentColor(shown.palette()));
    EXPECT_EQ(shown.rowState(A::maximize), State::atLimit);
    EXPECT_FALSE(shown.row(A::maximize)->isEnabled());
    // The monochrome setting is off here: the grey glyph comes from the row being at the limit,
    // and rows that are on keep their colour.
    EXPECT_TRUE(shown.rowGlyphMonochrome(A::maximize));
    EXPECT_FALSE(shown.rowGlyphMonochrome(A::close));
    // QAbstractButton ignores click() while disabled, so the store must still hold five.
    click(A::maximize);
    EXPECT_EQ(SettingsStore::read(key()).size(), 5u) << "a row at the limit takes no click";
    click(A::minimize);
    EXPECT_EQ(shown.rowState(A::maximize), State::available);
    EXPECT_TRUE(shown.row(A::maximize)->isEnabled());
    EXPECT_EQ(shown.summary(), QStringLiteral("4/5"));
}

TEST_F(PreviewActionPickerMenuTest, six_stored_show_five_and_switching_one_off_brings_the_sixth_in) {
    using State = PreviewActionPickerMenu::RowState;
    PreviewActionPickerMenu& shown = open({A::close, A::minimize, A::quit, A::hide, A::focus, A::maximize});
    EXPECT_EQ(shown.summary(), QStringLiteral("5/5"));
    // Maximize is stored, but the first five places decide what is on, so its row looks like one
    // that was never picked.
    EXPECT_EQ(shown.rowState(A::maximize), State::atLimit);
    click(A::quit);
    // Without quit the other five move up and maximize takes the fifth place, so the counter stays
    // at 5/5.
    EXPECT_EQ(shown.rowState(A::maximize), State::enabled);
    EXPECT_EQ(shown.summary(), QStringLiteral("5/5"));
}

TEST_F(PreviewActionPickerMenuTest, new_window_shows_its_notice_after_the_write_and_only_when_switched_on) {
    open({A::close});
    click(A::minimize);
    EXPECT_TRUE(alerts.isEmpty());
    click(A::newWindow);
    // Stops the test on an empty list, where front() below would be undefined.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.front().startsWith(QStringLiteral("How New Window Works|"))) << alerts.front().toStdString();
    // Taken inside the runner, so newWindow was already stored when the notice appeared.
    EXPECT_EQ(storedAtAlert, (Actions{A::close, A::minimize, A::newWindow}));
    click(A::newWindow);
    EXPECT_EQ(alerts.size(), 1) << "switching it off says nothing";
    EXPECT_EQ(SettingsStore::read(key()), (Actions{A::close, A::minimize}));
}

TEST_F(PreviewActionPickerMenuTest, monochrome_greys_every_glyph) {
    PreviewActionPickerMenu& shown = open({A::close});
    EXPECT_FALSE(shown.rowGlyphMonochrome(A::close));
    EXPECT_FALSE(shown.rowGlyphMonochrome(A::minimize));
    shown.setMonochromeButtons(true);
    for (const WindowAction& action : WindowAction::all())
        EXPECT_TRUE(shown.rowGlyphMonochrome(action.action())) << action.rawValue().toStdString();
}

TEST_F(PreviewActionPickerMenuTest, the_button_opens_the_popover_above_it_and_a_click_elsewhere_closes_it) {
    PreviewActionPickerMenu& shown = open({});
    EXPECT_FALSE(shown.isPickerShown());
    shown.button()->click();
    desktop.settle();
    EXPECT_TRUE(shown.isPickerShown());
    EXPECT_TRUE(shown.popover()->isVisible());
    // Qt closes a window of this type by itself on a click outside, so the menu must notice a
    // closing it did not ask for.
    EXPECT_TRUE(shown.popover()->windowFlags().testFlag(Qt::Popup));
    // Closed by Qt on a click outside: the view hears it.
    shown.popover()->close();
    desktop.settle();
    EXPECT_FALSE(shown.isPickerShown());
    // If the menu still took the popover for open, this click would close it instead of opening
    // it.
    shown.button()->click();
    desktop.settle();
    EXPECT_TRUE(shown.isPickerShown());
    shown.button()->click();
    EXPECT_FALSE(shown.popover()->isVisible());
}

TEST_F(PreviewActionPickerMenuTest, a_change_elsewhere_redraws_on_refresh) {
    PreviewActionPickerMenu& shown = open({});
    SettingsStore::write(key(), Actions{A::close, A::close});
    // The write came from outside the menu, so refresh() is called by hand. The doubled close
    // counts once, which gives 1/5.
    shown.refresh();
    EXPECT_EQ(shown.summary(), QStringLiteral("1/5"));
    EXPECT_EQ(shown.rowState(A::close), PreviewActionPickerMenu::RowState::enabled);
}

} // namespace
} // namespace quayline
