/*
 * Checks the watchers that tell the dock bar its content has changed, and the modifier that dims
 * the bar during an update. Except for the tray tests, everything runs on a SimDesktop, whose
 * virtual time moves when a test calls advance(), so debounces and springs can be stopped partway.
 * Each observer gets a callback that bumps a counter, and the tests assert the count after each
 * change, including the changes that must stay silent. The overlay tests drive a shared
 * UpdaterState and read opacity, click handling and painted geometry back from the modifier.
 */
#include "dock/bar/ProfileChangeObserver.h"
#include "dock/bar/TrackedAppsObserver.h"
#include "dock/bar/UngroupedWindowsObserver.h"
#include "dock/bar/UpdateOverlayModifier.h"
#include "dock/cells/FileTrayDragEndObserver.h"
#include "dock/cells/FileTrayState.h"

#include "core/UpdaterState.h"
#include "dock/DockProgressFill.h"
#include "dock/bar/DockNode.h"
#include "dock/magnification/ElasticStretchLayerHost.h"
#include "dock/magnification/MagnificationCoordinator.h"

#include "model/DockProfileManager.h"
#include "paneforge/Paneforge.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWorkspace.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

using namespace std::chrono_literals;
using platform::sim::SimDesktop;

namespace quayline {
namespace {

class DockRowObserversTest : public ::testing::Test {
protected:
    // Tracking starts on the simulated display and gets a second of virtual time before a test
    // body runs, so what start-up triggers is not mixed with the changes an observer is meant to
    // count.
    DockRowObserversTest() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        facade->startTracking();
        desktop.advance(1s);
    }
    // Tracking stops and pending work is settled while all members still exist. After this body
    // the members go in reverse order, the facade before the desktop whose platform it was given.
    ~DockRowObserversTest() override {
        facade->stopTracking();
        desktop.settle();
    }

    // The process enters the table before the app is added, and process, app and window share one
    // pid, which is what ties them together. The bundle string doubles as the app's name.
    void launch(const QString& bundle, pid_t pid) {
        platform::sim::SimProcessTable::Process process;
        process.pid = pid;
        desktop.processTable().addProcess(process);
        desktop.addApp({.pid = pid, .bundleIdentifier = bundle, .name = bundle});
        addWindow(pid);
    }
    // Every window has the same title and frame, so two windows of one pid differ in nothing given
    // here; tests count them rather than look for one.
    void addWindow(pid_t pid) {
        desktop.addWindow(
            {.ownerPid = pid, .title = QStringLiteral("w"), .frame = {80, 80, 600, 400}, .isOnScreen = true});
    }

    test::TemporarySettingsStore store;
    SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    int calls = 0;
};

// Launches come 40 ms apart, which must stay shorter than debounceDelay or the count would already
// have moved inside the loop. At its end 40 ms have passed since the last launch, so one more full
// delay is sure to cross the deadline.
TEST_F(DockRowObserversTest, a_burst_of_launches_calls_once_a_debounce_after_the_last) {
    TrackedAppsObserver observer(desktop.platform().scheduler(), *facade, [&] { ++calls; });
    for (pid_t pid : {501, 502, 503}) {
        launch(QStringLiteral("org.example.app") + QString::number(pid), pid);
        desktop.settle();
        desktop.advance(40ms);
    }
    // Proves that the launches reached the facade; without it, the zero below could just mean that
    // nothing was noticed.
    ASSERT_GE(facade->trackedApplications().size(), 3);
    EXPECT_EQ(calls, 0);
    desktop.advance(DockRowObserver::debounceDelay);
    EXPECT_EQ(calls, 1);
    desktop.advance(1s); // nothing changed since
    EXPECT_EQ(calls, 1);
}

TEST_F(DockRowObserversTest, ungrouped_windows_are_watched_only_for_the_listed_applications) {
    launch(QStringLiteral("org.example.Term"), 601);
    launch(QStringLiteral("org.example.Other"), 602);
    // Lets both launches finish before the observers exist, so the counters see only the windows
    // added later.
    desktop.advance(1s);
    int unlisted = 0;
    // An empty bundle list watches nothing. This observer has its own counter and must still be at
    // zero after windows were added to both applications.
    UngroupedWindowsObserver none(desktop.platform().scheduler(), *facade, {}, [&] { ++unlisted; });
    UngroupedWindowsObserver listed(desktop.platform().scheduler(), *facade, {QStringLiteral("org.example.Term")},
                                    [&] { ++calls; });
    // One inner list exists for the one listed bundle, holding the window that launch() made. The
    // size is asserted first because the next line indexes into the list.
    ASSERT_EQ(listed.windowLists().size(), 1);
    EXPECT_EQ(listed.windowLists()[0].size(), 1);

    addWindow(602); // another application's window
    desktop.advance(1s);
    EXPECT_EQ(calls, 0);
    addWindow(601);
    desktop.advance(1s);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(listed.windowLists()[0].size(), 2);
    EXPECT_EQ(unlisted, 0);
}

// What counts is the profile that screen-1 resolves to, not the mapping itself. With an empty
// mapping that is the active profile; mapping it to Work gives call 1, adding an entry for
// screen-2 gives none, and disabling Work gives call 2, although the mapping still names it.
TEST_F(DockRowObserversTest, a_profile_switch_of_the_display_calls_once_and_an_equal_resolution_not_at_all) {
    DockProfileManager manager(desktop.platform());
    const QString work = manager.createProfile(QStringLiteral("Work"), {}).id;
    const QString home = manager.createProfile(QStringLiteral("Home"), {}).id;
    const QString active = manager.activeProfile().id;
    ProfileChangeObserver observer(manager, QStringLiteral("screen-1"), {}, [&] { ++calls; });
    EXPECT_EQ(observer.profileID(), active);

    observer.setDisplayProfileMapping({{QStringLiteral("screen-1"), work}});
    EXPECT_EQ(calls, 1);
    observer.setDisplayProfileMapping({{QStringLiteral("screen-1"), work}, {QStringLiteral("screen-2"), home}});
    EXPECT_EQ(calls, 1);                // the same profile still shows
    manager.toggleProfileEnabled(work); // disabled: the display falls back to the active profile
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(observer.profileID(), active);
}

TEST(FileTrayDragEndObserverTest, calls_back_when_a_drag_out_of_the_tray_ends_and_never_when_one_starts) {
    FileTrayState tray;
    int ends = 0;
    FileTrayDragEndObserver observer(tray, [&] { ++ends; });
    const QUuid first = QUuid::createUuid(), second = QUuid::createUuid();
    struct Step {
        std::optional<QUuid> dragging;
        int ends;
    };
    // The expected count is cumulative. Going from the first id straight to the second is no end,
    // the first empty value makes it 1, a repeated empty value leaves it at 1, and only clearing a
    // newly set id makes it 2.
    const std::vector<Step> steps{{first, 0},        {second, 0}, {std::nullopt, 1},
                                  {std::nullopt, 1}, {first, 1},  {std::nullopt, 2}};
    for (const Step& step : steps) {
        tray.setDraggingFromTrayId(step.dragging);
        EXPECT_EQ(ends, step.ends);
    }
}

TEST(FileTrayDragEndObserverTest, a_drag_still_running_holds_the_dock_after_its_entry_left_the_tray) {
    FileTrayState tray;
    int ends = 0;
    FileTrayDragEndObserver observer(tray, [&] { ++ends; });
    // The id is set before the drag is marked as running. From then on clearing the id is not
    // enough to report an end: the callback waits for endTrayDrag(), and holdsDockForDrag() stays
    // true until then.
    tray.setDraggingFromTrayId(QUuid::createUuid());
    tray.beginTrayDrag();
    // The pointer off every zone for a while: the entry leaves, the drag goes on.
    tray.setDraggingFromTrayId(std::nullopt);
    EXPECT_TRUE(tray.holdsDockForDrag());
    EXPECT_EQ(ends, 0);
    tray.endTrayDrag();
    EXPECT_FALSE(tray.holdsDockForDrag());
    EXPECT_EQ(ends, 1);
    tray.endTrayDrag(); // an end too many changes nothing
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(tray.isTrayDragRunning());
}

// A bar of 400 × 60 under the modifier, following an updater state of its own.
class UpdateOverlayModifierTest : public ::testing::Test {
protected:
    // The shared state is set first and the bar gets its size before the modifier is built on it,
    // so the modifier starts from a 400 by 60 bar and this test's own updater state.
    UpdateOverlayModifierTest() {
        UpdaterState::setShared(&state);
        bar.resize(400, 60);
        modifier =
            std::make_unique<UpdateOverlayModifier>(&desktop.platform(), bar, content, DockPosition::bottom, false);
    }
    // Runs before the members are destroyed, so the shared pointer is cleared while the state is
    // still alive and does not dangle into the next test.
    ~UpdateOverlayModifierTest() override { UpdaterState::setShared(nullptr); }

    // Declaration order matters: the state is built from the desktop's platform, and the modifier
    // comes last so that it is destroyed first, while the bar and content it works on still exist.
    SimDesktop desktop;
    UpdaterState state{desktop.platform()};
    QWidget bar;
    DockNode content;
    std::unique_ptr<UpdateOverlayModifier> modifier; // made after the shared state is in place
};

TEST_F(UpdateOverlayModifierTest, dims_the_bar_and_takes_its_clicks_only_while_an_update_is_under_way) {
    struct Step {
        UpdateStatus status;
        bool busy;
    };
    // All steps run on one modifier, so each starts from the look the previous one left. Going
    // from downloading to extracting must keep the bar busy, and the closing error must bring back
    // full opacity and clicks.
    const std::vector<Step> steps{{UpdateStatus::checking(), false},
                                  {UpdateStatus::available(QStringLiteral("2.0"), {}, {}), false},
                                  {UpdateStatus::downloading(0.4), true},
                                  {UpdateStatus::extracting(0.2), true},
                                  {UpdateStatus::error(QStringLiteral("feed unreachable")), false}};
    for (const Step& step : steps) {
        state.setUpdateStatus(step.status);
        EXPECT_EQ(modifier->isBusy(), step.busy);
        // Clicks follow at once; the look settles within the spring's time.
        EXPECT_EQ(bar.testAttribute(Qt::WA_TransparentForMouseEvents), step.busy);
        desktop.advance(1s);
        EXPECT_NEAR(content.opacity(), step.busy ? UpdateOverlayModifier::busyOpacity : 1.0, 1e-3);
        EXPECT_EQ(modifier->isOverlayShown(), step.busy);
        EXPECT_FALSE(modifier->isAnimating());
    }
    // Qt holds back the resize event of a hidden widget until it is shown, so the bar is shown
    // before it is resized. The overlay must follow the new size even though the last step left no
    // update under way.
    bar.show();
    bar.resize(500, 70);
    EXPECT_EQ(modifier->overlay()->rootFrame(), QRectF(bar.rect()));
}

// The dim and the fill's fade follow one spring of 0.25 s on the frame ticker, sampled on virtual time.
TEST_F(UpdateOverlayModifierTest, the_dim_and_the_fill_fade_in_and_out_on_the_frame_ticker) {
    EXPECT_FALSE(modifier->isAnimating()); // nothing ticks while idle

    state.setUpdateStatus(UpdateStatus::downloading(0.1));
    // No virtual time has passed since the status change, so both opacities still have their
    // starting values. The overlay already counts as shown at opacity 0, because it has to be on
    // screen to fade in.
    EXPECT_EQ(content.opacity(), 1.0);
    EXPECT_TRUE(modifier->isOverlayShown());
    EXPECT_EQ(modifier->overlayOpacity(), 0.0);
    EXPECT_TRUE(modifier->isAnimating());
    desktop.advance(100ms);
    // Kept for the way back. If the spring covers a share f in 100 ms in both directions, this
    // value is 1 - (1 - busyOpacity) * f and the returning one is busyOpacity + (1 - busyOpacity)
    // * f, which is larger only when f is above one half.
    const double partway = content.opacity();
    EXPECT_LT(partway, 0.9);
    EXPECT_GT(partway, UpdateOverlayModifier::busyOpacity);
    EXPECT_GT(modifier->overlayOpacity(), 0.2);
    EXPECT_LT(modifier->overlayOpacity(), 1.0);
    desktop.advance(1s);
    EXPECT_NEAR(content.opacity(), UpdateOverlayModifier::busyOpacity, 1e-3);
    EXPECT_NEAR(modifier->overlayOpacity(), 1.0, 1e-3);
    EXPECT_FALSE(modifier->isAnimating()); // the ticker stops once the spring rests

    // Back to normal: the fill fades out and leaves the screen when it is gone.
    state.setUpdateStatus(UpdateStatus::noUpdates());
    EXPECT_TRUE(modifier->isOverlayShown());
    desktop.advance(100ms);
    EXPECT_GT(content.opacity(), partway);
    EXPECT_LT(content.opacity(), 1.0);
    EXPECT_TRUE(modifier->isOverlayShown());
    desktop.advance(1s);
    // Compared exactly, unlike the dimmed value above: at rest the content must be back at 1.0,
    // not just close to it.
    EXPECT_EQ(content.opacity(), 1.0);
    EXPECT_FALSE(modifier->isOverlayShown());
    EXPECT_FALSE(modifier->isAnimating());
}

// Over a magnified row the fill's layer stretches as the background under it does, drawn once for all frames.
TEST_F(UpdateOverlayModifierTest, the_fill_stretches_with_the_magnified_row_from_one_cached_layer) {
    MagnificationCoordinator magnification(desktop.platform());
    magnification.configure({});
    // Six slots at 24, 76, 128, 180, 232 and 284, so the last one lies towards the trailing end of
    // the 400-point bar.
    for (int i = 0; i < 6; ++i)
        magnification.registerSlot(QStringLiteral("i%1").arg(i), QUuid::createUuid(), 24 + 52 * i, 0,
                                   MagnificationCoordinator::SlotRegion::content, true, false, {}, {}, {});
    modifier->setMagnificationCoordinator(&magnification);
    ElasticStretchLayerHost* host = modifier->overlayHost();
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->isRegistered());
    state.setUpdateStatus(UpdateStatus::extracting(0.5));
    // Lets the fade come to rest before the first paint, so the render count taken next belongs to
    // a settled fill.
    desktop.advance(1s);
    QImage image(400, 60, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    modifier->paint(painter);
    const quint64 renders = host->layerRenderCount();
    ASSERT_GT(renders, 0u);

    // 24 + 52 * 5 = 284 is the last slot's position; a pointer there makes the row grow at its
    // trailing end.
    magnification.updatePointerPosition(24 + 52 * 5);
    // One paint per frame period, so the fill is drawn at 20 successive stages of the growth. The
    // unchanged render count below then shows that stretching reuses the layer instead of
    // rendering it again.
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(desktop.advance(magnification.frameClock().period()));
        modifier->paint(painter);
    }
    // The expansion must be clearly above zero, or the edge check would pass without any stretch.
    // An expansion of 5, for example, puts the painted right edge at 405.
    const double trailing = magnification.smoothedTrailingExpansion();
    ASSERT_GT(trailing, 4);
    EXPECT_NEAR(host->rootPaintedFrame().right(), 400 + trailing, 1e-6);
    EXPECT_EQ(host->layerRenderCount(), renders);

    // The bar's magnification goes: the fill stays, unstretched from then on.
    modifier->setMagnificationCoordinator(nullptr);
    EXPECT_FALSE(host->isRegistered());
}

} // namespace
} // namespace quayline
