/*
 * Checks which rows the action panels for tray files, pinned dock items and the Trash offer, what
 * triggering a row does, and whether the rows are really drawn. A base fixture supplies a
 * simulated desktop, a tray, recorded alerts and a file manager that notes its calls. A test
 * builds a panel from an input struct, finds a row by its title, triggers it and compares what the
 * desktop, the tray storage and the callbacks recorded. These records add up during a test, so
 * some steps clear them before the next action. Parameterised suites tabulate the rows, and other
 * tests re-enter a confirmation while it is still open.
 */
#include "../../kit/PanelRender.h"
#include "dock/cells/FileTrayOwnedFiles.h"
#include "dock/cells/FileTrayState.h"
#include "kit/DrawerActionRow.h"
#include "panels/action/FileTrayActionsPanel.h"
#include "panels/action/FileTrayBulkActionsPanel.h"
#include "panels/action/PanelFileManager.h"
#include "panels/action/PinnedItemActionsPanel.h"
#include "panels/action/TrashActionsPanel.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimPasteboard.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/RecordedAlerts.h"
#include "support/TemporarySettingsStore.h"

#include <QDir>
#include <QFile>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::sim::SimFileViewer;
using Request = SimFileViewer::Request;

// A sim desktop with a tray, a recorded file manager and alerts that answer as the test says.
class FileActionPanelTest : public ::testing::Test {
protected:
    // The installed functions belong to no single panel and capture this fixture, so TearDown has
    // to replace them before the fixture is destroyed. The title given here is the "Show in Files"
    // that the row tables expect.
    void SetUp() override {
        PanelFileManager::install({.revealTitle = [] { return QStringLiteral("Show in Files"); },
                                   .reveal = [this](const QUrl& url) { revealed << url; },
                                   .openTrash = [this] { ++trashOpened; }});
    }
    void TearDown() override { PanelFileManager::install({}); }

    // Creates missing parent folders and empties a file that already exists. The path comes back
    // even when opening fails, because gtest's ASSERT macros cannot be used in a function that
    // returns a value; the failure is recorded all the same.
    QString makeFile(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return path;
    }
    QString outsideFile(const QString& name) { return makeFile(desktop.fileLocations().homeDirectory() + u'/' + name); }
    // What makes a file the tray's own copy is its place: this one lies in the tray's drops
    // folder, while outsideFile() puts the same content under the home directory.
    QString trayCopy(const QString& name) { return makeFile(*trayDropsFolder(desktop.fileLocations()) + u'/' + name); }
    // Each call draws a new id, so two items made for the same URL are different items to the
    // tray.
    FileItem item(const QUrl& url) { return FileItem{QUuid::createUuid(), url, QDateTime::currentDateTimeUtc(), 1}; }
    // Appends at the end, so tray order is the order of the calls. The same item is returned so
    // that a test can later compare it or hand it to a panel.
    FileItem pinItem(const FileItem& file) {
        QList<FileItem> files = tray.storage().storedFiles();
        files.append(file);
        tray.storage().setStoredFiles(files);
        return file;
    }

    // A destructive row gets a "!" in front, so one string comparison checks title, order and
    // destructive style together.
    static QStringList titles(const std::vector<DrawerActionRow*>& rows) {
        QStringList out;
        for (const DrawerActionRow* row : rows)
            out << (row->isDestructive() ? QStringLiteral("!") : QString()) + row->title();
        return out;
    }
    // The title must match exactly, including a count such as "Trash All (3)". A title that is not
    // there is reported as a test failure.
    static DrawerActionRow* rowTitled(const std::vector<DrawerActionRow*>& rows, const QString& title) {
        for (DrawerActionRow* row : rows)
            if (row->title() == title) return row;
        ADD_FAILURE() << "no row " << title.toStdString();
        return nullptr;
    }
    // Gives the kinds of request in the order they came, without their URLs.
    std::vector<Request> requests() const {
        std::vector<Request> out;
        for (const SimFileViewer::Call& call : desktop.fileViewer().calls())
            out.push_back(call.request);
        return out;
    }

    // Declared before the tray, which keeps a pointer to this desktop's platform: the tray is
    // built after it and destroyed before it.
    platform::sim::SimDesktop desktop;
    test::TemporarySettingsStore store;
    FileTrayState tray{&desktop.platform()};
    int dismissed = 0;
    int trashOpened = 0;
    test::RecordedAlerts recorded;
    // This and the next two members are references into the recorder, so they must be declared
    // after it. Setting answer decides how the next alert is closed; texts read "title|message"
    // and buttons "first|second".
    bool& answer = recorded.answer;
    QStringList& alerts = recorded.texts;
    QStringList& alertButtons = recorded.buttons;
    QList<QUrl> revealed;
};

// ---- the file tray panel ----

enum class TrayItemKind { outsideFile, trayCopy, webLink, otherHostsFile };

// One kind of tray item and the rows expected for it, in the order the panel shows them.
struct TrayRowsCase {
    const char* name;
    TrayItemKind kind;
    bool allowsRemoveFromTray;
    QStringList rows; // "!" marks a destructive row
};

class FileTrayRowsTest : public FileActionPanelTest, public ::testing::WithParamInterface<TrayRowsCase> {};

TEST_P(FileTrayRowsTest, shows_the_rows_of_its_item) {
    QUrl url;
    switch (GetParam().kind) {
    case TrayItemKind::outsideFile:
        url = QUrl::fromLocalFile(outsideFile("a.txt"));
        break;
    case TrayItemKind::trayCopy:
        url = QUrl::fromLocalFile(trayCopy("a.txt"));
        break;
    case TrayItemKind::webLink:
        url = QUrl("https://example.org/a");
        break;
    case TrayItemKind::otherHostsFile:
        // outsideFile() really creates a file at this path on the local machine, so the URL's host
        // is the one thing that tells the two apart.
        url = QUrl("file://elsewhere.example" + outsideFile("a.txt"));
        break;
    }
    // The last input says whether the item may leave the tray from this panel. Tests that omit it
    // still find "Remove from Tray", so it is on unless switched off.
    FileTrayActionsPanel panel(desktop.platform(), {{}, item(url), &tray, [] {}, GetParam().allowsRemoveFromTray});
    EXPECT_EQ(titles(panel.rows()), GetParam().rows);
}

// The tray's own copy has no "Show in Files", and an item that is not a local file has no path,
// file or Trash rows. Without permission to remove from the tray the last row alone is missing;
// moving to the Trash stays possible.
INSTANTIATE_TEST_SUITE_P(
    Items, FileTrayRowsTest,
    ::testing::Values(
        TrayRowsCase{
            "DroppedFromElsewhere",
            TrayItemKind::outsideFile,
            true,
            {"Open", "Show in Files", "AirDrop", "Copy Path", "Copy File", "!Move to Trash", "!Remove from Tray"}},
        TrayRowsCase{"TraysOwnCopy",
                     TrayItemKind::trayCopy,
                     true,
                     {"Open", "AirDrop", "Copy Path", "Copy File", "!Move to Trash", "!Remove from Tray"}},
        TrayRowsCase{
            "WebLink", TrayItemKind::webLink, true, {"Open Link", "AirDrop", "Copy Link", "!Remove from Tray"}},
        // Its path names no file of this machine, however alike a local one it reads.
        TrayRowsCase{"OtherHostsFile",
                     TrayItemKind::otherHostsFile,
                     true,
                     {"Open Link", "AirDrop", "Copy Link", "!Remove from Tray"}},
        TrayRowsCase{"PinnedFolderFile",
                     TrayItemKind::outsideFile,
                     false,
                     {"Open", "Show in Files", "AirDrop", "Copy Path", "Copy File", "!Move to Trash"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileActionPanelTest, copy_rows_put_the_plain_path_the_file_or_the_link_on_the_clipboard_and_close) {
    const QString path = outsideFile("report one.txt");
    // The dismiss callback counts and does not destroy the panel, so several rows of one panel can
    // be triggered in turn.
    FileTrayActionsPanel file(desktop.platform(),
                              {{}, item(QUrl::fromLocalFile(path)), &tray, [this] { ++dismissed; }});
    rowTitled(file.rows(), "Copy Path")->trigger();
    EXPECT_EQ(desktop.pasteboard().text(), path) << "the path itself, not a URL";
    // Each copy replaces what was there before: the path leaves no URLs behind, and the file
    // copied next leaves no text.
    EXPECT_TRUE(desktop.pasteboard().urls().isEmpty());
    rowTitled(file.rows(), "Copy File")->trigger();
    EXPECT_EQ(desktop.pasteboard().urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_FALSE(desktop.pasteboard().text());
    EXPECT_EQ(dismissed, 2);

    FileTrayActionsPanel link(desktop.platform(), {{}, item(QUrl("https://example.org/a b")), &tray, [] {}});
    rowTitled(link.rows(), "Copy Link")->trigger();
    // A link is copied in its encoded form, so the space becomes %20, while the file path above
    // keeps its space.
    EXPECT_EQ(desktop.pasteboard().text(), "https://example.org/a%20b");
}

TEST_F(FileActionPanelTest, open_reveal_and_share_reach_the_desktop_and_close) {
    const QUrl url = QUrl::fromLocalFile(outsideFile("a.txt"));
    const FileItem shown = item(url);
    FileTrayActionsPanel panel(desktop.platform(), {{}, shown, &tray, [this] { ++dismissed; }});
    rowTitled(panel.rows(), "Open")->trigger();
    rowTitled(panel.rows(), "Show in Files")->trigger();
    rowTitled(panel.rows(), "AirDrop")->trigger();
    // Two requests for three rows: "Show in Files" goes through the installed file manager and
    // shows up in revealed instead.
    EXPECT_EQ(requests(), (std::vector<Request>{Request::openWithDefaultApplication, Request::shareWithNearbyDevices}));
    EXPECT_EQ(revealed, QList<QUrl>{url});
    EXPECT_EQ(dismissed, 3);

    // A share app that is installed takes the file instead.
    desktop.fileViewer().installApplication({"org.example.Mail", "/apps/mail.desktop", "Mail"});
    // The panel was built before these settings were written, yet its existing row must follow
    // them, so the share target has to be looked up at the click.
    SettingsStore::write(SettingsKeys::fileTrayShareTarget(), FileTrayShareTarget::customApp);
    SettingsStore::write(SettingsKeys::fileTrayShareAppBundleId(), QStringLiteral("org.example.Mail"));
    // Drops the open and share calls from above, so that the size check counts the next click
    // alone.
    desktop.fileViewer().clearCalls();
    rowTitled(panel.rows(), "AirDrop")->trigger();
    ASSERT_EQ(desktop.fileViewer().calls().size(), 1u);
    EXPECT_EQ(desktop.fileViewer().calls()[0],
              (SimFileViewer::Call{Request::openWithApplication, {url}, "org.example.Mail"}));
}

TEST_F(FileActionPanelTest, move_to_trash_never_asks_and_takes_the_item_out_of_the_tray_with_its_animation) {
    // With the setting on, the empty alert list below proves that this row does not consult it.
    SettingsStore::write(SettingsKeys::fileTrayConfirmTrash(), true);
    const FileItem dropped = pinItem(item(QUrl::fromLocalFile(outsideFile("a.txt"))));
    const FileItem other = pinItem(item(QUrl::fromLocalFile(outsideFile("b.txt"))));
    // Watches the storage for the change that is announced as animated; removing one item must
    // announce it exactly once.
    QSignalSpy animated(&tray.storage(), &FileTrayStorage::animatedChangeApplied);
    FileTrayActionsPanel panel(desktop.platform(), {{}, dropped, &tray, [this] { ++dismissed; }});
    rowTitled(panel.rows(), "Move to Trash")->trigger();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(desktop.fileViewer().trashedURLs(), QList<QUrl>{dropped.originalURL});
    EXPECT_EQ(tray.storage().storedFiles(), QList<FileItem>{other});
    EXPECT_EQ(animated.count(), 1);
    EXPECT_EQ(dismissed, 1);

    // Beside the tray the file goes to the Trash and the tray stays as it is.
    FileTrayActionsPanel beside(desktop.platform(), {{}, other, &tray, [] {}, false});
    // This panel was built with removal from the tray switched off, which is what keeps the item
    // in the storage after the same click.
    rowTitled(beside.rows(), "Move to Trash")->trigger();
    // The list still holds the first file, so a.txt and b.txt make two.
    EXPECT_EQ(desktop.fileViewer().trashedURLs().size(), 2);
    EXPECT_EQ(tray.storage().storedFiles(), QList<FileItem>{other});

    // A Trash that refuses still lets the item leave the tray.
    desktop.fileViewer().setTrashAvailable(false);
    // The item is still in the tray because the panel beside it left it there. This panel may
    // remove it, and does so although the Trash takes nothing.
    FileTrayActionsPanel refused(desktop.platform(), {{}, other, &tray, [] {}});
    rowTitled(refused.rows(), "Move to Trash")->trigger();
    EXPECT_TRUE(tray.storage().storedFiles().isEmpty());
}

TEST_F(FileActionPanelTest, remove_from_tray_asks_while_the_setting_is_on_and_deletes_only_the_trays_own_copy) {
    const QString copy = trayCopy("copy.txt");
    const QString outside = outsideFile("outside.txt");
    // Two items that differ in where their file lies: removing the first deletes its file,
    // removing the second must not.
    const FileItem owned = pinItem(item(QUrl::fromLocalFile(copy)));
    const FileItem dropped = pinItem(item(QUrl::fromLocalFile(outside)));

    SettingsStore::write(SettingsKeys::fileTrayConfirmTrash(), true);
    // Answers the next alert with Cancel.
    answer = false;
    FileTrayActionsPanel ownedPanel(desktop.platform(), {{}, owned, &tray, [this] { ++dismissed; }});
    rowTitled(ownedPanel.rows(), "Remove from Tray")->trigger();
    EXPECT_EQ(alerts, QStringList{"Remove from Tray|Are you sure you want to remove this file from the tray?"});
    EXPECT_EQ(alertButtons, QStringList{"Remove|Cancel"});
    EXPECT_EQ(tray.storage().storedFiles().size(), 2) << "Cancel changes nothing";
    EXPECT_EQ(dismissed, 0) << "and leaves the panel open";
    EXPECT_TRUE(QFile::exists(copy));

    answer = true;
    // The same panel can ask again after a Cancel; the refused question leaves nothing behind that
    // would block the second.
    rowTitled(ownedPanel.rows(), "Remove from Tray")->trigger();
    EXPECT_FALSE(QFile::exists(copy)) << "the tray's own copy goes";
    EXPECT_EQ(tray.storage().storedFiles(), QList<FileItem>{dropped});
    EXPECT_EQ(dismissed, 1);

    SettingsStore::write(SettingsKeys::fileTrayConfirmTrash(), false);
    // The alerts recorded so far would otherwise hide that no new one appears.
    alerts.clear();
    FileTrayActionsPanel droppedPanel(desktop.platform(), {{}, dropped, &tray, [this] { ++dismissed; }});
    rowTitled(droppedPanel.rows(), "Remove from Tray")->trigger();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(tray.storage().storedFiles().isEmpty());
    EXPECT_TRUE(QFile::exists(outside)) << "a file from elsewhere stays where it is";
}

// As for dock items: a second click in the confirmation's loop asks nothing, the panel may close meanwhile, and a late
// answer leaves alone an item the tray no longer holds, even a new one for the same file.
TEST_F(FileActionPanelTest,
       remove_from_tray_asks_once_per_item_and_an_answer_after_the_panel_closed_touches_nothing_of_it) {
    SettingsStore::write(SettingsKeys::fileTrayConfirmTrash(), true);
    const QString copy = trayCopy("copy.txt");
    const FileItem owned = pinItem(item(QUrl::fromLocalFile(copy)));
    // Held by pointer so that the runner below can destroy it while its question is still open.
    auto panel = std::make_unique<FileTrayActionsPanel>(
        desktop.platform(), FileTrayActionsPanel::Inputs{{}, owned, &tray, [this] { ++dismissed; }});
    // A second panel for the same item, with the same id. It shows that the rule of one open
    // question holds across panels, not just within one.
    FileTrayActionsPanel other(desktop.platform(), {{}, owned, &tray, [this] { ++dismissed; }});
    int asked = 0;
    // Stands in for the modal loop: whatever it does happens while the question is open and before
    // it is answered.
    PanelAlert::setRunner([&](QMessageBox& alert) {
        // The repeated clicks are made for the first question only; if one of them did raise a
        // question, this runner would be entered again and the count would reach 2 instead of
        // recursing without end.
        if (++asked == 1) {
            rowTitled(panel->rows(), "Remove from Tray")->trigger();
            rowTitled(other.rows(), "Remove from Tray")->trigger();
            // Destroys the panel whose row is still being triggered further up the call stack, so
            // the code that follows the answer must not touch the panel or its row.
            panel.reset();
        }
        // The first button is the one that agrees, so the removal goes ahead without the panel:
        // the item and its file are gone afterwards.
        alert.buttons().first()->click();
        return 0;
    });
    rowTitled(panel->rows(), "Remove from Tray")->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(tray.storage().storedFiles().isEmpty());
    EXPECT_FALSE(QFile::exists(copy));
    // The other panel is still there and uses the same counter; it stays at 0 because its click
    // during the open question was ignored.
    EXPECT_EQ(dismissed, 0) << "the closed panel is not dismissed";

    // The same file dropped in again is a new item: the other panel's answer is about the old one.
    const FileItem again = pinItem(item(QUrl::fromLocalFile(trayCopy("copy.txt"))));
    rowTitled(other.rows(), "Remove from Tray")->trigger();
    // Asking works again, so the mark of an open question was released although its panel had been
    // destroyed.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(tray.storage().storedFiles(), QList<FileItem>{again});
    EXPECT_TRUE(QFile::exists(copy));
    // The panel that asked is still open this time, so it closes even though there was nothing to
    // remove.
    EXPECT_EQ(dismissed, 1);
}

// ---- the bulk panel ----

class FileTrayBulkTest : public FileActionPanelTest {
protected:
    // Runs the base set-up first, since overriding it would otherwise leave the recording file
    // manager uninstalled.
    void SetUp() override {
        FileActionPanelTest::SetUp();
        // One file from elsewhere, one tray copy and one link, because the bulk actions treat the
        // three differently. A braced list is evaluated left to right, so this is also their order
        // in the tray.
        files = {pinItem(item(QUrl::fromLocalFile(outsideFile("a.txt")))),
                 pinItem(item(QUrl::fromLocalFile(trayCopy("b.txt")))), pinItem(item(QUrl("https://example.org")))};
        // Stays in the tray throughout and shows that the bulk actions leave unselected items
        // alone.
        unselected = pinItem(item(QUrl::fromLocalFile(outsideFile("c.txt"))));
        tray.setSelectedFileIds({files[0].id, files[1].id, files[2].id});
        // Gives the drag selection something to lose, so that the check for it being empty after
        // trashing means something.
        tray.setDragSelectedIds({files[1].id});
    }
    // Takes the selected files as they are at the call; a later change of the selection does not
    // alter this panel's titles.
    std::unique_ptr<FileTrayBulkActionsPanel> panel() {
        return std::make_unique<FileTrayBulkActionsPanel>(
            desktop.platform(),
            FileTrayBulkActionsPanel::Inputs{{}, tray.selectedFiles(), &tray, [this] { ++dismissed; }});
    }
    QList<QUrl> urls() const {
        QList<QUrl> out;
        for (const FileItem& file : files)
            out << file.originalURL;
        return out;
    }

    QList<FileItem> files;
    FileItem unselected;
};

TEST_F(FileTrayBulkTest, every_row_counts_the_items_and_open_copy_and_share_take_them_in_tray_order) {
    auto bulk = panel();
    EXPECT_EQ(titles(bulk->rows()),
              QStringList({"Open All (3)", "AirDrop All (3)", "Copy All (3)", "!Trash All (3)", "!Remove All (3)"}));
    rowTitled(bulk->rows(), "Open All (3)")->trigger();
    // Opening makes one request per item in tray order, whereas sharing further down makes a
    // single request carrying all three URLs.
    std::vector<SimFileViewer::Call> opened;
    for (const QUrl& url : urls())
        opened.push_back({Request::openWithDefaultApplication, {url}, {}});
    EXPECT_EQ(desktop.fileViewer().calls(), opened);
    rowTitled(bulk->rows(), "Copy All (3)")->trigger();
    EXPECT_EQ(desktop.pasteboard().urls(), urls());
    // The three open requests would otherwise stand in front of the share request in the
    // comparison below.
    desktop.fileViewer().clearCalls();
    rowTitled(bulk->rows(), "AirDrop All (3)")->trigger();
    EXPECT_EQ(desktop.fileViewer().calls(),
              (std::vector<SimFileViewer::Call>{{Request::shareWithNearbyDevices, urls(), {}}}));
    EXPECT_EQ(dismissed, 3);
}

// Where the files have nowhere to go (no nearby sharing, as on X11, and no app chosen or the chosen one gone), neither
// panel offers to share them; with an app chosen both send the files to it.
struct ShareOfferCase {
    const char* name;
    bool nearbySharing;
    const char* chosenApp; // the receiving app's id; null for nearby sharing as the target
    bool offered;
};

// Builds on the bulk fixture so that the bulk panel and a single panel for its first file are
// judged under the same settings.
class ShareOfferTest : public FileTrayBulkTest, public ::testing::WithParamInterface<ShareOfferCase> {};

TEST_P(ShareOfferTest, share_rows_are_offered_only_where_the_files_can_go) {
    const ShareOfferCase& c = GetParam();
    desktop.fileViewer().setNearbySharingAvailable(c.nearbySharing);
    // Installed in all cases, so "org.example.Gone" stands for an app that was chosen and is no
    // longer there.
    desktop.fileViewer().installApplication({"org.example.Send", "/apps/send.desktop", "Send"});
    // Without a chosen app the settings stay untouched, and the target is then nearby sharing.
    if (c.chosenApp) {
        SettingsStore::write(SettingsKeys::fileTrayShareTarget(), FileTrayShareTarget::customApp);
        SettingsStore::write(SettingsKeys::fileTrayShareAppBundleId(), QString::fromLatin1(c.chosenApp));
    }
    auto bulk = panel();
    FileTrayActionsPanel single(desktop.platform(), {{}, files[0], &tray, [] {}});
    EXPECT_EQ(titles(bulk->rows()).contains(QStringLiteral("AirDrop All (3)")), c.offered);
    EXPECT_EQ(titles(single.rows()).contains(QStringLiteral("AirDrop")), c.offered);
    // What follows applies to a chosen app that exists; where the row is missing there is nothing
    // to click.
    if (!c.offered || !c.chosenApp) return;
    rowTitled(bulk->rows(), "AirDrop All (3)")->trigger();
    EXPECT_EQ(desktop.fileViewer().calls(),
              (std::vector<SimFileViewer::Call>{{Request::openWithApplication, urls(), "org.example.Send"}}));
}

// With no app chosen the offer follows nearby sharing. With one chosen it depends on the app being
// installed: nearby sharing is off in both of those cases, and still the installed app gets the
// row while the missing one does not.
INSTANTIATE_TEST_SUITE_P(Targets, ShareOfferTest,
                         ::testing::Values(ShareOfferCase{"NearbySharing", true, nullptr, true},
                                           ShareOfferCase{"NoNearbySharing", false, nullptr, false},
                                           ShareOfferCase{"ChosenAppWithoutNearbySharing", false, "org.example.Send",
                                                          true},
                                           ShareOfferCase{"ChosenAppGone", false, "org.example.Gone", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileTrayBulkTest, trash_all_asks_with_the_count_then_trashes_the_files_and_empties_the_selection) {
    // Unlike the single panel's "Move to Trash", the bulk row honours this setting.
    SettingsStore::write(SettingsKeys::fileTrayConfirmTrash(), true);
    auto bulk = panel();
    answer = false;
    rowTitled(bulk->rows(), "Trash All (3)")->trigger();
    // The question counts all three selected items, the link included, although just two files end
    // up in the Trash.
    EXPECT_EQ(alerts, QStringList{"Trash All|Are you sure you want to trash 3 files?"});
    EXPECT_EQ(alertButtons, QStringList{"Trash All|Cancel"});
    EXPECT_TRUE(desktop.fileViewer().trashedURLs().isEmpty());
    EXPECT_EQ(tray.selectedFileIds().size(), 3) << "Cancel keeps the selection";
    EXPECT_EQ(dismissed, 0);

    answer = true;
    rowTitled(bulk->rows(), "Trash All (3)")->trigger();
    EXPECT_EQ(desktop.fileViewer().trashedURLs(), urls().mid(0, 2)) << "the link has no file to move";
    // The link leaves the tray together with the two files, even though it was not moved anywhere.
    EXPECT_EQ(tray.storage().storedFiles(), QList<FileItem>{unselected});
    EXPECT_TRUE(tray.selectedFileIds().isEmpty());
    EXPECT_TRUE(tray.dragSelectedIds().isEmpty());
    EXPECT_EQ(dismissed, 1);
}

TEST_F(FileTrayBulkTest, remove_all_leaves_the_files_on_disk_except_the_trays_own_copies) {
    auto bulk = panel();
    // The removal acts on the selection at the click, not the one the panel was built with.
    tray.setSelectedFileIds({files[0].id, files[1].id});
    // The title keeps the count 3 from when the panel was built, while the click removes the two
    // items selected now.
    rowTitled(bulk->rows(), "Remove All (3)")->trigger();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(QFile::exists(files[0].originalURL.toLocalFile()));
    EXPECT_FALSE(QFile::exists(files[1].originalURL.toLocalFile()));
    // The link was counted in the title but is no longer selected, so it stays beside c.txt.
    EXPECT_EQ(tray.storage().storedFiles(), (QList<FileItem>{files[2], unselected}));
    EXPECT_TRUE(tray.selectedFileIds().isEmpty());
    EXPECT_EQ(dismissed, 1);

    SettingsStore::write(SettingsKeys::fileTrayConfirmTrash(), true);
    answer = false;
    tray.setSelectedFileIds({files[2].id});
    // A new panel is built here, and its count comes from the selection just set.
    rowTitled(panel()->rows(), "Remove All (1)")->trigger();
    // The message uses the plural for a single item as well.
    EXPECT_EQ(alerts, QStringList{"Remove All|Are you sure you want to remove 1 files from the tray?"});
    // Cancel leaves the link and c.txt, the two items that the first removal did not take.
    EXPECT_EQ(tray.storage().storedFiles().size(), 2);
}

// ---- the pinned item panel ----

struct PinnedRowsCase {
    // One pinned item and the state the dock knows about it. The three flags decide which optional
    // parts of the panel's source are filled in, and the link is used for the url kind alone.
    const char* name;
    DockItem::Kind kind;
    FolderAccessState access = FolderAccessState::accessible;
    bool contentsRead = true;
    bool fanOut = true;
    bool removable = true;
    QString link = QStringLiteral("https://example.org");
    QStringList rows{};
};

class PinnedItemRowsTest : public FileActionPanelTest, public ::testing::WithParamInterface<PinnedRowsCase> {};

TEST_P(PinnedItemRowsTest, shows_the_rows_of_its_kind) {
    const PinnedRowsCase& c = GetParam();
    PinnedItemActionsPanelSource source;
    // The kind picks the item's factory; the default branch stands for an app, for which this
    // panel is expected to have no rows.
    switch (c.kind) {
    case DockItem::Kind::folder:
        source.item = DockItem::folder("/home/u/docs", "docs");
        break;
    case DockItem::Kind::file:
        source.item = DockItem::file("/home/u/a.txt", "a.txt");
        break;
    case DockItem::Kind::url:
        source.item = DockItem::url(c.link, "site");
        break;
    default:
        source.item = DockItem::app("org.example.App", "App");
        break;
    }
    source.folderAccessState = c.access;
    // An empty list means the folder was read and holds nothing, while leaving the value unset
    // means it was not read yet. "Show Contents" appears for the first and not for the second.
    if (c.contentsRead) source.folderContents = std::vector<DockItem>{};
    // A callback that is left out takes its row away: no "Show Contents" without this one and no
    // "Remove from Dock" without the next.
    if (c.fanOut) source.onShowFolderContents = [] {};
    if (c.removable) source.onRemove = [] {};
    PinnedItemActionsPanel panel(desktop.platform(), source);
    EXPECT_EQ(titles(panel.rows()), c.rows);
}

// The folder cases change one condition at a time. A denied folder loses "Show Contents" but keeps
// "Open"; a missing one loses both and keeps reveal and copy. A link that does not parse keeps
// "Open URL" and loses "Copy URL". The app case may be removed and still has no rows.
INSTANTIATE_TEST_SUITE_P(
    Items, PinnedItemRowsTest,
    ::testing::Values(PinnedRowsCase{"FolderWithFanOut",
                                     DockItem::Kind::folder,
                                     FolderAccessState::accessible,
                                     true,
                                     true,
                                     true,
                                     {},
                                     {"Open", "Show Contents", "Show in Files", "Copy Path", "!Remove from Dock"}},
                      PinnedRowsCase{"FolderFanOutOff",
                                     DockItem::Kind::folder,
                                     FolderAccessState::accessible,
                                     true,
                                     false,
                                     true,
                                     {},
                                     {"Open", "Show in Files", "Copy Path", "!Remove from Dock"}},
                      PinnedRowsCase{"FolderNotReadYet",
                                     DockItem::Kind::folder,
                                     FolderAccessState::accessible,
                                     false,
                                     true,
                                     false,
                                     {},
                                     {"Open", "Show in Files", "Copy Path"}},
                      PinnedRowsCase{"FolderDenied",
                                     DockItem::Kind::folder,
                                     FolderAccessState::permissionDenied,
                                     true,
                                     true,
                                     false,
                                     {},
                                     {"Open", "Show in Files", "Copy Path"}},
                      PinnedRowsCase{"FolderMissing",
                                     DockItem::Kind::folder,
                                     FolderAccessState::missing,
                                     true,
                                     true,
                                     false,
                                     {},
                                     {"Show in Files", "Copy Path"}},
                      PinnedRowsCase{"File",
                                     DockItem::Kind::file,
                                     FolderAccessState::accessible,
                                     false,
                                     false,
                                     false,
                                     {},
                                     {"Open", "Open With...", "Show in Files", "Copy Path", "Copy File"}},
                      PinnedRowsCase{"Link",
                                     DockItem::Kind::url,
                                     FolderAccessState::accessible,
                                     false,
                                     false,
                                     false,
                                     QStringLiteral("https://example.org"),
                                     {"Open URL", "Copy URL"}},
                      PinnedRowsCase{"UnparsableLink",
                                     DockItem::Kind::url,
                                     FolderAccessState::accessible,
                                     false,
                                     false,
                                     true,
                                     QStringLiteral("not a url"),
                                     {"Open URL", "!Remove from Dock"}},
                      PinnedRowsCase{
                          "App", DockItem::Kind::app, FolderAccessState::accessible, false, false, true, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class PinnedItemActionsTest : public FileActionPanelTest {
protected:
    // All callbacks write into one list, so a test can check their order as well as the fact that
    // they ran. With openItem supplied, opening ends up here and not in the simulated file viewer.
    std::unique_ptr<PinnedItemActionsPanel> panelFor(const DockItem& item) {
        PinnedItemActionsPanelSource source;
        source.item = item;
        source.folderContents = std::vector<DockItem>{};
        source.onShowFolderContents = [this] { events << QStringLiteral("contents"); };
        source.onRemove = [this] { events << QStringLiteral("removed"); };
        source.onDismiss = [this] { events << QStringLiteral("dismissed"); };
        source.openItem = [this](const DockItem& opened) { events << QStringLiteral("open ") + opened.name; };
        return std::make_unique<PinnedItemActionsPanel>(desktop.platform(), source);
    }
    QStringList events;
};

TEST_F(PinnedItemActionsTest, show_contents_closes_the_panel_first_and_opens_the_contents_a_fifth_of_a_second_later) {
    auto panel = panelFor(DockItem::folder("/home/u/docs", "docs"));
    rowTitled(panel->rows(), "Show Contents")->trigger();
    // The panel closes at the click, before any time has passed.
    EXPECT_EQ(events, QStringList{"dismissed"});
    desktop.advance(150ms);
    EXPECT_EQ(events, QStringList{"dismissed"});
    // Makes 210 ms in all, just past the 200 ms delay; at 150 ms nothing had happened yet. The
    // time is the simulated desktop's, moved on by hand.
    desktop.advance(60ms);
    EXPECT_EQ(events, QStringList({"dismissed", "contents"}));
}

TEST_F(PinnedItemActionsTest, rows_open_reveal_and_copy_the_item) {
    auto file = panelFor(DockItem::file("/home/u/a b.txt", "a b.txt"));
    rowTitled(file->rows(), "Open")->trigger();
    rowTitled(file->rows(), "Open With...")->trigger();
    rowTitled(file->rows(), "Show in Files")->trigger();
    rowTitled(file->rows(), "Copy Path")->trigger();
    EXPECT_EQ(desktop.pasteboard().text(), "/home/u/a b.txt");
    rowTitled(file->rows(), "Copy File")->trigger();
    EXPECT_EQ(desktop.pasteboard().urls(), QList<QUrl>{QUrl::fromLocalFile("/home/u/a b.txt")});
    // Five rows give five dismissals. Opening is the one that adds an entry of its own, and it
    // comes before the dismissal.
    EXPECT_EQ(events, QStringList({"open a b.txt", "dismissed", "dismissed", "dismissed", "dismissed", "dismissed"}));
    EXPECT_EQ(
        desktop.fileViewer().calls(),
        (std::vector<SimFileViewer::Call>{{Request::selectInFileViewer, {QUrl::fromLocalFile("/home/u/a b.txt")}, {}}}))
        << "Open With... selects the file in the desktop's own viewer";
    // "Show in Files" used the installed file manager, so the viewer's single call above belongs
    // to "Open With...".
    EXPECT_EQ(revealed, QList<QUrl>{QUrl::fromLocalFile("/home/u/a b.txt")});

    auto link = panelFor(DockItem::url("https://example.org/x?q=1", "site"));
    rowTitled(link->rows(), "Copy URL")->trigger();
    EXPECT_EQ(desktop.pasteboard().text(), "https://example.org/x?q=1");
}

TEST_F(PinnedItemActionsTest, remove_asks_with_the_items_name_while_confirmation_is_on) {
    auto panel = panelFor(DockItem::folder("/home/u/docs", "docs"));
    answer = false;
    // No setting is written before this click, so the question shows that confirmation is on by
    // default.
    rowTitled(panel->rows(), "Remove from Dock")->trigger();
    EXPECT_EQ(alerts, QStringList{"Remove docs from Dock?|This item will no longer be pinned to the dock."});
    EXPECT_EQ(alertButtons, QStringList{"Remove|Cancel"});
    EXPECT_TRUE(events.isEmpty()) << "Cancel changes nothing and keeps the panel";

    answer = true;
    rowTitled(panel->rows(), "Remove from Dock")->trigger();
    // The item is removed first and the panel closed second, the reverse of "Show Contents".
    EXPECT_EQ(events, QStringList({"removed", "dismissed"}));

    SettingsStore::write(SettingsKeys::confirmDockItemRemoval(), false);
    // Both lists still hold the confirmed removal; without clearing them the next checks would
    // compare old entries too.
    events.clear();
    alerts.clear();
    rowTitled(panel->rows(), "Remove from Dock")->trigger();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(events, QStringList({"removed", "dismissed"}));
}

// The confirmation runs a modal loop: a second click on the row can come in it, and the dock can close the panel
// (another program changing the profile, the other confirmation's answer removing the item).
TEST_F(PinnedItemActionsTest, one_confirmation_per_item_and_an_answer_after_the_panel_closed_touches_nothing_of_it) {
    auto panel = panelFor(DockItem::url("https://example.org/", "site"));
    // Built separately for the same link, so the two panels have to be recognised as being about
    // one item.
    auto other = panelFor(DockItem::url("https://example.org/", "site"));
    int asked = 0;
    PanelAlert::setRunner([&](QMessageBox& alert) {
        // Limits the extra clicks to the first question, so the count tells whether any of them
        // raised another one.
        if (++asked == 1) {
            // The same item's row, clicked again while this one is open, in this panel and in a new one for it.
            rowTitled(panel->rows(), "Remove from Dock")->trigger();
            rowTitled(other->rows(), "Remove from Dock")->trigger();
            // The panel goes while its own row is being handled; the answer given below must still
            // remove the item without using the panel.
            panel.reset();
        }
        alert.buttons().first()->click();
        return 0;
    });
    rowTitled(panel->rows(), "Remove from Dock")->trigger();
    EXPECT_EQ(asked, 1);
    // The list lives in the fixture, so an entry can still arrive after the panel is gone. A
    // second "removed" would mean that one of the inner clicks got through.
    EXPECT_EQ(events, QStringList{"removed"}) << "removed once; the closed panel is not dismissed again";

    // Once answered, the item may be asked about again.
    PanelAlert::setRunner([&](QMessageBox& alert) {
        ++asked;
        alert.buttons().first()->click();
        return 0;
    });
    // No question is open any more and this panel still exists, so the removal is followed by its
    // dismissal.
    rowTitled(other->rows(), "Remove from Dock")->trigger();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(events, QStringList({"removed", "removed", "dismissed"}));
}

// ---- the Trash panel ----

struct TrashRowsCase {
    const char* name;
    bool hasItems;
    QStringList rows;
};

class TrashRowsTest : public FileActionPanelTest, public ::testing::WithParamInterface<TrashRowsCase> {};

TEST_P(TrashRowsTest, offers_emptying_only_while_the_trash_holds_something) {
    // This panel needs no platform. Its inputs are the spacing, whether the Trash holds items, the
    // action for emptying and the one for closing.
    TrashActionsPanel panel({{}, GetParam().hasItems, [] {}, [] {}});
    EXPECT_EQ(titles(panel.rows()), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(States, TrashRowsTest,
                         ::testing::Values(TrashRowsCase{"Empty", false, {"Open Trash"}},
                                           TrashRowsCase{"HoldsItems", true, {"Open Trash", "!Empty Trash"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileActionPanelTest, the_trash_panel_opens_or_empties_and_closes_after_either) {
    QStringList events;
    TrashActionsPanel panel(
        {{}, true, [&] { events << QStringLiteral("empty"); }, [&] { events << QStringLiteral("dismissed"); }});
    // Opening has no callback among the panel's inputs; it goes through the installed file
    // manager, which is where the count comes from.
    rowTitled(panel.rows(), "Open Trash")->trigger();
    EXPECT_EQ(trashOpened, 1);
    rowTitled(panel.rows(), "Empty Trash")->trigger();
    // The first "dismissed" belongs to "Open Trash". For "Empty Trash" the emptying starts before
    // the panel closes.
    EXPECT_EQ(events, QStringList({"dismissed", "empty", "dismissed"}));
}

// ---- what the rows draw ----

enum class FilePanelKind { trash, folder, file, link };

// One panel in one look: the colour scheme goes to the renderer and the menu flag into the spacing
// metrics.
struct DrawnRowsCase {
    FilePanelKind kind;
    platform::ColorScheme scheme;
    bool nativeMenu;
};

class FilePanelDrawnRowsTest : public FileActionPanelTest, public ::testing::WithParamInterface<DrawnRowsCase> {
protected:
    // How many pixels of `area` (panel coordinates) are drawn in `colour`, the core of a glyph or a symbol.
    static int inked(const QImage& image, const QRect& area, QColor colour) {
        // The area is cut to the image, since pixelColor() must not be asked about a point outside
        // it. QRect's right and bottom are the last pixels inside, hence the inclusive bounds.
        // Colours need only be near, because smoothed edges blend with the background.
        int count = 0;
        for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
            for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
                if (test::near(image.pixelColor(x, y), colour, 40)) ++count;
        return count;
    }
};

TEST_P(FilePanelDrawnRowsTest, every_row_draws_its_symbol_and_its_label_across_the_panel) {
    const DrawnRowsCase& c = GetParam();
    PanelSpacingMetrics metrics;
    metrics.isNativeMenu = c.nativeMenu;
    std::unique_ptr<QWidget> panel;
    std::vector<DrawerActionRow*> rows;
    if (c.kind == FilePanelKind::trash) {
        // The rows are taken through the concrete type before the panel passes to the QWidget
        // pointer. They are widgets inside the panel, so it has to outlive their use below.
        auto* trash = new TrashActionsPanel({metrics, true, [] {}, [] {}});
        rows = trash->rows();
        panel.reset(trash);
    } else {
        PinnedItemActionsPanelSource source;
        source.spacingMetrics = metrics;
        source.item = c.kind == FilePanelKind::folder ? DockItem::folder("/home/u/docs", "docs")
                      : c.kind == FilePanelKind::file ? DockItem::file("/home/u/a.txt", "a.txt")
                                                      : DockItem::url("https://example.org", "site");
        // Contents and callbacks are supplied so that the folder shows its full set of rows,
        // including "Show Contents" and the destructive one.
        source.folderContents = std::vector<DockItem>{};
        source.onShowFolderContents = [] {};
        source.onRemove = [] {};
        auto* pinned = new PinnedItemActionsPanel(desktop.platform(), source);
        rows = pinned->rows();
        panel.reset(pinned);
    }
    // The loop below would pass without checking anything if there were no rows. The smallest
    // panel here, the Trash with items in it, has two.
    ASSERT_GE(rows.size(), 2u);
    const QImage image =
        test::renderPanel(*panel, c.scheme, QStringLiteral("file-panel-%1-%2").arg(int(c.kind)).arg(c.nativeMenu));
    for (const DrawerActionRow* row : rows) {
        // The row's rectangle in the panel's coordinates, which are those of the rendered image.
        const QRect frame(row->mapTo(panel.get(), QPoint()), row->size());
        SCOPED_TRACE(row->title().toStdString());
        // In a panel 240 pixels wide, for example, the row has to be wider than 160.
        EXPECT_GT(frame.width(), panel->width() * 2 / 3) << "the row spans the panel";
        const int leading = row->layout()->contentsMargins().left();
        // The symbol column starts after the row's left margin. With a row at 0, a margin of 12
        // and a column of 20, the symbol is looked for from x 12 to 32 and the label from x 36.
        const int iconEnd = frame.left() + leading + int(row->iconColumnWidth());
        // A column of no width would leave the symbol check almost nothing to look at.
        EXPECT_GT(row->iconColumnWidth(), 0);
        EXPECT_GE(inked(image, QRect(QPoint(frame.left() + leading, frame.top()), QPoint(iconEnd, frame.bottom())),
                        row->symbolColor()),
                  10)
            << "no symbol";
        // Starts 4 pixels after the symbol column, so that the symbol's own pixels are not counted
        // as label when both have the same colour.
        EXPECT_GE(inked(image, QRect(QPoint(iconEnd + 4, frame.top()), frame.bottomRight()), row->foregroundColor()),
                  20)
            << "no label";
    }
}

// Combines four kinds, two schemes and two menu settings into 16 cases.
std::vector<DrawnRowsCase> drawnRowsCases() {
    std::vector<DrawnRowsCase> cases;
    for (FilePanelKind kind : {FilePanelKind::trash, FilePanelKind::folder, FilePanelKind::file, FilePanelKind::link})
        for (platform::ColorScheme scheme : {platform::ColorScheme::light, platform::ColorScheme::dark})
            for (bool nativeMenu : {true, false})
                cases.push_back({kind, scheme, nativeMenu});
    return cases;
}

// The names are indexed by the enum's value, so they have to stay in the order of FilePanelKind. A
// dark folder panel in the menu look is called "FolderDarkMenu"; gtest needs each name to be
// unique and free of spaces and punctuation.
std::string drawnRowsName(const ::testing::TestParamInfo<DrawnRowsCase>& info) {
    static const char* kinds[] = {"Trash", "Folder", "File", "Link"};
    return std::string(kinds[int(info.param.kind)]) +
           (info.param.scheme == platform::ColorScheme::dark ? "Dark" : "Light") +
           (info.param.nativeMenu ? "Menu" : "Cards");
}

INSTANTIATE_TEST_SUITE_P(Kinds, FilePanelDrawnRowsTest, ::testing::ValuesIn(drawnRowsCases()), drawnRowsName);

} // namespace
} // namespace quayline
