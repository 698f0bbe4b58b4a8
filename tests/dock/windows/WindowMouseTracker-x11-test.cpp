// A dock window on a real X server under openbox: xdotool moving the pointer into, across and out of the dock
// reaches the bar's magnification as entry, motion and exit, and the pointer is asked of the server only at
// entry and exit, never per motion.

#include "dock/windows/WindowMouseTracker.h"

#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MagnificationPointerInput.h"
#include "panelhost/FloatingNSWindow.h"
#include "platform/Platform.h"
#include "platform/x11/X11Input.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <vector>

namespace quayline {
namespace {

using quayline::test::waitUntil;

// A bottom dock window of 600 × 200 at the bottom left of the screen: five 48-point icons 60 points apart on the
// bottom 48 points of a row at (100, 111.2, 300, 76.8) of the window, magnifying to 1.6.
class WindowMouseTrackerX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        m_input = dynamic_cast<platform::x11::X11Input*>(&m_platform->input());
        ASSERT_TRUE(m_input);
        m_coordinator = std::make_unique<MagnificationCoordinator>(*m_platform);
        m_coordinator->configure({.iconSize = 48, .maxScale = 1.6, .effectDistance = 150});
        for (int i = 0; i < 5; ++i)
            m_coordinator->registerSlot(QStringLiteral("icon-%1").arg(i), QUuid::createUuid(), 24 + 60 * i, 0,
                                        MagnificationCoordinator::SlotRegion::content, true, false, {}, {}, {});
        m_coordinator->setViewportFrame(QRectF(100, 111.2, 300, 76.8), std::nullopt);
        QObject::connect(&m_coordinator->state(), &DockMagnificationState::contentPositionChanged,
                         &m_coordinator->state(),
                         [this] { m_positions.push_back(m_coordinator->state().contentPosition()); });

        m_window = std::make_unique<FloatingNSWindow>(*m_platform, QRectF(0, 0, 600, 200));
        auto* tracker = new WindowMouseTracker();
        m_window->setContentView(tracker);
        tracker->setBaseHitRect(QRectF(100, 111, 300, 89));
        tracker->setMagnificationOverflow(28.8);
        tracker->attach(m_coordinator.get());
        m_window->orderFrontRegardless();
        ASSERT_TRUE(waitUntil([&] { return m_window->isVisible() && m_window->windowHandle()->isExposed(); }));
    }
    void TearDown() override {
        m_window.reset();
        m_coordinator.reset();
        X11PlatformTest::TearDown();
    }

    // Moves the pointer to a point of the dock window.
    void pointerTo(QPointF point) {
        const QPoint global = m_window->mapToGlobal(point.toPoint());
        ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(global.x()),
                                                              QString::number(global.y())}));
    }

    test::TemporarySettingsStore m_store;
    platform::x11::X11Input* m_input = nullptr;
    std::unique_ptr<MagnificationCoordinator> m_coordinator;
    std::unique_ptr<FloatingNSWindow> m_window;
    std::vector<std::optional<double>> m_positions;
};

TEST_F(WindowMouseTrackerX11Test,
       moving_into_across_and_out_of_the_dock_is_entry_motion_and_exit_without_a_query_per_move) {
    pointerTo({250, 20});
    const int before = m_input->pointerQueryCount();

    // Entry: one query of the pointer for the entry itself; the first frames may run their cursor check as well.
    const int checksBefore = m_coordinator->pointerInput().cursorCheckReads();
    QElapsedTimer in;
    in.start();
    pointerTo({124, 160});
    ASSERT_TRUE(waitUntil([&] { return m_coordinator->state().contentPosition() == 24.0; }))
        << m_coordinator->state().contentPosition().value_or(-1);
    const int atEntry = m_input->pointerQueryCount();
    const int entryChecks = m_coordinator->pointerInput().cursorCheckReads() - checksBefore;
    EXPECT_EQ(atEntry - before - entryChecks, 1);
    EXPECT_LE(entryChecks, in.elapsed() / 250 + 1);

    // Across the icons: twenty moves, every one followed, none of them asks the server; only the frames' cursor
    // check does, at most every 0.25 s.
    const int checksAtEntry = m_coordinator->pointerInput().cursorCheckReads();
    QElapsedTimer sweep;
    sweep.start();
    for (int step = 1; step <= 20; ++step) {
        pointerTo({124.0 + 12 * step, 160});
        const double expected = 24 + 12 * step;
        ASSERT_TRUE(waitUntil([&] { return m_coordinator->state().contentPosition() == expected; })) << step;
    }
    const int checks = m_coordinator->pointerInput().cursorCheckReads() - checksAtEntry;
    EXPECT_EQ(m_input->pointerQueryCount() - atEntry - checks, 0) << "reads of the pointer by the moves";
    EXPECT_LE(checks, sweep.elapsed() / 250 + 1);

    // Out: the leave reads the cursor once, the exit check once more (the cursor check perhaps as well), and the
    // icons go back to rest.
    const int atExit = m_input->pointerQueryCount();
    const int checksAtExit = m_coordinator->pointerInput().cursorCheckReads();
    QElapsedTimer out;
    out.start();
    pointerTo({364, 20});
    ASSERT_TRUE(waitUntil([&] { return !m_coordinator->state().contentPosition(); }));
    const int exitChecks = m_coordinator->pointerInput().cursorCheckReads() - checksAtExit;
    // A cursor check that finds the pointer gone is the leave itself: the motion then reads nothing.
    EXPECT_GE(m_input->pointerQueryCount() - atExit, 2);
    EXPECT_LE(m_input->pointerQueryCount() - atExit - exitChecks, 2) << "reads of the pointer by the leave and exit";
    EXPECT_LE(exitChecks, out.elapsed() / 250 + 1);
    EXPECT_FALSE(m_coordinator->pointerInput().hoverEnteredFromContent());
    EXPECT_FALSE(m_window->contentView() && qobject_cast<WindowMouseTracker*>(m_window->contentView())->hoverLatched());
    // Entry, twenty moves, exit.
    EXPECT_EQ(m_positions.size(), 22u);
}

} // namespace
} // namespace quayline
