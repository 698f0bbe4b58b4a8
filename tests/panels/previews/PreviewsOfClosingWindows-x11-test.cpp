// An app's preview panel over coloured xterms under openbox, with the window package keeping pictures for a short
// time: two xterms killed while it shows take only their own cards away; the others keep their pictures and get
// fresh ones.

#include "panels/previews/DockLiveWindowPreviewPanel.h"

#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/WindowServiceStack.h"
#include "support/X11PlatformTest.h"

#include <gtest/gtest.h>

#include <signal.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using quayline::test::waitUntil;

class PreviewsOfClosingWindowsX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        SettingsStore::write(SettingsKeys::enableWindowPreviews(), true);
        // Pictures age out within the test, as they do after half a minute in use.
        SettingsStore::write(SettingsKeys::windowPreviewCacheDuration(), 1.0);
        test::startWindowService(*m_platform, m_facade, m_service);
    }
    void TearDown() override {
        m_panel.reset();
        // Through their processes: those killed in the test are reaped, and their pids may be another's now.
        for (const auto& xterm : m_xterms)
            if (xterm.process) xterm.process->kill();
        test::stopWindowService(m_facade, m_service);
        X11PlatformTest::TearDown();
    }

    quint32 startXterm(const QColor& colour, int index) {
        m_xterms.push_back(session().startClientWindow(
            QStringLiteral("xterm"), {QStringLiteral("-bg"), colour.name(), QStringLiteral("-geometry"),
                                      QStringLiteral("30x8+%1+%2").arg(20 + 90 * index).arg(20 + 40 * index)}));
        return m_xterms.back().window;
    }
    WindowPreviewCard* card(quint32 window) const { return m_panel->content()->card(window); }
    bool hasPicture(quint32 window) const {
        WindowPreviewCard* shown = card(window);
        return shown && shown->preview().image && !shown->preview().image->isNull();
    }
    qint64 pictureKey(quint32 window) const {
        return hasPicture(window) ? card(window)->preview().image->cacheKey() : 0;
    }

    test::TemporarySettingsStore m_store;
    std::unique_ptr<paneforge::Paneforge> m_facade;
    std::unique_ptr<QuaylineService> m_service;
    std::vector<test::XvfbSession::StartedClient> m_xterms;
    std::unique_ptr<DockLiveWindowPreviewPanel> m_panel;
};

TEST_F(PreviewsOfClosingWindowsX11Test, killed_xterms_take_only_their_cards_and_the_others_keep_refreshing) {
    const QList<QColor> colours{QColor(0xcc, 0x22, 0x22), QColor(0x22, 0xaa, 0x22), QColor(0x22, 0x44, 0xdd),
                                QColor(0xdd, 0x88, 0x22), QColor(0x88, 0x22, 0xcc)};
    QList<quint32> windows;
    for (qsizetype i = 0; i < colours.size(); ++i) {
        windows << startXterm(colours[i], int(i));
        ASSERT_NE(windows.back(), 0u) << session().errorMessage().toStdString();
    }
    const pid_t first = m_xterms.front().pid;
    ASSERT_TRUE(waitUntil(
        [&] {
            paneforge::AppWindowState* state = m_facade->appState(first);
            return state && state->windowCount() == int(windows.size());
        },
        20s));
    const auto stored = m_facade->storedWindow(windows.front());
    ASSERT_TRUE(stored);
    DockLiveWindowPreviewSource source;
    source.quaylineService = m_service.get();
    source.runningApp = m_facade->runningApplication(*stored);
    ASSERT_TRUE(source.runningApp);
    source.onPreviewsChanged = [](const QList<WindowPreview>&, bool) { return true; };
    m_panel = std::make_unique<DockLiveWindowPreviewPanel>(source);
    m_panel->show();
    ASSERT_TRUE(waitUntil(
        [&] { return std::all_of(windows.begin(), windows.end(), [&](quint32 window) { return hasPicture(window); }); },
        20s))
        << "every card shows its xterm's picture";

    // Once a kept xterm's picture has aged in the package, two xterms go. Not all of them at once: the panel takes
    // each aged one again at its own pace, so under load one of them is always fresh.
    const QList<quint32> gone{windows[1], windows[3]};
    const QList<quint32> kept{windows[0], windows[2], windows[4]};
    ASSERT_TRUE(waitUntil(
        [&] {
            const QSet<std::uint32_t> fresh = m_facade->freshPreviewWindowIDs();
            return std::any_of(kept.begin(), kept.end(), [&](quint32 window) { return !fresh.contains(window); });
        },
        10s));
    QHash<quint32, qint64> before;
    for (quint32 window : kept)
        before.insert(window, pictureKey(window));
    ::kill(m_xterms[1].pid, SIGKILL);
    ::kill(m_xterms[3].pid, SIGKILL);
    QStringList lost;
    const auto watch = [&] {
        for (quint32 window : kept)
            if (!hasPicture(window) && !lost.contains(QString::number(window))) lost << QString::number(window);
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            watch();
            return !card(gone[0]) && !card(gone[1]);
        },
        20s))
        << "the killed xterms' cards go";
    EXPECT_EQ(m_panel->cards().size(), kept.size());
    // The others show a picture all along and get newer ones.
    const bool refreshed = waitUntil(
        [&] {
            watch();
            return std::all_of(kept.begin(), kept.end(), [&](quint32 window) {
                return hasPicture(window) && pictureKey(window) != before[window];
            });
        },
        20s);
    EXPECT_TRUE(lost.isEmpty()) << "cards without their picture: " << lost.join(u' ').toStdString();
    EXPECT_TRUE(refreshed) << "the live xterms' pictures stopped refreshing";
}

} // namespace
} // namespace quayline
