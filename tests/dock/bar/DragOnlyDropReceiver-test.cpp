/*
 * Checks how a drop receiver divides its frame into spans around tiles that take their own drags,
 * and what it reports while a drag crosses them. The table test feeds tile rectangles to the span
 * calculation alone. The other tests send drag events to a host widget, where the receiver's view
 * acts as an event filter, and compare the callbacks' log with the expected one. Tile rectangles
 * and the receiver's frame can change in the middle of a drag, and the spans follow. An exit owed
 * by a span that has gone is looked for after the event loop has run, hence the processEvents
 * calls.
 */
#include "dock/bar/DragOnlyDropReceiver.h"

#include "dock/bar/SegmentedDragDropReceiverView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

namespace quayline {
namespace {

struct SpanCase {
    const char* name;
    QSizeF bounds;
    bool horizontal;
    std::vector<QRectF> tiles;                    // in the receiver's coordinates
    std::vector<std::pair<double, double>> spans; // start and end along the main axis
    // Stands last with a default, so that most rows can leave it out. False passes no exclusion at
    // all, which is a different case from an exclusion whose store is empty.
    bool withExclusion = true;
};

class FreeSpans : public testing::TestWithParam<SpanCase> {};

TEST_P(FreeSpans, are_the_receiver_less_the_merged_tiles_along_its_axis) {
    const SpanCase& row = GetParam();
    DropReceiverExclusionStore store;
    // Tiles are stored 1000 off in both directions and localFrame shifts them back. A tile at 100
    // is stored at 1100; used without the conversion it would lie beyond a receiver 500 long and
    // cut nothing.
    for (std::size_t i = 0; i < row.tiles.size(); ++i)
        store.setRect(row.tiles[i].translated(1000, 1000), QString::number(i));
    DropReceiverExclusion exclusion;
    exclusion.store = &store;
    exclusion.isHorizontal = row.horizontal;
    exclusion.localFrame = [](const QRectF& rect) -> std::optional<QRectF> { return rect.translated(-1000, -1000); };
    const QRectF bounds(QPointF(0, 0), row.bounds);
    const std::vector<QRectF> spans = SegmentedDragDropReceiverView::segmentRects(
        bounds, row.withExclusion ? std::optional(exclusion) : std::nullopt);
    // Must stop the test on a mismatch, because the loop indexes the expected spans by the
    // position of the actual ones.
    ASSERT_EQ(spans.size(), row.spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const auto [start, end] = row.spans[i];
        // A span covers the receiver's full extent across the axis, however small the tiles beside
        // it are.
        const QRectF expected = row.horizontal ? QRectF(start, 0, end - start, bounds.height())
                                               : QRectF(0, start, bounds.width(), end - start);
        EXPECT_EQ(spans[i], expected) << "span " << i;
    }
}

// In the merging row the tiles come out of order, 150 to 200 before 100 to 160; together they
// block 100 to 200. In the sliver row the gap from 160 to 160.3 is too narrow to become a span, as
// is a whole receiver 0.5 wide. Tiles that stick out are cut to the bounds: -10 to 40 blocks 0 to
// 40. A tile at y 300 still blocks its x range in a receiver 58 high, since only the main axis
// counts.
INSTANTIATE_TEST_SUITE_P(
    DragOnlyDropReceiver, FreeSpans,
    testing::Values(
        SpanCase{"no_exclusion", {500, 58}, true, {}, {{0, 500}}, false},
        SpanCase{"no_tiles", {500, 58}, true, {}, {{0, 500}}},
        SpanCase{"one_tile", {500, 58}, true, {{100, 0, 60, 58}}, {{0, 100}, {160, 500}}},
        SpanCase{
            "overlapping_tiles_merge", {500, 58}, true, {{150, 0, 50, 58}, {100, 0, 60, 58}}, {{0, 100}, {200, 500}}},
        SpanCase{"a_sliver_between_tiles_is_dropped",
                 {500, 58},
                 true,
                 {{100, 0, 60, 58}, {160.3, 0, 39.7, 58}},
                 {{0, 100}, {200, 500}}},
        SpanCase{"a_tile_from_the_start", {500, 58}, true, {{-10, 0, 50, 58}}, {{40, 500}}},
        SpanCase{"a_tile_past_the_end", {500, 58}, true, {{450, 0, 100, 58}}, {{0, 450}}},
        SpanCase{"across_the_axis_does_not_matter", {500, 58}, true, {{100, 300, 60, 5}}, {{0, 100}, {160, 500}}},
        SpanCase{"a_hair_wide_receiver_has_none", {0.5, 58}, true, {}, {}},
        SpanCase{"vertical", {58, 400}, false, {{0, 100, 58, 60}}, {{0, 100}, {160, 400}}}),
    [](const testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.name); });

// A host widget with a receiver over its area from x 50, and a tile at receiver x 100 to 160 that takes its drags.
class DragOnlyDropReceiverTest : public testing::Test {
protected:
    void SetUp() override {
        host.resize(600, 58);
        mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"))});
        // A local that ends with SetUp, while its callbacks are called later, so the view has to
        // keep what updateView gives it.
        DragOnlyDropReceiver receiver;
        receiver.pasteboardTypes = {QStringLiteral("text/uri-list")};
        // The store holds host coordinates and the receiver starts at host x 50, so the conversion
        // takes 50 off.
        receiver.exclusion = DropReceiverExclusion{
            &store, true, [](const QRectF& rect) { return std::optional(rect.translated(-50, 0)); }};
        receiver.callbacks.onEntered = [this](const QPointF& p) {
            log << QStringLiteral("entered %1").arg(p.x());
            return Qt::CopyAction;
        };
        receiver.callbacks.onUpdated = [this](const QPointF& p) {
            log << QStringLiteral("updated %1").arg(p.x());
            return Qt::CopyAction;
        };
        receiver.callbacks.onExited = [this](const QPointF& p) { log << QStringLiteral("exited %1").arg(p.x()); };
        receiver.callbacks.onPerform = [this](const QPointF& p) {
            log << QStringLiteral("dropped %1").arg(p.x());
            return true;
        };
        // Host x 150 to 210 is receiver x 100 to 160, which leaves the spans 0 to 100 and 160 to
        // 500.
        store.setRect(QRectF(150, 0, 60, 58), QStringLiteral("stack"));
        // The frame is passed as a function, so a test can change the member later without telling
        // the view.
        view = receiver.makeView(&host, [this] { return frame; });
        receiver.updateView(*view);
    }

    // Takes x in host coordinates and tells whether the drag or drop was accepted. A leave has no
    // answer, so it gives false.
    bool send(QEvent::Type type, double x) {
        if (type == QEvent::DragLeave) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(&host, &leave);
            return false;
        }
        if (type == QEvent::Drop) {
            QDropEvent drop(QPointF(x, 29), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            // Starts out refused, so a true result can only come from a handler that accepted it.
            drop.ignore();
            QCoreApplication::sendEvent(&host, &drop);
            return drop.isAccepted();
        }
        std::unique_ptr<QDragMoveEvent> event =
            type == QEvent::DragEnter ? std::make_unique<QDragEnterEvent>(QPoint(int(x), 29), Qt::CopyAction, &mime,
                                                                          Qt::LeftButton, Qt::NoModifier)
                                      : std::make_unique<QDragMoveEvent>(QPoint(int(x), 29), Qt::CopyAction, &mime,
                                                                         Qt::LeftButton, Qt::NoModifier);
        event->ignore();
        QCoreApplication::sendEvent(&host, event.get());
        // An enter is taken even when refused, so that the drag's later messages come.
        return event->isAccepted() && event->dropAction() != Qt::IgnoreAction;
    }

    QWidget host;
    QMimeData mime;
    DropReceiverExclusionStore store;
    std::optional<QRectF> frame = QRectF(50, 0, 500, 58);
    // Declared after the host and the store, so it is destroyed before the widget it filters and
    // the store its exclusion points to.
    std::unique_ptr<SegmentedDragDropReceiverView> view;
    QStringList log;
};

TEST_F(DragOnlyDropReceiverTest, a_drag_is_reported_in_receiver_coordinates_and_not_over_a_tile_that_takes_drops) {
    ASSERT_EQ(view->segments().size(), 2u);
    EXPECT_TRUE(host.acceptDrops());
    EXPECT_TRUE(send(QEvent::DragEnter, 70));
    EXPECT_TRUE(send(QEvent::DragMove, 80));
    // Host 170 is receiver 120, inside the tile: the first span reports an exit there. The move to
    // 260 then logs an enter, although the host itself got no new enter event.
    EXPECT_FALSE(send(QEvent::DragMove, 170)) << "over the tile the host has the drag";
    EXPECT_TRUE(send(QEvent::DragMove, 260));
    EXPECT_TRUE(send(QEvent::DragMove, 300));
    EXPECT_TRUE(send(QEvent::Drop, 300));
    EXPECT_EQ(log,
              (QStringList{"entered 20", "updated 30", "exited 120", "entered 210", "updated 250", "dropped 250"}));
    // A drop ends the drag without an exit in the log, so the flag has to be cleared by the drop
    // itself.
    EXPECT_FALSE(view->segments()[1]->isDragInside);
}

TEST_F(DragOnlyDropReceiverTest, a_drag_cancelled_over_the_receiver_reports_one_exit) {
    send(QEvent::DragEnter, 300);
    send(QEvent::DragMove, 320);
    send(QEvent::DragLeave, 0);
    // A leave carries no position, so the exit repeats the last one, 270. By the second leave no
    // span holds the drag, and nothing is logged.
    send(QEvent::DragLeave, 0);
    EXPECT_EQ(log, (QStringList{"entered 250", "updated 270", "exited 270"}));
}

TEST_F(DragOnlyDropReceiverTest, a_drop_on_the_tile_ends_the_drag_of_the_span_it_left) {
    send(QEvent::DragEnter, 300);
    // The drop goes to the tile, but the span last entered at 250 still has to hear that the drag
    // is over; it gets an exit at the drop's position, 120.
    EXPECT_FALSE(send(QEvent::Drop, 170));
    EXPECT_EQ(log, (QStringList{"entered 250", "exited 120"}));
}

TEST_F(DragOnlyDropReceiverTest, a_span_that_goes_during_its_drag_reports_the_exit_afterwards) {
    send(QEvent::DragEnter, 300);
    // In receiver coordinates the tile now runs from 100 to 600, past the end at 500, so the
    // second span goes while the drag is in it.
    store.setRect(QRectF(150, 0, 500, 58), QStringLiteral("stack")); // the tile now reaches the end
    ASSERT_EQ(view->segments().size(), 1u);
    // The spans have already changed, but the exit waits for the event loop.
    EXPECT_EQ(log, QStringList{"entered 250"});
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (QStringList{"entered 250", "exited 250"}));
    // A second round shows that the exit is not reported twice.
    QCoreApplication::processEvents();
    EXPECT_EQ(log.size(), 2);
}

TEST_F(DragOnlyDropReceiverTest, a_receiver_taken_away_during_a_drag_still_reports_its_exit) {
    send(QEvent::DragEnter, 300);
    DragOnlyDropReceiver::dismantleView(*view);
    view.reset();
    // The view is already destroyed here, so a report that waits for the event loop cannot depend
    // on it.
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (QStringList{"entered 250", "exited 250"}));
}

TEST_F(DragOnlyDropReceiverTest, the_spans_follow_the_frame_and_its_absence) {
    // The receiver is now 100 long and the tile starts at receiver x 100, so one span, 0 to 100,
    // is left.
    frame = QRectF(50, 0, 100, 58); // ends where the tile starts
    send(QEvent::DragEnter, 100);
    EXPECT_EQ(view->segments().size(), 1u);
    frame.reset();
    // Without a frame there are no spans to take the move, and the drag that was inside is owed an
    // exit.
    EXPECT_FALSE(send(QEvent::DragMove, 100));
    EXPECT_TRUE(view->segments().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (QStringList{"entered 50", "exited 50"}));
}

TEST_F(DragOnlyDropReceiverTest, drags_of_other_types_and_every_click_reach_the_host_alone) {
    mime.clear();
    mime.setText(QStringLiteral("just text"));
    EXPECT_FALSE(send(QEvent::DragEnter, 300));
    EXPECT_FALSE(send(QEvent::Drop, 300));

    struct Watcher : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress) ++presses;
            return false;
        }
    } watcher;
    // Installed first, so it runs after the receiver's filter.
    host.removeEventFilter(view.get());
    host.installEventFilter(&watcher);
    host.installEventFilter(view.get());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 29), QPointF(300, 29), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&host, &press);
    // A press swallowed by the receiver's filter would never reach the watcher, and the count
    // would stay 0.
    EXPECT_EQ(watcher.presses, 1);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(DragOnlyDropReceiverTest, missing_callbacks_answer_no_operation_and_refuse_the_drop) {
    DragOnlyDropReceiver bare;
    bare.pasteboardTypes = {QStringLiteral("text/uri-list")};
    // Replaces the settings of the existing view. The type still matches, so the refusals below
    // come from the missing callbacks.
    bare.updateView(*view);
    EXPECT_FALSE(send(QEvent::DragEnter, 300));
    EXPECT_FALSE(send(QEvent::Drop, 300));
    EXPECT_EQ(view->segments().size(), 1u) << "without an exclusion the whole frame receives";
}

} // namespace
} // namespace quayline
