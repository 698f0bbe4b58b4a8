// The file tray page: how its length is shared among the tray, the AirDrop zone and the pinned folders, the
// sections it lays out, and how a drag over any of its zones keeps the shelf open.

#include "panels/shelf/FileTrayPageView.h"
#include "panels/shelf/FooterZoneSection.h"

#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "model/ShelfKeys.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using Kind = FileTrayPageView::Section::Kind;

// Names a folder that need not exist on disk, since the section builder of the page tests never
// lists it. The display name is derived from the id, so folder("a") must show up as the title
// "Folder a". Leaving out slots gives a flexible folder, which shares the free length with the
// tray.
FileTrayPinnedFolder folder(const QString& id, std::optional<int> slots = std::nullopt) {
    return {.id = id,
            .path = QStringLiteral("/tmp/") + id,
            .bookmarkData = std::nullopt,
            .displayName = QStringLiteral("Folder ") + id,
            .maxZoneSlots = slots};
}

// Fills in just the fields that sections() needs for its arithmetic. A 48 point icon and 8 point
// spacing are the base of every expected figure below, so changing either means working out the
// whole table again. The callbacks and the tray state stay at their defaults until open() sets
// them.
FileTrayPageView::Inputs metrics(DockPosition position, double referenceLength) {
    FileTrayPageView::Inputs inputs;
    inputs.iconSize = 48;
    inputs.spacing = 8;
    inputs.referenceLength = referenceLength;
    inputs.dockPosition = position;
    return inputs;
}

// One row of the length table, initialised by position, so a new field has to be added to each row
// in the same place. The first five members are the input and the rest the expected result.
struct LengthCase {
    const char* name;
    DockPosition position;
    // The room along the dock, which may be zero or negative; the last two rows expect a usable
    // tray even then.
    double referenceLength;
    bool airDrop;
    std::vector<std::optional<int>> folderSlots; // one pinned folder each
    double trayLength;
    int traySlots;
    double traySlotLength;
    double airDropLength;                        // ignored without the zone
    std::vector<std::pair<double, int>> folders; // length and slots of each shown folder
};

class FileTrayPageLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(FileTrayPageLengths, the_page_shares_its_length_and_slots_its_sections) {
    const LengthCase& c = GetParam();
    std::vector<FileTrayPinnedFolder> folders;
    for (std::size_t i = 0; i < c.folderSlots.size() && i < 3; ++i)
        folders.push_back(folder(QString::number(i), c.folderSlots[i]));
    const auto sections = FileTrayPageView::sections(metrics(c.position, c.referenceLength), folders, c.airDrop);
    // An assertion that stops the test, because the checks below index into sections and would
    // read past its end if a section were missing.
    ASSERT_EQ(sections.size(), 1 + (c.airDrop ? 1 : 0) + c.folders.size());
    EXPECT_EQ(sections[0].kind, Kind::fileTray);
    // The table gives thirds and ninths to three decimals, hence the tolerance: 462 / 9 is written
    // as 51.333.
    EXPECT_NEAR(sections[0].length, c.trayLength, 0.01);
    EXPECT_EQ(sections[0].slotCount, c.traySlots);
    EXPECT_NEAR(sections[0].slotLength, c.traySlotLength, 0.01);
    // Index of the first folder section: 1 right after the tray, or 2 when the AirDrop zone stands
    // between them.
    std::size_t next = 1;
    if (c.airDrop) {
        EXPECT_EQ(sections[1].kind, Kind::airDrop);
        EXPECT_NEAR(sections[1].length, c.airDropLength, 0.01);
        ++next;
    }
    for (std::size_t i = 0; i < c.folders.size(); ++i) {
        const auto& section = sections[next + i];
        EXPECT_EQ(section.kind, Kind::folder);
        // The ids are the folders' positions in the settings list, so this also proves that the
        // order is kept.
        EXPECT_EQ(section.folderId, QString::number(i));
        EXPECT_NEAR(section.length, c.folders[i].first, 0.01) << i;
        EXPECT_EQ(section.slotCount, c.folders[i].second) << i;
        // A slot never gets shorter than the icon, even where its section does: the row with 150
        // points has sections of 44.667 and still slots of 48.
        EXPECT_GE(section.slotLength, 48);
    }
}

// The rows agree on this arithmetic: n slots need 48n, 2 between neighbours and 8 around them, so
// four need 192 + 6 + 8 = 206. With 600 points, AirDrop's 106 and one gap of 8 leave the tray 486.
// That holds nine slots, and (486 - 8 - 16) / 9 = 51.333 stretches them over the length. Flexible
// folders split what is left evenly with the tray: (600 - 106 - 16) / 2 = 239.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileTrayPageLengths,
    ::testing::Values(
        LengthCase{"bottom_with_airdrop", DockPosition::bottom, 600, true, {}, 486, 9, 51.333, 106, {}},
        // The label above a side dock's section takes 25 of the tray's 486.
        LengthCase{"left_with_airdrop", DockPosition::left, 600, true, {}, 486, 9, 48.556, 106, {}},
        LengthCase{"bottom_without_airdrop", DockPosition::bottom, 600, false, {}, 600, 11, 52, 0, {}},
        LengthCase{"fixed_folder_of_four", DockPosition::bottom, 600, true, {4}, 272, 5, 51.2, 106, {{206, 4}}},
        LengthCase{"fixed_folder_on_a_side_dock", DockPosition::right, 600, false, {4}, 361, 6, 53, 0, {{231, 4}}},
        // Twelve slots at most: 606 points leave no room, and every zone takes an equal share of none.
        LengthCase{"twenty_slots_count_as_twelve", DockPosition::bottom, 600, true, {20}, 1, 1, 48, 1, {{606, 12}}},
        LengthCase{"zero_slots_is_flexible", DockPosition::bottom, 600, true, {0}, 239, 4, 56.25, 106, {{239, 4}}},
        LengthCase{
            "absent_slots_is_flexible", DockPosition::bottom, 600, false, {std::nullopt}, 296, 5, 56, 0, {{296, 5}}},
        LengthCase{"a_fourth_folder_is_neither_shown_nor_counted",
                   DockPosition::bottom,
                   600,
                   true,
                   {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                   115.5,
                   2,
                   52.75,
                   106,
                   {{115.5, 2}, {115.5, 2}, {115.5, 2}}},
        LengthCase{"too_little_room_gives_equal_shares",
                   DockPosition::bottom,
                   150,
                   true,
                   {std::nullopt},
                   44.667,
                   1,
                   48,
                   44.667,
                   {{44.667, 1}}},
        LengthCase{"no_reference_length", DockPosition::bottom, 0, true, {}, 56, 1, 48, 106, {}},
        LengthCase{"negative_room_without_airdrop", DockPosition::bottom, -40, false, {}, 56, 1, 48, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A page on the simulated desktop, its strip and folder sections built by recording stand-ins.
class FileTrayPageTest : public ::testing::Test {
protected:
    // The builders are static hooks, so they have to be in place before open() creates a page.
    // Both lambdas capture this fixture, which is why the destructor takes them out again.
    FileTrayPageTest() {
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        FileTrayPageView::setTrayStripBuilder([this](platform::Platform&, const FileTrayView::Inputs& inputs,
                                                     const std::function<void(bool)>&, QWidget* parent) {
            // Overwritten at each build, so a test reads the inputs of the latest strip, while the
            // counter tells whether there was a new one.
            stripInputs = inputs;
            ++stripsBuilt;
            // The page gets a bare widget to lay out and a callback through which it tells the
            // strip that a drag is over one of the other zones. The callback just stores the last
            // value for the tests to read.
            return FileTrayPageView::TrayStrip{new QWidget(parent),
                                               [this](bool targeted) { stripExternal = targeted; }};
        });
        FileTrayPageView::setPinnedSectionBuilder(
            [this](platform::Platform&, const FileTrayPinnedFolderSection::Inputs& inputs,
                   const std::function<void(bool)>& setTargeted, QWidget* parent) {
                // The id is copied into the lambda, as inputs is a reference that ends with the
                // call. The check for a null page matters because sections can be built while
                // make_unique is still running, before the member is assigned. Entries are
                // appended and not cleared, so the indices follow the order of building.
                pinnedInputs.push_back({inputs, setTargeted, [this, id = inputs.folder.id] {
                                            return page && page->targetedFolderIds().contains(id);
                                        }});
                return new QWidget(parent);
            });
    }
    // The page goes first, by hand: members declared after it, such as pinnedInputs and the flags
    // its callbacks write, would otherwise be destroyed while it is still alive. The hooks are
    // then emptied so that the next test's page cannot call into a dead fixture.
    ~FileTrayPageTest() override {
        page.reset();
        FileTrayPageView::setTrayStripBuilder({});
        FileTrayPageView::setPinnedSectionBuilder({});
    }

    // Builds and shows a page of the given size, with the long side as its reference length: the
    // width on a horizontal dock, the height on a side dock. Settings a test wants from the start
    // must be written before this call; later ones take effect after a wait. The event loop runs
    // once so that the resize and show are handled before geometry is read.
    FileTrayPageView& open(DockPosition position, QSize size) {
        FileTrayPageView::Inputs inputs = metrics(position, isHorizontal(position) ? size.width() : size.height());
        inputs.fileTrayState = &tray;
        // These two callbacks play the part of the shelf's own flag, which the page reads and
        // writes but does not own.
        inputs.isAnyZoneTargeted = [this] { return anyZoneTargeted; };
        inputs.setAnyZoneTargeted = [this](bool targeted) {
            anyZoneTargeted = targeted;
            ++targetedWrites;
        };
        page = std::make_unique<FileTrayPageView>(desktop.platform(), inputs);
        page->resize(size);
        page->show();
        QCoreApplication::processEvents();
        return *page;
    }
    // The cast is unchecked and relies on every section widget of the page being a
    // FooterZoneSection.
    QString title(std::size_t section) const {
        return static_cast<FooterZoneSection*>(page->sectionWidgets().at(section))->inputs().title;
    }

    // Declaration order matters here: the temporary settings come first and so outlive everything
    // that reads them, and the desktop precedes the tray state, which keeps to its platform.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    FileTrayState tray{&desktop.platform()};
    std::unique_ptr<FileTrayPageView> page;
    // What a folder section was built with, and how it reports a drag over it.
    struct Pinned {
        // A copy of what the page passed in, so it stays valid after the builder returns.
        FileTrayPinnedFolderSection::Inputs inputs;
        // The page's own function; calling it acts as a drag entering or leaving this section.
        std::function<void(bool)> setTargeted;
        std::function<bool()> isTargeted;
    };

    FileTrayView::Inputs stripInputs;
    int stripsBuilt = 0;
    // The last value the page sent to the strip's callback, true while a folder or the AirDrop
    // zone has a drag over it.
    bool stripExternal = false;
    std::vector<Pinned> pinnedInputs;
    bool anyZoneTargeted = false;
    int targetedWrites = 0;
};

// Folder a is fixed at four slots and b is flexible. Of 800 points, 106 go to AirDrop, 206 to a
// and 24 to three gaps, which leaves 464, or 232 each for the tray and b.
TEST_F(FileTrayPageTest, sections_stand_in_order_along_the_dock_framed_to_their_lengths) {
    SettingsStore::write(SettingsKeys::fileTrayPinnedFolders(), {folder("a", 4), folder("b")});
    open(DockPosition::bottom, QSize(800, 100));
    ASSERT_EQ(page->sectionWidgets().size(), 4u);
    EXPECT_EQ(title(0), QStringLiteral("File Tray"));
    EXPECT_EQ(title(1), QStringLiteral("AirDrop"));
    EXPECT_EQ(title(2), QStringLiteral("Folder a"));
    EXPECT_EQ(title(3), QStringLiteral("Folder b"));
    const auto sections = page->currentSections();
    // Starts at -1 so that a first section at the very edge, with left 0, passes the strict
    // comparison.
    int previousRight = -1;
    double total = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const QRect frame = page->sectionWidgets()[i]->geometry();
        // Widgets have whole pixel sizes while section lengths are fractional, so up to one pixel
        // may be lost in rounding.
        EXPECT_NEAR(frame.width(), sections[i].length, 1.0) << i;
        EXPECT_GT(frame.left(), previousRight) << "each after the one before";
        previousRight = frame.right();
        total += sections[i].length;
    }
    EXPECT_NEAR(total + 3 * 8, 800, 2) << "the page's whole length is used";
    // The strip and the folder sections are handed their slots; the contents stand 56 points deep.
    EXPECT_EQ(stripInputs.visibleSlotCount, sections[0].slotCount);
    EXPECT_DOUBLE_EQ(stripInputs.slotExtent, sections[0].slotLength);
    ASSERT_EQ(pinnedInputs.size(), 2u);
    EXPECT_EQ(pinnedInputs[0].inputs.visibleSlotCount, 4);
    EXPECT_EQ(pinnedInputs[1].inputs.folder.id, QStringLiteral("b"));
    EXPECT_EQ(page->trayStrip()->height(), 56);
    EXPECT_EQ(page->airDropTarget()->height(), 56);
}

TEST_F(FileTrayPageTest, a_side_dock_stacks_the_sections_down_its_length) {
    SettingsStore::write(SettingsKeys::showAirDropZone(), false);
    SettingsStore::write(SettingsKeys::fileTrayPinnedFolders(), {folder("a")});
    open(DockPosition::left, QSize(90, 600));
    ASSERT_EQ(page->sectionWidgets().size(), 2u);
    const QRect tray = page->sectionWidgets()[0]->geometry();
    const QRect folderFrame = page->sectionWidgets()[1]->geometry();
    EXPECT_LT(tray.bottom(), folderFrame.top());
    // With AirDrop off, one gap of 8 leaves 592 of the 600 points, and the tray and the flexible
    // folder take 296 each.
    EXPECT_NEAR(tray.height(), 296, 1);
    EXPECT_EQ(page->trayStrip()->width(), 56);
}

// The page starts with the tray and AirDrop. Four pinned folders bring the count to five, not six,
// because three are shown at most; turning AirDrop off then leaves four.
TEST_F(FileTrayPageTest, settings_and_a_new_length_lay_the_page_out_again) {
    open(DockPosition::bottom, QSize(600, 100));
    EXPECT_EQ(page->currentSections().size(), 2u);
    SettingsStore::write(SettingsKeys::fileTrayPinnedFolders(), {folder("a"), folder("b"), folder("c"), folder("d")});
    // The page follows a settings change some time after the write, so the test waits for the
    // result instead of reading it at once.
    ASSERT_TRUE(test::waitUntil([&] { return page->currentSections().size() == 5; }));
    SettingsStore::write(SettingsKeys::showAirDropZone(), false);
    ASSERT_TRUE(test::waitUntil([&] { return page->currentSections().size() == 4; }));
    EXPECT_EQ(page->airDropTarget(), nullptr);

    const int built = stripsBuilt;
    page->resize(1200, 100);
    QCoreApplication::processEvents();
    // A new length makes the page build its strip anew with new slot figures. How many builds a
    // resize takes is left open, so the test asks for more than before and not for an exact count.
    EXPECT_GT(stripsBuilt, built);
    EXPECT_GT(stripInputs.visibleSlotCount, 1);
}

TEST_F(FileTrayPageTest, a_drag_over_a_folder_or_the_airdrop_zone_reaches_the_strip) {
    SettingsStore::write(SettingsKeys::fileTrayPinnedFolders(), {folder("a"), folder("b")});
    open(DockPosition::bottom, QSize(800, 100));
    ASSERT_EQ(pinnedInputs.size(), 2u);
    pinnedInputs[0].setTargeted(true);
    EXPECT_TRUE(pinnedInputs[0].isTargeted());
    EXPECT_FALSE(pinnedInputs[1].isTargeted());
    EXPECT_TRUE(stripExternal);
    // Moving on to another folder and the AirDrop zone keeps it.
    pinnedInputs[1].setTargeted(true);
    pinnedInputs[0].setTargeted(false);
    page->setAirDropTargeted(true);
    pinnedInputs[1].setTargeted(false);
    EXPECT_TRUE(stripExternal);
    // The AirDrop zone is tracked apart from the folders: it keeps the strip's flag up here while
    // the set of folder ids is already empty.
    EXPECT_TRUE(page->targetedFolderIds().isEmpty());
    page->setAirDropTargeted(false);
    EXPECT_FALSE(stripExternal);
}

TEST_F(FileTrayPageTest, what_is_dropped_on_the_airdrop_zone_is_shared_by_its_addresses) {
    open(DockPosition::bottom, QSize(800, 100));
    QWidget* zone = page->airDropTarget();
    ASSERT_NE(zone, nullptr);
    // The events hold a bare pointer to this object, so it has to outlive both of them.
    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf")), QUrl(QStringLiteral("https://example.org/a"))});
    // Event positions are in the zone's own coordinates, which its rect() gives directly.
    const QPoint inside = zone->rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the outcome can be checked on the next line without a
    // wait.
    QCoreApplication::sendEvent(zone, &enter);
    ASSERT_TRUE(enter.isAccepted());
    EXPECT_TRUE(page->isAirDropTargeted());
    EXPECT_TRUE(stripExternal) << "the strip keeps the shelf open for it";
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // No leave event follows a drop, so the drop itself has to clear the zone's targeted state.
    EXPECT_FALSE(page->isAirDropTargeted());
    const auto& calls = desktop.fileViewer().calls();
    // One request carries both addresses, the local file and the web link, in their original
    // order.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, platform::sim::SimFileViewer::Request::shareWithNearbyDevices);
    EXPECT_EQ(calls[0].urls, data.urls());
}

TEST_F(FileTrayPageTest, without_nearby_sharing_the_page_has_no_airdrop_zone_and_the_tray_takes_its_room) {
    // Set before the page is opened, so the very first layout already goes without the zone.
    desktop.fileViewer().setNearbySharingAvailable(false);
    SettingsStore::write(SettingsKeys::fileTrayPinnedFolders(), {folder("a")});
    open(DockPosition::bottom, QSize(800, 100));
    EXPECT_EQ(page->airDropTarget(), nullptr);
    ASSERT_EQ(page->sectionWidgets().size(), 2u);
    EXPECT_EQ(title(0), QStringLiteral("File Tray"));
    EXPECT_EQ(title(1), QStringLiteral("Folder a"));
    const auto sections = page->currentSections();
    // One gap remains between two sections, and both are flexible, so 792 points come to 396 each.
    EXPECT_NEAR(sections[0].length + sections[1].length + 8, 800, 2) << "the zone's share goes to the others";
}

// Without nearby sharing (X11) a chosen share app is what the zone hands the files to.
TEST_F(FileTrayPageTest, without_nearby_sharing_a_chosen_share_app_brings_the_zone_and_opens_what_is_dropped) {
    desktop.fileViewer().setNearbySharingAvailable(false);
    const platform::InstalledApplication sender{QStringLiteral("org.example.Send"),
                                                QStringLiteral("/usr/share/applications/org.example.Send.desktop"),
                                                QStringLiteral("Send")};
    desktop.fileViewer().installApplication(sender);
    open(DockPosition::bottom, QSize(800, 100));
    EXPECT_EQ(page->airDropTarget(), nullptr);
    // The app's id is written before the target switches to it, so the app is already known when
    // the page reacts to the switch. The zone appears without the page being reopened.
    SettingsStore::write(SettingsKeys::fileTrayShareAppBundleId(), sender.bundleIdentifier);
    SettingsStore::write(SettingsKeys::fileTrayShareTarget(), FileTrayShareTarget::customApp);
    ASSERT_TRUE(test::waitUntil([&] { return page->airDropTarget() != nullptr; }));
    QWidget* zone = page->airDropTarget();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"))});
    const QPoint inside = zone->rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &drop);
    const auto& calls = desktop.fileViewer().calls();
    // At least one call is enough; the last one is examined, and it must carry the dropped files
    // by some request other than nearby sharing.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().urls, data.urls());
    EXPECT_NE(calls.back().request, platform::sim::SimFileViewer::Request::shareWithNearbyDevices);
    // Choosing AirDrop again takes the zone away, because nearby sharing is still unavailable on
    // this desktop.
    SettingsStore::write(SettingsKeys::fileTrayShareTarget(), FileTrayShareTarget::airDrop);
    ASSERT_TRUE(test::waitUntil([&] { return page->airDropTarget() == nullptr; }));
}

// Without the strip installed the page's own tray zone keeps the shelf's flag.
class FileTrayPageStandInTest : public FileTrayPageTest {
protected:
    // The base constructor has already installed the recording builder, so it is removed here,
    // before a test opens its page.
    FileTrayPageStandInTest() { FileTrayPageView::setTrayStripBuilder({}); }
};

// Virtual time pins down the delay before the flag falls: still set 99 ms after the last zone was
// left, gone at 101 ms.
TEST_F(FileTrayPageStandInTest, the_shelf_stays_targeted_until_no_zone_has_been_for_a_moment) {
    SettingsStore::write(SettingsKeys::fileTrayPinnedFolders(), {folder("a")});
    open(DockPosition::bottom, QSize(800, 100));
    pinnedInputs[0].setTargeted(true);
    EXPECT_TRUE(anyZoneTargeted) << "a folder section targets the shelf though the tray is not";
    pinnedInputs[0].setTargeted(false);
    ASSERT_TRUE(desktop.advance(50ms));
    EXPECT_TRUE(anyZoneTargeted);
    // Being targeted again 50 ms into the delay must call off the pending release. The 200 ms that
    // follow would otherwise be more than enough for it to fire.
    page->setAirDropTargeted(true);
    ASSERT_TRUE(desktop.advance(200ms));
    EXPECT_TRUE(anyZoneTargeted) << "back on a zone within the moment";
    page->setAirDropTargeted(false);
    ASSERT_TRUE(desktop.advance(99ms));
    EXPECT_TRUE(anyZoneTargeted);
    ASSERT_TRUE(desktop.advance(2ms));
    EXPECT_FALSE(anyZoneTargeted);
}

TEST_F(FileTrayPageStandInTest, files_dropped_on_the_tray_zone_become_entries_in_place) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<QUrl> urls;
    // The dropped files are really created on disk, in a directory that is removed when the test
    // ends.
    for (const char* name : {"one.txt", "two.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        urls << QUrl::fromLocalFile(file.fileName());
    }
    open(DockPosition::bottom, QSize(800, 100));
    QWidget* zone = page->trayStrip();
    ASSERT_NE(zone, nullptr);
    QMimeData data;
    data.setUrls(urls);
    const QPoint inside = zone->rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(anyZoneTargeted);
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(zone, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // A move would let the source of the drag remove its files, so the zone has to answer with a
    // copy.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "the source deletes nothing";
    // The entries arrive in storage after the drop has returned, hence the wait. Their order is
    // not checked, just that each came from one of the dropped addresses.
    ASSERT_TRUE(test::waitUntil([&] { return tray.storage().storedFiles().size() == 2; }));
    for (const FileItem& item : tray.storage().storedFiles())
        EXPECT_TRUE(urls.contains(item.originalURL));
    // 150 ms is past the delay measured in the test above, so the flag set by the drag has to be
    // down by now.
    ASSERT_TRUE(desktop.advance(150ms));
    EXPECT_FALSE(anyZoneTargeted);
}

} // namespace
} // namespace quayline
