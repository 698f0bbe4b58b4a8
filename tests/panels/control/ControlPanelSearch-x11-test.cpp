// The Control Center's search over real xterms under openbox: typing a window's title lists that window, and
// Return brings it to the front and closes the drawer.
#include "panels/control/ControlPanelSearchCommands.h"
#include "panels/control/ControlPanelSearchResults.h"
#include "panels/control/ControlPanelSearchRow.h"

#include "kit/DrawerActionRow.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/WindowServiceStack.h"
#include "support/X11PlatformTest.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using quayline::test::waitUntil;

// Each test gets a live X server and platform from the base class, with the window service started
// on top. The facade is what the service reads windows from, so the two are started and stopped
// together.
class ControlPanelSearchX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so without this
        // check the service would start on a platform that may not exist.
        if (HasFatalFailure()) return;
        test::startWindowService(*m_platform, m_facade, m_service);
    }
    void TearDown() override {
        // Runs before the base teardown because the service and facade were started on the
        // platform.
        test::stopWindowService(m_facade, m_service);
        X11PlatformTest::TearDown();
    }

    // Returns the window's id, or 0 when no window appeared. It waits until the facade has stored
    // the window, so that a later search has something to find.
    quint32 startXterm(const QString& title) {
        const auto client = session().startClientWindow(QStringLiteral("xterm"), {QStringLiteral("-T"), title});
        if (client.window) waitUntil([&] { return m_facade->storedWindow(client.window).has_value(); });
        return client.window;
    }
    // Asks the X server itself, not the service, which window is in front. Output ending in "#
    // 0x1c00003" yields 29360131, since base 16 accepts the 0x prefix. A failed run or output
    // without an id gives 0.
    quint32 activeWindow() const {
        const auto out =
            session().run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        const auto match =
            QRegularExpression(QStringLiteral("# (0x[0-9a-f]+)")).match(out ? QString::fromUtf8(*out) : QString());
        return match.hasMatch() ? match.captured(1).toUInt(nullptr, 16) : 0;
    }

    test::TemporarySettingsStore m_store;
    std::unique_ptr<paneforge::Paneforge> m_facade;
    std::unique_ptr<QuaylineService> m_service;
};

TEST_F(ControlPanelSearchX11Test, typing_a_title_lists_its_window_and_return_activates_it_and_dismisses) {
    const quint32 needle = startXterm(QStringLiteral("QuaylineNeedle"));
    ASSERT_NE(needle, 0u) << session().errorMessage().toStdString();
    const quint32 other = startXterm(QStringLiteral("Other shell"));
    ASSERT_NE(other, 0u) << session().errorMessage().toStdString();
    // The needle must not be in front beforehand, or the last check would pass without Return
    // doing anything.
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == other; })) << "the newest xterm comes to the front";
    ASSERT_TRUE(waitUntil([&] {
        return !ControlPanelSearchResults::matchingWindows(QStringLiteral("QuaylineNeedle"), m_service.get()).isEmpty();
    }));

    // The drawer's side: its query, its results box and its dismissal.
    QString query;
    int dismissals = 0;
    // Shared by both sides: the results box fills it and the drawer reads it, so Return acts on
    // the results that are listed.
    auto store = std::make_shared<ControlPanelSearchResults::ResultsStore>();
    ControlPanelSearchCommands::Drawer drawer;
    drawer.platform = m_platform.get();
    drawer.quaylineService = m_service.get();
    drawer.query = [&] { return query; };
    drawer.clearQuery = [&] { query.clear(); };
    drawer.onDismiss = [&] { ++dismissals; };
    drawer.results = store;

    ControlPanelSearchResults::Inputs inputs;
    inputs.quaylineService = m_service.get();
    inputs.resultsStore = store;
    inputs.onOpen = [&](const ControlPanelSearchResult& result) {
        ControlPanelSearchCommands::openSearchResult(drawer, result);
    };
    ControlPanelSearchResults results(*m_platform, inputs);
    ControlPanelSearchRow row(
        query,
        [&](const QString& text) {
            // The query is stored before the results refresh, so drawer.query already returns the
            // new text while they rebuild.
            query = text;
            results.setQuery(text);
        },
        [&](ControlPanelSearchRow::Command command) {
            return ControlPanelSearchCommands::handleSearchCommand(drawer, command);
        });
    results.show();
    row.show();

    // Typed in lower case against a mixed-case title, so the match has to ignore case. The results
    // are checked without a wait because they follow each key directly.
    QTest::keyClicks(row.field(), QStringLiteral("quaylineneedle"));
    ASSERT_EQ(results.sections().size(), 1);
    EXPECT_EQ(results.sections()[0].id, QStringLiteral("windows"));
    ASSERT_EQ(store->value.size(), 1);
    const WindowPreview& listed = std::get<WindowPreview>(store->value[0].source);
    EXPECT_EQ(listed.windowId, qint64(needle));
    ASSERT_EQ(results.rows().size(), 1u);
    EXPECT_TRUE(results.rows()[0]->title().startsWith(QStringLiteral("QuaylineNeedle  \u00B7  ")))
        << results.rows()[0]->title().toStdString();

    QTest::keyClick(row.field(), Qt::Key_Return);
    // Dismissal is counted synchronously, while activation goes through the window manager and has
    // to be waited for.
    EXPECT_EQ(dismissals, 1) << "the drawer closes at once";
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == needle; }));
}

} // namespace
} // namespace quayline
