/*
 * Plays the drag of a preview card through WindowPreviewDragState on a simulated desktop, and
 * checks the floating copy, the real window's frame, the callbacks and the log. A test calls
 * start, sets the pointer, reports the distance travelled with dragChanged and releases with
 * dragEnded. The copy reacts at once, while the window moves only after simulated time is
 * advanced. The fixture stores an animation speed at which fades take no time; the last tests
 * store other speeds to check the fades themselves.
 */
#include "services/window/WindowPreviewDragState.h"

#include "services/window/QuaylineService.h"
#include "services/window/WindowDragController.h"
#include "services/window/WindowDragPreviewPanel.h"
#include "services/window/WindowDragPreviewView.h"
#include "services/window/WindowPreview.h"

#include "../../support/TemporarySettingsStore.h"
#include "core/DebugLogger.h"
#include "paneforge/Paneforge.h"
#include "platform/FileLocations.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimInput.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/GestureKeys.h"
#include "support/DebugLogLines.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// One display (1440 x 900) showing desktop 7, and Notes with one window at (50, 50) on it. Pointer
// positions are given as the platform reports them (top-left origin); the drag works bottom-left.
class WindowDragWorld : public ::testing::Test {
protected:
    WindowDragWorld() {
        // The members are built before this body runs, so the temporary store is in place for both
        // writes, and the settings are stored before the logger starts.
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        // At speed 4 a fade lasts 0 ms, so tests can check that the copy is fully shown or gone
        // without advancing time.
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
        desktop.addDisplay(
            {.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
    }
    // The drag state goes first because it was given a reference to the service. The shared
    // pointer is cleared before the facade it names is destroyed, and the null check covers a test
    // that never got as far as creating one.
    ~WindowDragWorld() override {
        drag.reset();
        service.reset();
        if (facade) facade->stopTracking();
        desktop.settle();
        paneforge::Paneforge::setShared(nullptr);
        facade.reset();
        desktop.settle();
        DebugLogger::uninstall();
    }
    // With withSpace false there is neither a desktop nor a space for the window, which is how a
    // failing move is set up. The ASSERT inside returns from this function alone and leaves drag
    // null, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    void start(bool withSpace = true) {
        if (withSpace) desktop.addSpace(QStringLiteral("1"), {.id = 7});
        desktop.addApp(
            {.pid = 100, .bundleIdentifier = QStringLiteral("com.example.notes"), .name = QStringLiteral("Notes")});
        window = desktop.addWindow({.ownerPid = 100,
                                    .title = QStringLiteral("Draft"),
                                    .frame = {50, 50, 600, 400},
                                    .isOnScreen = true,
                                    .space = withSpace ? std::optional<platform::SpaceId>(7) : std::nullopt});
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        paneforge::Paneforge::setShared(facade.get());
        service = std::make_unique<QuaylineService>(desktop.platform());
        service->configurePaneforge();
        ASSERT_TRUE(desktop.advance(1s));
        preview.id = QStringLiteral("com.example.notes-") + QString::number(window);
        preview.windowId = window;
        // No window 9999 is added to the desktop; this card serves as a second one whose drag
        // calls must be ignored.
        other.id = QStringLiteral("com.example.notes-9999");
        other.windowId = 9999;
        // The reports are appended to a list, not kept as a flag, so a repeated or misplaced one
        // shows up in the comparison.
        drag = std::make_unique<WindowPreviewDragState>(
            desktop.platform(), *service, [this](bool active) { dragActive.append(active); },
            [this] { ++peeksClosed; });
    }
    void pointAt(QPointF topLeft) { desktop.input().setPointerPosition(topLeft); }
    // Null before a drag starts and again once it has ended, even if the copy is still fading out;
    // visibleCopies() finds it then.
    WindowDragPreviewPanel* panel() const {
        return drag->activeWindowDragController() ? drag->activeWindowDragController()->dragPanel() : nullptr;
    }
    int visibleCopies() const {
        // A panel released with deleteLater stays among the top-level widgets until its event is
        // delivered. Delivering those events first keeps such a panel out of the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<WindowDragPreviewPanel*>(widget) && widget->isVisible()) ++count;
        return count;
    }
    // Reads the simulated window server, so it shows where the window really is, not where the
    // facade believes it to be. The window must exist, as the result is dereferenced unchecked.
    QRectF frame() const { return desktop.windowServer().window(window)->frame; }
    QStringList logLines(const QString& tag) { return quayline::test::debugLogLines(desktop, tag); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<QuaylineService> service;
    std::unique_ptr<WindowPreviewDragState> drag;
    platform::WindowId window = 0;
    WindowPreview preview, other;
    QList<bool> dragActive;
    // Counted by the callback given to the drag state in start, whereas dismissed is counted by
    // the one a test passes to dragEnded.
    int peeksClosed = 0;
    int dismissed = 0;
};

TEST_F(WindowDragWorld, a_card_dragged_out_moves_its_window_to_the_release_point_and_focuses_it) {
    ASSERT_NO_FATAL_FAILURE(start());
    pointAt({400, 300});
    drag->dragChanged(preview, {5, 4}, 200, 10); // under 8 points: no drag yet
    EXPECT_FALSE(drag->activeWindowDragController());
    EXPECT_EQ(visibleCopies(), 0);

    // Exactly 8 points are enough. The {5, 4} above is about 6.4 long, although its parts add up
    // to 9, so the distance isn't their sum.
    drag->dragChanged(preview, {8, 0}, 200, 10);
    ASSERT_TRUE(panel());
    EXPECT_TRUE(drag->activeWindowDragController()->isDragging());
    EXPECT_EQ(dragActive, QList<bool>{true});
    EXPECT_EQ(panel()->pos(), QPoint(400, 300)); // its top-left corner under the pointer
    EXPECT_EQ(panel()->size(), QSize(200, 125)); // no card view: the fallback size and the placeholder
    EXPECT_FALSE(panel()->findChild<WindowDragPreviewView*>()->image());
    EXPECT_EQ(panel()->windowOpacity(), 1.0);

    pointAt({900, 620});
    drag->dragChanged(preview, {500, 320}, 200, 10);
    EXPECT_EQ(panel()->pos(), QPoint(900, 620));
    // Kept to show that the other card's calls neither end this drag nor replace its controller.
    WindowDragController* controller = drag->activeWindowDragController();
    drag->dragChanged(other, {30, 30}, 200, 10); // a second card during the drag
    drag->dragEnded(other, [this] { ++dismissed; });
    EXPECT_EQ(drag->activeWindowDragController(), controller);
    EXPECT_EQ(dismissed, 0);

    // Differs from the last reported position, (900, 620), so the window's final place shows that
    // the pointer is read at the release.
    pointAt({700, 450});
    drag->dragEnded(preview, [this] { ++dismissed; });
    EXPECT_FALSE(drag->activeWindowDragController());
    EXPECT_FALSE(drag->draggingPreviewId());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(peeksClosed, 1);
    EXPECT_EQ(dragActive, (QList<bool>{true, false}));
    EXPECT_EQ(visibleCopies(), 0);
    EXPECT_EQ(frame().topLeft(), QPointF(50, 50)); // the move waits for a task of its own

    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(frame().topLeft(), QPointF(700, 450));
    EXPECT_EQ(desktop.workspace().frontmostApplication()->pid, 100);
}

TEST_F(WindowDragWorld, a_card_view_gives_the_copy_its_size_and_snapshot) {
    ASSERT_NO_FATAL_FAILURE(start());
    QWidget card;
    card.resize(240, 160);
    // The view is registered under the card's id before the drag starts, and its size then
    // replaces the fallback width of 200. The card is never shown, so its snapshot can't depend on
    // its being on screen.
    drag->setSnapshotView(preview.id, &card);
    pointAt({100, 100});
    drag->dragChanged(preview, {0, 12}, 200, 14);
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->size(), QSize(240, 160));
    const auto* view = panel()->findChild<WindowDragPreviewView*>();
    ASSERT_TRUE(view && view->image());
    EXPECT_EQ(view->image()->size(), QSize(240, 160));
    EXPECT_EQ(view->cornerRadius(), 14);
}

TEST_F(WindowDragWorld, without_a_space_under_the_pointer_the_window_stays_and_the_failure_is_logged) {
    // No space exists here, so the move fails after the release, once time is advanced.
    ASSERT_NO_FATAL_FAILURE(start(false));
    pointAt({400, 300});
    drag->dragChanged(preview, {10, 10}, 200, 10);
    drag->dragEnded(preview, [this] { ++dismissed; });
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(frame().topLeft(), QPointF(50, 50));
    const QStringList lines = logLines(QStringLiteral("[WindowDrag]"));
    ASSERT_EQ(lines.size(), 1);
    // Just the start of the line is compared; the wording of the error is left open.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[WindowDrag] - move failed windowId=") + QString::number(window) +
                                    QStringLiteral(" error=")))
        << lines[0].toStdString();
}

TEST_F(WindowDragWorld, a_placeholder_card_shows_its_copy_and_moves_nothing) {
    ASSERT_NO_FATAL_FAILURE(start());
    // A negative id stands for a card with no real window behind it. The drag looks the same to
    // the user, but its end must not even try a move: a failed try would leave a log line, as in
    // the test above.
    preview.windowId = -100;
    pointAt({400, 300});
    drag->dragChanged(preview, {10, 10}, 200, 10);
    EXPECT_TRUE(panel());
    drag->dragEnded(preview, [this] { ++dismissed; });
    EXPECT_EQ(visibleCopies(), 0);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(frame().topLeft(), QPointF(50, 50));
    EXPECT_TRUE(logLines(QStringLiteral("[WindowDrag]")).isEmpty());
}

TEST_F(WindowDragWorld, closing_the_hover_panel_mid_drag_removes_the_copy_and_leaves_the_window) {
    ASSERT_NO_FATAL_FAILURE(start());
    pointAt({400, 300});
    drag->dragChanged(preview, {10, 10}, 200, 10);
    // Ends the drag without a release. The callbacks report the same as after a normal end, but no
    // move is queued, so the window is still at (50, 50) a second later.
    drag->panelDisappeared();
    EXPECT_FALSE(drag->activeWindowDragController());
    EXPECT_EQ(dragActive, (QList<bool>{true, false}));
    EXPECT_EQ(peeksClosed, 1);
    EXPECT_EQ(visibleCopies(), 0);
    drag->dragEnded(preview, [this] { ++dismissed; }); // the gesture's late end does nothing
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(frame().topLeft(), QPointF(50, 50));
    // The callback passed to the late dragEnded isn't called, since no drag is active by then.
    EXPECT_EQ(dismissed, 0);
}

// One row of the table: with storedSpeed in the settings, a fade designed to last base must come
// out as length.
struct FadeCase {
    const char* name;
    double storedSpeed;
    double base;
    std::chrono::milliseconds length;
};

// Needs no desktop, because fadeDuration is called without a controller and takes the speed from
// the settings.
class WindowDragFadeLength : public ::testing::TestWithParam<FadeCase> {
protected:
    test::TemporarySettingsStore store;
};

TEST_P(WindowDragFadeLength, follows_the_stored_animation_speed) {
    // The length is the base divided by the speed: 120 ms of fade-in at speed 2 gives 60 ms. At
    // 3.99 the result is 0 and not about 35 ms, so fades are already off slightly below 4. Zero,
    // negative and NaN speeds count as 1, which also keeps them out of the division.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), GetParam().storedSpeed);
    EXPECT_EQ(WindowDragController::fadeDuration(GetParam().base), GetParam().length);
}

// A damaged stored speed plays the fade as designed.
INSTANTIATE_TEST_SUITE_P(
    Speeds, WindowDragFadeLength,
    ::testing::Values(FadeCase{"OffAtFour", 4, WindowDragController::fadeInDuration, 0ms},
                      FadeCase{"OffAtThreePointNineNine", 3.99, WindowDragController::fadeOutDuration, 0ms},
                      FadeCase{"HalfAsLongAtTwo", 2, WindowDragController::fadeInDuration, 60ms},
                      FadeCase{"AsDesignedAtOne", 1, WindowDragController::fadeOutDuration, 140ms},
                      FadeCase{"StoredZero", 0, WindowDragController::fadeOutDuration, 140ms},
                      FadeCase{"StoredNegative", -2, WindowDragController::fadeOutDuration, 140ms},
                      FadeCase{"StoredNaN", std::nan(""), WindowDragController::fadeOutDuration, 140ms}),
    [](const ::testing::TestParamInfo<FadeCase>& info) { return std::string(info.param.name); });

TEST_F(WindowDragWorld, fades_in_and_out_at_the_animation_speed) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Replaces the 4 stored by the fixture, and has to come before the drag, whose first check
    // expects a fade still at its start.
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 1.0);

    pointAt({400, 300});
    drag->dragChanged(preview, {10, 10}, 200, 10);
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->windowOpacity(), 0.0); // fading in
    // The release comes before any time has passed, so the fade-out has to take over from an
    // unfinished fade-in. The callback is empty, which dragEnded must accept.
    drag->dragEnded(preview, {});
    EXPECT_EQ(visibleCopies(), 1); // fading out
    // Exactly the length of the fade-out at speed 1, so the copy must be gone at that moment and
    // not a step later.
    ASSERT_TRUE(desktop.advance(140ms));
    EXPECT_EQ(visibleCopies(), 0);
}

} // namespace
} // namespace quayline
