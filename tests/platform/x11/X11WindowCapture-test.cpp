/*
 * Starts real X clients in a test session and checks the pixels that come back for windows,
 * displays and regions, and how the front process is read and handed over. SetUp gives each test
 * its own connection, window server and capture object. Most windows are xterms filled with one
 * flat colour, so a picture can be judged by the share of its pixels in that colour. X requests
 * and window manager actions take effect some time after they are sent, so the tests poll with
 * waitUntil before they check a new state. A derived fixture does the same in a session with a
 * compositing manager.
 */
#include "platform/x11/X11WindowCapture.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Displays.h"
#include "platform/x11/X11FrontProcess.h"
#include "platform/x11/X11WindowServer.h"

#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QProcess>
#include <QWidget>

#include <unistd.h>

namespace platform::x11 {
namespace {

using quayline::test::waitUntil;

class X11WindowCaptureTest : public quayline::test::X11Test {
protected:
    void SetUp() override {
        // The base set-up runs first, then the connection is made, since the window server and the
        // capture are both built from it.
        X11Test::SetUp();
        m_connection = std::make_shared<X11Connection>();
        // A fatal failure here leaves SetUp early and gtest then skips the test body, so no test
        // runs with m_windows or m_capture still null.
        ASSERT_TRUE(m_connection->isValid());
        m_windows = std::make_unique<X11WindowServer>(m_connection, m_displays);
        m_capture = std::make_unique<X11WindowCapture>(m_connection, *m_windows, m_displays);
    }

    // An xterm filled with one colour; its client window.
    std::pair<qint64, quint32> startXterm(const QString& background, const QString& geometry) {
        // Foreground and background are the same colour, so the shell's prompt can't be told from
        // the fill. The geometry gives the size in character cells and the offset in pixels:
        // 60x20+40+40 is 60 columns by 20 rows, 40 pixels from the left and the top.
        QProcess* xterm =
            session().startClient(QStringLiteral("xterm"), {QStringLiteral("-bg"), background, QStringLiteral("-fg"),
                                                            background, QStringLiteral("-geometry"), geometry});
        if (!xterm) return {0, 0};
        // A process that started but showed no window gives its pid with window 0, a failed start
        // gives 0 for both. X never uses 0 as a window id, so callers need to test the window
        // alone.
        const std::optional<quint32> window = session().visibleWindowOf(xterm->processId());
        return {xterm->processId(), window.value_or(0)};
    }

    // Asks the X server directly, so the expected size doesn't depend on the classes being tested.
    // xcb hands over the reply as malloc'd memory, hence std::free. Without a reply the result is
    // the invalid QSize(), -1 by -1, which no image has.
    QSize clientSize(quint32 window) {
        xcb_connection_t* c = m_connection->connection();
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
        return geometry ? QSize(geometry->width, geometry->height) : QSize();
    }

    // Share of pixels, from 0 to 1, that have the given colour with alpha masked off: 5700 matches
    // in a 100 by 60 image give 0.95. An empty image divides 0 by 0, and the resulting NaN fails a
    // greater-than check as well as a less-than one.
    static double shareOf(const QImage& image, QRgb color) {
        qint64 matching = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) ++matching;
        return double(matching) / (qint64(image.width()) * image.height());
    }

    // Members are destroyed in reverse order, so the capture goes before the window server and the
    // displays it was built from. Keep it declared last.
    std::shared_ptr<X11Connection> m_connection;
    X11Displays m_displays;
    std::unique_ptr<X11WindowServer> m_windows;
    std::unique_ptr<X11WindowCapture> m_capture;
};

TEST_F(X11WindowCaptureTest, an_xterm_comes_back_with_its_own_pixels_at_its_size_even_when_covered) {
    const auto [pid, window] = startXterm(QStringLiteral("red"), QStringLiteral("60x20+40+40"));
    ASSERT_NE(window, 0u) << session().errorMessage().toStdString();

    std::optional<QImage> image = m_capture->captureWindow(window, WindowCapture::Resolution::nominal);
    ASSERT_TRUE(image.has_value());
    // The image has the size of the client window itself, so the title bar and borders the window
    // manager adds around it are not in the picture.
    EXPECT_EQ(image->size(), clientSize(window));
    EXPECT_GT(shareOf(*image, qRgb(255, 0, 0)), 0.9);
    // Opaque in every byte: readers of raw pixels see what Qt's own drawing sees.
    EXPECT_EQ(image->format(), QImage::Format_RGB32);
    // QImage treats an RGB32 pixel as opaque whatever its fourth byte holds, so pixel() would
    // report 255 in any case. Reading the scan lines directly is what shows the stored byte.
    int transparent = 0;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x)
            transparent += qAlpha(reinterpret_cast<const QRgb*>(image->constScanLine(y))[x]) != 255;
    EXPECT_EQ(transparent, 0);

    // A blue xterm on top of it: the red one's own pixels are still what its capture shows.
    const auto [coverPid, cover] = startXterm(QStringLiteral("blue"), QStringLiteral("60x20+60+60"));
    // Both xterms have 60 by 20 cells and this one sits 20 pixels further right and down, so it
    // hides all but a strip of the red one. A picture taken from the screen would fall far below
    // the 0.9 share of red.
    ASSERT_NE(cover, 0u);
    image = m_capture->captureWindow(window, WindowCapture::Resolution::best);
    ASSERT_TRUE(image.has_value());
    EXPECT_GT(shareOf(*image, qRgb(255, 0, 0)), 0.9);
}

TEST_F(X11WindowCaptureTest, a_minimized_or_unknown_window_has_no_pixels) {
    const auto [pid, window] = startXterm(QStringLiteral("green"), QStringLiteral("40x10+300+300"));
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(m_capture->captureWindow(window, WindowCapture::Resolution::nominal).has_value());
    // An unknown id in the list is dropped and the rest is still answered. The window is shown to
    // be capturable here first, so the empty answer further down can only come from minimizing it.
    EXPECT_EQ(m_capture->capturableWindows({0x7ffffff, window}), QList<WindowId>{window});

    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(window)}));
    // The WM_STATE property has a type of the same name, so one atom serves as both the property
    // and its type.
    const xcb_atom_t wmState = m_connection->atom("WM_STATE");
    ASSERT_TRUE(waitUntil([&] { return m_connection->cardinal(window, wmState, wmState) == 3u; })); // Iconic
    EXPECT_FALSE(m_capture->captureWindow(window, WindowCapture::Resolution::nominal).has_value());
    EXPECT_FALSE(m_capture->captureWindow(0x7ffffff, WindowCapture::Resolution::nominal).has_value());
    EXPECT_TRUE(m_capture->capturableWindows({window}).isEmpty());
}

TEST_F(X11WindowCaptureTest, a_window_on_another_desktop_is_not_capturable_until_it_comes_back) {
    const auto [pid, window] = startXterm(QStringLiteral("orange"), QStringLiteral("40x10+300+300"));
    ASSERT_NE(window, 0u);
    ASSERT_EQ(m_capture->capturableWindows({window}), QList<WindowId>{window});
    const auto xdotool = [&](const QStringList& arguments) {
        return session().run(QStringLiteral("xdotool"), arguments);
    };
    // The second desktop has to exist before a window can be sent to it. xdotool counts desktops
    // from 0, so desktop 1 below is the second of the two.
    ASSERT_TRUE(xdotool({QStringLiteral("set_num_desktops"), QStringLiteral("2")}));
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop_for_window"), QString::number(window), QStringLiteral("1")}));
    // The move takes effect some time after xdotool returns. Once this wait has succeeded, the
    // single capture attempt that follows meets the window in its new state.
    EXPECT_TRUE(waitUntil([&] { return m_capture->capturableWindows({window}).isEmpty(); }));
    EXPECT_FALSE(m_capture->captureWindow(window, WindowCapture::Resolution::nominal).has_value());
    // The window itself isn't touched again: showing the desktop it sits on is enough to make it
    // capturable.
    ASSERT_TRUE(xdotool({QStringLiteral("set_desktop"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return m_capture->capturableWindows({window}) == QList<WindowId>{window}; }));
}

TEST_F(X11WindowCaptureTest, a_display_snapshot_leaves_out_the_windows_asked_for) {
    const auto [pid, window] = startXterm(QStringLiteral("magenta"), QStringLiteral("50x15+500+100"));
    ASSERT_NE(window, 0u);
    const std::optional<DisplayInfo> main = m_displays.mainDisplay();
    ASSERT_TRUE(main.has_value());
    const QRect area(520, 120, 100, 60); // inside the xterm, top-left origin

    // The plain snapshot is the control: it proves that the area is magenta while nothing is left
    // out, so the low shares below are due to the exclusion. The empty list and the 0 exclude
    // nothing.
    const std::optional<QImage> with = m_capture->captureDisplay(main->displayID, {}, 0);
    ASSERT_TRUE(with.has_value());
    EXPECT_EQ(with->size(), main->frame.size().toSize());
    EXPECT_GT(shareOf(with->copy(area), qRgb(255, 0, 255)), 0.9);

    const std::optional<QImage> without = m_capture->captureDisplay(main->displayID, {window}, 0);
    ASSERT_TRUE(without.has_value());
    EXPECT_LT(shareOf(without->copy(area), qRgb(255, 0, 255)), 0.1);
    // The same window is left out through the process that owns it, with no window id given.
    const std::optional<QImage> withoutPid = m_capture->captureDisplay(main->displayID, {}, pid_t(pid));
    ASSERT_TRUE(withoutPid.has_value());
    EXPECT_LT(shareOf(withoutPid->copy(area), qRgb(255, 0, 255)), 0.1);

    // The region is scaled by the last argument: 100 by 60 at 0.5 gives 50 by 30.
    const std::optional<QImage> region = m_capture->captureRegion(main->displayID, QRectF(area), 0.5);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(region->size(), QSize(50, 30));
    EXPECT_FALSE(m_capture->captureDisplay(0xdead, {}, 0).has_value());
}

// xeyes shapes its window to its eyes: outside the shape its pixmap holds what the screen never shows.
TEST_F(X11WindowCaptureTest, a_shaped_window_is_captured_inside_its_shape_alone_and_shows_what_lies_beneath_elsewhere) {
    // The blue xterm starts 40 pixels further left and up than the xeyes window, so that blue lies
    // under the corner sampled at the end.
    const auto [pid, beneath] = startXterm(QStringLiteral("blue"), QStringLiteral("80x24+600+200"));
    ASSERT_NE(beneath, 0u);
    // xeyes names no pid on its window: it is looked for by its class.
    session().startClient(QStringLiteral("xeyes"), {QStringLiteral("-geometry"), QStringLiteral("200x160+640+240")},
                          std::chrono::milliseconds(0));
    quint32 eyes = 0;
    ASSERT_TRUE(waitUntil([&] {
        const auto found =
            session().run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                      QStringLiteral("--class"), QStringLiteral("^xeyes$")});
        // xdotool prints one id per line and the first is taken. Empty output turns into 0, which
        // keeps the wait going.
        eyes = found ? QString::fromUtf8(*found).split(u'\n').first().toUInt() : 0;
        // A window that the search already finds may not have pixels yet, so the wait goes on
        // until a capture succeeds too.
        return eyes != 0 && m_capture->captureWindow(eyes, WindowCapture::Resolution::nominal).has_value();
    }));
    const std::optional<QImage> own = m_capture->captureWindow(eyes, WindowCapture::Resolution::nominal);
    ASSERT_TRUE(own.has_value());
    // The corners lie outside both eyes, the middle of the left eye inside.
    EXPECT_EQ(qAlpha(own->pixel(1, 1)), 0);
    // A quarter across and half way down is the middle of the left eye: (50, 80) in a window of
    // 200 by 160.
    EXPECT_EQ(qAlpha(own->pixel(own->width() / 4, own->height() / 2)), 255);

    const std::optional<DisplayInfo> main = m_displays.mainDisplay();
    ASSERT_TRUE(main.has_value());
    const std::optional<QImage> display = m_capture->captureDisplay(main->displayID, {}, 0);
    ASSERT_TRUE(display.has_value());
    // A managed window usually sits inside a frame window, so its own geometry would be relative
    // to that frame. Translating its (0, 0) to the root gives the position on the screen, which is
    // also the pixel position in the snapshot as long as the main display starts at the root's
    // origin.
    const std::optional<QRect> placed = [&]() -> std::optional<QRect> {
        xcb_connection_t* c = m_connection->connection();
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, eyes, m_connection->rootWindow(), 0, 0),
                                            nullptr),
            &std::free);
        if (!origin) return std::nullopt;
        return QRect(origin->dst_x, origin->dst_y, own->width(), own->height());
    }();
    ASSERT_TRUE(placed.has_value());
    // Beside the eyes, inside the window's rectangle: the blue xterm beneath, not the window's own background.
    EXPECT_EQ(QColor(display->pixel(placed->topLeft() + QPoint(2, 2))).name(), QColor(Qt::blue).name());
}

TEST_F(X11WindowCaptureTest, the_front_process_follows_the_active_window_and_can_be_handed_over) {
    const auto [firstPid, first] = startXterm(QStringLiteral("yellow"), QStringLiteral("30x10+10+400"));
    const auto [secondPid, second] = startXterm(QStringLiteral("cyan"), QStringLiteral("30x10+400+400"));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    X11FrontProcess front(m_connection);

    // makeFront takes a process id, while the desktop announces a window id. The wait below ties
    // the two together by looking for the first xterm's window in the root's property.
    ASSERT_TRUE(front.makeFront(int32_t(firstPid)));
    const xcb_atom_t active = m_connection->atom("_NET_ACTIVE_WINDOW");
    EXPECT_TRUE(waitUntil(
        [&] { return m_connection->cardinal(m_connection->rootWindow(), active, XCB_ATOM_WINDOW) == first; }));
    EXPECT_EQ(front.frontProcessID(), int32_t(firstPid));

    ASSERT_TRUE(front.makeFront(int32_t(secondPid)));
    EXPECT_TRUE(waitUntil([&] { return front.frontProcessID() == int32_t(secondPid); }));
    // A process id that owns no window can't be brought to the front, and the call says so.
    EXPECT_FALSE(front.makeFront(999999));

    // A client that sets no _NET_WM_PID (as Xt programs such as xclock do not) is still found through the X
    // server's own record of who made the window: here a plain window of this process's own.
    X11Connection other;
    // A second connection makes this process an X client of its own, separate from the one the
    // window server watches through.
    xcb_connection_t* c = other.connection();
    const xcb_window_t plain = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, plain, other.rootWindow(), 600, 300, 120, 80, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c, plain);
    // xcb keeps requests in a buffer until it is flushed. Without this the X server might never
    // hear of the window, and the wait below would run out.
    other.flush();
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<WindowInfo> info = m_windows->window(plain);
        return info && info->isOnScreen;
    }));
    // Makes sure of the premise: with no such property on the window, its process can't have been
    // found that way.
    EXPECT_FALSE(m_connection->cardinal(plain, m_connection->atom("_NET_WM_PID")).has_value());
    ASSERT_TRUE(front.makeFront(int32_t(::getpid())));
    EXPECT_TRUE(waitUntil(
        [&] { return m_connection->cardinal(m_connection->rootWindow(), active, XCB_ATOM_WINDOW) == plain; }));
    EXPECT_EQ(front.frontProcessID(), int32_t(::getpid()));
}

// Under a compositing manager a translucent window shows the desktop the manager paints where it is clear, and an
// unmapped window shows nothing: leaving either out of a snapshot takes away only what it paints.
class X11CompositedCaptureTest : public X11WindowCaptureTest {
public:
    // gtest calls this once, before the first test of the suite. The compositor option has to be
    // set before the session is started with it.
    static void SetUpTestSuite() {
        quayline::test::XvfbSession::Options options;
        options.compositor = true;
        startSession(options);
    }
};

// The left half is opaque blue and the right half fully clear: at 400 pixels wide, columns 0 to
// 199 and 200 to 399. It bypasses the window manager, so it gets no decorations and setGeometry
// places it directly in root coordinates.
class HalfClearWindow : public QWidget {
public:
    HalfClearWindow()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint) {
        // Has to be set before the native window is created, since the window's visual, with or
        // without alpha, is fixed at that point.
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Source mode overwrites the pixels, alpha included. With the default mode, filling with a
        // transparent colour would change nothing.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::blue);
    }
};

TEST_F(X11CompositedCaptureTest, a_snapshot_without_a_translucent_or_an_unmapped_window_keeps_the_desktop_beneath) {
    const std::optional<DisplayInfo> main = m_displays.mainDisplay();
    ASSERT_TRUE(main.has_value());
    const std::optional<QImage> desktop = m_capture->captureDisplay(main->displayID, {}, 0);
    ASSERT_TRUE(desktop.has_value());
    // One pixel of the bare desktop, taken before either window exists, stands for the whole
    // background. It must not be blue, or the desktop couldn't be told from the painted half.
    const QRgb colour = desktop->pixel(700, 250);
    ASSERT_EQ(qAlpha(colour), 255);
    ASSERT_NE(colour, qRgb(0, 0, 255));

    HalfClearWindow translucent;
    translucent.setGeometry(500, 100, 400, 120);
    translucent.show();
    const auto translucentId = quint32(translucent.winId());
    // Waits until both halves have arrived: (100, 60) lies in the blue one, (300, 60) in the clear
    // one.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<QImage> own = m_capture->captureWindow(translucentId, WindowCapture::Resolution::nominal);
        return own && own->pixel(100, 60) == qRgb(0, 0, 255) && qAlpha(own->pixel(300, 60)) == 0;
    }));
    QWidget unmapped(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    unmapped.setGeometry(500, 240, 400, 120);
    // winId() creates the native window without showing it, so there is a real id to leave out,
    // yet nothing of it on the screen.
    const auto unmappedId = quint32(unmapped.winId());

    const std::optional<QImage> without = m_capture->captureDisplay(main->displayID, {translucentId, unmappedId}, 0);
    ASSERT_TRUE(without.has_value());
    // The first two areas lie in the halves of the translucent window, blue from x 500 to 699 and
    // clear from 700 to 899. The third lies inside the rectangle of the unmapped window, which
    // spans y 240 to 359.
    EXPECT_LT(shareOf(without->copy(QRect(520, 120, 100, 60)), qRgb(0, 0, 255)), 0.1) << "where it paints";
    EXPECT_GT(shareOf(without->copy(QRect(720, 120, 100, 60)), colour), 0.9) << "where it is clear";
    EXPECT_GT(shareOf(without->copy(QRect(520, 260, 200, 60)), colour), 0.9) << "beneath the unmapped window";
}

} // namespace
} // namespace platform::x11
