/*
 * Tests two trackers that each listen to a DockAXObserver. One keeps the list of Handoff tiles,
 * sends it when it changes and presses a tile on request; the other announces the title of a
 * window when it is minimized. Both work only between start and stop, and their results are read
 * after the desktop has settled. The fixtures collect the signals over direct connections into
 * locked lists, which take() empties.
 */
#include "paneforge/dock/DockHandoffTracker.h"

#include "DockWorld.h"
#include "paneforge/dock/MinimizeTransitionTracker.h"

namespace paneforge {
namespace {

using namespace std::chrono_literals;

using test::DockWorld;
using test::Received;

class DockHandoffTrackerTest : public DockWorld {
protected:
    DockHandoffTrackerTest() {
        QObject::connect(
            &tracker, &DockHandoffTracker::itemsChanged, &tracker,
            [this](const QList<DockHandoffItem>& items) { sent.add(items); }, Qt::DirectConnection);
    }

    // Declared before the tracker, which is built with a reference to it and, as members go in
    // reverse order, is destroyed first.
    DockAXObserver observer{desktop.platform()};
    DockHandoffTracker tracker{desktop.platform(), observer};
    Received<QList<DockHandoffItem>> sent;
};

TEST_F(DockHandoffTrackerTest, lists_the_handoff_tiles_by_position_and_presses_one_to_activate_it) {
    dock().addApplicationTile({.title = QStringLiteral("Mail")});
    const auto first =
        dock().addHandoffTile({.title = QStringLiteral("Safari"), .statusLabel = QStringLiteral("iPhone")});
    const auto second = dock().addHandoffTile({.title = QStringLiteral("Safari")});
    tracker.start();
    // A second start must change nothing; a list sent twice would break the count of 2 further
    // down.
    tracker.start();
    desktop.settle();
    // An id is made of the tile's position and title, and the position counts Handoff tiles only:
    // Mail comes first in the Dock, yet the first Safari is 0. The position also keeps tiles of
    // the same title apart.
    EXPECT_EQ(tracker.items(),
              (QList<DockHandoffItem>{
                  {QStringLiteral("handoff:0:Safari"), QStringLiteral("Safari"), QStringLiteral("iPhone")},
                  {QStringLiteral("handoff:1:Safari"), QStringLiteral("Safari"), std::nullopt}}));

    tracker.activate(QStringLiteral("handoff:1:Safari"));
    // No tile has position 7, so this id is ignored and presses nothing.
    tracker.activate(QStringLiteral("handoff:7:Safari"));
    desktop.settle();
    EXPECT_EQ(dock().pressCount(second), 1);
    EXPECT_EQ(dock().pressCount(first), 0);

    // Ids are positions: the later tile moves up when the first goes.
    dock().removeTile(first);
    desktop.settle();
    EXPECT_EQ(tracker.items().value(0).id, QStringLiteral("handoff:0:Safari"));
    EXPECT_EQ(tracker.items().size(), 1);
    // Two lists were sent: the one found at the start and the one after the removal.
    EXPECT_EQ(sent.take().size(), 2);

    // Notifications without a change send nothing.
    dock().addApplicationTile({.title = QStringLiteral("Notes")});
    desktop.settle();
    EXPECT_TRUE(sent.take().isEmpty());

    tracker.stop();
    desktop.settle();
    EXPECT_TRUE(tracker.items().isEmpty());
    // Stopping emptied the list, so an id that was valid before presses nothing now, and the count
    // stays at 1.
    tracker.activate(QStringLiteral("handoff:0:Safari"));
    desktop.settle();
    EXPECT_EQ(dock().pressCount(second), 1);
}

class MinimizeTransitionTrackerTest : public DockWorld {
protected:
    MinimizeTransitionTrackerTest() {
        desktop.addApp(
            {.pid = 2100, .bundleIdentifier = QStringLiteral("com.example.editor"), .name = QStringLiteral("Editor")});
        QObject::connect(
            &tracker, &MinimizeTransitionTracker::windowMinimized, &tracker,
            [this](const QString& title, quint32) { titles.add(title); }, Qt::DirectConnection);
    }

    DockAXObserver observer{desktop.platform()};
    MinimizeTransitionTracker tracker{desktop.platform(), observer};
    Received<QString> titles;
};

TEST_F(MinimizeTransitionTrackerTest, announces_the_title_of_each_window_minimized_into_the_dock) {
    // Two windows share a title on purpose: each must be announced, so titles may not be used to
    // filter out repeats.
    const auto a = desktop.addWindow({.ownerPid = 2100, .title = QStringLiteral("Draft"), .frame = {0, 0, 300, 200}});
    const auto b = desktop.addWindow({.ownerPid = 2100, .title = QStringLiteral("Draft"), .frame = {0, 0, 300, 200}});
    tracker.start();
    desktop.settle();
    // New tiles of other kinds reach the observer as well, but must not be taken for minimized
    // windows.
    dock().addApplicationTile({.title = QStringLiteral("Editor")});
    dock().addHandoffTile({.title = QStringLiteral("Phone")});
    desktop.windowServer().setMinimized(a, true);
    desktop.windowServer().setMinimized(b, true);
    desktop.settle();
    EXPECT_EQ(titles.take(), (QList<QString>{QStringLiteral("Draft"), QStringLiteral("Draft")}));

    // Restoring a window changes the Dock too, but there is no title to announce.
    desktop.windowServer().setMinimized(a, false);
    desktop.settle();
    EXPECT_TRUE(titles.take().isEmpty());

    tracker.stop();
    desktop.windowServer().setMinimized(a, true);
    desktop.settle();
    EXPECT_TRUE(titles.take().isEmpty());
}

TEST_F(MinimizeTransitionTrackerTest, without_a_dock_an_iconified_window_is_announced) {
    // With no Dock no tile can appear, so the title has to come from the state of the window
    // itself.
    dock().quit();
    dock().setAvailable(false);
    const auto a = desktop.addWindow({.ownerPid = 2100, .title = QStringLiteral("Notes"), .frame = {0, 0, 300, 200}});
    tracker.start();
    desktop.windowServer().setMinimized(a, true);
    desktop.settle();
    EXPECT_EQ(titles.take(), QList<QString>{QStringLiteral("Notes")});
}

} // namespace
} // namespace paneforge
