/*
 * Checks the settings row that links apps to a dock profile, the sheet that manages those links,
 * and the loading of app pictures in the sheet. Edits travel in a loop: a button calls one of the
 * picker's actions, the fixture changes its own profile and hands it back through setProfile(),
 * and the row and sheet then show the new list. The picture test stands apart and builds the sheet
 * directly, with a desktop entry written to the simulated data folder.
 */
#include "settingswindow/RovOzuviLinkedAppPicker.h"

#include "model/DesktopEntryIcons.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "settingswindow/LinkedAppRow.h"
#include "settingswindow/RovOzuviLinkedAppsSheet.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSheet.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

namespace quayline {
namespace {

// Collects push buttons at any depth below the row, in the order findChildren returns them, so the
// comparisons check the order as well as the wording.
QStringList buttonTitles(const QWidget* row) {
    QStringList titles;
    for (const QPushButton* button : row->findChildren<QPushButton*>())
        titles << button->text();
    return titles;
}

// The profile page's part: the actions edit the profile and hand it back to the picker.
class RovOzuviLinkedAppPickerTest : public testing::Test {
protected:
    // The actions capture this and use picker, which is not yet assigned while they are being
    // created. That works because they run later, when a test clicks a button.
    RovOzuviLinkedAppPickerTest() {
        profile.id = QStringLiteral("w");
        profile.name = QStringLiteral("Work");
        picker = std::make_unique<RovOzuviLinkedAppPicker>(
            desktop.platform(), profile,
            RovOzuviLinkedAppPicker::Actions{[this] { ++addRequests; },
                                             [this](const QString& bundleId) {
                                                 profile.linkedAppBundleIds.removeAll(bundleId);
                                                 picker->setProfile(profile);
                                             },
                                             [this] {
                                                 profile.linkedAppBundleIds.clear();
                                                 picker->setProfile(profile);
                                             }});
    }
    // Replaces the whole list instead of adding to it, then lets queued events run so that the
    // row's text and buttons are up to date.
    void link(QStringList bundleIds) {
        profile.linkedAppBundleIds = bundleIds;
        picker->setProfile(profile);
        QCoreApplication::processEvents();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockProfile profile;
    int addRequests = 0;
    // Held by pointer because the profile needs its id and name before the picker is built from
    // it. Declared last, it is destroyed before the desktop and the profile.
    std::unique_ptr<RovOzuviLinkedAppPicker> picker;
};

TEST_F(RovOzuviLinkedAppPickerTest, summary_and_buttons_follow_the_number_of_linked_apps) {
    EXPECT_EQ(picker->row()->title(), QStringLiteral("RovOzuvi"));
    EXPECT_EQ(picker->row()->description(),
              QStringLiteral("Auto-activate this dock profile when linked apps are focused"));
    EXPECT_EQ(buttonTitles(picker->row()), QStringList{"Choose App..."});

    // Not installed: the bundle identifier stands for the name.
    link({QStringLiteral("org.example.absent")});
    EXPECT_EQ(picker->row()->description(), QStringLiteral("Linked to org.example.absent"));

    // From two apps on, the summary gives a count instead of a name.
    link({QStringLiteral("org.example.absent"), QStringLiteral("org.example.other")});
    EXPECT_EQ(picker->row()->description(), QStringLiteral("Linked to 2 apps"));
    EXPECT_EQ(buttonTitles(picker->row()), (QStringList{"Add Apps...", "Manage"}));

    // The front button is "Add Apps...". It only asks for apps to be added, so the request counter
    // goes up while the list stays as it was.
    picker->row()->findChildren<QPushButton*>().front()->click();
    EXPECT_EQ(addRequests, 1);
}

TEST_F(RovOzuviLinkedAppPickerTest, removing_the_last_app_in_the_sheet_leaves_it_open_on_the_empty_state) {
    link({QStringLiteral("org.example.absent"), QStringLiteral("org.example.other")});
    picker->row()->findChildren<QPushButton*>().back()->click(); // "Manage"
    ASSERT_TRUE(picker->isManagingLinkedApps());
    ASSERT_TRUE(picker->sheet());
    EXPECT_EQ(picker->sheet()->title(), QStringLiteral("Linked Apps"));
    EXPECT_GE(picker->sheet()->minimumWidth(), 380);
    EXPECT_GE(picker->sheet()->minimumHeight(), 360);

    // This pointer is used to the end of the test, so the sheet's content has to survive each
    // profile update while its rows change.
    RovOzuviLinkedAppsSheet* sheet = picker->sheetContent();
    ASSERT_EQ(sheet->rows().size(), 2);
    EXPECT_EQ(sheet->rows()[0]->displayedName(), QStringLiteral("org.example.absent"));
    EXPECT_EQ(sheet->rows()[0]->removeButton()->accessibleName(), QStringLiteral("Remove org.example.absent"));
    EXPECT_TRUE(sheet->clearAllButton()->isVisibleTo(sheet));

    sheet->rows()[0]->removeButton()->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(sheet->rows().size(), 1);
    // The rows are fetched again after the first removal: index 0 now means org.example.other,
    // which was at index 1 before.
    sheet->rows()[0]->removeButton()->click();
    QCoreApplication::processEvents();

    EXPECT_TRUE(profile.linkedAppBundleIds.isEmpty());
    EXPECT_TRUE(picker->sheet());
    EXPECT_TRUE(sheet->showsEmptyState());
    // isVisibleTo() tells whether the button would show if the sheet did, so the answer does not
    // depend on a window being on screen.
    EXPECT_FALSE(sheet->clearAllButton()->isVisibleTo(sheet));

    static_cast<QPushButton*>(sheet->doneButton())->click();
    EXPECT_FALSE(picker->isManagingLinkedApps());
}

TEST_F(RovOzuviLinkedAppPickerTest, clear_all_empties_the_list_without_asking) {
    link({QStringLiteral("org.example.absent"), QStringLiteral("org.example.other")});
    // Opens the sheet without going through the "Manage" button. The single click that follows
    // must be enough to empty the list.
    picker->setManagingLinkedApps(true);
    static_cast<QPushButton*>(picker->sheetContent()->clearAllButton())->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(profile.linkedAppBundleIds.isEmpty());
    EXPECT_TRUE(picker->sheetContent()->showsEmptyState());
}

// App pictures come from entries read in the background: a row first shows the stand-in, then the app's own picture.
TEST(RovOzuviLinkedAppsSheetTest, a_row_shows_the_apps_own_picture_once_its_entry_is_read) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DesktopEntryIcons::clear();
    DockItemIconPresentation::clearImageCache();
    DockProfileManager profiles(desktop.platform());
    DockProfileManager::setShared(&profiles);
    // The shared pointer refers to a local object. The guard is declared after it and so runs
    // first on leaving, also when an ASSERT returns early, and no dangling pointer is left for
    // later tests.
    const auto unshare = qScopeGuard([] {
        DockProfileManager::setShared(nullptr);
        DesktopEntryIcons::clear();
    });
    const QString folder = desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
    QDir().mkpath(folder);
    QImage red(64, 64, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder + QStringLiteral("/red.png")));
    // The file name is the bundle identifier plus ".desktop", which ties the entry to the id given
    // to the sheet below. Its Icon line holds an absolute path, so no icon theme is involved.
    QFile entry(folder + QStringLiteral("/org.example.Red.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Red\nExec=true\nIcon=" + folder.toUtf8() + "/red.png\n");
    entry.close();

    RovOzuviLinkedAppsSheet sheet(desktop.platform(), {QStringLiteral("org.example.Red")}, {}, {}, {});
    // Samples one pixel inside the solid red picture. When there is not exactly one row it returns
    // an invalid colour, which never equals red, so the wait below goes on instead of indexing an
    // empty list.
    const auto shown = [&] {
        const QList<LinkedAppRow*> rows = sheet.rows();
        return rows.size() == 1 ? rows[0]->info().icon.pixelColor(32, 32) : QColor();
    };
    EXPECT_NE(shown(), QColor(Qt::red)) << "the stand-in while the entry is read";
    EXPECT_TRUE(test::waitUntil([&] { return shown() == QColor(Qt::red); }));
}

} // namespace
} // namespace quayline
