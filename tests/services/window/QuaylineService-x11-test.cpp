/*
 * Starts real xterm clients in the test's X session, drives their windows through QuaylineService
 * and judges the result by what the X server reports. The fixture starts the facade and the
 * service on the platform, finds a client's window from its process id, and turns the text of
 * xwininfo and xprop into rectangles. A window has to be stored by the facade before the service
 * is asked to act on it, so the start helpers wait for that. Results are polled, since the window
 * manager and the clients act in their own time. One test covers moving and filling, the other the
 * capture of previews.
 */
#include "services/window/QuaylineService.h"

#include "../../support/TemporarySettingsStore.h"
#include "paneforge/Paneforge.h"
#include "platform/Platform.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "support/WaitUntil.h"
#include "support/WindowServiceStack.h"
#include "support/X11PlatformTest.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using quayline::test::waitUntil;

// The service's placement of a real xterm under openbox, read back from the server with xwininfo
// and xprop: the asked frame is the window's outer frame, decorations included.
class QuaylineServiceX11Test : public quayline::test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal failure in the base SetUp merely returns from that function. Without this check
        // the service would be started on a platform that may not have been set up.
        if (HasFatalFailure()) return;
        test::startWindowService(*m_platform, m_facade, m_service);
    }
    void TearDown() override {
        // Goes before the base TearDown, because the facade and the service were started on its
        // platform.
        test::stopWindowService(m_facade, m_service);
        X11PlatformTest::TearDown();
    }

    // Gives 0 if the client doesn't start or shows no window. The result of the wait is dropped,
    // so a window the facade hasn't stored in time is still returned; the caller has to check
    // storedWindow itself.
    quint32 startXterm() {
        QProcess* process = session().startClient(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("t")});
        if (!process) return 0;
        const quint32 window = session().visibleWindowOf(process->processId()).value_or(0);
        if (window) waitUntil([&] { return m_facade->storedWindow(window).has_value(); });
        return window;
    }
    // Puts the window id before the further arguments, so a property name comes last. A program
    // that fails gives an empty string, which the parsers below turn into their no-match values.
    QString tool(const QString& program, quint32 window, const QStringList& more = {}) const {
        const auto out = session().run(program, QStringList{QStringLiteral("-id"), QString::number(window)} + more);
        return out ? QString::fromUtf8(*out) : QString();
    }
    // Returns the first capture group, or -1 without a match. A real X or Y can also be -1, a
    // width or height can't.
    static int number(const QString& text, const QString& pattern) {
        const auto match = QRegularExpression(pattern).match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    // The client's area grown by _NET_FRAME_EXTENTS, as the server has it.
    QRect outerFrame(quint32 window) const {
        const QString info = tool(QStringLiteral("xwininfo"), window);
        const QRect client(number(info, QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")),
                           number(info, QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")),
                           number(info, QStringLiteral("Width:\\s+(\\d+)")),
                           number(info, QStringLiteral("Height:\\s+(\\d+)")));
        const QString extents = tool(QStringLiteral("xprop"), window, {QStringLiteral("_NET_FRAME_EXTENTS")});
        const auto m = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
        // Without the property the window counts as undecorated, and its client area is its outer
        // frame.
        if (!m.hasMatch()) return client;
        // The property lists left, right, top, bottom, hence captures 1 and 3 for the top-left
        // corner. A client of 500 x 300 at (202, 170) with extents 2, 2, 20, 2 gives a frame of
        // 504 x 322 at (200, 150).
        return client.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(),
                               m.captured(4).toInt());
    }
    // xterm sizes itself in character cells: the window manager rounds a size down to them.
    QSize resizeIncrement(quint32 window) const {
        const QString hints = tool(QStringLiteral("xprop"), window, {QStringLiteral("WM_NORMAL_HINTS")});
        const auto m = QRegularExpression(QStringLiteral("resize increment: (\\d+) by (\\d+)")).match(hints);
        // A window without the hint gets a 1 x 1 step, which makes matches() demand the exact
        // size.
        return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize(1, 1);
    }
    // Placed exactly, sized to the asked frame within one cell.
    bool matches(quint32 window, const QRect& asked) const {
        const QRect frame = outerFrame(window);
        const QSize step = resizeIncrement(window);
        // The size may fall short by less than one cell but never exceed what was asked: for a
        // width of 640 and cells 6 wide, 635 to 640 pass.
        return frame.topLeft() == asked.topLeft() && frame.width() <= asked.width() &&
               frame.width() > asked.width() - step.width() && frame.height() <= asked.height() &&
               frame.height() > asked.height() - step.height();
    }

    // Declared first and so destroyed last, after the service and the facade.
    test::TemporarySettingsStore m_store;
    std::unique_ptr<paneforge::Paneforge> m_facade;
    std::unique_ptr<QuaylineService> m_service;
};

TEST_F(QuaylineServiceX11Test, move_and_fill_give_the_asked_outer_frame) {
    const quint32 window = startXterm();
    ASSERT_NE(window, 0u) << session().errorMessage().toStdString();
    ASSERT_TRUE(m_facade->storedWindow(window));
    // The size from before the move is part of the expected frame, so a move that also resizes the
    // window fails.
    const QRect before = outerFrame(window);

    // Moved: the top-left corner to the point (given bottom-left-origin on the 800-high screen).
    std::uint64_t space = 1;
    // If the current space can't be read, space stays 1 and the move is still tried.
    try {
        space = m_facade->currentSpaceID();
    } catch (const std::exception&) {
    }
    m_service->moveWindow(window, QPointF(200, 800 - 150), space);
    // The point's y of 800 - 150 = 650 from the bottom is 150 from the top. The streamed message
    // is evaluated on failure alone, so it shows the frame as it is after the wait has run out.
    EXPECT_TRUE(waitUntil([&] { return outerFrame(window) == QRect(QPoint(200, 150), before.size()); }))
        << "frame " << outerFrame(window).x() << "," << outerFrame(window).y() << " " << outerFrame(window).width()
        << "x" << outerFrame(window).height();

    // Filled: the screen's visible frame (the whole screen, there is no panel) and its areas.
    for (const auto& [action, asked] : {std::pair{PreviewAction::fillLeftHalf, QRect(0, 0, 640, 800)},
                                        std::pair{PreviewAction::fillBottomRightQuarter, QRect(640, 400, 640, 400)}}) {
        // The areas are those of a 1280 x 800 screen, in top-left coordinates. The second fill
        // starts from the result of the first, so it has to change both the position and the
        // height.
        m_service->performPreviewAction(action, window);
        EXPECT_TRUE(waitUntil([&] { return matches(window, asked); }))
            << OptionEnumeration<PreviewAction>::rawValue(action).toStdString() << ": frame " << outerFrame(window).x()
            << "," << outerFrame(window).y() << " " << outerFrame(window).width() << "x" << outerFrame(window).height();
    }
}

TEST_F(QuaylineServiceX11Test, a_mapped_xterm_is_captured_with_its_colour_and_a_minimized_one_gets_no_request) {
    // Text and background get the same colour, so whatever xterm writes can't be seen and the
    // window's contents are one flat colour to count.
    const auto start = [&](const QString& colour, const QString& geometry) -> quint32 {
        QProcess* process =
            session().startClient(QStringLiteral("xterm"), {QStringLiteral("-bg"), colour, QStringLiteral("-fg"),
                                                            colour, QStringLiteral("-geometry"), geometry});
        if (!process) return 0;
        const quint32 window = session().visibleWindowOf(process->processId()).value_or(0);
        if (window) waitUntil([&] { return m_facade->storedWindow(window).has_value(); });
        return window;
    };
    const quint32 red = start(QStringLiteral("red"), QStringLiteral("60x20+40+40"));
    const quint32 blue = start(QStringLiteral("blue"), QStringLiteral("60x20+400+300"));
    ASSERT_NE(red, 0u) << session().errorMessage().toStdString();
    ASSERT_NE(blue, 0u);
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(blue)}));
    // xdotool's success doesn't show that the window manager has finished. Without this wait blue
    // could still be mapped when its preview is requested.
    ASSERT_TRUE(waitUntil([&] {
        return tool(QStringLiteral("xprop"), blue, {QStringLiteral("WM_STATE")}).contains(QLatin1String("Iconic"));
    }));

    PreviewCaptureScheduler& scheduler = m_service->previewCaptureScheduler();
    QHash<std::uint32_t, QImage> delivered;
    // The minimized window comes first in the list, so this also shows that skipping it doesn't
    // hold up the one after it. The callback writes to a local, which must outlive the capture.
    scheduler.request({blue, red}, [&](std::uint32_t id, const QImage& image) { delivered.insert(id, image); });
    EXPECT_FALSE(scheduler.hasSink(blue)) << "no request for a window without pixels";
    EXPECT_EQ(scheduler.queued(), std::vector<std::uint32_t>{red});
    // Waiting for the end of draining, and not just for red, gives a wrong capture of blue the
    // time to arrive before the next check.
    ASSERT_TRUE(waitUntil([&] { return delivered.contains(red) && !scheduler.isDraining(); }));
    EXPECT_FALSE(delivered.contains(blue));
    const QImage picture = delivered.value(red);
    qint64 reds = 0;
    // The mask drops the alpha byte, leaving pure red as 0xff0000; each comparison adds 0 or 1.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            reds += (picture.pixel(x, y) & 0xffffff) == 0xff0000;
    // An empty picture gives 0.0 / 0, which is NaN and fails the comparison, so it can't pass as
    // red.
    EXPECT_GT(double(reds) / (qint64(picture.width()) * picture.height()), 0.9);
}

} // namespace
} // namespace quayline
