/*
 * Checks how a file URL is dragged out of a dock cell. Pointer events go in by hand; a move beyond
 * the start distance announces the drag at once but posts the drag itself, so each test sends the
 * posted events to make it run. While it runs, a process-wide slot holds the URL, and afterwards
 * the slot is empty. The second test destroys the cell from within its own drag.
 */
#include "dock/icon/DraggableURL.h"

#include "dock/icon/ClickOrDragGesture.h"
#include "dock/icon/InternalDragURL.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/sim/SimDesktop.h"

#include <QApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Kind = DockPointerEvent::Kind;

DockPointerEvent pointer(Kind kind, QPointF at) {
    DockPointerEvent event;
    event.kind = kind;
    event.position = at;
    event.button = kind == Kind::move ? Qt::NoButton : Qt::LeftButton;
    event.buttons = kind == Kind::release ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    return event;
}

TEST(DraggableURLTest, a_drag_past_the_start_distance_hands_out_the_url_once) {
    platform::sim::SimDesktop desktop;
    PanelCoordinator coordinator(desktop.platform());
    // The slot is shared by the whole process, so a value left by another test is removed first.
    activeDockFileDragURL().reset();
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"));
    int started = 0;
    std::vector<QList<QUrl>> drags;
    std::optional<QUrl> recordedWhileDragging;
    DraggableURL piece(
        url, [&] { ++started; },
        [&](std::unique_ptr<QMimeData> data) {
            drags.push_back(data->urls());
            // Read inside the callback, since the slot is emptied again before control returns to
            // the test.
            recordedWhileDragging = activeDockFileDragURL();
        },
        &coordinator);
    piece.setBounds({0, 0, 48, 48});

    EXPECT_TRUE(piece.pointerEvent(pointer(Kind::press, {10, 10})));
    // One point short of Qt's start distance, so this still counts as a click.
    piece.pointerEvent(pointer(Kind::move, {10 + QApplication::startDragDistance() - 1.0, 10}));
    EXPECT_TRUE(drags.empty());
    EXPECT_FALSE(coordinator.isFileDragActive());

    piece.pointerEvent(pointer(Kind::move, {40, 10}));
    // A second move past the limit, before the posted drag has run, must not queue another one.
    piece.pointerEvent(pointer(Kind::move, {60, 10}));
    EXPECT_TRUE(drags.empty()) << "not inside the pointer handler";
    // The start callback has already run inside the pointer handler, ahead of the drag itself.
    EXPECT_EQ(started, 1);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0], QList<QUrl>{url});
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(coordinator.isFileDragActive());
    EXPECT_EQ(recordedWhileDragging, url);
    EXPECT_EQ(activeDockFileDragURL(), std::nullopt) << "ended, wherever it went";
    piece.pointerEvent(pointer(Kind::release, {60, 10}));

    // A plain click hands out nothing.
    piece.pointerEvent(pointer(Kind::press, {10, 10}));
    piece.pointerEvent(pointer(Kind::release, {10, 10}));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(drags.size(), 1u);
    activeDockFileDragURL().reset();
}

// The drag's own event loop may free the cell that started it (its panel closes): nothing of it is touched then.
TEST(DraggableURLTest, a_cell_freed_during_its_drag_is_not_touched_afterwards) {
    platform::sim::SimDesktop desktop;
    PanelCoordinator coordinator(desktop.platform());
    struct Cell {
        ClickOrDragGesture gesture;
        std::unique_ptr<DraggableURL> drag;
    };
    auto cell = std::make_unique<Cell>();
    int dragged = 0;
    ClickOrDragGesture::sync(cell->drag, QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf")), {},
                             [&](std::unique_ptr<QMimeData>) {
                                 // Counted before the reset, which destroys the drag piece and may
                                 // take this callable and its captures with it.
                                 ++dragged;
                                 cell.reset();
                             },
                             {0, 0, 48, 48});
    // The gesture belongs to the cell too, so both objects that handled the press are gone once
    // the drag callback returns.
    EXPECT_TRUE(cell->gesture.pointerEvent(pointer(Kind::press, {10, 10}), cell->drag.get(), true, {}));
    EXPECT_TRUE(cell->gesture.pointerEvent(pointer(Kind::move, {60, 10}), cell->drag.get(), true, {}));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dragged, 1);
    EXPECT_EQ(cell, nullptr);
    // The slot is emptied although the piece that filled it no longer exists, so that step cannot
    // rely on the piece.
    EXPECT_EQ(activeDockFileDragURL(), std::nullopt);
}

} // namespace
} // namespace quayline
