/*
 * Checks that WidgetMouseCapture, laid over a host widget, turns a left-button drag into a run of
 * points followed by a single end. The fixture records both callbacks, and the tests send
 * synthetic mouse events to the capture widget, then compare the record and Qt's current mouse
 * grabber.
 */
#include "panels/kit/WidgetMouseCapture.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace quayline {
namespace {

class WidgetMouseCaptureTest : public ::testing::Test {
protected:
    WidgetMouseCaptureTest() {
        host.resize(200, 100);
        capture = new WidgetMouseCapture(&host);
        capture->setOnChange([this](QPointF p) { points.push_back(p); });
        capture->setOnEnded([this] { ++ended; });
        host.show();
        // An EXPECT, because GoogleTest's ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    QWidget host;
    // Owned by host through Qt's parent link, so it is not deleted here.
    WidgetMouseCapture* capture;
    std::vector<QPointF> points;
    int ended = 0;
};

TEST_F(WidgetMouseCaptureTest, covers_its_parent_and_follows_its_size) {
    EXPECT_EQ(capture->geometry(), host.rect());
    host.resize(300, 40);
    // Read right after the resize with no event loop in between, so the cover has to follow within
    // that call.
    EXPECT_EQ(capture->geometry(), QRect(0, 0, 300, 40));
}

TEST_F(WidgetMouseCaptureTest, a_left_drag_reports_every_point_grabs_the_pointer_and_ends_once) {
    QTest::mousePress(capture, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_TRUE(capture->isCapturing());
    EXPECT_EQ(QWidget::mouseGrabber(), capture);
    QTest::mouseMove(capture, QPoint(50, 30));
    QTest::mouseMove(capture, QPoint(260, -15)); // outside the widget: still the gesture's
    EXPECT_EQ(ended, 0);
    QTest::mouseRelease(capture, Qt::LeftButton, {}, QPoint(260, -15));
    // The press itself counts as the first point, and points outside the widget are passed on
    // unclamped, negative y included.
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
    host.hide();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // The button comes up after the gesture was already ended by hiding; this late release must
    // not end it again.
    QTest::mouseRelease(capture, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(ended, 1);
}

TEST_F(WidgetMouseCaptureTest, actions_given_during_a_gesture_replace_the_old_ones) {
    QTest::mousePress(capture, Qt::LeftButton, {}, QPoint(10, 20));
    std::vector<QPointF> later;
    int laterEnded = 0;
    capture->setOnChange([&](QPointF p) { later.push_back(p); });
    capture->setOnEnded([&] { ++laterEnded; });
    QTest::mouseMove(capture, QPoint(30, 30));
    QTest::mouseRelease(capture, Qt::LeftButton, {}, QPoint(30, 30));
    // The press went to the old action, so it holds one point; the move and the end go to the new
    // ones, and the old end action does not run.
    EXPECT_EQ(points.size(), 1u);
    EXPECT_EQ(later, (std::vector<QPointF>{{30, 30}}));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(laterEnded, 1);
}

} // namespace
} // namespace quayline
