/*
 * Checks, on a simulated desktop with virtual time, what happens when files are dragged onto app
 * tiles. One group steps the spring that opens Exposé for a tile the drag rests on. Another sends
 * Qt drag events straight to a host widget and follows them through the receiver into the
 * selection, the magnification pause, the tiles' dimming and the simulated file viewer's record of
 * calls. The last group covers which URLs count as files on this machine. In the receiver tests
 * the target reaches the dimming through the shared selection, and the clock has to be advanced
 * before an opacity can be read.
 */
#include "dock/bar/DragToAppDropReceiver.h"

#include "dock/bar/DockItemsFromDroppedURLs.h"
#include "dock/bar/DockNode.h"
#include "dock/bar/DockSelectionState.h"
#include "dock/bar/DragToAppExposeSpring.h"
#include "dock/bar/SegmentedDragDropReceiverView.h"
#include "dock/cells/DragToAppDimModifier.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimInput.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>
#include <QWidget>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::sim::SimDesktop;
using platform::sim::SimFileViewer;

// Builds a tile whose identifier is "org.example." plus the id. Only a running one carries a
// RunningApp with a path; otherwise the identifier is all there is to find the app by.
DockAppState appTile(const QString& id, bool running) {
    DockAppState state;
    state.id = id;
    state.bundleIdentifier = QStringLiteral("org.example.") + id;
    if (running) {
        platform::RunningApp app;
        app.pid = 100 + int(id.size());
        app.bundleIdentifier = state.bundleIdentifier;
        app.bundlePath = QStringLiteral("/apps/") + id + QStringLiteral(".desktop");
        state.runningApp = app;
    }
    return state;
}

// The Exposé spring over one drag, on virtual time: each step waits until its instant and points the drag at a
// tile ("a" and "b" run, "c" is pinned and does not, "-" is a gap) or ends the drag ("exit").
struct SpringCase {
    const char* name;
    DockExternalDropBehavior behavior;
    // Times count from the start of the drag, not from the previous step, and must not decrease,
    // because the test advances by the difference to the present.
    std::vector<std::pair<int, const char*>> steps; // milliseconds from the start, tile
    std::vector<std::pair<int, QString>> fired;     // milliseconds, tile
};

class DragToAppExposeSpringTest : public testing::TestWithParam<SpringCase> {};

TEST_P(DragToAppExposeSpringTest, opens_app_expose_for_the_tile_the_drag_rests_on) {
    const SpringCase& row = GetParam();
    SimDesktop desktop;
    std::vector<std::pair<int, QString>> fired;
    const auto start = desktop.platform().clock().monotonicNow();
    const auto now = [&] {
        return int(
            std::chrono::duration_cast<std::chrono::milliseconds>(desktop.platform().clock().monotonicNow() - start)
                .count());
    };
    // The behavior is handed over as a closure and each firing is noted with its virtual time. The
    // callback gets the running app and not the tile, so the id is cut back out of the identifier:
    // "org.example.a" gives "a".
    DragToAppExposeSpring spring(
        desktop.platform().scheduler(), [&] { return row.behavior; },
        [&](const platform::RunningApp& app) { fired.emplace_back(now(), app.bundleIdentifier.section(u'.', -1)); });
    for (const auto& [at, tile] : row.steps) {
        // Advancing fires whatever falls due before this step. From 400 to a step at 700, a wait
        // that ends at 600 is therefore recorded first and at its own time.
        ASSERT_TRUE(desktop.advance(std::chrono::milliseconds(at - now())));
        const QString name = QString::fromLatin1(tile);
        if (name == u"exit")
            spring.reset();
        else if (name == u"-")
            spring.update(std::nullopt);
        else
            spring.update(appTile(name, name != u"c"));
    }
    // Runs on well past the 600 ms wait, so that a wait begun by the last step can end, and one
    // that should have been cancelled would show up.
    ASSERT_TRUE(desktop.advance(2s));
    EXPECT_EQ(fired, row.fired);
}

using B = DockExternalDropBehavior;
// A wait ends 600 ms after the drag comes to a tile: a at 0 and b at 400 give b at 1000. The app
// that fired last does not fire again: a fires at 600, b starts at 700, and going back to a at 900
// stops b and starts nothing. Once b has fired at 1300, a may fire again, at 1400 + 600 = 2000. A
// reset forgets the last one, so a fires at 600 and again at 800 + 600 = 1400.
INSTANTIATE_TEST_SUITE_P(
    DragToAppExposeSpring, DragToAppExposeSpringTest,
    testing::Values(
        SpringCase{"drag_to_app_alone_never_opens_it", B::dragToApp, {{0, "a"}, {300, "a"}}, {}},
        SpringCase{
            "resting_opens_it_after_0_6_s_once", B::dragToAppExpose, {{0, "a"}, {900, "a"}, {1500, "a"}}, {{600, "a"}}},
        SpringCase{
            "moving_on_to_another_app_starts_its_full_wait", B::dragToAppExpose, {{0, "a"}, {400, "b"}}, {{1000, "b"}}},
        SpringCase{"moving_within_the_icon_keeps_the_wait",
                   B::dragToAppExpose,
                   {{0, "a"}, {200, "a"}, {400, "a"}, {550, "a"}},
                   {{600, "a"}}},
        SpringCase{"back_onto_the_app_that_fired_cancels_and_does_not_fire_again",
                   B::dragToAppExpose,
                   {{0, "a"}, {700, "b"}, {900, "a"}},
                   {{600, "a"}}},
        SpringCase{"only_the_last_that_fired_is_remembered",
                   B::dragToAppExpose,
                   {{0, "a"}, {700, "b"}, {1400, "a"}},
                   {{600, "a"}, {1300, "b"}, {2000, "a"}}},
        SpringCase{"a_gap_cancels_the_wait", B::dragToAppExpose, {{0, "a"}, {300, "-"}}, {}},
        SpringCase{"an_app_that_does_not_run_cancels_the_wait", B::dragToAppExpose, {{0, "a"}, {300, "c"}}, {}},
        SpringCase{"leaving_the_dock_and_coming_back_starts_from_idle",
                   B::dragToAppExpose,
                   {{0, "a"}, {700, "exit"}, {800, "a"}},
                   {{600, "a"}, {1400, "a"}}}),
    [](const testing::TestParamInfo<SpringCase>& info) { return std::string(info.param.name); });

// A bar 600 wide: a running app "a" under x 0 to 200, a pinned app "c" that does not run under 200 to 400, a gap
// beyond. The tiles' dimming follows the bar's selection, as the cells' modifiers do.
class DragToAppDropReceiverTest : public testing::Test {
protected:
    // Builds from the bottom up: screen and installed apps, then the coordinator, then the
    // receiver that points at it and at the host. The host is never shown, since the tests deliver
    // its events themselves.
    void SetUp() override {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        viewer().installApplication(
            {QStringLiteral("org.example.a"), QStringLiteral("/apps/a.desktop"), QStringLiteral("A")});
        viewer().installApplication(
            {QStringLiteral("org.example.c"), QStringLiteral("/apps/c.desktop"), QStringLiteral("C")});
        host.resize(600, 58);
        magnification = std::make_unique<MagnificationCoordinator>(desktop.platform());
        DragToAppDropReceiver::Inputs inputs;
        // Looks at x alone and compares it with bar positions, which works because the host is
        // never moved from the screen's left edge.
        inputs.targetAtScreenPoint = [](const QPointF& point) -> std::optional<DockAppState> {
            if (point.x() < 200) return appTile(QStringLiteral("a"), true);
            if (point.x() < 400) return appTile(QStringLiteral("c"), false);
            return std::nullopt;
        };
        inputs.onTargetChanged = [this](const std::optional<DockAppState>& target) {
            const std::optional<QString> id = target ? std::optional(target->id) : std::nullopt;
            // Writes only when the id differs, so repeated reports of one target leave the
            // selection untouched.
            if (selection.dragToAppTargetId() != id) selection.setDragToAppTargetId(id);
        };
        inputs.magnificationCoordinator = magnification.get();
        inputs.externalDropBehavior = [] { return DockExternalDropBehavior::dragToApp; };
        receiver = std::make_unique<DragToAppDropReceiver>(
            desktop.platform(), &host, [] { return std::optional(QRectF(0, 0, 600, 58)); }, std::move(inputs));
    }

    SimFileViewer& viewer() { return static_cast<SimFileViewer&>(desktop.platform().fileViewer()); }

    // The pointer goes to x on the bar, then the drag message arrives there.
    bool drag(QEvent::Type type, double x) {
        // Pointer and event are given the same position, so the result does not depend on which of
        // the two is consulted.
        desktop.input().setPointerPosition(host.mapToGlobal(QPointF(x, 29)));
        if (type == QEvent::DragLeave) {
            // A leave carries neither a position nor an answer, so there is nothing to report
            // back.
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(&host, &leave);
            return false;
        }
        std::unique_ptr<QDropEvent> event;
        if (type == QEvent::DragEnter)
            event = std::make_unique<QDragEnterEvent>(QPoint(int(x), 29), Qt::CopyAction, &mime, Qt::LeftButton,
                                                      Qt::NoModifier);
        else if (type == QEvent::DragMove)
            event = std::make_unique<QDragMoveEvent>(QPoint(int(x), 29), Qt::CopyAction, &mime, Qt::LeftButton,
                                                     Qt::NoModifier);
        else
            event = std::make_unique<QDropEvent>(QPointF(x, 29), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Clears the accepted flag before delivery, so that a true result can come only from
        // whoever handled the event.
        event->ignore();
        // Delivery is synchronous and leaves the event with the caller, so the answer can be read
        // from it on the next line.
        QCoreApplication::sendEvent(&host, event.get());
        // An enter is taken even when refused, so that the drag's later messages come.
        return event->isAccepted() && event->dropAction() != Qt::IgnoreAction;
    }

    std::vector<SimFileViewer::Call> opened() {
        // Lets outstanding work finish before the calls are read; a list taken too early could
        // look empty and let a refusal test pass for the wrong reason.
        desktop.settle();
        std::vector<SimFileViewer::Call> calls;
        for (const SimFileViewer::Call& call : viewer().calls())
            if (call.request == SimFileViewer::Request::openWithApplication) calls.push_back(call);
        return calls;
    }

    // Members are destroyed in reverse order, so the receiver goes first, while the coordinator,
    // the selection its callback writes to, the host and the desktop still exist.
    SimDesktop desktop;
    QWidget host;
    // Events hold a bare pointer to this, so it has to outlive each of them. Tests set its URLs
    // before the first drag message.
    QMimeData mime;
    DockSelectionState selection;
    std::unique_ptr<MagnificationCoordinator> magnification;
    std::unique_ptr<DragToAppDropReceiver> receiver;
};

TEST_F(DragToAppDropReceiverTest, files_dropped_on_a_running_app_open_with_it_while_only_its_icon_is_dimmed) {
    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/tmp/one.txt")),
                            QUrl::fromLocalFile(QStringLiteral("/tmp/two.txt"))};
    mime.setUrls(files);
    // Declared ahead of the modifiers that refer to them, so that the nodes are destroyed after
    // those.
    DockNode a, c;
    DragToAppDimModifier dimA(desktop.platform(), a, QStringLiteral("a"), &selection);
    DragToAppDimModifier dimC(desktop.platform(), c, QStringLiteral("c"), &selection);

    // The refused enter still pauses magnification, and the drag can go on to a tile: the move to
    // 100 is accepted.
    EXPECT_FALSE(drag(QEvent::DragEnter, 500)) << "no app over the gap";
    EXPECT_TRUE(magnification->isPaused());
    EXPECT_TRUE(drag(QEvent::DragMove, 100));
    // The opacity changes over time; after 200 ms of virtual time it has reached its end value.
    desktop.advance(200ms);
    EXPECT_EQ(selection.dragToAppTargetId(), std::optional(QStringLiteral("a")));
    EXPECT_EQ(a.opacity(), 0.5);
    EXPECT_EQ(c.opacity(), 1.0);

    EXPECT_TRUE(drag(QEvent::Drop, 100));
    desktop.advance(200ms);
    EXPECT_EQ(selection.dragToAppTargetId(), std::nullopt);
    EXPECT_EQ(a.opacity(), 1.0);
    EXPECT_EQ(magnification->fileDragTargetCount(), 0);
    const auto calls = opened();
    // Both files must arrive in a single request, not in one request each.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].urls, files);
    EXPECT_EQ(calls[0].applicationIdentifier, QStringLiteral("org.example.a"));
}

TEST_F(DragToAppDropReceiverTest, a_pinned_app_that_does_not_run_opens_them_as_found_by_its_identifier) {
    mime.setUrls({QUrl(QStringLiteral("file://localhost/tmp/one.txt"))});
    drag(QEvent::DragEnter, 300);
    EXPECT_TRUE(drag(QEvent::Drop, 300));
    const auto calls = opened();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].urls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/one.txt"))});
    EXPECT_EQ(calls[0].applicationIdentifier, QStringLiteral("org.example.c"));
}

TEST_F(DragToAppDropReceiverTest, leaving_the_bar_ends_the_drag_target_and_the_magnification_pause) {
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/one.txt"))});
    drag(QEvent::DragEnter, 100);
    // Makes sure the enter was counted, since the zero after the leave would otherwise prove
    // nothing.
    EXPECT_EQ(magnification->fileDragTargetCount(), 1);
    drag(QEvent::DragLeave, 0);
    EXPECT_EQ(selection.dragToAppTargetId(), std::nullopt);
    EXPECT_EQ(magnification->fileDragTargetCount(), 0);
    EXPECT_TRUE(opened().empty());
}

TEST_F(DragToAppDropReceiverTest, a_receiver_removed_during_a_drag_still_clears_the_target_and_the_pause) {
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/one.txt"))});
    drag(QEvent::DragEnter, 100);
    // No leave or drop comes before this, so clearing up is left to the receiver's removal.
    // Pending events are then run, so the checks hold for work that was posted as well as for work
    // done at once.
    receiver.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(selection.dragToAppTargetId(), std::nullopt);
    EXPECT_EQ(magnification->fileDragTargetCount(), 0);
}

struct RefusedDrop {
    const char* name;
    QList<QUrl> urls;
    double x;
};

// Adds the parameter through WithParamInterface, because the fixture is already a testing::Test
// and TestWithParam would bring in a second one.
class DragToAppRefusedDrop : public DragToAppDropReceiverTest, public testing::WithParamInterface<RefusedDrop> {};

TEST_P(DragToAppRefusedDrop, is_answered_false_and_opens_nothing) {
    const RefusedDrop& row = GetParam();
    mime.setUrls(row.urls);
    drag(QEvent::DragEnter, row.x);
    // Only the drop's answer matters here; the enter before it just starts the drag at the same
    // place.
    EXPECT_FALSE(drag(QEvent::Drop, row.x));
    EXPECT_EQ(magnification->fileDragTargetCount(), 0);
    EXPECT_TRUE(opened().empty());
}

const QUrl aFile = QUrl::fromLocalFile(QStringLiteral("/tmp/one.txt"));
// Each case has one reason to be refused. The gap at 500 gets a good local file, so only the place
// is wrong; the other two are dropped at 100, on the running app, so only the address is wrong.
INSTANTIATE_TEST_SUITE_P(DragToAppDropReceiver, DragToAppRefusedDrop,
                         testing::Values(RefusedDrop{"on_the_gap", {aFile}, 500},
                                         RefusedDrop{
                                             "without_a_file", {QUrl(QStringLiteral("https://example.org/a"))}, 100},
                                         RefusedDrop{"with_a_file_of_another_machine",
                                                     {QUrl(QStringLiteral("file://elsewhere.example/etc/passwd"))},
                                                     100}),
                         [](const testing::TestParamInfo<RefusedDrop>& info) { return std::string(info.param.name); });

// The file addresses a drag carries: local ones only, whatever Qt takes for a local file.
struct AddressCase {
    const char* name;
    QString url;
    // The decoded path, or nullopt where the address must not be taken for a local file.
    std::optional<QString> path;
};

class LocalFileAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(LocalFileAddress, names_a_path_on_this_machine_only) {
    EXPECT_EQ(localFilePathOfURL(QUrl(GetParam().url)), GetParam().path);
}

// The path comes back decoded, so %20 turns into a space. A host is accepted when it is localhost
// in either case or this machine's own name, which is looked up at run time. Any other host gives
// nothing, even with the file scheme, and so does a path without a leading slash.
INSTANTIATE_TEST_SUITE_P(DockItemsFromDroppedURLs, LocalFileAddress,
                         testing::Values(AddressCase{"no_host", "file:///tmp/a%20b.txt", "/tmp/a b.txt"},
                                         AddressCase{"localhost", "file://localhost/tmp/a", "/tmp/a"},
                                         AddressCase{"LOCALHOST", "file://LOCALHOST/tmp/a", "/tmp/a"},
                                         AddressCase{"this_machine", "file://" + QSysInfo::machineHostName() + "/tmp/a",
                                                     "/tmp/a"},
                                         AddressCase{"another_machine", "file://elsewhere.example/tmp/a", std::nullopt},
                                         AddressCase{"relative", "file:tmp/a", std::nullopt},
                                         AddressCase{"web", "https://example.org/tmp/a", std::nullopt}),
                         [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
