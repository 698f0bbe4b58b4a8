/*
 * Runs the facade against a live X session: a test starts xterms, calls a facade action and polls
 * xprop and xwininfo until the X server shows the effect. An action's callback says only that the
 * request completed, so the window manager's reaction is waited for separately. A window id from
 * startXterm leads to a stored record, that record goes into the action, and the same id goes to
 * the X tools. The record has to be in the facade's store before stored() is called, since
 * stored() unwraps it without a check.
 */
#include "paneforge/Paneforge.h"

#include "../tracking/TrackingWorld.h"
#include "platform/Platform.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using paneforge::CapturedWindow;
using paneforge::Paneforge;
using paneforge::WindowOperationError;
using quayline::test::waitUntil;

// The facade's window actions on a real X desktop (openbox, xterms), each checked by reading the
// window's X properties rather than the package's own state.
class PaneforgeX11Test : public quayline::test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so this check keeps
        // the platform pointer from being dereferenced after it.
        if (HasFatalFailure()) return;
        m_facade = std::make_unique<Paneforge>(*m_platform);
        m_facade->startTracking();
    }
    // GoogleTest calls this even after a failed SetUp, when the facade may be null. The facade was
    // built on *m_platform, so it is stopped and destroyed before the base class tears its own
    // state down.
    void TearDown() override {
        if (m_facade) m_facade->stopTracking();
        m_facade.reset();
        X11PlatformTest::TearDown();
    }

    // Returns 0 when the process does not start or shows no window. The result of the wait for the
    // store is dropped, so a nonzero id tells of a visible window and not yet of a stored record.
    quint32 startXterm(const QString& title) {
        QProcess* process = session().startClient(QStringLiteral("xterm"), {QStringLiteral("-T"), title});
        if (!process) return 0;
        const quint32 window = session().visibleWindowOf(process->processId()).value_or(0);
        if (window) waitUntil([&] { return m_facade->storedWindow(window).has_value(); });
        return window;
    }
    // The text after "=" or ":" of xprop's answer for one property; empty when it has none.
    QString property(const QStringList& target, const QString& name) const {
        // The answer is handed back whole, with the property's name and type in front, as in
        // "_NET_WM_DESKTOP(CARDINAL) = 1". Callers therefore search in it or look at its end and
        // do not compare it for equality.
        const auto out = session().run(QStringLiteral("xprop"), target + QStringList{name});
        if (!out) return {};
        const QString text = QString::fromUtf8(*out).trimmed();
        if (text.contains(QStringLiteral("not found")) || text.contains(QStringLiteral("no such"))) return {};
        return text;
    }
    QString windowProperty(quint32 window, const QString& name) const {
        return property({QStringLiteral("-id"), QString::number(window)}, name);
    }
    // xprop prints window ids in hexadecimal, and base 16 accepts the 0x prefix. The order of the
    // text is kept, which topmostClient relies on.
    QList<quint32> idsIn(const QString& text) const {
        QList<quint32> ids;
        static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
        for (auto it = hex.globalMatch(text); it.hasNext();)
            ids.append(it.next().captured().toUInt(nullptr, 16));
        return ids;
    }
    quint32 activeWindow() const {
        const QList<quint32> ids = idsIn(property({QStringLiteral("-root")}, QStringLiteral("_NET_ACTIVE_WINDOW")));
        return ids.isEmpty() ? 0 : ids.first();
    }
    // The window manager lists this property from bottom to top, so the last id is the topmost
    // window; 0 means an empty or absent list.
    quint32 topmostClient() const {
        const QList<quint32> ids =
            idsIn(property({QStringLiteral("-root")}, QStringLiteral("_NET_CLIENT_LIST_STACKING")));
        return ids.isEmpty() ? 0 : ids.last();
    }
    // IsViewable needs the window and all its ancestors to be mapped. A window that is gone gives
    // false too, as xwininfo then has no such line.
    bool isMapped(quint32 window) const {
        const auto out = session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        return out && out->contains("IsViewable");
    }
    // Runs an action and waits for its completion; true when it succeeded.
    bool run(const std::function<void(Paneforge::Done)>& action) {
        // The outer optional tells whether the callback has come, the inner one whether it brought
        // an error. Success needs the first filled and the second empty, so a timeout counts as
        // failure.
        std::optional<std::optional<WindowOperationError>> result;
        action([&](std::optional<WindowOperationError> error) { result = error; });
        return waitUntil([&] { return result.has_value(); }) && !result->has_value();
    }
    // Reads the store anew at each call, so an action gets the record as it is now. It throws when
    // the window is not stored.
    CapturedWindow stored(quint32 window) const { return m_facade->storedWindow(window).value(); }
    static int number(const QString& text, const QString& pattern) {
        const auto match = QRegularExpression(pattern).match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    // The client's area on the root grown by _NET_FRAME_EXTENTS, as xwininfo and xprop report them.
    QRect outerFrame(quint32 window) const {
        // When xwininfo fails, the text is empty and all four numbers become -1, a rectangle that
        // matches no frame asked for in these tests.
        const auto info = session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        const QString text = info ? QString::fromUtf8(*info) : QString();
        const QRect client(number(text, QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")),
                           number(text, QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")),
                           number(text, QStringLiteral("Width:\\s+(\\d+)")),
                           number(text, QStringLiteral("Height:\\s+(\\d+)")));
        // The four extents come in the order left, right, top, bottom, hence the indexes 1, 3, 2,
        // 4 below. With "= 1, 1, 20, 1", a client of 498x279 at 101,100 becomes a frame of 500x300
        // at 100,80.
        const auto extents = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                                 .match(windowProperty(window, QStringLiteral("_NET_FRAME_EXTENTS")));
        if (!extents.hasMatch()) return client;
        return client.adjusted(-extents.captured(1).toInt(), -extents.captured(3).toInt(), extents.captured(2).toInt(),
                               extents.captured(4).toInt());
    }
    // Placed exactly; sized to the asked frame within one of xterm's character cells.
    bool hasFrame(quint32 window, const QRect& asked) const {
        // A terminal takes whole character cells only, so its frame may fall short of the asked
        // size by less than one cell. With a step of 6 and 500 asked, widths from 495 to 500 pass;
        // without the hint the step is 1 and the size must be exact.
        const auto cell = QRegularExpression(QStringLiteral("resize increment: (\\d+) by (\\d+)"))
                              .match(windowProperty(window, QStringLiteral("WM_NORMAL_HINTS")));
        const QSize step = cell.hasMatch() ? QSize(cell.captured(1).toInt(), cell.captured(2).toInt()) : QSize(1, 1);
        const QRect frame = outerFrame(window);
        return frame.topLeft() == asked.topLeft() && frame.width() <= asked.width() &&
               frame.width() > asked.width() - step.width() && frame.height() <= asked.height() &&
               frame.height() > asked.height() - step.height();
    }

    paneforge::test::LogCapture m_log;
    std::unique_ptr<Paneforge> m_facade;
};

TEST_F(PaneforgeX11Test, actions_through_the_facade_change_the_windows_x_properties) {
    const quint32 first = startXterm(QStringLiteral("first"));
    const quint32 second = startXterm(QStringLiteral("second"));
    ASSERT_NE(first, 0u) << session().errorMessage().toStdString();
    ASSERT_NE(second, 0u);
    ASSERT_TRUE(m_facade->storedWindow(first));
    // The second window must be active before the focus step. Otherwise its late activation could
    // undo the focus, or the first window could be active already and the check would prove
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == second; }));

    // Focus: active and on top.
    ASSERT_TRUE(run([&](auto done) { m_facade->focus(stored(first), done); }));
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == first && topmostClient() == first; }))
        << "active " << activeWindow() << " top " << topmostClient();

    // Minimize: iconic; restore: mapped again.
    ASSERT_TRUE(run([&](auto done) { m_facade->minimize(stored(first), done); }));
    EXPECT_TRUE(waitUntil([&] { return windowProperty(first, QStringLiteral("WM_STATE")).contains("Iconic"); }))
        << windowProperty(first, QStringLiteral("WM_STATE")).toStdString();
    EXPECT_TRUE(waitUntil([&] { return !isMapped(first); }));
    // restore() is given the stored record, so the store has to have noticed the minimize first.
    ASSERT_TRUE(waitUntil([&] { return stored(first).isMinimized; }));
    ASSERT_TRUE(run([&](auto done) { m_facade->restore(stored(first), done); }));
    EXPECT_TRUE(waitUntil([&] { return isMapped(first); }));
    EXPECT_TRUE(waitUntil([&] { return windowProperty(first, QStringLiteral("WM_STATE")).contains("Normal"); }));

    // Desktop 2.
    const std::uint64_t secondDesktop = 2; // spaces are numbered from 1, desktops from 0
    // This action takes no completion callback, so the polled property is the only sign that it
    // worked. Space 2 is desktop 1, and matching the end of the text keeps 10 or 11 from passing.
    m_facade->moveWindowToSpace(stored(first), secondDesktop);
    EXPECT_TRUE(waitUntil([&] {
        return windowProperty(first, QStringLiteral("_NET_WM_DESKTOP")).endsWith(QStringLiteral("= 1"));
    })) << windowProperty(first, QStringLiteral("_NET_WM_DESKTOP")).toStdString();

    // Close: the window leaves the client list and the server.
    ASSERT_TRUE(run([&](auto done) { m_facade->close(stored(second), done); }));
    EXPECT_TRUE(waitUntil([&] {
        return !idsIn(property({QStringLiteral("-root")}, QStringLiteral("_NET_CLIENT_LIST"))).contains(second);
    }));
    EXPECT_TRUE(waitUntil([&] { return !m_facade->storedWindow(second); }));
}

TEST_F(PaneforgeX11Test, hiding_the_app_through_the_facade_iconifies_its_windows_and_unhiding_maps_them) {
    const quint32 window = startXterm(QStringLiteral("hidden"));
    ASSERT_NE(window, 0u) << session().errorMessage().toStdString();
    const pid_t pid = stored(window).ownerPID;
    // A failed read and a value of false both give false, so only a true result proves that the
    // attribute could be read.
    const auto hiddenRead = [&] {
        platform::AccessibilityValue value;
        return m_platform->accessibility().copyAttribute(m_platform->accessibility().applicationElement(pid),
                                                         QStringLiteral("AXHidden"),
                                                         &value) == platform::AccessibilityResult::success &&
               platform::booleanValue(value).value_or(false);
    };
    EXPECT_FALSE(hiddenRead());

    ASSERT_TRUE(run([&](auto done) { m_facade->hideApplication(stored(window), done); }));
    EXPECT_TRUE(waitUntil([&] { return windowProperty(window, QStringLiteral("WM_STATE")).contains("Iconic"); }))
        << windowProperty(window, QStringLiteral("WM_STATE")).toStdString();
    EXPECT_TRUE(waitUntil([&] { return !isMapped(window); }));
    EXPECT_TRUE(waitUntil(hiddenRead));

    // The record is looked up again here, so this also needs the hidden window to have stayed in
    // the store.
    ASSERT_TRUE(run([&](auto done) { m_facade->unhideApplication(stored(window), done); }));
    EXPECT_TRUE(waitUntil([&] { return windowProperty(window, QStringLiteral("WM_STATE")).contains("Normal"); }))
        << windowProperty(window, QStringLiteral("WM_STATE")).toStdString();
    EXPECT_TRUE(waitUntil([&] { return isMapped(window); }));
    EXPECT_TRUE(waitUntil([&] { return !hiddenRead(); }));

    // A process the desktop lists no app for cannot be hidden: the write fails rather than pretending.
    EXPECT_EQ(m_platform->accessibility().setAttribute(
                  m_platform->accessibility().applicationElement(pid_t(QCoreApplication::applicationPid())),
                  QStringLiteral("AXHidden"), true),
              platform::AccessibilityResult::cannotComplete);
}

TEST_F(PaneforgeX11Test, placement_through_the_facade_gives_the_asked_outer_frame) {
    const quint32 window = startXterm(QStringLiteral("placed"));
    ASSERT_NE(window, 0u) << session().errorMessage().toStdString();
    // Streamed into the expectations below, so it runs only when one fails and then shows the
    // frame at that moment.
    const auto describe = [&] {
        const QRect f = outerFrame(window);
        return QStringLiteral("%1,%2 %3x%4").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height()).toStdString();
    };
    // Window-server coordinates, top-left origin.
    ASSERT_TRUE(
        run([&](auto done) { m_facade->setAccessibilityFrame(stored(window), QRectF(100, 80, 500, 300), done); }));
    EXPECT_TRUE(waitUntil([&] { return hasFrame(window, QRect(100, 80, 500, 300)); })) << describe();
    ASSERT_TRUE(run([&](auto done) { m_facade->setSize(stored(window), QSizeF(400, 250), done); }));
    // Only the size was given, so the position 100,80 of the step before must survive.
    EXPECT_TRUE(waitUntil([&] { return hasFrame(window, QRect(100, 80, 400, 250)); })) << describe();
    ASSERT_TRUE(run([&](auto done) { m_facade->setPosition(stored(window), QPointF(30, 40), done); }));
    EXPECT_TRUE(waitUntil([&] { return outerFrame(window).topLeft() == QPoint(30, 40); })) << describe();
    // Screen coordinates, bottom-left origin of the 800-high screen.
    ASSERT_TRUE(run([&](auto done) { m_facade->setFrame(stored(window), QRectF(300, 500, 450, 200), done); }));
    // The bottom edge lies at 500 from below and the height is 200, so the top is at 800 - 500 -
    // 200 = 100 from above.
    EXPECT_TRUE(waitUntil([&] { return hasFrame(window, QRect(300, 100, 450, 200)); })) << describe();
    // An area of the window's own screen (no panel: the whole screen is visible).
    ASSERT_TRUE(
        run([&](auto done) { m_facade->fill(stored(window), paneforge::WindowFillArea::rightHalf, {}, done); }));
    // The right half starts at 640 and is 640 wide, which ends at the right edge of a 1280 wide
    // screen.
    EXPECT_TRUE(waitUntil([&] { return hasFrame(window, QRect(640, 0, 640, 800)); })) << describe();
}

} // namespace
