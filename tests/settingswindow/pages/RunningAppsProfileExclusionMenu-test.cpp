/*
 * Tests the menu that picks the dock profiles on which running apps are hidden, from its summary
 * button to the popover with one check box per profile. The chosen ids live in the settings as a
 * set that may also hold ids of deleted profiles, which the menu must neither count nor drop. The
 * rows are built on demand from the profile list and take their ticks from the settings, so most
 * tests write the set, build the menu and then compare boxes, summary and stored set. The last
 * test places the menu in its settings section over a real profile manager.
 */
#include "settingswindow/pages/RunningAppsProfileExclusionMenu.h"

#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/DockContentSettingsSection.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

// The name is the id in capitals, "p0" becoming "P0", so a row that showed the id instead of the
// name could be told apart.
DockProfile exclusionProfile(const QString& id, bool enabled = true) {
    DockProfile profile;
    profile.id = id;
    profile.name = id.toUpper();
    profile.isEnabled = enabled;
    return profile;
}

// The ids run from "p0" to one below the count: 4 gives p0 to p3.
std::vector<DockProfile> exclusionProfiles(int count) {
    std::vector<DockProfile> profiles;
    for (int index = 0; index < count; ++index) profiles.push_back(exclusionProfile(QStringLiteral("p%1").arg(index)));
    return profiles;
}

std::set<QString> storedExclusions() {
    return SettingsStore::read(Keys::runningAppsExcludedProfileIds());
}

// `summary` is the button's text for the ids in `stored`, with the four profiles p0 to p3 listed.
struct SummaryCase {
    const char* name;
    std::set<QString> stored;
    QString summary;
};

class ExclusionSummaryTest : public ::testing::TestWithParam<SummaryCase> {
protected:
    test::TemporarySettingsStore store;
};

TEST_P(ExclusionSummaryTest, counts_only_listed_profiles) {
    // Written before the menu is built, so the summary has to be right from the start, without a
    // change notice.
    SettingsStore::write(Keys::runningAppsExcludedProfileIds(), GetParam().stored);
    RunningAppsProfileExclusionMenu menu(exclusionProfiles(4));
    // Ids without a listed profile do not count: p0 with "gone" reads "1 Profile", and two deleted
    // ids read "None".
    EXPECT_EQ(menu.button().text(), GetParam().summary);
    EXPECT_EQ(menu.row().title(), QStringLiteral("Hide on Dock Profiles"));
    EXPECT_EQ(tunewell::settingsSearchTargetOf(&menu), QStringLiteral("dock.runningAppsExcludedProfiles"));
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ExclusionSummaryTest,
    ::testing::Values(SummaryCase{"empty", {}, QStringLiteral("None")},
                      SummaryCase{"only_deleted_ids", {QStringLiteral("gone"), QStringLiteral("older")}, "None"},
                      SummaryCase{"one", {QStringLiteral("p2")}, QStringLiteral("1 Profile")},
                      SummaryCase{"one_and_a_deleted_id", {QStringLiteral("p0"), QStringLiteral("gone")}, "1 Profile"},
                      SummaryCase{"three", {QStringLiteral("p0"), QStringLiteral("p1"), QStringLiteral("p3")},
                                  QStringLiteral("3 Profiles")}),
    [](const auto& info) { return std::string(info.param.name); });

// `height` is what the list should measure for that many profiles, and `scrolls` whether some of
// them lie outside it.
struct HeightCase {
    int profiles;
    int height;
    bool scrolls;
};

class ExclusionListHeightTest : public ::testing::TestWithParam<HeightCase> {
protected:
    test::TemporarySettingsStore store;
};

// A row is 32 high, so 2 rows take 64 and 9 take 288. 12 rows would need 384, but the list stops
// at 288 and scrolls.
TEST_P(ExclusionListHeightTest, nine_fit_and_more_scroll) {
    RunningAppsProfileExclusionMenu menu(exclusionProfiles(GetParam().profiles));
    menu.show();
    menu.setPickerPresented(true);
    // Lets the pending layout work run, so that the sizes read next are final.
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.list()->height(), GetParam().height);
    EXPECT_EQ(menu.list()->width(), RunningAppsProfileExclusionMenu::listWidth);
    // A scroll bar whose maximum is 0 has nothing to scroll.
    EXPECT_EQ(menu.list()->verticalScrollBar()->maximum() > 0, GetParam().scrolls);
    // Closes the popover while the menu that owns the state still exists.
    menu.setPickerPresented(false);
}

INSTANTIATE_TEST_SUITE_P(Counts, ExclusionListHeightTest,
                         ::testing::Values(HeightCase{2, 64, false}, HeightCase{9, 288, false},
                                           HeightCase{12, 288, true}));

class ExclusionMenuTest : public ::testing::Test {
protected:
    test::TemporarySettingsStore store;
};

TEST_F(ExclusionMenuTest, the_button_toggles_the_popover_and_a_click_elsewhere_closes_it) {
    RunningAppsProfileExclusionMenu menu(exclusionProfiles(2));
    // The popover can be visible on screen only once the menu itself is shown.
    menu.show();
    menu.button().click();
    ASSERT_TRUE(menu.isPickerPresented());
    EXPECT_TRUE(menu.popover()->isVisible());
    EXPECT_TRUE(menu.popover()->windowFlags().testFlag(Qt::Popup));
    menu.button().click();
    EXPECT_FALSE(menu.isPickerPresented());
    menu.button().click();
    // Closes the popover without going through the button. The menu has to notice, or the next
    // click would merely reset its state instead of opening the popover again.
    menu.popover()->close(); // what a click outside a popup does
    EXPECT_FALSE(menu.isPickerPresented());
    menu.button().click();
    EXPECT_TRUE(menu.isPickerPresented()) << "opens again on the next click";
}

TEST_F(ExclusionMenuTest, rows_are_built_again_only_when_what_they_show_changes) {
    // Stored before the menu exists. The tick of p1 is checked much later, on rows that have been
    // rebuilt in between.
    SettingsStore::write(Keys::runningAppsExcludedProfileIds(), {QStringLiteral("p1")});
    std::vector<DockProfile> profiles = exclusionProfiles(3);
    RunningAppsProfileExclusionMenu menu(profiles);
    EXPECT_EQ(menu.button().text(), QStringLiteral("1 Profile")) << "the summary needs no rows";
    // Asking for a box builds the rows even though the popover was never opened.
    QCheckBox* first = menu.checkBox(QStringLiteral("p0"));
    ASSERT_NE(first, nullptr);

    // A tint or a pinned item changes nothing a row shows: the same rows stay.
    profiles[0].appCardTints[QStringLiteral("org.example.App")] = {CodableColor{.red = 1}};
    profiles[0].configuration.pinnedItems = {DockItem::app(QStringLiteral("org.example.App"), QStringLiteral("App"))};
    menu.setProfiles(profiles);
    // The same pointer means the row was kept, not replaced by an equal one.
    EXPECT_EQ(menu.checkBox(QStringLiteral("p0")), first);

    // The name and the enabled state are both visible in a row, so either change calls for new
    // rows. `first` must not be used after this, as its box may be gone.
    profiles[0].name = QStringLiteral("Renamed");
    profiles[1].isEnabled = false;
    menu.setProfiles(profiles);
    ASSERT_NE(menu.checkBox(QStringLiteral("p0")), nullptr);
    EXPECT_EQ(menu.checkBox(QStringLiteral("p0"))->text(), QStringLiteral("Renamed"));
    EXPECT_TRUE(menu.checkBox(QStringLiteral("p1"))->isChecked()) << "rows built late show the stored ticks";
    // A disabled profile is dimmed through the alpha of its text colour, while the box itself
    // stays usable.
    EXPECT_LT(menu.checkBox(QStringLiteral("p1"))->palette().color(QPalette::WindowText).alphaF(), 1.0);

    // Removes p2, the last of the three. Its box must go with it, and asking for it gives null.
    profiles.pop_back();
    menu.setProfiles(profiles);
    EXPECT_EQ(menu.checkBox(QStringLiteral("p2")), nullptr);
}

TEST_F(ExclusionMenuTest, unticking_removes_only_that_id_and_keeps_what_another_place_stored_meanwhile) {
    // "gone" belongs to no listed profile, so it has no box. It is here to show that clicks on
    // other boxes leave it in the set.
    SettingsStore::write(Keys::runningAppsExcludedProfileIds(), {QStringLiteral("p0"), QStringLiteral("gone")});
    RunningAppsProfileExclusionMenu menu(exclusionProfiles(3));
    ASSERT_TRUE(menu.checkBox(QStringLiteral("p0"))->isChecked());
    // Written elsewhere (a script, another window) after the row drew.
    SettingsStore::write(Keys::runningAppsExcludedProfileIds(),
                         {QStringLiteral("p0"), QStringLiteral("gone"), QStringLiteral("p2")});
    // No events are processed between the write and this check, so the box has to be up to date as
    // soon as it is asked for.
    EXPECT_TRUE(menu.checkBox(QStringLiteral("p2"))->isChecked()) << "follows the store";

    // The new set must be made from what is stored now, not from what the rows showed when they
    // were drawn. Otherwise p2 would be lost.
    menu.checkBox(QStringLiteral("p1"))->click();
    EXPECT_EQ(storedExclusions(),
              (std::set<QString>{QStringLiteral("p0"), QStringLiteral("p1"), QStringLiteral("p2"), "gone"}));
    menu.checkBox(QStringLiteral("p0"))->click();
    EXPECT_EQ(storedExclusions(), (std::set<QString>{QStringLiteral("p1"), QStringLiteral("p2"), "gone"}));
    // Three ids are stored, but "gone" is not listed, so the summary counts p1 and p2 only.
    EXPECT_EQ(menu.button().text(), QStringLiteral("2 Profiles"));
}

TEST_F(ExclusionMenuTest, a_disabled_profile_is_listed_dimmed_and_can_be_chosen) {
    RunningAppsProfileExclusionMenu menu({exclusionProfile("on"), exclusionProfile("off", false)});
    QCheckBox* off = menu.checkBox(QStringLiteral("off"));
    ASSERT_NE(off, nullptr);
    // The bound leaves some room for the exact shade, whereas the enabled profile must be fully
    // opaque.
    EXPECT_LT(off->palette().color(QPalette::WindowText).alphaF(), 0.6);
    EXPECT_DOUBLE_EQ(menu.checkBox(QStringLiteral("on"))->palette().color(QPalette::WindowText).alphaF(), 1.0);
    off->click();
    EXPECT_EQ(storedExclusions(), std::set<QString>{QStringLiteral("off")});
    EXPECT_EQ(menu.button().text(), QStringLiteral("1 Profile"));
}

TEST_F(ExclusionMenuTest, a_custom_icon_is_drawn_and_a_missing_one_falls_back_to_the_symbol) {
    QTemporaryDir folder;
    const QString red = folder.filePath(QStringLiteral("red.png"));
    // Larger than the 16 by 16 icon, so the picture has to be scaled down. A single colour keeps
    // its middle pixel exact after that.
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(red));
    DockProfile custom = exclusionProfile("custom");
    custom.customIconPath = red;
    DockProfile missing = exclusionProfile("missing");
    // A path in the same folder where no file was written.
    missing.customIconPath = folder.filePath(QStringLiteral("nothing.png"));
    RunningAppsProfileExclusionMenu menu({custom, missing, exclusionProfile("plain")});
    // Uses the size of the image it gets, since a pixmap may hold more pixels than asked for on a
    // high-density screen.
    const auto centre = [&menu](const char* id) {
        const QImage image = menu.checkBox(QLatin1String(id))->icon().pixmap(16, 16).toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    EXPECT_EQ(centre("custom"), QColor(Qt::red));
    const QImage missingIcon = menu.checkBox(QStringLiteral("missing"))->icon().pixmap(16, 16).toImage();
    const QImage plainIcon = menu.checkBox(QStringLiteral("plain"))->icon().pixmap(16, 16).toImage();
    // Compares every pixel with a profile that has no custom icon, so a blank icon in place of the
    // symbol would fail.
    EXPECT_EQ(missingIcon, plainIcon) << "the profile's symbol, as without a custom icon";
    EXPECT_NE(centre("missing"), QColor(Qt::red));
}

// The section of the Apps & Profiles page lists the manager's profiles and follows them.
TEST_F(ExclusionMenuTest, the_content_section_shows_the_row_among_the_running_app_options_over_every_profile) {
    platform::sim::SimDesktop desktop;
    DockProfileManager manager{desktop.platform()};
    SettingsStore::write(Keys::dockProfiles(), {exclusionProfile("a"), exclusionProfile("b", false)});
    // The manager was built before the profiles were written, so it has to load them again.
    manager.reloadStoredRecords();
    // The section is given no manager, so it is shared through this static pointer. The pointer
    // has to be cleared before `manager` goes out of scope.
    DockProfileManager::setShared(&manager);
    {
        // The inner scope destroys the section before the shared manager is taken away.
        DockContentSettingsSection content(nullptr, DockConfiguration{}, false);
        RunningAppsProfileExclusionMenu& menu = content.runningAppsExclusionMenu();
        EXPECT_TRUE(content.runningAppOptions().isAncestorOf(&menu));
        EXPECT_NE(menu.checkBox(QStringLiteral("b")), nullptr) << "disabled profiles are listed";
        // The new profile gets its id from the manager, which is why the box is looked up through
        // back().
        manager.createProfile(QStringLiteral("Third"), DockConfiguration{});
        EXPECT_EQ(manager.profiles().size(), 3u);
        EXPECT_NE(menu.checkBox(manager.profiles().back().id), nullptr);
    }
    DockProfileManager::setShared(nullptr);
}

} // namespace
} // namespace quayline
