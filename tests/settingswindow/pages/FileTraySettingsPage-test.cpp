/*
 * Opens the file tray settings page on a simulated desktop, works its controls and compares the
 * stored settings, the rows shown and, for kept files, the files on disk. Controls are looked up
 * by their string ids, and a value written straight to the store plays the part of another view
 * changing it. The pinned folder fixture extends the page fixture with temporary folders and a
 * chooser answered by the test, and the zone size fixture extends that one with parameters.
 * Settings that must be in force at opening are written before the page is created.
 */
#include "settingswindow/pages/FileTraySettingsPage.h"

#include "dock/cells/FileTrayOwnedFiles.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "model/ShelfKeys.h"
#include "model/ShelfPage.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/ShelfPagesSettingsSection.h"
#include "settingswindow/pages/ShelfWidgetsSettingsSection.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsListAddButton.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsToggle.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

class FileTraySettingsPageTest : public testing::Test {
protected:
    // The page goes while the desktop is alive, and the settle then runs what its destruction left
    // pending.
    ~FileTraySettingsPageTest() override {
        page.reset();
        desktop.settle();
    }
    FileTraySettingsPage& open(FileTrayPinnedFoldersSettingsSection::Services services = {}) {
        // The new page is built before the assignment destroys the old one, so a test that must
        // not have two at once resets the page first.
        page = std::make_unique<FileTraySettingsPage>(std::move(services));
        page->resize(760, 900);
        page->show();
        desktop.settle();
        return *page;
    }
    bool shows(const char* id) const { return page->showsRow(page->control(QLatin1String(id))); }
    // The cast gives null for an id that is not a switch and the result is dereferenced, so pass
    // ids of switches only.
    tunewell::SettingsToggle& toggle(const char* id) const {
        return *qobject_cast<tunewell::SettingsToggle*>(page->control(QLatin1String(id)));
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<FileTraySettingsPage> page;
};

TEST_F(FileTraySettingsPageTest, with_the_shelf_off_only_the_note_and_its_switch_show_and_all_come_back_on) {
    // Written before open(), so the page has to come up with its rows hidden and not merely hide
    // them on a change.
    SettingsStore::write(Keys::enableFileTray(), false);
    open();
    // The same ids are checked hidden with the shelf off and shown once it is on, so an id that
    // was never shown cannot pass unnoticed.
    const char* below[] = {"fileTray.scrollToOpen", "fileTray.sectionBackgrounds", "shelfPages.fileTray",
                           "openApps.overview",     "openApps.alignment",          "openApps.hidePinnedApps",
                           "fileTray.tapAction",    "fileTray.confirmTrash",       "fileTray.thumbnails",
                           "fileTray.persistItems", "fileTray.pinnedFolders",      "fileTray.airDropZone"};
    EXPECT_TRUE(shows("shelf.overview"));
    EXPECT_TRUE(shows("fileTray.enable"));
    for (const char* id : below)
        EXPECT_FALSE(shows(id)) << id;
    toggle("fileTray.enable").click();
    EXPECT_TRUE(SettingsStore::read(Keys::enableFileTray()));
    desktop.settle();
    for (const char* id : below)
        EXPECT_TRUE(shows(id)) << id;
}

// One switch of the page and the flag it writes.
struct ToggleCase {
    const char* id;
    // Called inside the test to get the key, so the table holds no key objects itself.
    const SettingsKey<bool>& (*key)();
};

void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.id;
}

class FileTrayToggleTest : public FileTraySettingsPageTest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(FileTrayToggleTest, writes_its_flag_and_shows_a_flag_written_elsewhere) {
    open();
    // Read from the store instead of assumed, so that the table can mix flags that start on with
    // flags that start off.
    const bool initial = SettingsStore::read(GetParam().key());
    tunewell::SettingsToggle& row = toggle(GetParam().id);
    EXPECT_EQ(row.isChecked(), initial);
    row.click();
    EXPECT_EQ(SettingsStore::read(GetParam().key()), !initial);
    // Goes round the switch on purpose: the page must notice the store change and turn the switch
    // back by itself.
    SettingsStore::write(GetParam().key(), initial);
    desktop.settle();
    EXPECT_EQ(row.isChecked(), initial);
}

INSTANTIATE_TEST_SUITE_P(Switches, FileTrayToggleTest,
                         testing::Values(ToggleCase{"fileTray.scrollToOpen", &Keys::enableScrollToOpenFileTray},
                                         ToggleCase{"fileTray.sectionBackgrounds", &Keys::fileTrayShowBackgrounds},
                                         ToggleCase{"openApps.hidePinnedApps", &Keys::hidePinnedAppsInOpenApps},
                                         ToggleCase{"fileTray.confirmTrash", &Keys::fileTrayConfirmTrash},
                                         ToggleCase{"fileTray.thumbnails", &Keys::fileTrayShowThumbnails},
                                         ToggleCase{"fileTray.airDropZone", &Keys::showAirDropZone}),
                         [](const auto& info) {
                             std::string name = info.param.id;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "fileTray.thumbnails" becomes "fileTray_thumbnails".
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_F(FileTraySettingsPageTest, the_widgets_section_follows_the_widgets_page_of_the_shelf) {
    open();
    QWidget* widgets = &page->shelfWidgets();
    EXPECT_FALSE(page->showsRow(widgets)) << "the Widgets page is off by default";
    toggle("shelfPages.widgets").click();
    desktop.settle();
    EXPECT_TRUE(page->showsRow(widgets));
    ASSERT_TRUE(SettingsStore::read(Keys::shelfPageList()));
    // The comparison includes the order: the page just turned on comes after the two that were on
    // already.
    EXPECT_EQ(enabledShelfPageKinds(),
              (std::vector<FooterZonePageKind>{FooterZonePageKind::fileTray, FooterZonePageKind::runningApps,
                                               FooterZonePageKind::widgets}));
    // The last page on stays on: here the widgets, with their section.
    for (const char* id : {"shelfPages.fileTray", "shelfPages.openApps", "shelfPages.widgets"})
        toggle(id).click();
    // The first two clicks leave widgets as the only page on, so the third click is refused and
    // the list still has one entry.
    desktop.settle();
    EXPECT_TRUE(page->showsRow(widgets));
    EXPECT_EQ(enabledShelfPageKinds(), std::vector<FooterZonePageKind>{FooterZonePageKind::widgets});
    // The order counts. With file tray on first, widgets is no longer the last page and may go
    // off; the other way round its click would be refused again.
    toggle("shelfPages.fileTray").click();
    toggle("shelfPages.widgets").click();
    desktop.settle();
    EXPECT_FALSE(page->showsRow(widgets));
    EXPECT_EQ(enabledShelfPageKinds(), std::vector<FooterZonePageKind>{FooterZonePageKind::fileTray});
    // The widgets section is hidden at this point, and its alignment picker must still write the
    // setting.
    page->shelfWidgets().alignment().choose(int(FooterRunningAppsAlignment::trailing));
    EXPECT_EQ(SettingsStore::read(Keys::shelfWidgetsAlignment()), FooterRunningAppsAlignment::trailing);
}

TEST_F(FileTraySettingsPageTest, a_page_switch_keeps_a_page_list_written_meanwhile) {
    open();
    // Another view turns the Widgets page on; the Open Apps switch flipped here then keeps it on.
    ShelfPagesSettingsSection::setPageEnabled(FooterZonePageKind::widgets, true);
    // The list is file tray, open apps and widgets by now, and the click takes out the middle one.
    // A switch that wrote back the list as it was on opening would lose widgets.
    toggle("shelfPages.openApps").click();
    EXPECT_EQ(enabledShelfPageKinds(),
              (std::vector<FooterZonePageKind>{FooterZonePageKind::fileTray, FooterZonePageKind::widgets}));
}

TEST_F(FileTraySettingsPageTest, the_reveal_choice_is_named_after_the_chosen_file_manager) {
    open({.revealTitle = [] { return QStringLiteral("Show in Nautilus"); }});
    EXPECT_EQ(page->tapAction().optionTexts(),
              (QStringList{QStringLiteral("Open"), QStringLiteral("Show in Nautilus")}));
    // The title differs with the file manager, but the choice is stored as the same enum value.
    page->tapAction().choose(int(FileTrayTapAction::showInFinder));
    EXPECT_EQ(SettingsStore::read(Keys::fileTrayTapAction()), FileTrayTapAction::showInFinder);
    // Without a service to name the file manager, the page opened next falls back to a general
    // title.
    page.reset();
    open();
    EXPECT_EQ(page->tapAction().optionTexts().last(), QStringLiteral("Show in File Manager"));
}

TEST_F(FileTraySettingsPageTest, opening_deletes_nothing_and_keep_files_moves_the_dropped_files_into_the_shelf) {
    // The tray is what acts on the Keep Files setting, so it has to exist before the switch is
    // clicked.
    FileTrayState tray(&desktop.platform());
    FileTrayStorage& storage = tray.storage();
    const QString drops = *trayDropsFolder(desktop.fileLocations());
    const QString shelf = trayShelfFolder(desktop.fileLocations());
    ASSERT_TRUE(QDir().mkpath(drops) && QDir().mkpath(shelf));
    // True only if the file opened and its one byte was written; the QFile closes as it leaves the
    // lambda, so the file is complete when the next step looks at it.
    const auto write = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    ASSERT_TRUE(write(drops + QStringLiteral("/note.txt")));
    ASSERT_TRUE(write(shelf + QStringLiteral("/stray.txt")));
    // note.txt becomes a tray item, while stray.txt is just a file in the shelf folder. That
    // difference decides which one survives the pruning.
    storage.addFile(FileItem::make(QUuid::createUuid(), QUrl::fromLocalFile(drops + QStringLiteral("/note.txt")),
                                   QDateTime::currentDateTimeUtc()));
    open();
    EXPECT_TRUE(QFileInfo::exists(shelf + QStringLiteral("/stray.txt"))) << "opening the page prunes nothing";
    EXPECT_TRUE(QFileInfo::exists(drops + QStringLiteral("/note.txt")));

    toggle("fileTray.persistItems").click();
    ASSERT_TRUE(SettingsStore::read(Keys::fileTrayPersistItems()));
    // The move need not be finished when click() returns, so the test waits for the old copy to
    // disappear before it looks at the results.
    EXPECT_TRUE(test::waitUntil([&] { return !QFileInfo::exists(drops + QStringLiteral("/note.txt")); }));
    ASSERT_EQ(storage.storedFiles().size(), 1);
    // The stored item has to point at the new place too; moving the file alone would leave the
    // tray with a dead link.
    EXPECT_TRUE(storage.storedFiles().front().originalURL.toLocalFile().startsWith(shelf));
    EXPECT_FALSE(QFileInfo::exists(shelf + QStringLiteral("/stray.txt"))) << "no tray item refers to it";
}

// Each flip of Keep Files After Restart is one change the tray applies: turned on, the dropped files move into the
// shelf folder, each once, and a file there that nothing refers to goes; turned off, the shelf folder stays as it is.
TEST_F(FileTraySettingsPageTest, each_keep_files_flip_applies_once_and_opening_applies_nothing) {
    FileTrayState tray(&desktop.platform());
    FileTrayStorage& storage = tray.storage();
    const QString drops = *trayDropsFolder(desktop.fileLocations());
    const QString shelf = trayShelfFolder(desktop.fileLocations());
    ASSERT_TRUE(QDir().mkpath(drops) && QDir().mkpath(shelf));
    const auto write = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    // The ASSERT leaves only this lambda, so a failed write is recorded but the test carries on.
    const auto drop = [&](const QString& name) {
        ASSERT_TRUE(write(drops + QLatin1Char('/') + name));
        storage.addFile(FileItem::make(QUuid::createUuid(), QUrl::fromLocalFile(drops + QLatin1Char('/') + name),
                                       QDateTime::currentDateTimeUtc()));
    };
    const QString stray = shelf + QStringLiteral("/stray.txt");
    int changes = 0;
    // Held in a variable for the whole test, because the connection below ends when this object is
    // destroyed.
    const auto persistence = SettingsStore::changes({&Keys::fileTrayPersistItems()}, false);
    QObject::connect(persistence.get(), &SettingsChanges::changed, [&] { ++changes; });
    int moves = 0;
    QObject::connect(&storage, &FileTrayStorage::storedFilesChanged, [&] { ++moves; });

    drop(QStringLiteral("first.txt"));
    // Adding the file may itself count as a change of the stored files, so the counter starts
    // again from zero.
    moves = 0;
    ASSERT_TRUE(write(stray));
    open();
    EXPECT_EQ(changes, 0) << "opening the page writes nothing";
    EXPECT_TRUE(QFileInfo::exists(stray)) << "nor prunes anything";

    // The setting starts off, so three clicks give on, off, on.
    const bool expected[] = {true, false, true};
    for (int flip = 0; flip < 3; ++flip) {
        SCOPED_TRACE(flip);
        // Dropped while the setting is off, so the third flip has exactly one file left to move;
        // first.txt has been in the shelf folder since the first flip.
        if (flip == 2) drop(QStringLiteral("second.txt"));
        moves = 0;
        // The first flip prunes the stray file, so it is written again for the second. That flip
        // leaves it alone, so the third finds it in place.
        ASSERT_TRUE(QFileInfo::exists(stray) || write(stray));
        toggle("fileTray.persistItems").click();
        ASSERT_EQ(SettingsStore::read(Keys::fileTrayPersistItems()), expected[flip]);
        // Off keeps the shelf folder as it is; on prunes it.
        EXPECT_TRUE(test::waitUntil(
            [&] { return changes == flip + 1 && QFileInfo::exists(stray) != expected[flip]; }));
        // The wait above ends as soon as the expected state is seen. Settling afterwards gives a
        // second, unwanted round time to show up in the counters.
        desktop.settle();
        EXPECT_EQ(changes, flip + 1);
        EXPECT_EQ(moves, expected[flip] ? 1 : 0) << "the dropped file moves in once, and only while on";
    }
    ASSERT_EQ(storage.storedFiles().size(), 2);
    for (const FileItem& item : storage.storedFiles())
        EXPECT_TRUE(item.originalURL.toLocalFile().startsWith(shelf)) << item.originalURL.toString().toStdString();
}

// ---- pinned folders ----

class PinnedFoldersTest : public FileTraySettingsPageTest {
protected:
    // Four folders, one more than can be pinned, so the limit can be tried with a folder that
    // really exists.
    PinnedFoldersTest() {
        for (const char* name : {"a", "b", "c", "d"})
            QDir(folders.path()).mkpath(QLatin1String(name));
    }
    QString folder(const char* name) const { return folders.path() + u'/' + QLatin1String(name); }
    FileTrayPinnedFoldersSettingsSection& section() {
        // The page is opened on first use, which lets a test write the pinned folders to the store
        // beforehand. The chooser reads `chosen` at each call, so the answer can change while the
        // page stays open.
        if (!page) open({.chooseFolder = [this]() -> std::optional<QString> { return chosen; }});
        return page->pinnedFolders();
    }
    std::vector<FileTrayPinnedFolder> stored() const { return SettingsStore::read(Keys::fileTrayPinnedFolders()); }
    void chooseAndAdd(const QString& path) {
        chosen = path;
        section().addFolder();
        desktop.settle();
    }

    QTemporaryDir folders;
    std::optional<QString> chosen;
};

TEST_F(PinnedFoldersTest, adds_up_to_three_folders_once_each_and_selects_the_one_added) {
    FileTrayPinnedFoldersSettingsSection& pinned = section();
    EXPECT_TRUE(pinned.addButton().isEnabled());
    EXPECT_EQ(pinned.placeholderText(), QStringLiteral("Add a folder to pin it beside the file tray"));
    chooseAndAdd(folder("a"));
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].path, folder("a"));
    EXPECT_EQ(stored()[0].displayName, QStringLiteral("a"));
    // A new folder has no cap stored, which the zone size picker shows as 0, unlimited.
    EXPECT_FALSE(stored()[0].maxZoneSlots);
    EXPECT_EQ(pinned.selectedFolderId(), stored()[0].id);
    chooseAndAdd(folder("b"));
    const QString second = stored()[1].id;
    // Folder b is selected when a is chosen again, so a refused duplicate that still moved the
    // selection would be caught.
    chooseAndAdd(folder("a"));
    EXPECT_EQ(stored().size(), 2u) << "the same path is pinned once";
    EXPECT_EQ(pinned.selectedFolderId(), second) << "and the selection stays";
    chooseAndAdd(folder("c"));
    EXPECT_FALSE(pinned.addButton().isEnabled());
    EXPECT_DOUBLE_EQ(static_cast<QGraphicsOpacityEffect*>(pinned.addButton().graphicsEffect())->opacity(), 0.4);
    EXPECT_EQ(pinned.addButton().toolTip(), QStringLiteral("Maximum of 3 pinned folders"));
    // addFolder() is called directly and so gets past the disabled button: the limit of three must
    // hold in the method as well.
    chooseAndAdd(folder("d"));
    EXPECT_EQ(stored().size(), 3u);
    chosen.reset();
}

TEST_F(PinnedFoldersTest, deleting_the_selected_folder_selects_the_first_left_and_the_last_leaves_none) {
    chooseAndAdd(folder("a"));
    chooseAndAdd(folder("b"));
    FileTrayPinnedFoldersSettingsSection& pinned = section();
    // Adding a folder selects it, so b at row 1 is the selected one that gets deleted next.
    ASSERT_EQ(pinned.selectedFolderId(), stored()[1].id);
    const QString first = stored()[0].id;
    pinned.deleteFolders({1});
    EXPECT_EQ(pinned.selectedFolderId(), first);
    // Moved behind a folder pinned meanwhile elsewhere, which the move keeps.
    std::vector<FileTrayPinnedFolder> meanwhile = stored();
    // Copied from the remaining folder and given its own id and path, so it counts as a different
    // entry.
    FileTrayPinnedFolder other = meanwhile[0];
    other.id = QStringLiteral("other");
    other.path = folder("c");
    meanwhile.push_back(other);
    SettingsStore::write(Keys::fileTrayPinnedFolders(), meanwhile);
    // Called straight after the write, with no settle between, so the move has to work on the list
    // as stored now. Destination 2 is counted before the removal: row 0 leaves, 2 less 1 is 1, and
    // "other" moves up to row 0.
    pinned.moveFolders({0}, 2);
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_EQ(stored()[0].id, QStringLiteral("other"));
    pinned.deleteFolders({0, 1});
    EXPECT_FALSE(pinned.selectedFolderId());
    EXPECT_EQ(pinned.placeholderText(), QStringLiteral("Add a folder to pin it beside the file tray"));
}

// A stored zone size and what the picker shows; a choice and what it stores.
struct ZoneCase {
    const char* label;
    // An absent value means no cap. The picker deals in plain numbers instead and uses 0 for
    // unlimited, so the two sides of a case have different types.
    std::optional<int> stored;
    int shown;
    int chosen;
    std::optional<int> written;
};

void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.label;
}

class ZoneSizeTest : public PinnedFoldersTest, public testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneSizeTest, reads_capped_and_writes_absent_for_unlimited) {
    FileTrayPinnedFolder pinned{.id = QStringLiteral("f"),
                                .path = folder("a"),
                                .displayName = QStringLiteral("a"),
                                .maxZoneSlots = GetParam().stored};
    // Must come before section(), whose first call opens the page, as the test relies on the
    // folder being there and selected at that moment.
    SettingsStore::write(Keys::fileTrayPinnedFolders(), std::vector<FileTrayPinnedFolder>{pinned});
    FileTrayPinnedFoldersSettingsSection& view = section();
    ASSERT_EQ(view.selectedFolderId(), QStringLiteral("f")) << "the first folder is selected on opening";
    ASSERT_NE(view.zoneSizePicker(), nullptr);
    EXPECT_EQ(view.zoneSizePicker()->selection().toInt(), GetParam().shown);
    view.zoneSizePicker()->choose(GetParam().chosen);
    EXPECT_EQ(stored()[0].maxZoneSlots, GetParam().written);
}

// Reading and writing are checked in one go. A stored 20 is shown as 12, and choosing 3 then
// stores 3; a stored -3 is shown as 0, and choosing 5 stores 5. Choosing 0 stores no value at all,
// not a zero.
INSTANTIATE_TEST_SUITE_P(Sizes, ZoneSizeTest,
                         testing::Values(ZoneCase{"unlimited_removes_the_cap", 4, 4, 0, std::nullopt},
                                         ZoneCase{"twelve_is_stored", std::nullopt, 0, 12, 12},
                                         ZoneCase{"twenty_reads_as_twelve", 20, 12, 3, 3},
                                         ZoneCase{"zero_reads_unlimited", 0, 0, 1, 1},
                                         ZoneCase{"negative_reads_unlimited", -3, 0, 5, 5}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PinnedFoldersTest, the_sort_of_the_selected_folder_is_kept_per_path) {
    chooseAndAdd(folder("a"));
    FileTrayPinnedFoldersSettingsSection& pinned = section();
    const QString path = folder("a");
    ASSERT_NE(pinned.sortOrderPicker(), nullptr);
    EXPECT_EQ(pinned.sortOrderPicker()->currentText(), QStringLiteral("Date Modified"));
    EXPECT_EQ(pinned.directionPicker()->currentText(), QStringLiteral("Descending"));
    // Takes the getter and not the box, so each pick asks the section for its current picker and
    // does not depend on one obtained before an earlier change.
    const auto pick = [&](QComboBox* (FileTrayPinnedFoldersSettingsSection::*picker)() const, const char* text) {
        QComboBox* box = (pinned.*picker)();
        const int index = box->findText(QLatin1String(text));
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
        // the signal is sent by hand to stand in for one.
        Q_EMIT box->activated(index);
        desktop.settle();
    };
    pick(&FileTrayPinnedFoldersSettingsSection::directionPicker, "Ascending");
    EXPECT_TRUE(SettingsStore::read(Keys::folderSortReversed()).at(path));
    // Direction and "None" are two separate flags, so picking a direction has to write both:
    // reversed as chosen, disabled as false.
    EXPECT_FALSE(SettingsStore::read(Keys::folderSortDisabled()).at(path));
    pick(&FileTrayPinnedFoldersSettingsSection::directionPicker, "None");
    EXPECT_TRUE(SettingsStore::read(Keys::folderSortDisabled()).at(path));
    EXPECT_EQ(pinned.directionPicker()->currentText(), QStringLiteral("None"));
    // Picked while the direction is "None", to show that choosing an order brings sorting back.
    pick(&FileTrayPinnedFoldersSettingsSection::sortOrderPicker, "Name");
    EXPECT_EQ(SettingsStore::read(Keys::folderSortOrders()).at(path), FolderSortOrder::name);
    EXPECT_EQ(pinned.directionPicker()->currentText(), QStringLiteral("Ascending")) << "a sort order turns sorting on";
    pick(&FileTrayPinnedFoldersSettingsSection::directionPicker, "Descending");
    // Reversed is false for Descending here under Name and was true for Ascending under Date
    // Modified, so the flag reads the same way for both orders.
    EXPECT_FALSE(SettingsStore::read(Keys::folderSortReversed()).at(path));
    EXPECT_FALSE(SettingsStore::read(Keys::folderSortDisabled()).at(path));
}

} // namespace
} // namespace quayline
