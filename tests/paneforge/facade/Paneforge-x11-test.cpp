#include "paneforge/Paneforge.h"

#include "../tracking/TrackingWorld.h"
#include "platform/Platform.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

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
class PaneforgeX11Test : public quayline::test::X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        m_platform = platform::Platform::create(platform::Backend::x11, m_folder.fileLocations());
        ASSERT_TRUE(m_platform);
        m_facade = std::make_unique<Paneforge>(*m_platform);
        m_facade->startTracking();
    }
    void TearDown() override {
        if (m_facade) m_facade->stopTracking();
        m_facade.reset();
        m_platform.reset();
    }

    quint32 startXterm(const QString& title) {
        QProcess* process = session().startClient(QStringLiteral("xterm"), {QStringLiteral("-T"), title});
        if (!process) return 0;
        const quint32 window = session().visibleWindowOf(process->processId()).value_or(0);
        if (window) waitUntil([&] { return m_facade->storedWindow(window).has_value(); });
        return window;
    }
    // The text after "=" or ":" of xprop's answer for one property; empty when it has none.
    QString property(const QStringList& target, const QString& name) const {
        const auto out = session().run(QStringLiteral("xprop"), target + QStringList{name});
        if (!out) return {};
        const QString text = QString::fromUtf8(*out).trimmed();
        if (text.contains(QStringLiteral("not found")) || text.contains(QStringLiteral("no such"))) return {};
        return text;
    }
    QString windowProperty(quint32 window, const QString& name) const {
        return property({QStringLiteral("-id"), QString::number(window)}, name);
    }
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
    quint32 topmostClient() const {
        const QList<quint32> ids =
            idsIn(property({QStringLiteral("-root")}, QStringLiteral("_NET_CLIENT_LIST_STACKING")));
        return ids.isEmpty() ? 0 : ids.last();
    }
    bool isMapped(quint32 window) const {
        const auto out = session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        return out && out->contains("IsViewable");
    }
    // Runs an action and waits for its completion; true when it succeeded.
    bool run(const std::function<void(Paneforge::Done)>& action) {
        std::optional<std::optional<WindowOperationError>> result;
        action([&](std::optional<WindowOperationError> error) { result = error; });
        return waitUntil([&] { return result.has_value(); }) && !result->has_value();
    }
    CapturedWindow stored(quint32 window) const { return m_facade->storedWindow(window).value(); }

    quayline::test::PrivatePreferencesFolder m_folder;
    paneforge::test::LogCapture m_log;
    std::unique_ptr<platform::Platform> m_platform;
    std::unique_ptr<Paneforge> m_facade;
};

TEST_F(PaneforgeX11Test, actions_through_the_facade_change_the_windows_x_properties) {
    const quint32 first = startXterm(QStringLiteral("first"));
    const quint32 second = startXterm(QStringLiteral("second"));
    ASSERT_NE(first, 0u) << session().errorMessage().toStdString();
    ASSERT_NE(second, 0u);
    ASSERT_TRUE(m_facade->storedWindow(first));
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
    ASSERT_TRUE(waitUntil([&] { return stored(first).isMinimized; }));
    ASSERT_TRUE(run([&](auto done) { m_facade->restore(stored(first), done); }));
    EXPECT_TRUE(waitUntil([&] { return isMapped(first); }));
    EXPECT_TRUE(waitUntil([&] { return windowProperty(first, QStringLiteral("WM_STATE")).contains("Normal"); }));

    // Desktop 2.
    const std::uint64_t secondDesktop = 2; // spaces are numbered from 1, desktops from 0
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

} // namespace
