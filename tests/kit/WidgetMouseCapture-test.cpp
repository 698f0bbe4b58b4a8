/*
 * Checks that a mouse capture laid over a widget turns a left-button drag into a series of points
 * followed by one end. Press, move and release events are sent to it, and the two callbacks record
 * what comes out. Most cases concern a gesture that does not finish normally, because it is
 * hidden, loses the pointer to a menu or never gets its release; each gesture must still end
 * exactly once, and the next press must start afresh.
 */
#include "kit/WidgetMouseCapture.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace quayline {
namespace {

// Gives each test a visible host with a capture on it, and collects the reported points and the
// number of ended gestures.
class WidgetMouseCaptureTest : public ::testing::Test {
protected:
    WidgetMouseCaptureTest() {
        host.resize(200, 100);
        // The host is the parent and deletes the capture, so the raw pointer is never deleted
        // here.
        capture = new WidgetMouseCapture(&host);
        capture->setOnChange([this](QPointF p) { points.push_back(p); });
        capture->setOnEnded([this] { ++ended; });
        host.show();
        // Qt lets only visible widgets grab the mouse, so the tests must not start before the
        // window is up. EXPECT is used because a fatal assertion cannot return from a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    QWidget host;
    WidgetMouseCapture* capture;
    std::vector<QPointF> points;
    int ended = 0;
};

TEST_F(WidgetMouseCaptureTest, covers_its_parent_and_follows_its_size) {
    EXPECT_EQ(capture->geometry(), host.rect());
    host.resize(300, 40);
    EXPECT_EQ(capture->geometry(), QRect(0, 0, 300, 40));
}

TEST_F(WidgetMouseCaptureTest, a_left_drag_reports_every_point_grabs_the_pointer_and_ends_once) {
    QTest::mousePress(capture, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_TRUE(capture->isCapturing());
    // The grab is what keeps moves coming once the pointer has left the widget.
    EXPECT_EQ(QWidget::mouseGrabber(), capture);
    QTest::mouseMove(capture, QPoint(50, 30));
    QTest::mouseMove(capture, QPoint(260, -15)); // outside the widget: still the gesture's
    EXPECT_EQ(ended, 0);
    QTest::mouseRelease(capture, Qt::LeftButton, {}, QPoint(260, -15));
    // The press itself reports the first point, and the release adds no fourth one.
    EXPECT_EQ(points, (std::vector<QPointF>{{10, 20}, {50, 30}, {260, -15}}));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(capture->isCapturing());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // Moves after the release belong to no gesture.
    QTest::mouseMove(capture, QPoint(70, 70));
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(ended, 1);
}

TEST_F(WidgetMouseCaptureTest, other_buttons_are_not_captured) {
    QTest::mousePress(capture, Qt::RightButton, {}, QPoint(10, 20));
    QTest::mouseRelease(capture, Qt::RightButton, {}, QPoint(10, 20));
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(ended, 0);
}

TEST_F(WidgetMouseCaptureTest, hiding_it_mid_gesture_ends_the_gesture_once) {
    QTest::mousePress(capture, Qt::LeftButton, {}, QPoint(10, 20));
    // Hiding the host hides the capture with it. The gesture ends and the grab is given up right
    // there, so the late release below must not count a second time.
    host.hide();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QTest::mouseRelease(capture, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(ended, 1);
}

// A menu that opens mid-drag takes the pointer, and the release goes to it: the gesture ends there, and the next
// press on the capture starts a new one instead of being taken for the lost release.
TEST_F(WidgetMouseCaptureTest, a_popup_that_takes_the_pointer_ends_the_gesture_and_the_next_press_starts_one) {
    QTest::mousePress(capture, Qt::LeftButton, {}, QPoint(10, 20));
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    menu.popup(host.mapToGlobal(QPoint(100, 50)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // The release is delivered to the menu, so the capture has to learn of the end in some other
    // way.
    QTest::mouseRelease(&menu, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(capture->isCapturing());
    menu.close();

    QTest::mousePress(capture, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_TRUE(capture->isCapturing());
    // The second press adds its own point; taken for the missing release, it would have left the
    // list at one.
    EXPECT_EQ(points, (std::vector<QPointF>{{10, 20}, {40, 40}}));
    QTest::mouseRelease(capture, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(ended, 2);
}

// The release can also be lost where no event tells of it: a second press ends the stale gesture first, and
// starts its own.
TEST_F(WidgetMouseCaptureTest, a_press_while_a_gesture_lost_its_release_ends_that_one_and_starts_its_own) {
    // Built by hand so that the same press can be delivered straight to the capture twice, with no
    // release between.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), capture->mapToGlobal(QPointF(50, 50)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(capture, &press);
    QApplication::sendEvent(capture, &press); // the first one's release never came
    // The one end so far belongs to the first press. Both presses reported their point, although
    // the position is the same.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(points, (std::vector<QPointF>{{50, 50}, {50, 50}}));
    EXPECT_TRUE(capture->isCapturing());
    // The button is named as the cause but no longer listed as held, which is how Qt describes a
    // release.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 50), capture->mapToGlobal(QPointF(50, 50)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(capture, &release);
    EXPECT_EQ(ended, 2);
}

TEST_F(WidgetMouseCaptureTest, actions_given_during_a_gesture_replace_the_old_ones) {
    QTest::mousePress(capture, Qt::LeftButton, {}, QPoint(10, 20));
    std::vector<QPointF> later;
    int laterEnded = 0;
    // The actions are swapped after the press, so the old ones keep that single point, while the
    // move and the end go to the new ones.
    capture->setOnChange([&](QPointF p) { later.push_back(p); });
    capture->setOnEnded([&] { ++laterEnded; });
    QTest::mouseMove(capture, QPoint(30, 30));
    QTest::mouseRelease(capture, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(points.size(), 1u);
    EXPECT_EQ(later, (std::vector<QPointF>{{30, 30}}));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(laterEnded, 1);
}

} // namespace
} // namespace quayline
