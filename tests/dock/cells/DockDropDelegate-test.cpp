/*
 * Exercises the delegate through which a dock tile takes drops, and the helpers that pull
 * addresses out of a drag and describe it for a log. The tests call the enter, update, exit and
 * drop steps directly with hand-made QMimeData, while the fixture records what arrives through the
 * callbacks. A drop has three possible sources, tried in this order: an entry dragged from the
 * tray, a file dragged out of the dock, and the drag's own data. The first two are announced by
 * shared markers, which a drop clears when it uses them.
 */
#include "dock/cells/DockDropDelegate.h"

#include "dock/bar/DockItemsFromDroppedURLs.h"
#include "dock/cells/FileTrayState.h"
#include "dock/icon/InternalDragURL.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "platform/sim/SimDesktop.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using platform::sim::SimDesktop;

// Each call draws a fresh id, so entries can be told apart by id even when their paths are equal.
FileItem entry(const QString& path) {
    return {QUuid::createUuid(), QUrl::fromLocalFile(path), QDateTime::currentDateTimeUtc(), 1};
}

// A tile's delegate with its flag, the tray of one dock window and what reached the tile.
class DockDropDelegateTest : public testing::Test {
protected:
    // activeDockFileDragURL() gives access to state that outlives a single test. An address left
    // in it would replace the drag's own addresses in the next drop, so it is cleared on both
    // sides.
    void SetUp() override { activeDockFileDragURL().reset(); }
    void TearDown() override { activeDockFileDragURL().reset(); }

    // Delegates made in one test share the flag, tray and coordinator through pointers. Passing
    // false gives a tile that knows no tray.
    DockDropDelegate delegate(bool withTray = true) {
        DockDropDelegate d;
        d.fileTrayState = withTray ? &tray : nullptr;
        d.isDropTargeted = &targeted;
        d.magnificationCoordinator = &magnification;
        d.onTrayDrag = [this](const QUuid& id, const FileItem& item) { trayDrags.append({id, item}); };
        d.performAction = [this](const QMimeData& items) {
            // Sorting keeps the expectations independent of the order in which the formats are
            // listed. Formats and addresses are copied out because items is just a reference
            // handed in for the call.
            QStringList formats = items.formats();
            formats.sort();
            handed.append({formats, items.urls()});
        };
        return d;
    }

    // desktop has to come before magnification, which is built from its platform.
    SimDesktop desktop;
    MagnificationCoordinator magnification{desktop.platform()};
    FileTrayState tray;
    bool targeted = false;
    QList<std::pair<QUuid, FileItem>> trayDrags;
    QList<std::pair<QStringList, QList<QUrl>>> handed;
};

TEST_F(DockDropDelegateTest, entering_twice_pauses_once_and_leaving_or_dropping_ends_the_pause) {
    DockDropDelegate d = delegate();
    int exits = 0;
    d.onDropExited = [&] { ++exits; };
    d.dropEntered();
    // The second entry finds the flag already set and must not count again: with a count of 2, the
    // single exit below would leave the pause on.
    d.dropEntered();
    EXPECT_TRUE(targeted);
    EXPECT_EQ(magnification.fileDragTargetCount(), 1);
    d.dropExited();
    EXPECT_FALSE(targeted);
    EXPECT_EQ(magnification.fileDragTargetCount(), 0);
    d.dropExited(); // not targeted: only the exit action
    EXPECT_EQ(exits, 2);

    // No dropExited() follows a drop here, so performDrop itself has to clear the flag and give
    // back the count.
    d.dropEntered();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    EXPECT_TRUE(d.performDrop(files));
    EXPECT_FALSE(targeted);
    EXPECT_EQ(magnification.fileDragTargetCount(), 0);
}

TEST_F(DockDropDelegateTest, a_drop_without_an_entry_leaves_another_targets_pause_alone) {
    // The count is shared between tiles. This delegate's flag is still false, so its drop has no
    // pause to give back and 1 stays 1; an unconditional release would end the other tile's pause.
    magnification.beginFileDrag(); // another tile's
    DockDropDelegate d = delegate();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    EXPECT_TRUE(d.performDrop(files));
    EXPECT_EQ(magnification.fileDragTargetCount(), 1);
}

TEST_F(DockDropDelegateTest, the_proposal_is_the_operation_unless_the_system_behaviour_applies) {
    DockDropDelegate d = delegate();
    d.operation = Qt::MoveAction;
    EXPECT_EQ(d.dropUpdated(), Qt::MoveAction);
    bool system = false;
    // An unset callback counts as false. Once set, it is asked again at each update, so the same
    // delegate goes from MoveAction to no proposal when system flips.
    d.useSystemDropBehavior = [&] { return system; };
    EXPECT_EQ(d.dropUpdated(), Qt::MoveAction);
    system = true;
    EXPECT_EQ(d.dropUpdated(), std::nullopt);
}

TEST_F(DockDropDelegateTest, a_tray_entry_dragged_back_goes_to_the_tile_as_the_entry_whatever_the_drag_carries) {
    const FileItem a = entry(QStringLiteral("/tmp/a.txt"));
    const FileItem b = entry(QStringLiteral("/tmp/b.txt"));
    tray.storage().setStoredFiles({a, b});
    DockDropDelegate d = delegate();
    // The tile's action may change the tray while it runs.
    d.onTrayDrag = [this](const QUuid& id, const FileItem& item) {
        // The storage is emptied before item is read, so the delegate must pass an entry that does
        // not live in the tray's list. A reference into that list would dangle here.
        tray.storage().setStoredFiles({});
        trayDrags.append({id, item});
    };
    QMimeData files;
    files.setUrls({b.originalURL});
    // The tray id and the dock's drag address both point at b, which settles the precedence: the
    // tray entry wins and performAction is not reached.
    tray.setDraggingFromTrayId(b.id);
    activeDockFileDragURL() = b.originalURL;
    EXPECT_TRUE(d.performDrop(files));
    ASSERT_EQ(trayDrags.size(), 1);
    EXPECT_EQ(trayDrags[0].first, b.id);
    EXPECT_EQ(trayDrags[0].second, b);
    EXPECT_EQ(tray.draggingFromTrayId(), std::nullopt);
    EXPECT_TRUE(handed.isEmpty());

    // An id that matches no entry is still taken, and the tile hears nothing.
    tray.setDraggingFromTrayId(QUuid::createUuid());
    // The tray is empty by now, so no id could match. The drop still succeeds and clears the id,
    // and does not fall back to performAction.
    EXPECT_TRUE(d.performDrop(files));
    EXPECT_EQ(trayDrags.size(), 1);
    EXPECT_EQ(tray.draggingFromTrayId(), std::nullopt);
    EXPECT_TRUE(handed.isEmpty());

    // A tile without the tray state does not look at it.
    tray.setDraggingFromTrayId(a.id);
    // Without the tray pointer the id stays set and the drop goes on to performAction.
    DockDropDelegate airDrop = delegate(false);
    EXPECT_TRUE(airDrop.performDrop(files));
    EXPECT_EQ(tray.draggingFromTrayId(), a.id);
    EXPECT_EQ(handed.size(), 1);
}

TEST_F(DockDropDelegateTest, a_file_dragged_out_of_the_dock_is_handed_on_alone_and_taken_once) {
    const QUrl dragged = QUrl::fromLocalFile(QStringLiteral("/tmp/dragged.pdf"));
    // While this marker is set, the two addresses in the drag below must be ignored in favour of
    // the dragged file.
    activeDockFileDragURL() = dragged;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/other.txt")), QUrl(QStringLiteral("https://a.example"))});
    mime.setText(QStringLiteral("other"));
    DockDropDelegate d = delegate();
    EXPECT_TRUE(d.performDrop(mime));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].second, QList<QUrl>{dragged});
    // The first drop uses the marker up. If it stayed, the second drop would hand on dragged.pdf
    // again in place of the drag's two addresses.
    EXPECT_EQ(activeDockFileDragURL(), std::nullopt);

    EXPECT_TRUE(d.performDrop(mime)); // now the drag's own addresses
    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(handed[1].second, mime.urls());
}

TEST_F(DockDropDelegateTest, only_the_accepted_formats_are_handed_on_and_a_drag_with_none_is_refused) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    mime.setText(QStringLiteral("a.txt"));
    mime.setData(QStringLiteral("image/png"), QByteArray("\\x89PNG"));
    DockDropDelegate d = delegate();
    EXPECT_TRUE(d.performDrop(mime));
    ASSERT_EQ(handed.size(), 1);
    // setText adds a plain text format that the default types leave out, so two of the three
    // formats come through.
    EXPECT_EQ(handed[0].first, (QStringList{"image/png", "text/uri-list"}));

    // Narrowing the list drops the image as well, from the same drag.
    d.acceptedTypes = {DockDropDelegate::fileURLType()};
    EXPECT_TRUE(d.performDrop(mime));
    EXPECT_EQ(handed[1].first, QStringList{"text/uri-list"});

    QMimeData text;
    text.setText(QStringLiteral("just words"));
    // With the defaults back, the refusal is theirs and not that of the narrowed list. A refused
    // drop does not reach performAction, so the count stays at 2.
    d.acceptedTypes = DockDropDelegate::defaultAcceptedTypes();
    EXPECT_FALSE(d.performDrop(text));
    EXPECT_EQ(handed.size(), 2);
}

TEST(DroppedURLs, addresses_come_once_in_order_else_from_plain_text_with_a_scheme) {
    QMimeData mime;
    const QUrl a(QStringLiteral("https://example.org/a"));
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/b c.txt"));
    // Four addresses with two repeats: the first appearance decides the order, which leaves a and
    // then file.
    mime.setUrls({a, file, QUrl(QStringLiteral("https://example.org/a")), file});
    EXPECT_EQ(droppedURLs(mime), (QList<QUrl>{a, file}));

    QMimeData text;
    // With no address list the text is tried instead. Blanks and the newline around it are
    // trimmed, and a scheme is required, so example.org/page further down yields nothing.
    text.setText(QStringLiteral("  https://example.org/page?q=1 \n"));
    EXPECT_EQ(droppedURLs(text), QList<QUrl>{QUrl(QStringLiteral("https://example.org/page?q=1"))});
    text.setText(QStringLiteral("example.org/page"));
    EXPECT_TRUE(droppedURLs(text).isEmpty());
    text.setText(QStringLiteral("two words"));
    EXPECT_TRUE(droppedURLs(text).isEmpty());
}

TEST(DropDebugDescription, names_the_types_addresses_and_while_editing_the_items) {
    SimDesktop desktop;
    QMimeData empty;
    // An empty drag shows its types as [none], while urls and items stay as empty brackets.
    EXPECT_EQ(dropDebugDescription(desktop.platform().desktopEntries(), empty, false),
              QStringLiteral("editMode=false types=[none] urls=[] items=[]"));
    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://example.org/a"))});
    EXPECT_EQ(dropDebugDescription(desktop.platform().desktopEntries(), link, false),
              QStringLiteral("editMode=false types=[text/uri-list] urls=[https://example.org/a] items=[]"));
    // Items are listed when the edit flag is set: the same link gave items=[] above and now gives
    // its host name.
    EXPECT_EQ(dropDebugDescription(desktop.platform().desktopEntries(), link, true),
              QStringLiteral("editMode=true types=[text/uri-list] urls=[https://example.org/a] items=[example.org]"));
    // A separator has no name to log and gives an empty string, while a reference whose id matches
    // no stack falls back to a general label.
    EXPECT_EQ(dockItemLogName(DockItem::separator(QStringLiteral("s"))), QString());
    EXPECT_EQ(dockItemLogName(DockItem::widgetStackReference(QStringLiteral("no-such-stack"))),
              QStringLiteral("Widget Stack"));
}

} // namespace
} // namespace quayline
