// Widget stacks on a dock built as the program builds it (the screen coordinator over the application's media,
// audio and window services), on a private X server with openbox: the tiles get the media service, the presence
// monitor and the one paging store of the application; show desktop steps the dock aside; a page turned on the
// dock shows in the shelf's copy of the stack without writing a file; the hovered tile names itself in the
// dock's name pill.

#include "../windows/ScreenCoordinatorParts.h"
#include "PinnedWidgetStacks.h"
#include "WidgetStackTestModule.h"

#include "dock/bar/DockShelfHook.h"
#include "dock/bar/DockView.h"
#include "dock/cells/NowPlayingWidgetContent.h"
#include "dock/cells/WidgetStackDeck.h"
#include "dock/cells/WidgetStackScrolling.h"
#include "dock/cells/WidgetStackView.h"
#include "dock/windows/DockContainerView.h"
#include "dock/windows/DockPresenceMonitor.h"
#include "model/DockProfileManager.h"
#include "model/ShowDesktopSettings.h"
#include "panelhost/FloatingNSWindow.h"
#include "panels/shelf/FooterZonePageBuilders.h"
#include "panels/shelf/FooterZoneShelfPages.h"
#include "panels/shelf/FooterZoneWidgetStacksView.h"
#include "platform/Platform.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/WindowServer.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DockWindowFixture.h"
#include "support/FileSettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/WidgetPagingStore.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using quayline::test::waitUntil;

// Keeps what the bar hands its shelf, so that the shelf's own pages can be built from it.
class RecordingShelfFactory final : public DockShelfFactory {
public:
    // An empty object stands in for the pager, as these tests turn no shelf page through it.
    std::unique_ptr<QObject> makePager() override { return std::make_unique<QObject>(); }
    // The inputs are kept when the shelf is made and again on each update, so `last` holds the
    // newest ones the bar has given.
    std::unique_ptr<DockShelf> makeShelf(const DockShelfInputs& inputs, QWidget& parent) override {
        last = inputs;
        return std::make_unique<Shelf>(*this, parent);
    }
    // Empty until a bar makes its shelf. A test builds a page on a pointer into this value; later
    // updates assign to it in place, so the pointer stays valid as long as the optional isn't
    // reset.
    std::optional<DockShelfInputs> last;

private:
    // Writes back into the factory through a reference, so the factory has to outlive the shelves
    // it made. The fixture sees to that by dropping the docks in TearDown while m_shelves is still
    // a live member.
    class Shelf final : public DockShelf {
    public:
        Shelf(RecordingShelfFactory& factory, QWidget& parent)
            : m_factory(factory)
            , m_widget(&parent) {}
        QWidget& widget() override { return m_widget; }
        double crossExtent() const override { return 0; }
        void update(const DockShelfInputs& inputs) override { m_factory.last = inputs; }

    private:
        RecordingShelfFactory& m_factory;
        QWidget m_widget;
    };
};

class WidgetStackWiringX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        // Made before anything that writes settings, so that what the docks store lands in a file
        // the test can read byte by byte.
        m_preferences = std::make_unique<test::FileSettingsStore>(m_platform->scheduler());
        ASSERT_TRUE(m_preferences->isValid());
        ASSERT_TRUE(BuiltInWidgetRegistry::registerSharedModule(m_module));
        // The hook takes a plain pointer to a member of this fixture. It has to be in place before
        // the docks are built, and TearDown replaces it with null once they are gone.
        DockShelfFactory::install(&m_shelves);
        FooterZoneShelfPages::install();
        m_services = std::make_unique<test::TrackedDockServices>(*m_platform);
        // Holds the media and audio services that the coordinator is built over, so it is made
        // before the coordinator and released after it.
        m_parts = std::make_unique<test::ScreenCoordinatorParts>(*m_platform);

        DockProfileManager& profiles = m_services->profiles();
        WidgetStackConfig music;
        music.id = QStringLiteral("music-stack");
        music.widgetInstances = {WidgetInstance::make(QStringLiteral("nowPlaying"))};
        // Page 0 is show desktop and page 1 is the coloured face. A click on the untouched stack
        // therefore reaches show desktop, and one page turn moves activeIndex from 0 to 1.
        WidgetStackConfig mixed;
        mixed.id = QStringLiteral("mixed-stack");
        WidgetInstance desktop = WidgetInstance::make(QStringLiteral("showDesktop"));
        desktop.builtInSettings = BuiltInWidgetSettings(ShowDesktopSettings{QStringLiteral("window.awning"), true});
        WidgetInstance face = WidgetInstance::make(m_module.id());
        face.id = QStringLiteral("face-1");
        mixed.widgetInstances = {desktop, face};
        test::pinWidgetStacks(profiles, {music, mixed});
        // The mixed stack is listed for the shelf as well as pinned to the dock, which gives two
        // tiles of one stack whose pages can be compared.
        SettingsStore::write(SettingsKeys::shelfWidgetStackIds(), {mixed.id});
        ASSERT_TRUE(m_preferences->domain().flush());
    }
    // Users go before what they use: the page holds the shelf inputs and the coordinator's paging
    // store, and the coordinator runs over the parts. The factory hooks are removed only when no
    // dock is left to call them, and the settings file goes last because the objects above may
    // still store something as they close.
    void TearDown() override {
        m_page.reset();
        m_coordinator.reset();
        m_parts.reset();
        m_services.reset();
        FooterZoneShelfPages::uninstall();
        DockShelfFactory::install(nullptr);
        BuiltInWidgetRegistry::clearShared();
        m_preferences.reset();
        X11PlatformTest::TearDown();
    }

    // The docks as the program builds them, once the screen's dock shows both stacks.
    bool startDocks() {
        // The window count is tested first on purpose: tileOnScreen() reaches the bar without a
        // check of its own, and && stops before it while there is no dock. A tile can exist before
        // it has a cell on the screen, so the mixed stack is waited for in both ways.
        m_coordinator = m_parts->makeCoordinator();
        return waitUntil([&] {
            return m_coordinator->windowCount() == 1 && tile(QStringLiteral("music-stack")) &&
                   tile(QStringLiteral("mixed-stack")) && tileOnScreen(QStringLiteral("mixed-stack"));
        });
    }
    // Takes the first window of the coordinator without looking whether there is one, so it may be
    // called only while a dock exists, which startDocks() waits for.
    DockView& bar() const { return m_coordinator->containerView(m_coordinator->windows().begin()->first)->dockView(); }
    // Null while there isn't exactly one dock or the stack has no node yet, which makes it fit for
    // polling. The node's id is the stack's id with a prefix, as in "widgetStack-mixed-stack".
    WidgetStackView* tile(const QString& id) const {
        if (!m_coordinator || m_coordinator->windowCount() != 1) return nullptr;
        return dynamic_cast<WidgetStackView*>(bar().contentNode().findChild(QStringLiteral("widgetStack-") + id));
    }
    // The cell's id only has to contain the stack's id, so ids used here must not be parts of one
    // another. The frame is moved from the bar's coordinates to the screen's, where xdotool puts
    // the pointer.
    std::optional<QRect> tileOnScreen(const QString& id) const {
        for (const DockView::CellSnapshot& cell : bar().cellSnapshots())
            if (cell.kind == QLatin1String("widgetStack") && cell.id.contains(id))
                return cell.frame.translated(QPointF(bar().mapToGlobal(QPoint(0, 0)))).toAlignedRect();
        return std::nullopt;
    }
    // Puts the pointer on the tile from well away from the dock (and moves it within the tile, so that the dock
    // sees it arrive), then waits for the hover.
    void hover(const QString& id) {
        // The tile must already be on the screen, as the optional is read unchecked. With a centre
        // of (600, 700) the pointer goes to (640, 100), then (597, 700), then (600, 700).
        const QPoint at = tileOnScreen(id)->center();
        for (const QPoint& step : {QPoint(640, 100), at + QPoint(-3, 0), at})
            ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(step.x()), QString::number(step.y())}));
        // A failed ASSERT leaves only this helper, so tests call it inside ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_TRUE(waitUntil([&] { return tile(id)->input() && tile(id)->input()->isHovered(); }));
    }
    bool xdotool(const QStringList& arguments) const {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    QByteArray preferences() const { return m_preferences->bytes(); }

    std::unique_ptr<test::FileSettingsStore> m_preferences;
    StackTestModule m_module{QStringLiteral("dayProgress"), QColor(255, 0, 255)};
    // Held by value and above the coordinator, so it is still there when the docks that call it
    // are taken down.
    RecordingShelfFactory m_shelves;
    std::unique_ptr<test::TrackedDockServices> m_services;
    std::unique_ptr<test::ScreenCoordinatorParts> m_parts;
    std::unique_ptr<ScreenCoordinator> m_coordinator;
    std::unique_ptr<QWidget> m_page;
};

TEST_F(WidgetStackWiringX11Test, the_tiles_get_the_applications_services_and_show_desktop_steps_the_dock_aside) {
    ASSERT_TRUE(startDocks());
    WidgetStackView& music = *tile(QStringLiteral("music-stack"));
    WidgetStackView& mixed = *tile(QStringLiteral("mixed-stack"));
    for (WidgetStackView* view : {&music, &mixed}) {
        // Addresses are compared, not contents: a tile with a second service or store of its own
        // would look alike but would miss what the rest of the application does.
        EXPECT_EQ(view->inputs().mediaService, &m_parts->media);
        EXPECT_EQ(view->inputs().audioService, &m_parts->audio);
        EXPECT_EQ(view->inputs().presenceMonitor, &m_coordinator->presenceMonitor());
        EXPECT_EQ(view->inputs().pagingStore, &m_coordinator->widgetPagingStore());
        EXPECT_TRUE(view->inputs().nowPlaying);
    }
    // The media service reports nothing on X11: the now-playing face is its idle one, not a clear slot.
    EXPECT_NE(music.nowPlayingFace(), nullptr) << "the now-playing widget is a clear slot";
    EXPECT_EQ(music.inputs().nowPlaying(), std::nullopt);

    DockPresenceMonitor& presence = m_coordinator->presenceMonitor();
    platform::WindowServer& server = m_platform->windowServer();
    // Both states must be off beforehand, or the waits after the click would pass without it
    // having done anything.
    ASSERT_FALSE(server.isShowingDesktop());
    ASSERT_FALSE(presence.showDesktopRequested());
    ASSERT_NO_FATAL_FAILURE(hover(QStringLiteral("mixed-stack")));
    // Button 1 lands on the tile just hovered, whose active page is still the first one, show
    // desktop.
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    // Either sign counts as stepping aside, so the poll doesn't depend on catching one particular
    // state.
    EXPECT_TRUE(waitUntil([&] { return presence.showDesktopRequested() || presence.exposeBurstActive(); }))
        << "show desktop with hidesDock does not ask the dock to step aside";
    // The desktop is shown by the window manager, a process of its own, so its answer takes a
    // round trip and gets the longer helper timeout.
    EXPECT_TRUE(waitUntil([&] { return server.isShowingDesktop(); }, test::helperStartTimeout))
        << "_NET_SHOWING_DESKTOP stays 0";
    // The windows come back for the next test on this server.
    server.toggleShowingDesktop();
    // Waiting for the windows to return keeps a half-done change from reaching the next test.
    EXPECT_TRUE(waitUntil([&] { return !server.isShowingDesktop(); }, test::helperStartTimeout));
}

TEST_F(WidgetStackWiringX11Test, a_page_turned_on_the_dock_shows_in_the_shelf_and_writes_no_file) {
    ASSERT_TRUE(startDocks());
    ASSERT_TRUE(waitUntil([&] { return m_shelves.last.has_value(); })) << "the bar made no shelf";
    // The shelf's widget page (in its titled section), built from what the bar hands its shelf, as the shelf does.
    FooterZonePageContext context;
    // The context points into the recorded inputs instead of copying them, so m_shelves.last has
    // to stay filled while the page lives.
    context.shelf = &*m_shelves.last;
    m_page.reset(FooterZonePageBuilders::buildPage(FooterZonePageKind::widgets, context, nullptr));
    ASSERT_NE(m_page, nullptr);
    auto* page = qobject_cast<FooterZoneWidgetStacksView*>(m_page.get());
    if (!page) page = m_page->findChild<FooterZoneWidgetStacksView*>(); // in its titled section
    ASSERT_NE(page, nullptr);
    // One store for both places is what lets a page turned on the dock reach the shelf's tile.
    EXPECT_EQ(&page->pagingStore(), &m_coordinator->widgetPagingStore());
    WidgetStackView* shelfCopy = page->tile(QStringLiteral("mixed-stack"));
    ASSERT_NE(shelfCopy, nullptr);
    EXPECT_NE(shelfCopy->inputs().hoverStatus, nullptr) << "the shelf's section line names the hovered stack";
    ASSERT_NE(shelfCopy->deck(), nullptr);
    // The starting page, without which the 1 expected after the wheel step would prove nothing.
    EXPECT_EQ(shelfCopy->stack().activeIndex, 0);

    // What the docks stored as they started (their shortcuts) is on disk before the page turns.
    ASSERT_TRUE(m_preferences->domain().flush());
    // Both the bytes and the modification time are kept: a rewrite with the same content would
    // leave the bytes equal and show only in the time.
    const QByteArray before = preferences();
    const QDateTime modified = QFileInfo(m_preferences->filePath()).lastModified();
    ASSERT_FALSE(before.isEmpty());
    WidgetStackView& onDock = *tile(QStringLiteral("mixed-stack"));
    ASSERT_NO_FATAL_FAILURE(hover(QStringLiteral("mixed-stack")));
    // The wheel is handled only once the tile has its paging handler installed, so a step sent
    // earlier could be lost and the wait for page 1 would run out.
    ASSERT_TRUE(
        waitUntil([&] { return onDock.scrolling()->installedHandler() == WidgetStackScrolling::Handler::paging; }));
    // X11 delivers a wheel step down as a press of button 5, so this click is one notch.
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("5")}));
    ASSERT_TRUE(waitUntil([&] { return onDock.stack().activeIndex == 1; })) << "the wheel does not page";
    // Checked without a wait: by the time the dock's tile is on page 1, the shelf's copy must be
    // there too.
    EXPECT_EQ(shelfCopy->stack().activeIndex, 1) << "the shelf's copy keeps its own page";
    // The same pointer as before means the tile was updated in place; a rebuilt one would have
    // lost its running animation.
    EXPECT_EQ(page->tile(QStringLiteral("mixed-stack")), shelfCopy) << "the page turn rebuilt the shelf's tile";
    EXPECT_EQ(shelfCopy->deck()->override(0), WidgetStackDeck::Override::dockSide)
        << "the shelf's deck turns the page with its animation";

    // The stored profile stays at page 0. The turned page lives in the paging store, which is why
    // nothing has to be saved.
    EXPECT_EQ(m_services->profiles().widgetStack(QStringLiteral("mixed-stack"))->activeIndex, 0);
    // Flushing forces out any write still waiting, so equal bytes mean that nothing was stored and
    // not just that it was late.
    ASSERT_TRUE(m_preferences->domain().flush());
    EXPECT_EQ(preferences(), before) << "a page turn writes the preferences file";
    EXPECT_EQ(QFileInfo(m_preferences->filePath()).lastModified(), modified);
}

TEST_F(WidgetStackWiringX11Test, the_hovered_stack_names_itself_in_the_docks_name_pill) {
    ASSERT_TRUE(startDocks());
    WidgetStackView& mixed = *tile(QStringLiteral("mixed-stack"));
    // No request before the pointer arrives, so the pill seen later is the work of the hover.
    EXPECT_EQ(mixed.tooltipRequest(), std::nullopt);
    ASSERT_NO_FATAL_FAILURE(hover(QStringLiteral("mixed-stack")));
    const QString title = mixed.hoverTitle();
    ASSERT_FALSE(title.isEmpty());
    TooltipOverlay* pill = bar().tooltipOverlay();
    ASSERT_NE(pill, nullptr);
    // The active request is tested before its name is read, as there is none until the hover
    // reaches the overlay. The name and the visible pill must hold in the same poll.
    EXPECT_TRUE(waitUntil([&] { return pill->active() && pill->active()->name == title && pill->isPillVisible(); }))
        << "the dock shows no name for the hovered stack";
    // The pill is anchored by the same id under which the tile's node is found in the dock.
    EXPECT_EQ(pill->active()->anchorId, QStringLiteral("widgetStack-mixed-stack"));

    // The same resting point hover() starts from, well away from the dock.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("100")}));
    EXPECT_TRUE(waitUntil([&] { return !pill->active(); })) << "the name stays after the pointer left";
}

} // namespace
} // namespace quayline
