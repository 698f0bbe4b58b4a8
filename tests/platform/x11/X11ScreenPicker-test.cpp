// The screen picker on a private display: a dragged rectangle gives the frozen pixels of its size, a click on an
// xterm gives that window with its own pixels, a click in pixel mode that pixel's colour (the screen unveiled, a
// magnified patch beside the pointer), Escape gives the pointer and keyboard back with nothing picked, and a
// keyboard or a pointer another client holds refuses the pick.

#include "platform/ScreenPickerFactory.h"

#include "platform/x11/X11Connection.h"

#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QProcess>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

using quayline::test::waitUntil;

class X11ScreenPickerTest : public quayline::test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        m_picker = createScreenPicker(*m_platform);
        ASSERT_TRUE(m_own.isValid());
    }
    void TearDown() override {
        m_picker.reset();
        X11PlatformTest::TearDown();
    }

    quint32 startXterm(const QString& background, const QString& geometry) {
        const quayline::test::XvfbSession::StartedClient client = session().startClientWindow(
            QStringLiteral("xterm"), {"-bg", background, "-fg", background, "-geometry", geometry});
        return client.window;
    }
    QSize clientSize(quint32 window) {
        xcb_connection_t* c = m_own.connection();
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
        return geometry ? QSize(geometry->width, geometry->height) : QSize();
    }
    // Whether another client holds the pointer (or the keyboard): our own try is refused. A try that succeeds is
    // given back at once, and the picker tries again.
    bool heldElsewhere(bool keyboard) {
        xcb_connection_t* c = m_own.connection();
        uint8_t status = 0;
        if (keyboard) {
            std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> reply(
                xcb_grab_keyboard_reply(c,
                                        xcb_grab_keyboard(c, 0, m_own.rootWindow(), XCB_CURRENT_TIME,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                        nullptr),
                &std::free);
            status = reply ? reply->status : 0xff;
            if (status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        } else {
            std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> reply(
                xcb_grab_pointer_reply(c,
                                       xcb_grab_pointer(c, 0, m_own.rootWindow(), 0, XCB_GRAB_MODE_ASYNC,
                                                        XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                       nullptr),
                &std::free);
            status = reply ? reply->status : 0xff;
            if (status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        }
        xcb_flush(c);
        return status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    }
    // Starts a pick and waits until it holds the pointer and the keyboard.
    bool startHolding(ScreenPicker::Mode mode) {
        if (!m_picker->pick(mode, [this](const ScreenPick& pick) { m_result = pick; })) return false;
        const bool held = waitUntil([&] { return heldElsewhere(false) && heldElsewhere(true); });
        if (!held && m_result) ADD_FAILURE() << "the pick ended as " << int(m_result->outcome);
        return held;
    }
    int shareOf(const QImage& image, QRgb colour) {
        int matching = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                matching += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return image.isNull() ? 0 : 100 * matching / (image.width() * image.height());
    }

    x11::X11Connection m_own;
    std::unique_ptr<ScreenPicker> m_picker;
    std::optional<ScreenPick> m_result;
};

TEST_F(X11ScreenPickerTest, a_dragged_rectangle_gives_the_frozen_pixels_of_its_size) {
    ASSERT_NE(startXterm(QStringLiteral("red"), QStringLiteral("40x12+30+30")), 0u)
        << session().errorMessage().toStdString();
    ASSERT_TRUE(startHolding(ScreenPicker::Mode::region));
    EXPECT_TRUE(m_picker->isPicking());
    EXPECT_FALSE(m_picker->pick(ScreenPicker::Mode::window, [](const ScreenPick&) {})) << "one pick at a time";
    session().run("xdotool", {"mousemove", "60", "70", "mousedown", "1", "mousemove", "100", "90", "mousemove", "160",
                              "130", "mouseup", "1"});
    ASSERT_TRUE(waitUntil([&] { return m_result.has_value(); }));
    EXPECT_EQ(m_result->outcome, ScreenPick::Outcome::picked);
    EXPECT_EQ(m_result->rect, QRect(60, 70, 100, 60));
    EXPECT_EQ(m_result->image.size(), QSize(100, 60));
    EXPECT_GT(shareOf(m_result->image, qRgb(255, 0, 0)), 90) << "the xterm's pixels";
    EXPECT_FALSE(m_picker->isPicking());
    EXPECT_FALSE(heldElsewhere(false));
}

TEST_F(X11ScreenPickerTest, a_click_on_a_window_gives_its_own_pixels) {
    const quint32 blue = startXterm(QStringLiteral("blue"), QStringLiteral("30x8+300+200"));
    ASSERT_NE(blue, 0u);
    // A red window over its right half: a crop of the frozen screen would be half red.
    ASSERT_NE(startXterm(QStringLiteral("red"), QStringLiteral("30x20+400+150")), 0u);
    ASSERT_TRUE(startHolding(ScreenPicker::Mode::window));
    session().run("xdotool", {"mousemove", "330", "230", "click", "1"});
    ASSERT_TRUE(waitUntil([&] { return m_result.has_value(); }));
    EXPECT_EQ(m_result->outcome, ScreenPick::Outcome::picked);
    EXPECT_EQ(m_result->window, std::optional<WindowId>(blue));
    EXPECT_EQ(m_result->image.size(), clientSize(blue));
    EXPECT_GT(shareOf(m_result->image, qRgb(0, 0, 255)), 90) << "the covered half too";
    EXPECT_EQ(shareOf(m_result->image, qRgb(255, 0, 0)), 0);
}

TEST_F(X11ScreenPickerTest, a_click_in_pixel_mode_gives_that_pixels_colour) {
    ASSERT_NE(startXterm(QStringLiteral("#336699"), QStringLiteral("30x8+300+200")), 0u);
    ASSERT_TRUE(startHolding(ScreenPicker::Mode::pixel));
    session().run("xdotool", {"mousemove", "340", "240", "click", "1"});
    ASSERT_TRUE(waitUntil([&] { return m_result.has_value(); }));
    EXPECT_EQ(m_result->outcome, ScreenPick::Outcome::picked);
    EXPECT_EQ(m_result->rect, QRect(340, 240, 1, 1));
    ASSERT_TRUE(m_result->color.has_value());
    EXPECT_EQ(m_result->color->name(), QStringLiteral("#336699"));
    EXPECT_FALSE(heldElsewhere(false));
}

TEST_F(X11ScreenPickerTest, a_pixel_pick_veils_nothing_and_magnifies_the_pixels_beside_the_pointer) {
    const QColor colour(QStringLiteral("#336699"));
    ASSERT_NE(startXterm(colour.name(), QStringLiteral("30x8+300+200")), 0u);
    QImage before;
    ASSERT_TRUE(waitUntil([&] {
        before = quayline::test::grabRootWindow(session());
        return quayline::test::colourCount(before, QRect(320, 220, 40, 40), colour) == 1600;
    })) << "the xterm is drawn";
    ASSERT_TRUE(startHolding(ScreenPicker::Mode::pixel));
    session().run("xdotool", {"mousemove", "340", "240"});
    // Below and right of the pointer: 9 pixels a side, 10 times larger, in a one-pixel border.
    const QRect loupe(340 + 24, 240 + 24, 92, 92);
    QImage shown;
    ASSERT_TRUE(waitUntil([&] {
        shown = quayline::test::grabRootWindow(session());
        return quayline::test::colourCount(shown, loupe.adjusted(1, 1, -1, -1), colour) > 80 * 80;
    })) << "the xterm's pixels, magnified and not veiled: "
        << quayline::test::colourCount(shown, loupe.adjusted(1, 1, -1, -1), colour);
    QImage outside = shown;
    QImage expected = before;
    for (QImage* image : {&outside, &expected}) {
        QPainter painter(image);
        painter.fillRect(loupe, Qt::black);
    }
    EXPECT_EQ(quayline::test::differingPixels(outside, expected), 0) << "away from the patch the screen as it was";
    session().run("xdotool", {"click", "1"});
    ASSERT_TRUE(waitUntil([&] { return m_result.has_value(); }));
    ASSERT_TRUE(m_result->color.has_value());
    EXPECT_EQ(m_result->color->name(), colour.name());
}

TEST_F(X11ScreenPickerTest, escape_or_a_bare_click_picks_nothing_and_gives_the_keyboard_back) {
    ASSERT_TRUE(startHolding(ScreenPicker::Mode::region));
    session().run("xdotool", {"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return m_result.has_value(); }));
    EXPECT_EQ(m_result->outcome, ScreenPick::Outcome::cancelled);
    EXPECT_TRUE(m_result->image.isNull());
    EXPECT_FALSE(heldElsewhere(true)) << "the keyboard is free again";
    EXPECT_FALSE(heldElsewhere(false));

    m_result.reset();
    ASSERT_TRUE(startHolding(ScreenPicker::Mode::region));
    session().run("xdotool", {"mousemove", "400", "300", "click", "1"});
    ASSERT_TRUE(waitUntil([&] { return m_result.has_value(); }));
    EXPECT_EQ(m_result->outcome, ScreenPick::Outcome::cancelled);

    m_result.reset();
    ASSERT_TRUE(startHolding(ScreenPicker::Mode::window));
    m_picker->cancel();
    ASSERT_TRUE(waitUntil([&] { return m_result.has_value(); }));
    EXPECT_EQ(m_result->outcome, ScreenPick::Outcome::cancelled);
    EXPECT_FALSE(heldElsewhere(false));
}

TEST_F(X11ScreenPickerTest, a_keyboard_another_client_holds_refuses_the_pick) {
    xcb_connection_t* c = m_own.connection();
    std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> held(
        xcb_grab_keyboard_reply(
            c, xcb_grab_keyboard(c, 0, m_own.rootWindow(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr),
        &std::free);
    ASSERT_TRUE(held && held->status == XCB_GRAB_STATUS_SUCCESS);
    ASSERT_TRUE(m_picker->pick(ScreenPicker::Mode::region, [this](const ScreenPick& pick) { m_result = pick; }));
    ASSERT_TRUE(waitUntil([&] { return m_result.has_value(); }));
    EXPECT_EQ(m_result->outcome, ScreenPick::Outcome::refused);
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    xcb_flush(c);
    EXPECT_FALSE(heldElsewhere(false)) << "the pointer went back too";
}

// A pointer another client holds is no grab of the picker's, however the toolkit reports it: the pick waits for it
// and, while it stays held, is refused with the keyboard given back.
TEST_F(X11ScreenPickerTest, a_pointer_another_client_holds_refuses_the_pick) {
    xcb_connection_t* c = m_own.connection();
    std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> held(
        xcb_grab_pointer_reply(c,
                               xcb_grab_pointer(c, 0, m_own.rootWindow(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                               nullptr),
        &std::free);
    ASSERT_TRUE(held && held->status == XCB_GRAB_STATUS_SUCCESS);
    ASSERT_TRUE(m_picker->pick(ScreenPicker::Mode::window, [this](const ScreenPick& pick) { m_result = pick; }));
    ASSERT_TRUE(waitUntil([&] { return m_result.has_value(); }));
    EXPECT_EQ(m_result->outcome, ScreenPick::Outcome::refused);
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_flush(c);
    EXPECT_FALSE(heldElsewhere(true)) << "the keyboard went back too";
}

// Under a compositing manager the desktop is what the manager paints where no window is: the picture frozen for the
// pick shows it as the screen does, as it shows the windows, faded or not.
class X11ScreenPickerCompositedTest : public X11ScreenPickerTest {
public:
    static void SetUpTestSuite() { startSession({.compositor = true}); }
};

TEST_F(X11ScreenPickerCompositedTest, a_pixel_pick_gives_the_colour_the_screen_shows_on_the_desktop_and_on_a_window) {
    const QColor colour(QStringLiteral("#336699"));
    ASSERT_NE(startXterm(colour.name(), QStringLiteral("30x8+300+200")), 0u);
    // Half faded by the compositing manager, a window is picked as it shows over the desktop, not as it draws. The
    // window manager hands the client's opacity on to its frame, which the compositing manager reads.
    const quint32 faded = startXterm(colour.name(), QStringLiteral("30x8+300+350"));
    ASSERT_NE(faded, 0u);
    ASSERT_TRUE(session().run("xprop", {"-id", QString::number(faded), "-f", "_NET_WM_WINDOW_OPACITY", "32c", "-set",
                                        "_NET_WM_WINDOW_OPACITY", "0x7fffffff"}));
    const QPoint onWindow(340, 240), onFaded(340, 390), onDesktop(700, 500);
    QImage screen;
    ASSERT_TRUE(waitUntil([&] {
        screen = quayline::test::grabFramebuffer(session());
        const QColor desktop = screen.pixelColor(onDesktop);
        return screen.pixelColor(onWindow) == colour && desktop != colour &&
               !QList<QColor>{colour, desktop}.contains(screen.pixelColor(onFaded));
    })) << "the xterms are drawn, one faded";
    for (const QPoint point : {onDesktop, onWindow, onFaded}) {
        m_result.reset();
        ASSERT_TRUE(startHolding(ScreenPicker::Mode::pixel));
        session().run("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
        ASSERT_TRUE(waitUntil([&] { return m_result.has_value(); }));
        ASSERT_TRUE(m_result->color.has_value());
        EXPECT_EQ(m_result->color->name(), screen.pixelColor(point).name()) << "at " << point.x() << "," << point.y();
    }
}

} // namespace
} // namespace platform
