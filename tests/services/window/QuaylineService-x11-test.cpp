#include "services/window/QuaylineService.h"

#include "../../support/TemporarySettingsStore.h"
#include "paneforge/Paneforge.h"
#include "platform/Platform.h"
#include "support/WaitUntil.h"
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
        if (HasFatalFailure()) return;
        m_facade = std::make_unique<paneforge::Paneforge>(*m_platform);
        paneforge::Paneforge::setShared(m_facade.get());
        m_service = std::make_unique<QuaylineService>(*m_platform);
        m_service->configurePaneforge();
    }
    void TearDown() override {
        m_service.reset();
        if (m_facade) m_facade->stopTracking();
        paneforge::Paneforge::setShared(nullptr);
        m_facade.reset();
        X11PlatformTest::TearDown();
    }

    quint32 startXterm() {
        QProcess* process = session().startClient(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("t")});
        if (!process) return 0;
        const quint32 window = session().visibleWindowOf(process->processId()).value_or(0);
        if (window) waitUntil([&] { return m_facade->storedWindow(window).has_value(); });
        return window;
    }
    QString tool(const QString& program, quint32 window, const QStringList& more = {}) const {
        const auto out = session().run(program, QStringList{QStringLiteral("-id"), QString::number(window)} + more);
        return out ? QString::fromUtf8(*out) : QString();
    }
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
        if (!m.hasMatch()) return client;
        return client.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(),
                               m.captured(4).toInt());
    }
    // xterm sizes itself in character cells: the window manager rounds a size down to them.
    QSize resizeIncrement(quint32 window) const {
        const QString hints = tool(QStringLiteral("xprop"), window, {QStringLiteral("WM_NORMAL_HINTS")});
        const auto m = QRegularExpression(QStringLiteral("resize increment: (\\d+) by (\\d+)")).match(hints);
        return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize(1, 1);
    }
    // Placed exactly, sized to the asked frame within one cell.
    bool matches(quint32 window, const QRect& asked) const {
        const QRect frame = outerFrame(window);
        const QSize step = resizeIncrement(window);
        return frame.topLeft() == asked.topLeft() && frame.width() <= asked.width() &&
               frame.width() > asked.width() - step.width() && frame.height() <= asked.height() &&
               frame.height() > asked.height() - step.height();
    }

    test::TemporarySettingsStore m_store;
    std::unique_ptr<paneforge::Paneforge> m_facade;
    std::unique_ptr<QuaylineService> m_service;
};

TEST_F(QuaylineServiceX11Test, move_and_fill_give_the_asked_outer_frame) {
    const quint32 window = startXterm();
    ASSERT_NE(window, 0u) << session().errorMessage().toStdString();
    ASSERT_TRUE(m_facade->storedWindow(window));
    const QRect before = outerFrame(window);

    // Moved: the top-left corner to the point (given bottom-left-origin on the 800-high screen).
    std::uint64_t space = 1;
    try {
        space = m_facade->currentSpaceID();
    } catch (const std::exception&) {
    }
    m_service->moveWindow(window, QPointF(200, 800 - 150), space);
    EXPECT_TRUE(waitUntil([&] { return outerFrame(window) == QRect(QPoint(200, 150), before.size()); }))
        << "frame " << outerFrame(window).x() << "," << outerFrame(window).y() << " " << outerFrame(window).width()
        << "x" << outerFrame(window).height();

    // Filled: the screen's visible frame (the whole screen, there is no panel) and its areas.
    for (const auto& [action, asked] : {std::pair{PreviewAction::fillLeftHalf, QRect(0, 0, 640, 800)},
                                        std::pair{PreviewAction::fillBottomRightQuarter, QRect(640, 400, 640, 400)}}) {
        m_service->performPreviewAction(action, window);
        EXPECT_TRUE(waitUntil([&] { return matches(window, asked); }))
            << OptionEnumeration<PreviewAction>::rawValue(action).toStdString() << ": frame " << outerFrame(window).x()
            << "," << outerFrame(window).y() << " " << outerFrame(window).width() << "x" << outerFrame(window).height();
    }
}

} // namespace
} // namespace quayline
