/*
 * Drives the profiles panel: the icon and background picture of the shown profile, the rows of the
 * profile list, the header with its switch, and the note about stored profiles that do not read. A
 * test acts through a control or through the manager, settles the simulated desktop, and then
 * compares the stored profile with what the controls and list rows show. Where a setting belongs
 * to one profile, "default" is checked as well, so that a write to the wrong profile is noticed.
 * In the list "default" is row 0 and "work" is row 1.
 */
#include "settingswindow/pages/DockProfilesPanel.h"

#include "AppsProfilesPageTest.h"
#include "kit/CustomIconPickerRow.h"
#include "kit/Dialogs.h"
#include "settingswindow/pages/BackgroundImageSettingsRows.h"
#include "settingswindow/pages/UnreadableEntriesNote.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Answers the custom icon's open panel once it is up with `path`.
void answerIconPanelWith(const QString& path) {
    // A zero timer fires once an event loop runs, so this is called before the click that opens
    // the panel and acts while the panel is up. The path is captured by value because this
    // function has returned by then.
    QTimer::singleShot(0, [path] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* panel = qobject_cast<QFileDialog*>(window); panel && panel->isVisible()) {
                panel->selectFile(path);
                // accept() is protected in QFileDialog, so it is invoked by name through the
                // meta-object.
                QMetaObject::invokeMethod(panel, "accept");
            }
    });
}

// The Apps & Profiles page showing "work".
class ProfilePictureRowsTest : public test::AppsProfilesPageTest {
protected:
    ProfilePictureRowsTest() { openWork(); }
    // The image panel is a static hook, and a test's answer may hold references to that test's
    // locals, so it is taken out before the next test.
    ~ProfilePictureRowsTest() override { Dialogs::setImagePanel(nullptr); }
    DockProfilesPanel& panel() const { return page->profilesPanel(); }
};

TEST_F(ProfilePictureRowsTest, a_chosen_icon_is_copied_for_the_shown_profile_alone_and_reset_takes_it_away) {
    CustomIconPickerRow* row = panel().profileCustomIconRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(tunewell::settingsSearchTargetOf(row), QStringLiteral("dock.profileCustomIcon"));
    EXPECT_EQ(row->configuredIconPath(), std::nullopt);
    const QString chosen = picture("mark.png");
    answerIconPanelWith(chosen);
    row->chooseButton().click();
    // The timer, the panel and its answer run through the event loop, so the test waits for the
    // stored path itself and does not count on one settle.
    ASSERT_TRUE(test::waitUntil([&] { return stored("work").customIconPath.has_value(); }));
    const QString copy = *stored("work").customIconPath;
    EXPECT_NE(copy, chosen) << "the profile keeps a copy of its own";
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(stored("default").customIconPath, std::nullopt);
    desktop.settle();
    EXPECT_EQ(row->configuredIconPath(), copy);

    // Another profile shown: its own (none); back on "work", its copy again.
    page->setProfileListSelection(QStringLiteral("default"));
    desktop.settle();
    EXPECT_EQ(row->configuredIconPath(), std::nullopt);
    page->setProfileListSelection(QStringLiteral("work"));
    desktop.settle();
    EXPECT_EQ(row->configuredIconPath(), copy);

    // No other profile holds this path, so a reset has two effects to check: the path leaves the
    // profile and the file leaves the disk.
    row->resetButton().click();
    desktop.settle();
    EXPECT_EQ(stored("work").customIconPath, std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(copy)) << "no profile uses the copy any more";
    EXPECT_EQ(row->configuredIconPath(), std::nullopt);
}

TEST_F(ProfilePictureRowsTest, the_background_picture_its_opacity_and_scale_are_the_shown_profiles) {
    BackgroundImageSettingsRows& rows = panel().backgroundImageRows();
    // isVisibleTo(page) asks whether the row would show if the page did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(rows.opacityRow().isVisibleTo(page.get())) << "no picture yet";
    const QString backdrop = picture("backdrop.png");
    // This function takes the dialog's place and answers at once. It receives the request, which
    // lets the message be checked too.
    Dialogs::setImagePanel([&backdrop](const Dialogs::ImageRequest& request) {
        EXPECT_EQ(request.message, QStringLiteral("Select an image for the dock background"));
        return std::optional<QString>(backdrop);
    });
    rows.chooseButton().click();
    desktop.settle();
    // Unlike the profile's icon, the background is not copied: the stored path is the chosen one.
    EXPECT_EQ(stored("work").backgroundImagePath, backdrop) << "the picture is used where it is";
    EXPECT_EQ(stored("default").backgroundImagePath, std::nullopt);
    ASSERT_TRUE(rows.opacityRow().isVisibleTo(page.get()));
    EXPECT_EQ(rows.opacityText(), QStringLiteral("30%"));

    // The slider ends are used so that the test need not know the slider's steps. The ends must
    // map onto the limits of the stored range without a rounding error beyond what
    // EXPECT_DOUBLE_EQ allows.
    rows.opacitySlider().setValue(rows.opacitySlider().maximum());
    rows.scaleSlider().setValue(rows.scaleSlider().minimum());
    desktop.settle();
    EXPECT_DOUBLE_EQ(stored("work").backgroundImageOpacity, BackgroundImageSettingsRows::opacityMaximum);
    EXPECT_DOUBLE_EQ(stored("work").backgroundImageScale, BackgroundImageSettingsRows::scaleMinimum);
    // 0.3 is the starting value that read as "30%" above; moving the sliders for "work" must leave
    // it alone here.
    EXPECT_DOUBLE_EQ(stored("default").backgroundImageOpacity, 0.3);

    // Changed elsewhere (a profile import, a script): the rows show the stored value.
    manager.setBackgroundImageOpacity(QStringLiteral("work"), 0.5);
    desktop.settle();
    EXPECT_EQ(rows.opacityText(), QStringLiteral("50%"));
    page->setProfileListSelection(QStringLiteral("default"));
    desktop.settle();
    // "default" has no picture, so the row hides although "work" still has one.
    EXPECT_FALSE(rows.opacityRow().isVisibleTo(page.get()));

    page->setProfileListSelection(QStringLiteral("work"));
    desktop.settle();
    static_cast<QAbstractButton&>(rows.clearButton()).click();
    desktop.settle();
    EXPECT_EQ(stored("work").backgroundImagePath, std::nullopt);
    EXPECT_DOUBLE_EQ(stored("work").backgroundImageOpacity, 0.5) << "forgetting the picture keeps its opacity";
}

// ---- The profile list's rows: the item count under the name, the profile's icon, half opacity while off.

struct CountCase {
    // Also the generated test's name, so it may hold just letters, digits and underscores.
    const char* label;
    std::vector<DockItem> items;
    const char* text;
};

// The page fixture is a test class already, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second ::testing::Test base.
class ProfileRowCountTest : public test::AppsProfilesPageTest, public ::testing::WithParamInterface<CountCase> {};

// The row and the "Pinned Items" row count what the pinned items editor lists: everything but the boundaries.
TEST_P(ProfileRowCountTest, the_row_and_the_pinned_items_row_read_the_count) {
    openWork(GetParam().items);
    DockProfilesPanel& panel = page->profilesPanel();
    QListWidgetItem* row = panel.profileList().item(1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(), u"Work");
    EXPECT_EQ(row->data(DockProfilesPanel::profileSubtitleRole).toString(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(panel.pinnedItemsRow().description(), QString::fromUtf8(GetParam().text));
    // "default" stays empty whatever the case pins in "work", so its row is the fixed
    // countercheck.
    EXPECT_EQ(panel.profileList().item(0)->data(DockProfilesPanel::profileSubtitleRole).toString(), u"No items pinned");
}

const DockItem countedApp = DockItem::app(QStringLiteral("org.example.A"), QStringLiteral("A"));

// markers_count stores four items: an app, a boundary, a separator and the running apps marker.
// Leaving out the boundary gives "3 items". only_boundaries stores two and still reads "No items
// pinned", so the count is taken first and the wording chosen from it.
INSTANTIATE_TEST_SUITE_P(
    Counts, ProfileRowCountTest,
    ::testing::Values(CountCase{"none", {}, "No items pinned"}, CountCase{"one", {countedApp}, "1 item"},
                      CountCase{"only_boundaries",
                                {DockItem::zoneBoundary(DockZoneEdge::leading),
                                 DockItem::zoneBoundary(DockZoneEdge::trailing)},
                                "No items pinned"},
                      CountCase{"markers_count",
                                {countedApp, DockItem::zoneBoundary(DockZoneEdge::leading),
                                 DockItem::separator(QStringLiteral("s")), DockItem::runningAppsAnchor()},
                                "3 items"}),
    [](const auto& info) { return std::string(info.param.label); });

class ProfileRowLookTest : public test::AppsProfilesPageTest {
protected:
    // Fetched on each call, since a rebuild of the list would leave a kept item pointer dangling.
    QListWidgetItem& workRow() const { return *page->profilesPanel().profileList().item(1); }
    double opacity() const { return workRow().data(DockProfilesPanel::profileOpacityRole).toDouble(); }
    QString symbol() const { return workRow().data(DockProfilesPanel::profileSymbolRole).toString(); }
};

TEST_F(ProfileRowLookTest, a_disabled_profile_is_drawn_at_half_opacity_until_enabled_again) {
    openWork();
    EXPECT_EQ(opacity(), 1.0);
    const int builds = page->profilesPanel().profileListBuilds();
    manager.toggleProfileEnabled(QStringLiteral("work"));
    desktop.settle();
    EXPECT_EQ(opacity(), DockProfilesPanel::disabledProfileOpacity);
    EXPECT_EQ(page->profilesPanel().profileList().item(0)->data(DockProfilesPanel::profileOpacityRole).toDouble(), 1.0);
    // The others' rows are kept: only the changed one is drawn again.
    EXPECT_EQ(page->profilesPanel().profileListBuilds(), builds);
    manager.toggleProfileEnabled(QStringLiteral("work"));
    desktop.settle();
    EXPECT_EQ(opacity(), 1.0);
}

TEST_F(ProfileRowLookTest, the_rows_fit_inside_the_lists_frame_without_a_sideways_scroll_bar) {
    openWork();
    QListWidget& list = page->profilesPanel().profileList();
    // The viewport has a usable width once the list is laid out. Measured earlier, the rows'
    // rectangles would say nothing about the frame.
    ASSERT_TRUE(test::waitUntil([&] { return list.isVisible() && list.viewport()->width() > 0; }));
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    for (int row = 0; row < list.count(); ++row)
        EXPECT_LE(list.visualItemRect(list.item(row)).right(), list.viewport()->rect().right()) << row;
}

// The custom image shows stretched to the icon's square; a file that cannot be read shows the symbol.
TEST_F(ProfileRowLookTest, the_icon_is_the_custom_image_else_the_profiles_symbol) {
    openWork();
    EXPECT_EQ(symbol(), u"square.grid.2x2");
    manager.setProfileIcon(QStringLiteral("work"), QStringLiteral("star"));
    desktop.settle();
    EXPECT_EQ(symbol(), u"star");
    EXPECT_FALSE(workRow().icon().isNull());

    manager.setProfileCustomIcon(QStringLiteral("work"), picture("work.png"));
    desktop.settle();
    // An empty symbol tells the row to draw the image. The star stays in the profile and returns
    // below, when the file is not there.
    EXPECT_EQ(symbol(), QString());
    // The middle pixel lies away from the icon's edges, so it should carry the picture's colour
    // unblended.
    const QImage drawn = workRow().icon().pixmap(22, 22).toImage();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::magenta));

    // Written straight to the store to plant a path with no file behind it. Index 1 is "work".
    std::vector<DockProfile> profiles = SettingsStore::read(SettingsKeys::dockProfiles());
    profiles[1].customIconPath = pictures.filePath(QStringLiteral("missing.png"));
    SettingsStore::write(SettingsKeys::dockProfiles(), profiles);
    desktop.settle();
    EXPECT_EQ(symbol(), u"star");
}

// ---- The header: symbol, name over "Dock profile", "Rename" and the switch that shows the profile in the switcher.

class ProfileHeaderTest : public test::AppsProfilesPageTest {
protected:
    ProfileHeaderTest() { openWork(); }
    DockProfilesPanel& panel() const { return page->profilesPanel(); }
    tunewell::SettingsSwitch& enabled() const { return panel().enabledSwitch(); }
    double workOpacity() const {
        return panel().profileList().item(1)->data(DockProfilesPanel::profileOpacityRole).toDouble();
    }
};

TEST_F(ProfileHeaderTest, reads_the_name_over_dock_profile_beside_rename_and_the_switch) {
    EXPECT_EQ(panel().profileName().text(), u"Work");
    EXPECT_EQ(panel().profileSubtitle().text(), u"Dock profile");
    EXPECT_TRUE(panel().profileSubtitle().isVisibleTo(page.get()));
    EXPECT_EQ(panel().renameButton().text(), u"Rename");
    EXPECT_EQ(enabled().toolTip(), u"Show this profile in the dock switcher");
    EXPECT_TRUE(enabled().isVisibleTo(page.get()));
    EXPECT_TRUE(enabled().isChecked());
}

// A profile switched off elsewhere (the dock's menu, a script) is switched back on here, and the row follows.
TEST_F(ProfileHeaderTest, a_disabled_profile_is_switched_back_on_from_the_header) {
    manager.toggleProfileEnabled(QStringLiteral("work"));
    desktop.settle();
    EXPECT_FALSE(enabled().isChecked()) << "the switch follows the stored flag";
    EXPECT_EQ(workOpacity(), DockProfilesPanel::disabledProfileOpacity);

    // The click takes the user's whole path: switch, manager, stored profile, and back to the
    // switch and the list row.
    enabled().click();
    desktop.settle();
    EXPECT_TRUE(stored("work").isEnabled);
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::dockProfiles())[1].isEnabled) << "written to the preferences";
    EXPECT_TRUE(enabled().isChecked());
    EXPECT_EQ(workOpacity(), 1.0);
    EXPECT_TRUE(stored("default").isEnabled) << "only the shown profile changes";
}

// Even the active profile can be switched off: "default" becomes active, and the switch shows the stored flag.
TEST_F(ProfileHeaderTest, switching_off_the_active_profile_makes_default_active) {
    // Which profile is active and which one the panel shows are separate things. "work" is already
    // shown; it has to be made active as well for the fallback to come into play.
    manager.selectProfile(QStringLiteral("work"));
    desktop.settle();
    enabled().click();
    desktop.settle();
    EXPECT_FALSE(stored("work").isEnabled);
    EXPECT_FALSE(enabled().isChecked());
    EXPECT_EQ(workOpacity(), DockProfilesPanel::disabledProfileOpacity);
    EXPECT_EQ(manager.activeProfileId(), u"default");

    // "default" became active, but the panel still shows "work", so the list selection is moved by
    // hand.
    page->setProfileListSelection(QStringLiteral("default"));
    desktop.settle();
    EXPECT_EQ(panel().profileName().text(), u"Default");
    EXPECT_TRUE(enabled().isChecked()) << "the switch shows the profile now shown";
}

// A stored profile the dock cannot read is not listed: the list says how many it left out, while the file keeps it.
TEST_F(ProfilePictureRowsTest, a_stored_profile_that_does_not_read_is_counted_under_the_list) {
    // Gives the text of the single note, or a marker with the number found, so a missing or
    // doubled note fails the comparison with a readable value instead of crashing. An empty text
    // means there is nothing to report.
    const auto note = [&] {
        const QList<UnreadableEntriesNote*> notes = page->findChildren<UnreadableEntriesNote*>();
        return notes.size() == 1 ? notes.front()->text() : QStringLiteral("<%1 notes>").arg(notes.size());
    };
    EXPECT_EQ(note(), QString());
    // Well-formed JSON whose name is a number instead of a string: it can be stored, but it does
    // not read as a profile.
    const platform::PlistValue unreadable(
        QStringLiteral(R"({"id":"bad","name":5,"configuration":{"pinnedItems":[]}})"));
    // The raw stored array is used because a decoded DockProfile could not carry such an entry.
    platform::PlistValue::Array stored = *SettingsStore::readStored(SettingsKeys::dockProfiles())->array();
    stored.push_back(unreadable);
    SettingsStore::domain()->setValue(SettingsKeys::dockProfiles().name(), stored);
    desktop.settle();
    EXPECT_TRUE(note().startsWith(QLatin1String("1 stored profile cannot be read."))) << note().toStdString();
    EXPECT_EQ(panel().profileList().count(), 2);

    // A rename writes the stored list anew, and the entry that was not understood has to come
    // through unchanged and still last.
    manager.renameProfile(QStringLiteral("work"), QStringLiteral("Office"));
    EXPECT_EQ(SettingsStore::readStored(SettingsKeys::dockProfiles())->array()->back(), unreadable);
    // This array dates from before the rename, so writing it back also restores the name "Work";
    // the check that follows concerns the note alone.
    stored.pop_back();
    SettingsStore::domain()->setValue(SettingsKeys::dockProfiles().name(), stored);
    desktop.settle();
    EXPECT_EQ(note(), QString());
}

} // namespace
} // namespace quayline
