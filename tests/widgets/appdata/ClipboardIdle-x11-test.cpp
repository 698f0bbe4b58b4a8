// The clipboard history over the x11 backend under Xvfb: its monitor follows XFixes selection events, so after
// another program's copy is recorded, a shown face, its panel and the running monitor wake nothing while nobody
// copies.

#include "widgets/appdata/ClipboardHistory.h"
#include "widgets/appdata/ClipboardMonitor.h"
#include "widgets/appdata/ClipboardViews.h"
#include "widgets/appdata/ClipboardWidget.h"

#include "support/MainThreadWakeUps.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace quayline {
namespace {

class ClipboardIdleX11Test : public test::X11PlatformTest {
protected:
    void TearDown() override {
        if (m_copier.state() != QProcess::NotRunning) {
            m_copier.terminate();
            if (!m_copier.waitForFinished(5000)) m_copier.kill();
        }
        X11PlatformTest::TearDown();
    }
    QProcess m_copier;
    test::TemporarySettingsStore m_settings;
};

TEST_F(ClipboardIdleX11Test, a_running_monitor_and_a_shown_face_wake_nothing_while_nobody_copies) {
    WidgetStateStoreBase::removeOrphanedKeys({});
    ClipboardHistory::install(m_platform.get());
    const auto uninstall = qScopeGuard([] {
        ClipboardMonitor::release(QStringLiteral("idle-clipboard"));
        ClipboardHistory::install(nullptr);
        WidgetStateStoreBase::removeOrphanedKeys({});
    });
    BuiltInWidgetContext context;
    context.size = {100, 50};
    context.instanceId = QStringLiteral("idle-clipboard");
    context.services.clock = &m_platform->clock();
    context.services.scheduler = &m_platform->scheduler();
    const ClipboardWidget widget;
    auto face = widget.dockView(context);
    Q_EMIT face->visibility().visibilityChanged(true);
    ClipboardMonitor::acquire(context.instanceId, 30, true);
    ClipboardPanel panel(ClipboardHistory::shared(), {});
    panel.show();

    // Another program copies once: the monitor runs and records it.
    QTemporaryFile text;
    ASSERT_TRUE(text.open());
    text.write("copied while watched");
    text.flush();
    m_copier.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                             QStringLiteral("clipboard"), QStringLiteral("-i"), text.fileName()});
    ASSERT_TRUE(m_copier.waitForStarted());
    ASSERT_TRUE(test::waitUntil([] {
        const std::vector<ClipboardClip>& clips = ClipboardHistory::shared()->clips();
        return !clips.empty() && clips.front().text == QLatin1String("copied while watched");
    })) << "the monitor records another program's copy";
    ClipboardHistory::shared()->waitForFileWork();

    // Then nobody copies: no poll, no timer, no posted call.
    ASSERT_TRUE(test::waitForQuietSecond());
    const test::MainThreadWakeUps wakeUps = test::mainThreadWakeUpsOver(std::chrono::seconds(10));
    EXPECT_EQ(wakeUps.count, 0) << wakeUps.receivers.join(u',').toStdString();
    EXPECT_EQ(ClipboardHistory::shared()->clips().size(), 1u);
}

} // namespace
} // namespace quayline
