#include "core/StrandedWindowRecovery.h"

#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimInput.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

namespace quayline {
namespace {

// Two displays, bottom-left origin: 1600 x 900, and 800 x 600 to its right along the top edge.
platform::DisplayInfo display(const QString& name, const QRectF& topLeftFrame) {
    platform::DisplayInfo info;
    info.name = name;
    info.frame = QRectF(topLeftFrame.x(), 900 - topLeftFrame.bottom(), topLeftFrame.width(), topLeftFrame.height());
    info.visibleFrame = info.frame;
    return info;
}

class StrandedWindows : public ::testing::Test {
protected:
    void SetUp() override {
        m_displays.addDisplay(display(QStringLiteral("wide"), QRectF(0, 0, 1600, 900)));
        m_displays.addDisplay(display(QStringLiteral("small"), QRectF(1600, 0, 800, 600)));
        settle();
    }
    std::unique_ptr<QWidget> shownWindow(const QRect& geometry, Qt::WindowFlags flags = Qt::Window) {
        auto window = std::make_unique<QWidget>(nullptr, flags);
        window->setGeometry(geometry);
        window->show();
        return window;
    }
    // The second display goes; the recovery runs a turn later.
    void unplugTheSmallDisplay() {
        ASSERT_TRUE(m_displays.removeDisplay(QStringLiteral("small")));
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }

    // A turn for the displays' change to be seen.
    static void settle() {
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }

    platform::sim::SimDisplays m_displays;
    platform::sim::SimInput m_input{m_displays};
    StrandedWindowRecovery m_recovery{m_displays, &m_input};
};

// Frames: the offscreen platform draws a thin frame around a window that asks for one.
TEST_F(StrandedWindows, a_window_on_a_display_that_went_comes_onto_the_nearest_fitted_and_one_still_shown_stays) {
    const auto stranded = shownWindow(QRect(1700, 100, 700, 400));
    const auto tooTall = shownWindow(QRect(1650, 0, 500, 1000));
    const auto staying = shownWindow(QRect(1300, 200, 400, 300)); // its centre on the wide display
    const QRect before = stranded->frameGeometry();
    const int frameWidth = tooTall->frameGeometry().width();
    const QRect stays = staying->frameGeometry();
    unplugTheSmallDisplay();
    EXPECT_EQ(stranded->frameGeometry(), QRect(QPoint(1600 - before.width(), before.top()), before.size()));
    EXPECT_EQ(tooTall->frameGeometry(), QRect(1600 - frameWidth, 0, frameWidth, 900));
    EXPECT_EQ(staying->frameGeometry(), stays);
}

TEST_F(StrandedWindows, windows_that_place_themselves_are_left_alone) {
    const auto frameless = shownWindow(QRect(1700, 100, 300, 200), Qt::Window | Qt::FramelessWindowHint);
    const auto own = shownWindow(QRect(1700, 100, 300, 200));
    StrandedWindowRecovery::comesBackByItself(*own);
    unplugTheSmallDisplay();
    EXPECT_EQ(frameless->geometry(), QRect(1700, 100, 300, 200));
    EXPECT_EQ(own->geometry(), QRect(1700, 100, 300, 200));
}

TEST_F(StrandedWindows, a_dialog_over_a_window_that_comes_back_is_centred_over_it_again) {
    const auto window = shownWindow(QRect(1700, 100, 600, 400));
    auto* alert = new QDialog(window.get());
    alert->setGeometry(QRect(1850, 200, 300, 200));
    alert->show();
    unplugTheSmallDisplay();
    EXPECT_EQ(window->frameGeometry().right(), 1599);
    EXPECT_EQ(alert->geometry().center(), window->geometry().center());
}

// Only a monitor that goes or moves strands a window: a window the user put off every display stays there through a
// panel's strut and a monitor that comes.
TEST_F(StrandedWindows, a_panels_strut_or_a_monitor_that_comes_moves_no_window) {
    const auto parked = shownWindow(QRect(2500, 100, 300, 200));
    const QRect before = parked->frameGeometry();
    m_displays.setStruts({platform::Strut{.bottom = 30, .bottomStartX = 0, .bottomEndX = 1599}});
    settle();
    EXPECT_EQ(parked->frameGeometry(), before);
    m_displays.addDisplay(display(QStringLiteral("third"), QRectF(-800, 0, 800, 600)));
    settle();
    EXPECT_EQ(parked->frameGeometry(), before);
    // Resized, the small display strands it as gone.
    m_displays.addDisplay(display(QStringLiteral("small"), QRectF(1600, 0, 640, 480)));
    settle();
    EXPECT_EQ(parked->frameGeometry().right(), 2239);
}

// The user drags the window across: the monitor going under it is no reason to take it from the pointer.
TEST_F(StrandedWindows, a_window_held_by_the_pointer_is_left_until_the_button_is_up) {
    const auto dragged = shownWindow(QRect(1700, 100, 600, 400));
    const QRect before = dragged->frameGeometry();
    m_input.setPointerPosition(QPointF(before.center()));
    m_input.setButtonsPressed(true);
    unplugTheSmallDisplay();
    QTest::qWait(int(2 * StrandedWindowRecovery::dragRecheck.count()));
    EXPECT_EQ(dragged->frameGeometry(), before);
    m_input.setButtonsPressed(false);
    EXPECT_TRUE(quayline::test::waitUntil([&] { return dragged->frameGeometry().right() == 1599; }));
}

TEST(StrandedWindowGeometry, the_nearest_area_holds_the_centre_or_lies_closest_to_it) {
    const QList<QRect> areas{QRect(0, 0, 1600, 900), QRect(1600, 0, 800, 600)};
    EXPECT_EQ(StrandedWindowRecovery::nearestArea(QRect(1500, 100, 400, 200), areas), 1);
    EXPECT_EQ(StrandedWindowRecovery::nearestArea(QRect(1800, 700, 400, 200), areas), 1);
    EXPECT_EQ(StrandedWindowRecovery::nearestArea(QRect(1200, 950, 200, 200), areas), 0);
    EXPECT_EQ(StrandedWindowRecovery::nearestArea(QRect(0, 0, 10, 10), {}), -1);
    EXPECT_EQ(StrandedWindowRecovery::fittedInto(QRect(-50, -20, 400, 300), areas[0], QSize()), QRect(0, 0, 400, 300));
    EXPECT_EQ(StrandedWindowRecovery::fittedInto(QRect(1700, 0, 1000, 700), areas[1], QSize(900, 0)),
              QRect(1600, 0, 900, 600));
}

} // namespace
} // namespace quayline
