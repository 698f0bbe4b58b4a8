// The running apps column over real xterms under openbox: the xterm app's row counts its windows, and its card's
// tiling grid and minimize row act on the titled window, read back from the server.

#include "panels/control/RunningAppsSection.h"

#include "kit/DrawerActionRow.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/control/ActionIconButton.h"
#include "panels/control/RunningAppCard.h"
#include "panels/control/RunningAppRow.h"
#include "panels/control/RunningAppStatusCluster.h"
#include "panels/control/RunningAppsList.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/WindowServiceStack.h"
#include "support/X11PlatformTest.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using quayline::test::waitUntil;

// Expectations are read with xwininfo and xprop run in the test's X session, so they check what
// the server holds and not what the facade believes.
class RunningAppsSectionX11Test : public quayline::test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal assertion returns only from the function it stands in, so a failed base SetUp
        // comes back here like a successful one. Without this check the next line would go on to
        // dereference m_platform.
        if (HasFatalFailure()) return;
        test::startWindowService(*m_platform, m_facade, m_service);
    }
    void TearDown() override {
        // The section was given a raw pointer to the service, so it has to go before the service
        // is stopped.
        m_section.reset();
        test::stopWindowService(m_facade, m_service);
        X11PlatformTest::TearDown();
    }

    // Returns the client's window id, or 0 if no window appeared. The wait lets the facade store
    // the window first; its result is not passed on, so the caller checks storedWindow itself.
    quint32 startXterm(const QString& title) {
        const auto client = session().startClientWindow(QStringLiteral("xterm"), {QStringLiteral("-T"), title});
        if (client.window) waitUntil([&] { return m_facade->storedWindow(client.window).has_value(); });
        return client.window;
    }
    // A run that yields nothing becomes an empty string, which the parsers below treat as no
    // match, so a failed tool makes a poll try again.
    QString tool(const QString& program, quint32 window, const QStringList& more = {}) const {
        const auto out = session().run(program, QStringList{QStringLiteral("-id"), QString::number(window)} + more);
        return out ? QString::fromUtf8(*out) : QString();
    }
    // Gives the first capture group as an integer, or -1 when the pattern is not found. The
    // pattern must therefore have at least one group.
    static int number(const QString& text, const QString& pattern) {
        const auto match = QRegularExpression(pattern).match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    // The client's area grown by _NET_FRAME_EXTENTS.
    QRect outerFrame(quint32 window) const {
        const QString info = tool(QStringLiteral("xwininfo"), window);
        const QRect client(number(info, QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")),
                           number(info, QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")),
                           number(info, QStringLiteral("Width:\\s+(\\d+)")),
                           number(info, QStringLiteral("Height:\\s+(\\d+)")));
        const QString extents = tool(QStringLiteral("xprop"), window, {QStringLiteral("_NET_FRAME_EXTENTS")});
        const auto m = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
        if (!m.hasMatch()) return client;
        // The property lists left, right, top, bottom, while adjusted() takes left, top, right,
        // bottom, hence capture 3 before capture 2. A 638 × 779 client at 1,20 with extents 1, 1,
        // 20, 1 gives a frame of 640 × 800 at 0,0.
        return client.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(),
                               m.captured(4).toInt());
    }
    // Placed exactly; xterm sizes itself in character cells, so the size is within one cell of the asked one.
    bool fills(quint32 window, const QRect& asked) const {
        const QRect frame = outerFrame(window);
        const QString hints = tool(QStringLiteral("xprop"), window, {QStringLiteral("WM_NORMAL_HINTS")});
        const auto m = QRegularExpression(QStringLiteral("resize increment: (\\d+) by (\\d+)")).match(hints);
        // Without a resize increment the step is 1 by 1, which makes the test below demand the
        // exact size.
        const QSize step = m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize(1, 1);
        // The frame may fall short of the asked size by less than one step but never exceed it.
        // With a step of 6 by 13 and 640 × 800 asked, widths 635 to 640 and heights 788 to 800
        // pass.
        return frame.topLeft() == asked.topLeft() && frame.width() <= asked.width() &&
               frame.width() > asked.width() - step.width() && frame.height() <= asked.height() &&
               frame.height() > asked.height() - step.height();
    }
    // Null while no row has this pid, so polling callers have to test the result before using it.
    RunningAppRow* rowOf(std::int32_t pid) const {
        for (RunningAppRow* row : m_section->list().rows())
            if (row->inputs().entry.id == pid) return row;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the store declared first outlives the facade, the
    // service and the section.
    test::TemporarySettingsStore m_store;
    std::unique_ptr<paneforge::Paneforge> m_facade;
    std::unique_ptr<QuaylineService> m_service;
    std::unique_ptr<RunningAppsSection> m_section;
};

TEST_F(RunningAppsSectionX11Test, the_xterm_row_counts_its_windows_and_the_card_tiles_and_minimizes_one) {
    const quint32 ledger = startXterm(QStringLiteral("Ledger"));
    const quint32 other = startXterm(QStringLiteral("other"));
    ASSERT_TRUE(ledger && other) << session().errorMessage().toStdString();
    const auto stored = m_facade->storedWindow(ledger);
    ASSERT_TRUE(stored);
    // The pid that finds the row later comes from the Ledger window alone. The row must still
    // count both windows, although each xterm was started by its own command.
    const std::optional<platform::RunningApp> app = m_facade->runningApplication(*stored);
    ASSERT_TRUE(app);

    // Counts calls of the section's dismiss callback. It has to be 0 at the end: neither tiling
    // nor minimizing may close the panel.
    int dismissals = 0;
    m_section = std::make_unique<RunningAppsSection>(m_service.get(), 340, 700, [&] { ++dismissals; });
    m_section->show();
    ASSERT_TRUE(waitUntil([&] {
        RunningAppRow* row = rowOf(app->pid);
        return row && row->statusCluster().windowCount() == 2;
    })) << "the two xterms are one app with two windows";

    rowOf(app->pid)->row().trigger();
    ASSERT_TRUE(waitUntil([&] { return m_section->list().card() != nullptr; }));
    RunningAppCard* card = m_section->list().card();
    ASSERT_EQ(card->entries().size(), 2);
    ASSERT_TRUE(card->row(QStringLiteral("Ledger")));
    // Triggering the titled row opens that window in the card, and this happens within the call,
    // as the next check does not wait. The tiles and the minimize row used below then act on
    // Ledger.
    card->row(QStringLiteral("Ledger"))->trigger();
    ASSERT_EQ(card->openWindowID(), ledger);
    ASSERT_EQ(card->tiles().size(), 8);
    // Pins the meaning of index 0, so that the tile triggered below is known to be the left half.
    ASSERT_EQ(card->tiles()[0]->toolTip(), QStringLiteral("Fill Left Half"));

    // The screen's work area is the whole 1280 × 800 screen: there is no panel.
    card->tiles()[0]->trigger();
    // Half of 1280 is 640, at full height. The window manager moves the window in its own time, so
    // the frame is polled.
    EXPECT_TRUE(waitUntil([&] { return fills(ledger, QRect(0, 0, 640, 800)); }))
        << "frame " << outerFrame(ledger).x() << "," << outerFrame(ledger).y() << " " << outerFrame(ledger).width()
        << "x" << outerFrame(ledger).height();

    card->row(QStringLiteral("Minimize Window"))->trigger();
    EXPECT_TRUE(waitUntil([&] {
        return tool(QStringLiteral("xprop"), ledger, {QStringLiteral("WM_STATE")}).contains(QLatin1String("Iconic"));
    }));
    // Read once, after Ledger is already iconic, so a minimize that took both windows would show
    // here.
    EXPECT_FALSE(tool(QStringLiteral("xprop"), other, {QStringLiteral("WM_STATE")}).contains(QLatin1String("Iconic")));
    EXPECT_EQ(dismissals, 0);
}

} // namespace
} // namespace quayline
