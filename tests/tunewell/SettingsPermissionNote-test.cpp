/*
 * Tests the permission note, the toggle that carries one, and the plain note. A note is built from
 * a list of permission states and derives its badges and its grant control from them: no control
 * when nothing is missing, a plain button for one missing permission, a menu for several. Clicking
 * the control runs that permission's grant action and can bring up a restart notice. The states
 * are made up by the tests, so no real system permission is involved.
 */
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsPermissionNote.h"
#include "tunewell/SettingsToggle.h"

#include "SettingsControlsSim.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

// One row of the table: which permissions are granted, by position, and what the note must offer
// for them. `granted` may have at most three entries, because the test takes the names from a list
// of three.
struct GrantCase {
    const char* name;
    std::vector<bool> granted;
    bool control;
    QStringList menu; // empty: a plain button
};

class SettingsPermissionNoteGrantTest : public testing::TestWithParam<GrantCase> {};

TEST_P(SettingsPermissionNoteGrantTest, offers_allow_for_the_missing_ones_only) {
    const QStringList names{QStringLiteral("Accessibility"), QStringLiteral("Screen Recording"),
                            QStringLiteral("Automation")};
    std::vector<SettingsPermissionState> permissions;
    // Entry i pairs the i-th name with the i-th flag, so {false, true, false} leaves Accessibility
    // and Automation missing and Screen Recording granted.
    for (std::size_t i = 0; i < GetParam().granted.size(); ++i)
        permissions.push_back({names[int(i)], QStringLiteral("hand.raised.fill"), GetParam().granted[i], {}});
    SettingsPermissionNote note(permissions);
    // Badges cover granted and missing permissions alike, in list order; with no permissions both
    // sides are empty lists.
    EXPECT_EQ(note.badgeNames(), names.mid(0, int(permissions.size())));
    ASSERT_EQ(note.grantControl() != nullptr, GetParam().control);
    // Without a control the remaining checks would dereference null, and there is nothing more to
    // compare.
    if (!note.grantControl()) return;
    EXPECT_EQ(note.grantControl()->text(), QStringLiteral("Allow\u2026"));
    QStringList items;
    // A plain button has no menu, so `items` stays empty and matches the empty `menu` of its case.
    if (note.grantMenu())
        for (QAction* action : note.grantMenu()->actions())
            items << action->text();
    EXPECT_EQ(items, GetParam().menu);
}

INSTANTIATE_TEST_SUITE_P(Permissions, SettingsPermissionNoteGrantTest,
                         testing::Values(GrantCase{"none", {}, false, {}},
                                         GrantCase{"all_granted", {true, true}, false, {}},
                                         GrantCase{"one_missing", {true, false}, true, {}},
                                         GrantCase{"two_missing_in_order",
                                                   {false, true, false},
                                                   true,
                                                   {QStringLiteral("Accessibility"), QStringLiteral("Automation")}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsPermissionNoteTest, the_first_grant_shows_the_restart_notice_only_when_a_restart_is_needed) {
    int grants = 0;
    int restarts = 0;
    // The action captures `grants` by reference and leaves the state itself at false, so clicking
    // counts a grant without the permission ever becoming granted.
    const std::vector<SettingsPermissionState> missing{
        {QStringLiteral("Accessibility"), QStringLiteral("hand.raised.fill"), false, [&] { ++grants; }}};
    // Built without the restart argument: the grant action still runs, but no notice follows.
    SettingsPermissionNote quiet(missing);
    quiet.grantControl()->click();
    EXPECT_EQ(grants, 1);
    EXPECT_FALSE(quiet.isShowingRestartNote());

    SettingsPermissionNote restarting(missing, true, [&] { ++restarts; });
    restarting.grantControl()->click();
    // Shown even though the permission is still missing; "Restart" calls the caller once and the notice stays.
    EXPECT_TRUE(restarting.isShowingRestartNote());
    ASSERT_NE(restarting.restartButton(), nullptr);
    restarting.restartButton()->click();
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(restarting.isShowingRestartNote());

    // An empty restart callback still allows the notice, but leaves out its button, since there
    // would be nothing to call.
    SettingsPermissionNote withoutRestart(missing, true, {});
    withoutRestart.grantControl()->click();
    EXPECT_TRUE(withoutRestart.isShowingRestartNote());
    EXPECT_EQ(withoutRestart.restartButton(), nullptr);
}

TEST(SettingsPermissionNoteTest, a_grant_that_hands_back_a_new_list_at_once_removes_the_control) {
    // The action needs the note and the note needs the action, so the action goes through this
    // pointer, which is filled in once the note exists and before the click.
    SettingsPermissionNote* shown = nullptr;
    std::vector<SettingsPermissionState> missing{
        {QStringLiteral("Accessibility"), QStringLiteral("hand.raised.fill"), false, {}}};
    // The list is replaced while the click on the old control is still being handled, so the note
    // has to survive losing that control in the middle of its own handler.
    missing[0].grantAction = [&] {
        shown->setPermissions({{QStringLiteral("Accessibility"), QStringLiteral("hand.raised.fill"), true, {}}});
    };
    SettingsPermissionNote note(missing);
    shown = &note;
    note.grantControl()->click();
    EXPECT_EQ(note.grantControl(), nullptr);
}

TEST(SettingsPermissionToggleTest, shows_its_note_under_the_switch_and_an_empty_description_leaves_the_title_alone) {
    SettingsPermissionToggle toggle(QStringLiteral("Minimize into Dock"), QString(),
                                    {{QStringLiteral("Accessibility"), QStringLiteral("hand.raised.fill"), false, {}}});
    EXPECT_TRUE(toggle.findChildren<QLabel*>(QStringLiteral("settingsDescription")).isEmpty());
    EXPECT_NE(toggle.note()->grantControl(), nullptr);
    int flips = 0;
    QObject::connect(&toggle, &SettingsPermissionToggle::toggled, [&] { ++flips; });
    // Setting the state from code emits nothing, while the click flips it back and emits once.
    // That gives one flip and an unchecked switch at the end.
    toggle.setChecked(true);
    toggle.switchButton()->click();
    EXPECT_EQ(flips, 1);
    EXPECT_FALSE(toggle.isChecked());
}

TEST(SettingsNoteTest, colours_the_symbol_by_style_and_info_in_the_primary_colour) {
    const QPalette palette = quayline::test::appearancePalette(quayline::test::Appearance::dark);
    // Info follows the palette, which gives white in the dark appearance, while warning has a
    // fixed orange.
    EXPECT_EQ(SettingsNote::symbolColor(SettingsNote::NoteStyle::info, palette), QColor(Qt::white));
    EXPECT_EQ(SettingsNote::symbolColor(SettingsNote::NoteStyle::warning, palette), QColor(0xff, 0x95, 0x00));
    SettingsNote bare(QStringLiteral("Text only"), QString(), SettingsNote::NoteStyle::info);
    SettingsNote symbol(QStringLiteral("Text only"), QStringLiteral("info.circle"), SettingsNote::NoteStyle::info);
    // A note without a symbol must be as tall as one with it, so that notes line up whether or not
    // they have one.
    EXPECT_EQ(bare.sizeHint().height(), symbol.sizeHint().height());
    EXPECT_EQ(bare.layout()->contentsMargins(), QMargins(0, 6, 0, 0));
}

} // namespace
} // namespace tunewell
