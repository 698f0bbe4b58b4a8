// The dock bar in its real dock window on a private X server with real xterms: running apps come and go on
// the bar, a pinned app lights its own cell, and a program of one process per window is one icon.

#include "dock/bar/DockView.h"

#include "dock/windows/DockContainerView.h"
#include "model/DockProfileManager.h"
#include "paneforge/Paneforge.h"
#include "paneforge/facade/AppWindowState.h"
#include "panelhost/FloatingNSWindow.h"
#include "platform/Platform.h"
#include "support/DockWindowFixture.h"
#include "support/EndProcess.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <signal.h>

namespace quayline {
namespace {

using quayline::test::waitUntil;

class DockViewX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        // A client that runs throughout, so that the window package never sees its app list empty.
        m_keeper = session().startClientWindow(QStringLiteral("xclock"), {});
        ASSERT_NE(m_keeper.window, 0u) << session().errorMessage().toStdString();
        m_services = std::make_unique<test::TrackedDockServices>(*m_platform);
        pin({});
    }
    void TearDown() override {
        m_window.reset();
        m_services.reset();
        // The session outlives the test: a keeper left running would be the next test's app of the same name.
        if (m_keeper.process) test::endProcess(*m_keeper.process);
        X11PlatformTest::TearDown();
    }

    void pin(const std::vector<DockItem>& items) {
        DockProfileManager& profiles = m_services->profiles();
        profiles.replacePinnedItems(profiles.activeProfileId(), items);
    }
    // A bottom dock window built as the screen coordinator builds it.
    DockView& startDock() {
        test::DockWindowFixture dock = test::DockWindowFixture::open(*m_platform);
        m_window = std::move(dock.window);
        m_container = dock.container;
        return m_container->dockView();
    }
    DockView& bar() const { return m_container->dockView(); }

    // The bar's cell standing for a process, and how many cells stand for its app.
    std::optional<DockView::CellSnapshot> cellFor(pid_t pid) const {
        QString id;
        for (const DockAppState& state : bar().resolvedUnpinnedIcons())
            if (state.pid == pid) id = state.id;
        for (const DockIconModel& cell : bar().resolvedPinnedIcons())
            if (cell.kind == DockIconModel::Kind::app && cell.app.pid == pid) id = cell.app.id;
        if (id.isEmpty()) return std::nullopt;
        for (const DockView::CellSnapshot& cell : bar().cellSnapshots())
            if (cell.id == id) return cell;
        return std::nullopt;
    }
    QString runningKeyOf(pid_t pid) const {
        for (const DockAppState& state : bar().resolvedUnpinnedIcons())
            if (state.pid == pid) return state.key;
        return {};
    }
    int cellsWithKey(const QString& key) const {
        int count = 0;
        for (const DockAppState& state : bar().resolvedUnpinnedIcons())
            count += state.key == key;
        for (const DockIconModel& cell : bar().resolvedPinnedIcons())
            count += cell.kind == DockIconModel::Kind::app && cell.app.key == key;
        return count;
    }
    // What the X server shows of the dock window: its drawn part (no compositor: the bounding shape).
    QString boundingExtents() const {
        const auto out =
            session().run(QStringLiteral("xwininfo"),
                          {QStringLiteral("-id"), QString::number(m_window->winId()), QStringLiteral("-shape")});
        const auto match = QRegularExpression(QStringLiteral("(?:Bounding|Window) shape extents:\\s+(\\S+)"))
                               .match(out ? QString::fromUtf8(*out) : QString());
        return match.hasMatch() ? match.captured(1) : QString();
    }
    QString barExtents() const {
        // Whole pixels as the container cuts the window to the bar.
        const QRect r = m_container->restingBarRect().toRect();
        return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    }
    bool windowGone(quint32 window) const {
        return !session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    }
    bool shaped() const { return !m_window->isTranslucent(); }

    test::TemporarySettingsStore m_store;
    test::XvfbSession::StartedClient m_keeper;
    std::unique_ptr<test::TrackedDockServices> m_services;
    std::unique_ptr<FloatingNSWindow> m_window;
    DockContainerView* m_container = nullptr;
};

TEST_F(DockViewX11Test, an_xterm_adds_its_running_icon_ending_it_removes_it_and_a_pinned_xterm_lights_its_own) {
    DockView& dock = startDock();
    ASSERT_TRUE(waitUntil([&] { return cellFor(m_keeper.pid).has_value(); })) << "the xclock is on the bar";
    ASSERT_TRUE(waitUntil([&] { return !shaped() || boundingExtents() == barExtents(); }))
        << boundingExtents().toStdString() << " " << barExtents().toStdString();
    const QSizeF idle = dock.barSize();

    // Starting an xterm: a running cell with its indicator, and the drawn dock grows by it.
    auto xterm = session().startClientWindow(QStringLiteral("xterm"), {});
    ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return cellFor(xterm.pid).has_value(); }));
    const auto running = *cellFor(xterm.pid);
    EXPECT_EQ(running.kind, QStringLiteral("runningApp"));
    EXPECT_TRUE(running.showsIndicator);
    const QString key = [&] {
        for (const DockAppState& state : dock.resolvedUnpinnedIcons())
            if (state.pid == xterm.pid) return state.key;
        return QString();
    }();
    ASSERT_FALSE(key.isEmpty());
    EXPECT_GT(dock.barSize().width(), idle.width());
    if (shaped())
        EXPECT_TRUE(waitUntil([&] { return boundingExtents() == barExtents(); }))
            << boundingExtents().toStdString() << " " << barExtents().toStdString();

    // Ending it: the window goes from the server, the cell from the bar, and the dock is as long as before.
    ::kill(xterm.pid, SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return windowGone(xterm.window); }));
    ASSERT_TRUE(waitUntil([&] { return !cellFor(xterm.pid) && cellsWithKey(key) == 0; }));
    EXPECT_EQ(dock.barSize(), idle);
    if (shaped())
        EXPECT_TRUE(waitUntil([&] { return boundingExtents() == barExtents(); }))
            << boundingExtents().toStdString() << " " << barExtents().toStdString();

    // Pinned: one cell, not running, then lit by the started xterm instead of a second cell.
    pin({DockItem::app(key, QStringLiteral("XTerm"))});
    ASSERT_TRUE(waitUntil([&] { return dock.resolvedPinnedIcons().size() == 1; }));
    const QSizeF pinned = dock.barSize();
    auto second = session().startClientWindow(QStringLiteral("xterm"), {});
    ASSERT_NE(second.window, 0u) << session().errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return cellFor(second.pid).has_value(); }));
    const auto lit = *cellFor(second.pid);
    EXPECT_EQ(lit.kind, QStringLiteral("app"));
    EXPECT_TRUE(lit.showsIndicator);
    EXPECT_EQ(cellsWithKey(key), 1);
    EXPECT_EQ(dock.resolvedUnpinnedIcons().size(), 1) << "the xclock alone";
    EXPECT_EQ(dock.barSize(), pinned);
    ::kill(second.pid, SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return windowGone(second.window); }));
    ASSERT_TRUE(waitUntil([&] { return cellFor(second.pid) == std::nullopt; }));
    const auto cells = dock.cellSnapshots();
    EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](const auto& c) { return c.showsIndicator; }), 1)
        << "only the xclock runs";
}

// xterm runs one process per window: ten of them are one icon with ten windows, running or pinned, which
// stays until the last of them has ended.
class DockViewTenXtermsX11Test : public DockViewX11Test, public ::testing::WithParamInterface<bool> {};

TEST_P(DockViewTenXtermsX11Test, ten_xterms_are_one_icon_with_their_ten_windows_until_the_last_ends) {
    const bool pinned = GetParam();
    DockView& dock = startDock();
    ASSERT_TRUE(waitUntil([&] { return cellFor(m_keeper.pid).has_value(); })) << "the xclock is on the bar";
    std::vector<test::XvfbSession::StartedClient> xterms;
    xterms.push_back(session().startClientWindow(QStringLiteral("xterm"), {}));
    ASSERT_NE(xterms.back().window, 0u) << session().errorMessage().toStdString();
    const pid_t first = xterms.front().pid;
    ASSERT_TRUE(waitUntil([&] { return cellFor(first).has_value(); }));
    const QString key = runningKeyOf(first);
    ASSERT_FALSE(key.isEmpty());
    if (pinned) {
        pin({DockItem::app(key, QStringLiteral("XTerm"))});
        ASSERT_TRUE(waitUntil([&] { return dock.resolvedUnpinnedIcons().size() == 1; })) << "the xclock alone";
    }
    for (int i = 1; i < 10; ++i) {
        xterms.push_back(session().startClientWindow(QStringLiteral("xterm"), {}));
        ASSERT_NE(xterms.back().window, 0u) << session().errorMessage().toStdString();
    }
    const auto windowCount = [&] { return m_services->facade().appState(first)->windowCount(); };
    ASSERT_TRUE(waitUntil([&] { return cellFor(first).has_value() && windowCount() == 10; }))
        << windowCount() << " windows";
    const auto cell = *cellFor(first);
    EXPECT_EQ(cell.kind, pinned ? QStringLiteral("app") : QStringLiteral("runningApp"));
    EXPECT_TRUE(cell.showsIndicator);
    EXPECT_EQ(cellsWithKey(key), 1);
    EXPECT_EQ(dock.resolvedUnpinnedIcons().size(), pinned ? 1 : 2) << "the xclock, and the xterms unless pinned";

    for (size_t i = 0; i + 1 < xterms.size(); ++i) {
        ::kill(xterms[i].pid, SIGTERM);
        ASSERT_TRUE(waitUntil([&] { return windowGone(xterms[i].window); }));
        ASSERT_TRUE(waitUntil([&] { return windowCount() == int(xterms.size() - i - 1); }))
            << windowCount() << " windows after " << i + 1 << " ended";
        EXPECT_TRUE(cellFor(first).has_value()) << "the icon stays after " << i + 1 << " ended";
        EXPECT_EQ(cellsWithKey(key), 1);
    }
    ::kill(xterms.back().pid, SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return windowGone(xterms.back().window); }));
    ASSERT_TRUE(waitUntil([&] { return !cellFor(first).has_value(); })) << "gone with the last";
    EXPECT_EQ(cellsWithKey(key), pinned ? 1 : 0);
    EXPECT_EQ(dock.resolvedUnpinnedIcons().size(), 1) << "the xclock alone";
    const auto cells = dock.cellSnapshots();
    EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](const auto& c) { return c.showsIndicator; }), 1)
        << "only the xclock runs";
}

INSTANTIATE_TEST_SUITE_P(Xterms, DockViewTenXtermsX11Test, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "pinned" : "running"; });

} // namespace
} // namespace quayline
