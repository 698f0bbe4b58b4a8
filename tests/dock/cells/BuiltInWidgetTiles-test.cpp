/*
 * Checks the built-in tiles of the dock against a simulated desktop: what they show for a slot's
 * shape, which drags they take, and what a drop or click makes the desktop do. Most fixtures own a
 * SimDesktop with the tile's state objects and feed the tile mime data or face events; the results
 * are read back from the calls the simulated file viewer recorded, from files on disk, or from the
 * tile itself. Work that goes through the event loop is awaited with waitUntil or settle, while
 * delays such as the wiggle or the hover pause run on virtual time that moves with advance. Tiles
 * hold references to the tray, the monitor or the scheduler, so fixtures build those first and
 * release the tile before them.
 */
#include "dock/bar/DockExpansionController.h"
#include "dock/cells/AirDropWidgetContent.h"
#include "dock/cells/ControlPanelActionsWidgetContent.h"
#include "dock/cells/DockDropFace.h"
#include "dock/cells/FileTrayOwnedFiles.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "dock/cells/ShowDesktopWidgetContent.h"
#include "dock/cells/TrashStatusMonitor.h"
#include "dock/cells/TrashWidgetContent.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/cells/WidgetStackView.h"
#include "model/ActionButtonPerformer.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimWindowServer.h"
#include "settings/store/FileTrayKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::sim::SimDesktop;
using platform::sim::SimFileViewer;

// Creates missing parent folders, then the file with the single byte "x"; an existing file is cut
// to that byte. The result is false when the file cannot be opened or the byte is not written.
// Closing is left to the QFile destructor, so the file is complete when the caller goes on.
bool makeFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// ---- The Trash tile's parts by slot shape.

struct PartsCase {
    // Also becomes the last part of the test's name, so it has to be unique in the table and made
    // of letters, digits and underscores.
    const char* name;
    QSizeF size;
    bool isVertical;
    bool hasItems;
    // Five flags compared as a whole; P{} with all of them off is the compact tile. In the table
    // the second and fourth come with the wide shape, and the fifth, the button, also needs items
    // in the Trash.
    TrashWidgetContent::Parts parts;
};

class TrashPartsTest : public testing::TestWithParam<PartsCase> {};

TEST_P(TrashPartsTest, the_slot_shape_decides_what_the_trash_tile_shows) {
    const PartsCase& c = GetParam();
    EXPECT_EQ(TrashWidgetContent::parts(c.size, c.isVertical, c.hasItems), c.parts);
}

using P = TrashWidgetContent::Parts;
// Length is measured along the dock and both limits are strict. For a 48 wide dock, 72 is exactly
// 1.5 and compact while 73 is elongated; 120 is exactly 2.5 and not wide while 121 is. An
// elongated tile has the button in a horizontal dock but not in a vertical one, where it needs the
// wide shape. A slot of 121 by 48 in a vertical dock is long across the dock, not along it, and
// stays compact.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TrashPartsTest,
    testing::Values(
        PartsCase{"square", {48, 48}, false, true, P{}},
        PartsCase{"exactly_one_and_a_half_is_compact", {72, 48}, false, true, P{}},
        PartsCase{"horizontal_elongated_full", {73, 48}, false, true, P{true, false, true, false, true}},
        PartsCase{"horizontal_elongated_empty", {73, 48}, false, false, P{true, false, true, false, false}},
        PartsCase{"exactly_two_and_a_half_is_not_wide", {120, 48}, false, true, P{true, false, true, false, true}},
        PartsCase{"horizontal_wide_full", {121, 48}, false, true, P{true, true, true, true, true}},
        PartsCase{"horizontal_wide_empty", {121, 48}, false, false, P{true, true, true, true, false}},
        PartsCase{"vertical_elongated_has_no_button", {48, 100}, true, true, P{true, false, true, false, false}},
        PartsCase{"vertical_wide_full", {48, 121}, true, true, P{true, true, true, true, true}},
        PartsCase{"vertical_wide_empty", {48, 121}, true, false, P{true, true, true, true, false}},
        PartsCase{"wide_across_a_vertical_dock_is_compact", {121, 48}, true, true, P{}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets up a home folder with a mounted stick in it, and a Trash tile with the tray and monitor it
// works with.
class TrashTileTest : public testing::Test {
protected:
    void SetUp() override {
        home = desktop.fileLocations().homeDirectory();
        // The space in the name is deliberate work for the mount table reader, which finds it
        // there in escaped form.
        volume = home + QStringLiteral("/USB Stick");
        ASSERT_TRUE(QDir().mkpath(volume));
        // Called for its side effect of making the parent folder; the "x" it leaves is cut off
        // when the table is opened for writing below.
        ASSERT_TRUE(makeFile(desktop.fileLocations().mountTableFile()));
        QFile table(desktop.fileLocations().mountTableFile());
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        // Two lines in the layout of Linux's mountinfo: the root file system, then the stick
        // mounted inside the home folder. The fifth field is the mount point, with a space written
        // as \040, which is why the C++ string holds a doubled backslash. Without the second line
        // the stick's folder would be an ordinary folder to anyone reading the table.
        table.write("25 1 8:2 / / rw,relatime - ext4 /dev/sda2 rw\n");
        table.write("36 25 8:17 / " + QFile::encodeName(home) + "/USB\\040Stick rw - vfat /dev/sdb1 rw\n");
        table.close();
        // The tile is handed references to the tray and the monitor, so both have to exist first.
        tray = std::make_unique<FileTrayState>(&desktop.platform());
        monitor = std::make_unique<TrashStatusMonitor>(desktop.platform());
        tile = std::make_unique<TrashWidgetContent>(desktop.platform(), QSizeF(48, 48), false, *tray, *monitor,
                                                    nullptr, nullptr, std::nullopt, std::nullopt);
    }
    void TearDown() override {
        // Reverse order of building: the tile goes while the tray and monitor it refers to are
        // still alive.
        tile.reset();
        monitor.reset();
        tray.reset();
    }
    SimFileViewer& viewer() { return desktop.fileViewer(); }
    // Collects the URLs of the eject requests from everything the file viewer was asked to do. The
    // const_cast is there because the desktop's accessor is not const; the list is just read.
    QList<QUrl> ejected() const {
        QList<QUrl> urls;
        for (const SimFileViewer::Call& call : const_cast<SimDesktop&>(desktop).fileViewer().calls())
            if (call.request == SimFileViewer::Request::ejectVolume) urls << call.urls;
        return urls;
    }
    // One file in the user's Trash, counted.
    void fillTrash() {
        // The first count must be finished while the Trash is still empty, so that the file added
        // next is a change the monitor has to pick up.
        monitor->start();
        ASSERT_TRUE(desktop.settle());
        ASSERT_TRUE(makeFile(monitor->userTrashPath() + QStringLiteral("/a.txt")));
        // A trashed item is a pair on Linux: the file itself in the Trash's "files" folder and its
        // .trashinfo in the "info" folder beside it, reached here through "..".
        ASSERT_TRUE(makeFile(monitor->userTrashPath() + QStringLiteral("/../info/a.txt.trashinfo")));
        // A refresh without delay still goes through the scheduler and the event loop, so the
        // desktop is settled and virtual time moved on before the count is checked.
        monitor->scheduleRefresh(std::chrono::milliseconds(0));
        ASSERT_TRUE(desktop.settle());
        desktop.advance(std::chrono::milliseconds(300));
        ASSERT_TRUE(monitor->hasItems());
    }
    // Drops the URLs as another program's drag would carry them.
    bool drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        // A drop is preceded by an entering drag, as on a real desktop; the tile takes note of
        // what is being dragged at that point.
        tile->dragEntered(data);
        return tile->dropped(data);
    }

    // Declared first, so the temporary settings are in place before the desktop and the tiles are
    // built and outlast them.
    test::TemporarySettingsStore store;
    SimDesktop desktop;
    QString home;
    QString volume;
    std::unique_ptr<FileTrayState> tray;
    std::unique_ptr<TrashStatusMonitor> monitor;
    std::unique_ptr<TrashWidgetContent> tile;
};

// One drop carries all three kinds at once, so the tile has to sort them URL by URL and not decide
// for the drag as a whole. The drop counts as taken although one of its files does not exist.
TEST_F(TrashTileTest, dropped_files_go_to_the_trash_and_dropped_volumes_are_ejected_never_trashed) {
    const QString file = home + QStringLiteral("/notes.txt");
    ASSERT_TRUE(makeFile(file));
    const QString missing = home + QStringLiteral("/gone.txt");
    ASSERT_TRUE(drop({QUrl::fromLocalFile(volume), QUrl::fromLocalFile(file), QUrl::fromLocalFile(missing)}));
    ASSERT_TRUE(test::waitUntil([&] { return !viewer().trashedURLs().isEmpty(); }));
    // Lets further requests come in before the lists are compared, so that a volume or the missing
    // file sent to the Trash late would show up.
    desktop.settle();
    EXPECT_EQ(viewer().trashedURLs(), QList<QUrl>{QUrl::fromLocalFile(file)}) << "the missing file is skipped";
    EXPECT_EQ(ejected(), QList<QUrl>{QUrl::fromLocalFile(volume)});
    EXPECT_FALSE(tile->isDropTargeted());
}

TEST_F(TrashTileTest, a_volume_drag_shows_the_eject_badge_and_leaves_the_operation_to_the_drag) {
    QMimeData volumeDrag;
    volumeDrag.setUrls({QUrl::fromLocalFile(volume)});
    // No value here does not mean a refusal, since the tile does show the drag as a volume; it
    // means that the tile names no operation. A file drag, further down, gets a move.
    EXPECT_EQ(tile->dragEntered(volumeDrag), std::nullopt);
    EXPECT_TRUE(tile->isDraggingVolume());
    tile->dragLeft();
    EXPECT_FALSE(tile->isDraggingVolume());
    EXPECT_FALSE(tile->isDropTargeted());

    const QString file = home + QStringLiteral("/a.txt");
    ASSERT_TRUE(makeFile(file));
    QMimeData fileDrag;
    fileDrag.setUrls({QUrl::fromLocalFile(file)});
    EXPECT_EQ(tile->dragEntered(fileDrag), std::optional(Qt::MoveAction));
    EXPECT_TRUE(tile->isDropTargeted());
    EXPECT_FALSE(tile->isDraggingVolume());
    tile->dragLeft();
}

TEST_F(TrashTileTest, a_tray_entry_dropped_leaves_the_tray_its_own_copy_deleted_a_users_file_trashed) {
    // The folder where the tray keeps files it made itself, such as dropped text. A file's place
    // inside or outside this folder is the one difference between the two entries below.
    const std::optional<QString> drops = trayDropsFolder(desktop.fileLocations());
    ASSERT_TRUE(drops);
    const QString owned = *drops + QStringLiteral("/DroppedText.txt");
    const QString users = home + QStringLiteral("/report.txt");
    ASSERT_TRUE(makeFile(owned));
    ASSERT_TRUE(makeFile(users));
    FileTrayStorage& storage = tray->storage();
    for (const QString& path : {owned, users})
        storage.addFile(FileItem::make(QUuid::createUuid(), QUrl::fromLocalFile(path), QDateTime::currentDateTime()));
    ASSERT_EQ(storage.storedFiles().size(), 2);

    // The entry is looked up afresh in each round, because the drop of the round before has taken
    // one out of the list and older iterators would no longer hold.
    for (const QString& path : {owned, users}) {
        const auto entry = std::find_if(storage.storedFiles().begin(), storage.storedFiles().end(),
                                        [&](const FileItem& item) { return item.originalURL.toLocalFile() == path; });
        ASSERT_NE(entry, storage.storedFiles().end());
        // Tells the tray state which entry the drag started from. It has to be set before the
        // drop, as the mime data carries just the file's URL.
        tray->setDraggingFromTrayId(entry->id);
        ASSERT_TRUE(drop({QUrl::fromLocalFile(path)}));
    }
    EXPECT_TRUE(storage.storedFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(owned)) << "the tray's own copy is deleted";
    // The user's file is the sole one in the Trash: the tray's copy is gone from disk without
    // passing through it.
    EXPECT_EQ(viewer().trashedURLs(), QList<QUrl>{QUrl::fromLocalFile(users)});
}

TEST_F(TrashTileTest, a_change_of_the_trash_wiggles_once_and_switches_the_image) {
    EXPECT_EQ(tile->systemIconName(), QStringLiteral("user-trash"));
    EXPECT_FALSE(tile->isWiggling());
    monitor->start();
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(makeFile(monitor->userTrashPath() + QStringLiteral("/a.txt")));
    // A direct recount in place of a scheduled refresh: waitUntil then runs real time while the
    // virtual clock stands still, so the wiggle cannot run out before it is looked at.
    monitor->recount(); // the event loop alone, virtual time stands still
    ASSERT_TRUE(test::waitUntil([&] { return monitor->hasItems(); }));
    EXPECT_TRUE(tile->isWiggling());
    EXPECT_EQ(tile->systemIconName(), QStringLiteral("user-trash-full"));
    // The wiggle lasts 500 ms of virtual time: still on after 499, off with the one that follows.
    desktop.advance(std::chrono::milliseconds(499));
    EXPECT_TRUE(tile->isWiggling());
    desktop.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(tile->isWiggling());
}

TEST_F(TrashTileTest, custom_pictures_follow_the_state_and_an_empty_path_counts_as_none) {
    // The monitor has not been started and the Trash counts as empty, so the picture for the empty
    // state is asked for. The one for the full state must not step in for it.
    TrashWidgetContent custom(desktop.platform(), QSizeF(48, 48), false, *tray, *monitor, nullptr, nullptr,
                              QStringLiteral(""), QStringLiteral("/pictures/full.png"));
    EXPECT_EQ(custom.customIconPath(), std::nullopt);
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString empty = home + QStringLiteral("/empty.png");
    ASSERT_TRUE(picture.save(empty));
    // Despite the variable's name, this picture can be read: it is the red square just saved, and
    // the middle pixel of the icon proves that it was loaded and drawn.
    TrashWidgetContent unreadable(desktop.platform(), QSizeF(48, 48), false, *tray, *monitor, nullptr, nullptr,
                                  empty, std::nullopt);
    EXPECT_EQ(unreadable.customIconPath(), std::optional(empty));
    EXPECT_EQ(unreadable.iconImage(16).pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(TrashTileTest, a_wide_full_tile_draws_the_empty_trash_capsule_and_its_click_asks_for_a_recount) {
    // Without this the click on the capsule would ask for confirmation first, and the file would
    // not go away.
    SettingsStore::write(SettingsKeys::confirmEmptyTrash(), false);
    ASSERT_NO_FATAL_FAILURE(fillTrash());

    QImage canvas(240, 48, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the next one begins on the same image, as an
        // image takes one active painter at a time.
        QPainter painter(&canvas);
        tile->paint(painter, QSizeF(240, 48));
    }
    // The button's place comes out of painting, so there is something to ask for here only after
    // paint. At 240 by 48 the ratio is 5, a wide tile.
    ASSERT_TRUE(tile->buttonRect());
    EXPECT_TRUE(tile->buttonShowsCaption());
    // Too narrow for the caption: the "xmark" capsule.
    {
        QPainter painter(&canvas);
        // A ratio of about 2.1 is elongated but not wide: the button stays and its caption goes.
        // This second paint also replaces the rectangle, and the click below is aimed at the
        // narrow one.
        tile->paint(painter, QSizeF(100, 48));
    }
    ASSERT_TRUE(tile->buttonRect());
    EXPECT_FALSE(tile->buttonShowsCaption());

    const QPointF centre = tile->buttonRect()->center();
    // Press and release at the same spot make the click. The release reports no button held, as
    // the left one has just been let go.
    EXPECT_TRUE(tile->handleEvent({BuiltInWidgetFaceEvent::Type::press, centre, Qt::LeftButton, {}, {}}));
    EXPECT_TRUE(tile->handleEvent({BuiltInWidgetFaceEvent::Type::release, centre, Qt::NoButton, {}, {}}));
    // The file leaves the disk on its own time, so this is a real wait. The recount after it is a
    // delayed call on the virtual clock and comes when that clock is moved by the tile's own
    // delay.
    ASSERT_TRUE(test::waitUntil([&] { return !QFileInfo::exists(monitor->userTrashPath() + "/a.txt"); }));
    desktop.settle();
    desktop.advance(TrashWidgetContent::emptyRecountDelay);
    EXPECT_FALSE(monitor->hasItems());
}

// ---- Show desktop and AirDrop.

TEST(ShowDesktopTile, an_empty_symbol_shows_the_default_and_a_tap_toggles_the_desktops_mode) {
    // The tile falls back to the default symbol both for an empty name and, through symbolOf, for
    // settings that are absent altogether.
    EXPECT_EQ(ShowDesktopWidgetContent::shownSymbol(QString()), QStringLiteral("window.awning"));
    EXPECT_EQ(ShowDesktopWidgetContent::shownSymbol(QStringLiteral("desktopcomputer")),
              QStringLiteral("desktopcomputer"));
    EXPECT_EQ(ShowDesktopWidgetContent::symbolOf(std::nullopt), QStringLiteral("window.awning"));
    ShowDesktopWidgetContent face(QSizeF(48, 48), false, QString());
    EXPECT_EQ(face.tile().symbol, QStringLiteral("window.awning"));
    EXPECT_EQ(face.tile().title, QStringLiteral("Show Desktop"));

    SimDesktop desktop;
    platform::sim::SimWindowServer& server = desktop.windowServer();
    // Each call switches the mode to its opposite: the first shows the desktop, the second brings
    // the windows back. The count of 2 makes sure that neither call toggled more than once. A
    // missing presence monitor and missing settings must not stop it.
    ShowDesktopWidgetContent::showDesktop(server, nullptr, ShowDesktopSettings{QString(), true});
    EXPECT_TRUE(server.isShowingDesktop()) << "no presence monitor: the desktop is still shown";
    ShowDesktopWidgetContent::showDesktop(server, nullptr, std::nullopt);
    EXPECT_FALSE(server.isShowingDesktop());
    EXPECT_EQ(server.showingDesktopToggles(), 2);
}

// The members are initialised in the order they are declared: the tray needs the desktop's
// platform and the tile needs the tray, so their order must be kept.
class AirDropTileTest : public testing::Test {
protected:
    test::TemporarySettingsStore store;
    SimDesktop desktop;
    FileTrayState tray{&desktop.platform()};
    AirDropWidgetContent tile{QSizeF(48, 48), false, tray, nullptr};

    // One inner list for each share request, which lets the test tell two drops of one item each
    // from a single drop of two.
    QList<QList<QUrl>> shared() {
        QList<QList<QUrl>> result;
        for (const SimFileViewer::Call& call : desktop.fileViewer().calls())
            if (call.request == SimFileViewer::Request::shareWithNearbyDevices) result << call.urls;
        return result;
    }
};

TEST_F(AirDropTileTest, links_and_files_are_shared_text_without_an_address_is_not) {
    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://example.org/page"))});
    EXPECT_EQ(tile.dragEntered(link), std::optional(Qt::CopyAction));
    EXPECT_TRUE(tile.isDropTargeted());
    // The tint follows the drag: there while the tile is targeted, gone after the drop.
    EXPECT_EQ(tile.tile().liveTint, std::optional(QColor(10, 132, 255)));
    EXPECT_TRUE(tile.dropped(link));
    EXPECT_FALSE(tile.isDropTargeted());
    EXPECT_EQ(tile.tile().liveTint, std::nullopt);

    const QString file = desktop.fileLocations().homeDirectory() + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(makeFile(file));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file)});
    // This drop has no entering drag before it, so the tile has to judge the data at the drop
    // itself.
    EXPECT_TRUE(tile.dropped(files));

    QMimeData text;
    text.setText(QStringLiteral("no address here"));
    EXPECT_FALSE(tile.dropped(text));

    ASSERT_TRUE(test::waitUntil([&] { return shared().size() == 2; }));
    // A late request from the refused text would arrive here and break the comparison of the full
    // list.
    desktop.settle();
    EXPECT_EQ(shared(), (QList<QList<QUrl>>{{QUrl(QStringLiteral("https://example.org/page"))},
                                            {QUrl::fromLocalFile(file)}}));
}

// ---- Drops through the stack tile: it hands them to whichever face takes drops.

struct StackDropCase {
    // Serves as the type of the widget put in the stack and as the name of the test.
    const char* typeId;
    std::optional<Qt::DropAction> proposed; // none: the tile does not take the drag
};

// Builds a stack tile holding a single widget of the tested type, with all services a dropping
// face may need, so the same test runs for faces that take drops and for one that does not.
class StackDropTest : public testing::TestWithParam<StackDropCase> {
protected:
    void SetUp() override {
        file = desktop.fileLocations().homeDirectory() + QStringLiteral("/letter.txt");
        ASSERT_TRUE(makeFile(file));
        WidgetStackConfig stack;
        stack.id = QStringLiteral("drops");
        stack.widgetInstances = {WidgetInstance::make(QString::fromLatin1(GetParam().typeId))};
        WidgetStackView::Inputs in;
        in.platform = &desktop.platform();
        in.resolvedStack = stack;
        // The lambda keeps its own copy of the stack, since the local one is gone when SetUp
        // returns.
        in.stack = [stack] { return stack; };
        in.fileTrayState = &tray;
        in.trashMonitor = &monitor;
        in.expansionController = &expansion;
        view = std::make_unique<WidgetStackView>(std::move(in));
        // Puts the tile at the origin and keeps the size it chose for itself.
        view->setFrame({QPointF(0, 0), view->frame().size()});
    }
    bool faceTargeted() const {
        // A missing face node, or a face that is not a DockDropFace, gives null and counts as not
        // targeted. That lets the test ask the same question of each type.
        const auto* face = view->faceNode() ? dynamic_cast<const DockDropFace*>(&view->faceNode()->face()) : nullptr;
        return face && face->isDropTargeted();
    }
    // What became of the dropped file: trashed, in the tray, or shared.
    bool fileTaken() {
        // Accepts any of the ways a face may deal with the file: a call to the file viewer that
        // names it, or an entry in the tray. Settling first lets a queued request be counted.
        desktop.settle();
        for (const SimFileViewer::Call& call : desktop.fileViewer().calls())
            if (call.urls.contains(QUrl::fromLocalFile(file))) return true;
        return !tray.storage().storedFiles().isEmpty();
    }

    test::TemporarySettingsStore store;
    SimDesktop desktop;
    FileTrayState tray{&desktop.platform()};
    TrashStatusMonitor monitor{desktop.platform()};
    DockExpansionController expansion{desktop.platform().scheduler()};
    QString file;
    // Last in the list, so it is destroyed first: it holds pointers to the tray, the monitor and
    // the expansion controller above.
    std::unique_ptr<WidgetStackView> view;
};

TEST_P(StackDropTest, a_drag_over_the_tile_reaches_the_face_that_takes_drops_and_only_that) {
    const StackDropCase& c = GetParam();
    EXPECT_EQ(view->hostsDropTarget(), c.proposed.has_value());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // The view has a single call for a drag over it. The first one acts as entering and the next
    // as moving on, and both have to propose the same action.
    EXPECT_EQ(view->dragMoved(data), c.proposed) << "entering";
    EXPECT_EQ(view->dragMoved(data), c.proposed) << "moving on";
    EXPECT_EQ(faceTargeted(), c.proposed.has_value());
    view->dragLeft();
    EXPECT_FALSE(faceTargeted()) << "the drag left";

    // The drag has left, so it must enter again before the drop.
    view->dragMoved(data);
    EXPECT_EQ(view->dropped(data), c.proposed.has_value());
    EXPECT_FALSE(faceTargeted());
    // For a type that takes no drops the expected answer is false, and the settling inside
    // fileTaken gives a wrongly delivered file the chance to show up.
    EXPECT_TRUE(test::waitUntil([&] { return fileTaken() == c.proposed.has_value(); }));
}

// The Trash proposes a move, as the file leaves its place; the tray and AirDrop propose a copy.
// The last row is the counterexample: a tile that refuses drags.
INSTANTIATE_TEST_SUITE_P(Faces, StackDropTest,
                         testing::Values(StackDropCase{"trash", Qt::MoveAction}, StackDropCase{"fileTray", Qt::CopyAction},
                                         StackDropCase{"airDrop", Qt::CopyAction},
                                         StackDropCase{"showDesktop", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.typeId); });

// ---- Quick actions.

struct ColumnCase {
    // Suffix of the test's name. The other fields are the number of buttons, the slot they share
    // and the columns expected for them.
    const char* name;
    int n;
    QSizeF size;
    int columns;
};

class QuickActionColumnsTest : public testing::TestWithParam<ColumnCase> {};

TEST_P(QuickActionColumnsTest, the_grid_takes_the_shape_nearest_the_slots) {
    const ColumnCase& c = GetParam();
    EXPECT_EQ(ControlPanelActionsWidgetContent::columnCount(c.n, c.size), c.columns);
}

// The grid's columns to rows should come near the slot's width to height. Four buttons in 96 by
// 48, a ratio of 2, take three columns: with two rows that is 1.5, nearer than two columns (1) or
// four (4). Nine in 144 by 48 take six, as 6 by 2 is exactly 3. Two in a square could be 1 by 2 or
// 2 by 1, both off by a factor of two, and the smaller count stays. No buttons still give one
// column, and a slot without width puts the buttons in one row.
INSTANTIATE_TEST_SUITE_P(Counts, QuickActionColumnsTest,
                         testing::Values(ColumnCase{"none", 0, {48, 48}, 1}, ColumnCase{"one", 1, {48, 48}, 1},
                                         ColumnCase{"empty_slot", 4, {0, 48}, 4},
                                         ColumnCase{"square_two_tie_keeps_one", 2, {48, 48}, 1},
                                         ColumnCase{"square_three", 3, {48, 48}, 2},
                                         ColumnCase{"square_four", 4, {48, 48}, 2},
                                         ColumnCase{"twice_as_wide_four", 4, {96, 48}, 3},
                                         ColumnCase{"long_row_six", 6, {144, 48}, 5},
                                         ColumnCase{"tall_column_four", 4, {48, 144}, 1},
                                         ColumnCase{"wide_nine", 9, {144, 48}, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// A button with a fixed symbol and priority, so tests differ just in id and action.
ActionButtonItem button(const QString& id, ActionButtonAction action) {
    ActionButtonItem item;
    item.id = id;
    item.action = std::move(action);
    item.sfSymbol = QStringLiteral("gearshape");
    item.isPriority = true;
    return item;
}

// Makes n buttons with the ids b0, b1 and so on, which the hover test relies on. They share the
// action that opens the settings, so a click can be counted by a single service.
ActionButtonConfiguration configuration(int n, bool slim) {
    ActionButtonConfiguration config;
    config.slimLayout = slim;
    for (int i = 0; i < n; ++i)
        config.buttons.push_back(button(QStringLiteral("b%1").arg(i), ActionButtonAction::openSettings()));
    return config;
}

TEST(QuickActionLayout, a_slim_pair_lies_across_the_dock_else_the_grid_fills_its_last_row_with_clear_cells) {
    ControlPanelActionsWidgetContent::Inputs inputs;
    inputs.size = QSizeF(48, 100);
    inputs.isVertical = false;
    // The slim layout is asked for with two buttons, the number it is meant for. In a horizontal
    // dock they lie one above the other, as squares with the same x.
    inputs.config = configuration(2, true);
    auto placed = ControlPanelActionsWidgetContent::layout(inputs);
    ASSERT_TRUE(placed.slim);
    ASSERT_EQ(placed.buttons.size(), 2u);
    EXPECT_EQ(placed.buttons[0].width(), placed.buttons[0].height());
    EXPECT_EQ(placed.buttons[0].x(), placed.buttons[1].x()) << "stacked in a horizontal dock";

    inputs.size = QSizeF(100, 48);
    inputs.isVertical = true;
    placed = ControlPanelActionsWidgetContent::layout(inputs);
    EXPECT_EQ(placed.buttons[0].y(), placed.buttons[1].y()) << "side by side in a vertical dock";

    // Slim is still requested, but three buttons fall back to the grid. Two columns make two rows
    // and four cells, so one cell stays clear.
    inputs.config = configuration(3, true);
    inputs.size = QSizeF(48, 48);
    placed = ControlPanelActionsWidgetContent::layout(inputs);
    EXPECT_FALSE(placed.slim);
    EXPECT_EQ(placed.columns, 2);
    EXPECT_EQ(placed.clearCells, 1);
    EXPECT_EQ(placed.buttons[2].width(), placed.buttons[0].width()) << "the last row keeps the column widths";

    // With nothing configured the layout reports a placeholder in place of a grid.
    inputs.config = configuration(0, false);
    EXPECT_TRUE(ControlPanelActionsWidgetContent::layout(inputs).placeholder);
    // A plain share of the shorter side cannot give both values: 8 of 50 is 0.16, which would make
    // 3.2 of 20, yet the small button gets 6.
    EXPECT_EQ(ControlPanelActionsWidgetContent::cornerRadius(QSizeF(20, 20)), 6);
    EXPECT_DOUBLE_EQ(ControlPanelActionsWidgetContent::cornerRadius(QSizeF(100, 50)), 8);
}

// Runs the quick actions tile with two buttons side by side and records what reaches the outside:
// how often the settings were opened and which hovered names were reported.
class QuickActionInputTest : public testing::Test {
protected:
    void SetUp() override {
        ActionButtonPerformer::Services services;
        services.openSettingsWindow = [this] { ++settingsOpened; };
        // Installs the services for the whole process, with a lambda that captures this fixture;
        // TearDown has to take them out again or later tests would call into a dead object.
        ActionButtonPerformer::install(std::move(services));
        ControlPanelActionsWidgetContent::Inputs inputs;
        inputs.size = QSizeF(96, 48);
        inputs.config = configuration(2, false);
        // Asks the fixture's flag anew at each call, so a test can turn the long press on between
        // two clicks.
        inputs.didParentLongPress = [this] { return longPress; };
        inputs.hoveredButtonNameChanged = [this](const std::optional<QString>& name) { names.push_back(name); };
        face = std::make_unique<ControlPanelActionsWidgetContent>(desktop.platform().scheduler(), std::move(inputs));
        // The inputs were moved into the face, so they are read back from it. The same layout
        // function then gives the places of the buttons, and the events hit them without fixed
        // coordinates.
        const auto placed = ControlPanelActionsWidgetContent::layout(face->inputs());
        first = placed.buttons[0].center();
        second = placed.buttons[1].center();
    }
    void TearDown() override {
        face.reset();
        ActionButtonPerformer::uninstall();
    }
    // Sends one event with no modifiers or other extras to the face; the default of no buttons
    // suits moves, leaving and releases.
    void event(BuiltInWidgetFaceEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::NoButton) {
        face->handleEvent({type, at, buttons, {}, {}});
    }
    void click(QPointF at) {
        event(BuiltInWidgetFaceEvent::Type::press, at, Qt::LeftButton);
        event(BuiltInWidgetFaceEvent::Type::release, at);
    }

    // Declared before the face, which holds on to this desktop's scheduler.
    SimDesktop desktop;
    std::unique_ptr<ControlPanelActionsWidgetContent> face;
    int settingsOpened = 0;
    bool longPress = false;
    std::vector<std::optional<QString>> names;
    QPointF first;
    QPointF second;
};

TEST_F(QuickActionInputTest, a_click_runs_the_action_unless_it_ends_a_long_press) {
    click(first);
    EXPECT_EQ(settingsOpened, 1);
    // The release that ends a long press looks like a click to the face; the parent's answer is
    // what keeps the action from running a second time, so the count stays at 1.
    longPress = true;
    click(first);
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(QuickActionInputTest, the_hovered_name_moves_to_a_neighbour_at_once_and_clears_80_ms_after_leaving) {
    const QString title = face->inputs().config.buttons[0].displayTitle();
    event(BuiltInWidgetFaceEvent::Type::move, first);
    event(BuiltInWidgetFaceEvent::Type::move, second);
    // Both names are there without any virtual time passing, so moving to a neighbour waits for
    // nothing.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], std::optional(title));
    EXPECT_EQ(face->hoveredId(), std::optional(QStringLiteral("b1")));
    // Well beyond the 80 ms pause: a clearing that the step between the buttons had started would
    // have fired by now and added an empty name.
    desktop.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(names.size(), 2u) << "no empty name between neighbours";

    event(BuiltInWidgetFaceEvent::Type::leave, QPointF(-10, -10));
    // The pause is pinned from both sides: nothing after 79 ms, and with the next one the empty
    // name is reported and the hovered id is gone.
    desktop.advance(std::chrono::milliseconds(79));
    EXPECT_EQ(names.size(), 2u);
    desktop.advance(std::chrono::milliseconds(1));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], std::nullopt);
    EXPECT_EQ(face->hoveredId(), std::nullopt);
}

} // namespace
} // namespace quayline
