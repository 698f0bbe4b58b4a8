#pragma once

#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MagnificationPauses.h"
#include "dock/magnification/MagnificationPointerInput.h"
#include "dock/windows/WindowMouseTracker.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimInput.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointF>

#include <memory>

namespace quayline::test {

// A bottom dock window of 600 × 200 at the screen's top left, its tracker linked to the bar's coordinator: five
// 48-point icons 60 points apart (centres 24 … 264 in row coordinates) on the bottom 48 points of a row at
// (100, 111.2, 300, 76.8) of the window that leaves the magnified icons their 28.8 points of overflow, magnifying
// to 1.6 (end tolerance 20.4). Every icon's callback is recorded.
class MagnificationBarFixture : public ::testing::Test {
protected:
    MagnificationBarFixture() {
        platform::DisplayInfo screen;
        screen.name = QStringLiteral("Built-in");
        screen.frame = screen.visibleFrame = QRectF(0, 0, 1200, 800);
        screen.isMain = true;
        desktop.addDisplay(screen);
        coordinator = std::make_unique<MagnificationCoordinator>(desktop.platform());
        coordinator->configure({.iconSize = 48, .maxScale = 1.6, .effectDistance = 150});
        for (int i = 0; i < 5; ++i)
            coordinator->registerSlot(QStringLiteral("icon-%1").arg(i), owner, 24 + 60 * i, 0,
                                      MagnificationCoordinator::SlotRegion::content, true, false,
                                      [this, i](double scale, double, double, bool) { lastScales[i] = scale; }, {}, {});
        coordinator->setViewportFrame(row, std::nullopt);
        tracker = std::make_unique<WindowMouseTracker>();
        tracker->setGeometry(0, 0, 600, 200);
        tracker->setBaseHitRect(QRectF(100, 111, 300, 89));
        tracker->setMagnificationOverflow(28.8);
        tracker->show();
        tracker->attach(coordinator.get());
        desktop.settle();
    }
    ~MagnificationBarFixture() override {
        tracker.reset();
        coordinator.reset();
    }

    // Places the cursor at a point of the dock window.
    void cursorAt(QPointF point) { desktop.input().setPointerPosition(tracker->mapToGlobal(point)); }
    // A pointer move the dock window hands on, with the cursor there too.
    void move(QPointF point) {
        cursorAt(point);
        tracker->pointerMoved(point);
    }
    MagnificationPointerInput& pointer() { return coordinator->pointerInput(); }
    MagnificationPauses& pauses() { return coordinator->pauses(); }
    const std::optional<double>& contentPosition() const { return coordinator->state().contentPosition(); }
    // Magnifies icon `i` as the frame loop would.
    void magnify(int i, double scale) {
        coordinator->deliverSlotUpdate(QStringLiteral("icon-%1").arg(i), scale, 0, 0, true);
    }

    TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QUuid owner = QUuid::createUuid();
    const QRectF row{100, 111.2, 300, 76.8};
    std::unique_ptr<MagnificationCoordinator> coordinator;
    std::unique_ptr<WindowMouseTracker> tracker;
    double lastScales[5] = {1, 1, 1, 1, 1};
};

} // namespace quayline::test
