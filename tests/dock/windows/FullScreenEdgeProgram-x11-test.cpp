// The quayline program under openbox with xcompmgr, beside an xterm made full screen whose shell keeps the
// terminal's mouse reports in a file: presses on the xterm's two bottom rows reach the xterm, not the dock's
// edge strip; resting the pointer on the bottom edge calls the dock out over the xterm, and it goes again once
// the pointer leaves.

#include "platform/x11/X11Connection.h"
#include "support/FullScreenRequest.h"
#include "support/PressRecordingTerminal.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11ServerProbe.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace quayline {
namespace {

using test::waitUntil;

const QColor disc(0x20, 0xc0, 0x40);  // the one pinned link's icon
const QColor paper(0x30, 0x60, 0x90); // the xterm's background

class FullScreenEdgeProgramX11Test : public test::ProgramDockTest {
public:
    static void SetUpTestSuite() { startSession({.compositor = true}); }

protected:
    void SetUp() override {
        ProgramDockTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_scratch.isValid());
        QImage icon(64, 64, QImage::Format_RGB32);
        icon.fill(disc);
        const QString iconPath = m_scratch.filePath(QStringLiteral("disc.png"));
        ASSERT_TRUE(icon.save(iconPath));
        const QJsonArray pinned{QJsonObject{{"url", QJsonObject{{"urlString", QStringLiteral("https://example.org")},
                                                                {"name", QStringLiteral("Example")},
                                                                {"customIconPath", iconPath}}}}};
        moveTo({640, 300});
        m_dock = launch(test::defaultProfileEntry(pinned));
        ASSERT_FALSE(m_dock.isEmpty());
        m_restingDisc = settledDisc();
        ASSERT_FALSE(m_restingDisc.isEmpty()) << "the pinned link does not show on the bar";

        m_xterm.emplace(session(), m_scratch.filePath(QStringLiteral("presses")),
                        QStringList{QStringLiteral("-bg"), paper.name(), QStringLiteral("-geometry"),
                                    QStringLiteral("80x20+40+40")});
        const quint32 xterm = m_xterm->client().window;
        ASSERT_NE(xterm, 0u) << session().errorMessage().toStdString();
        platform::x11::X11Connection x;
        ASSERT_TRUE(x.isValid());
        test::requestFullScreen(x, xterm, true);
        ASSERT_TRUE(waitUntil([&] {
            return test::windowFrame(session(), QString::number(xterm)).size() == QSize(1280, 800);
        })) << "the xterm is not full screen";
        ASSERT_TRUE(waitUntil([&] { return discOnScreen().isEmpty(); })) << "the bar stays over the full-screen xterm";
        // Stepped aside: the dock's window takes no pointer input at all.
        ASSERT_TRUE(waitUntil([&] { return dockInput() && dockInput()->isEmpty(); }))
            << "the dock's window still takes the pointer";
        ASSERT_TRUE(waitUntil([&] { return !edgeWindow().isEmpty(); })) << "no edge strip along the bottom";
        // A press in the middle tells that the shell reports the mouse.
        ASSERT_TRUE(pressReaches({640, 400})) << "the xterm reports no presses";
    }

    void moveTo(QPoint point) const {
        session().run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
    }
    // The disc's pixels on the screen as it shows (composited).
    QRect discOnScreen() const {
        const QImage screen = test::grabFramebuffer(session());
        return screen.isNull() ? QRect() : test::colourBounds(screen, screen.rect(), disc, 16);
    }
    // Where the program's dock window takes the pointer; nothing for a window that has gone.
    std::optional<QList<QRect>> dockInput() const {
        return m_probe.shapeRectangles(m_dock.toUInt(), test::X11ServerProbe::ShapeKind::input);
    }
    // The disc once it holds still on the screen; empty when it does not show in time.
    QRect settledDisc() const {
        QRect previous;
        const bool settled = waitUntil([&] {
            const QRect found = discOnScreen();
            const bool still = found.width() >= 20 && found == previous;
            previous = found;
            return still;
        });
        return settled ? previous : QRect();
    }
    // The program's thin window along the screen's bottom edge, while it is mapped.
    QRect edgeWindow() const {
        for (const QString& window : visibleWindows()) {
            const QRect frame = test::windowFrame(session(), window);
            if (frame.height() <= 8 && frame.width() >= 40 && frame.top() >= 790) return frame;
        }
        return {};
    }
    // A quick press there, the pointer gone again at once (a rest on the edge would call the dock out): whether the
    // xterm got it.
    bool pressReaches(QPoint point) const { return m_xterm->clickReaches(point, {640, 300}); }

    QTemporaryDir m_scratch;
    test::X11ServerProbe m_probe{session().display()};
    QString m_dock;
    std::optional<test::PressRecordingTerminal> m_xterm;
    QRect m_restingDisc;
};

TEST_F(FullScreenEdgeProgramX11Test, presses_on_the_two_bottom_rows_reach_the_full_screen_window) {
    for (const int x : {100, m_restingDisc.center().x(), 1180})
        for (const int y : {798, 799})
            EXPECT_TRUE(pressReaches({x, y})) << "the press at (" << x << ", " << y << ") did not reach the xterm";
    EXPECT_TRUE(discOnScreen().isEmpty()) << "the presses called the dock out";
}

// Called out by the pointer resting on the edge, the dock goes once the pointer leaves: from the edge beside the
// bar, where the pointer never was on the dock, and from the dock's own icon.
TEST_F(FullScreenEdgeProgramX11Test, a_dock_called_out_over_the_full_screen_window_goes_once_the_pointer_leaves) {
    moveTo({100, 799});
    ASSERT_TRUE(waitUntil([&] { return !discOnScreen().isEmpty(); })) << "the edge does not call the dock out";
    moveTo({640, 300});
    EXPECT_TRUE(waitUntil([&] { return discOnScreen().isEmpty(); })) << "still over the xterm after the edge";

    moveTo({m_restingDisc.center().x(), 799});
    const QRect shown = settledDisc();
    ASSERT_FALSE(shown.isEmpty()) << "the edge does not call the dock out again";
    moveTo(shown.center());
    ASSERT_FALSE(waitUntil([&] { return discOnScreen().isEmpty(); }, std::chrono::seconds(1)))
        << "gone under the pointer";
    moveTo({640, 300});
    EXPECT_TRUE(waitUntil([&] { return discOnScreen().isEmpty(); })) << "still over the xterm after the icon";
    EXPECT_TRUE(pressReaches({640, 400})) << "the xterm takes no press once the dock has gone";
}

} // namespace
} // namespace quayline
