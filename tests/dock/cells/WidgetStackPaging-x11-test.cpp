// A stack of three widgets on a real dock on a private X server with openbox: the mouse wheel over the tile pages
// through the widgets with the card deck's animation, the screen shows each widget in turn, and paging never
// rewrites the preferences file.

#include "dock/cells/WidgetStackView.h"

#include "PinnedWidgetStacks.h"
#include "WidgetStackTestModule.h"

#include "dock/bar/DockView.h"
#include "dock/cells/WidgetStackContent.h"
#include "dock/cells/WidgetStackDeck.h"
#include "dock/cells/WidgetStackScrolling.h"
#include "dock/windows/DockContainerView.h"
#include "model/DockProfileManager.h"
#include "panelhost/FloatingNSWindow.h"
#include "platform/Platform.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "settings/store/SettingsStore.h"
#include "support/DockCellOnScreen.h"
#include "support/DockNodeSearch.h"
#include "support/DockWindowFixture.h"
#include "support/FileSettingsStore.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace quayline {
namespace {

using quayline::test::waitUntil;

// Indexed by page: colours[i] is the face colour of m_modules[i], which lets shows() tell from
// pixels which widget is up.
const QColor colours[3] = {QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 0)};

class WidgetStackPagingX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone; without this check
        // the code below would go on with a platform that may not exist.
        if (HasFatalFailure()) return;
        m_preferences = std::make_unique<test::FileSettingsStore>(m_platform->scheduler());
        ASSERT_TRUE(m_preferences->isValid());
        for (StackTestModule& module : m_modules)
            ASSERT_TRUE(BuiltInWidgetRegistry::registerSharedModule(module));
        m_services = std::make_unique<test::TrackedDockServices>(*m_platform);
        DockProfileManager& profiles = m_services->profiles();
        WidgetStackConfig stack;
        stack.id = QStringLiteral("paged-stack");
        for (int i = 0; i < 3; ++i) {
            // The type id comes from the registered module, so face i of the stack is drawn in
            // colours[i].
            WidgetInstance widget = WidgetInstance::make(m_modules[i].id());
            widget.id = QStringLiteral("face-%1").arg(i);
            stack.widgetInstances.push_back(widget);
        }
        test::pinWidgetStacks(profiles, {stack});
        // Brings the pinned stack into the file now. A write still pending here could land during
        // the test and look like one caused by paging.
        ASSERT_TRUE(m_preferences->domain().flush());
    }
    // Takes things down in the reverse order of their use: the window with its tile, the services,
    // the shared registry's modules, the store, and last the platform whose scheduler the store
    // was given.
    void TearDown() override {
        m_window.reset();
        m_services.reset();
        BuiltInWidgetRegistry::clearShared();
        m_preferences.reset();
        X11PlatformTest::TearDown();
    }

    // Needs m_container, which the test body sets once the dock window is open.
    DockView& bar() const { return m_container->dockView(); }
    std::optional<QRect> tileOnScreen() const {
        const std::optional<QRectF> tile = test::widgetStackOnScreen(bar());
        // Rounds outward to whole pixels: a tile 48 wide at x 10.4 becomes 49 wide at x 10.
        return tile ? std::optional(tile->toAlignedRect()) : std::nullopt;
    }
    // The widget the screen shows in the tile: most of its face in that widget's colour.
    bool shows(int page, const QRect& tile) const {
        const QImage image = test::grabRootWindow(session());
        // More than half must match: a 48 by 48 tile has 2304 pixels, so at least 1153 of them.
        // This leaves room for rounded corners and edges in other colours.
        return test::colourCount(image, tile, colours[page]) > tile.width() * tile.height() / 2;
    }
    QByteArray preferences() const { return m_preferences->bytes(); }
    bool wheelDown() const {
        // Button 5 is a wheel step down in X11. The result is false when the command fails.
        return session().run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("5")}).has_value();
    }

    std::unique_ptr<test::FileSettingsStore> m_preferences;
    StackTestModule m_modules[3] = {{QStringLiteral("timer"), colours[0], true},
                                    {QStringLiteral("pomodoro"), colours[1], true},
                                    {QStringLiteral("drinkWater"), colours[2], true}};
    std::unique_ptr<test::TrackedDockServices> m_services;
    std::unique_ptr<FloatingNSWindow> m_window;
    // Belongs to the window and dangles once m_window is reset.
    DockContainerView* m_container = nullptr;
};

TEST_F(WidgetStackPagingX11Test, the_wheel_pages_through_the_deck_and_leaves_the_preferences_file_alone) {
    test::DockWindowFixture dock = test::DockWindowFixture::open(*m_platform);
    m_window = std::move(dock.window);
    m_container = dock.container;

    std::optional<QRect> tile;
    // Polls until the tile is found and painted. The rectangle found last is used for the rest of
    // the test, which relies on the tile staying in place.
    ASSERT_TRUE(waitUntil([&] { return (tile = tileOnScreen()) && shows(0, *tile); })) << "the first widget";
    WidgetStackView* view = test::findNode<WidgetStackView>(bar().contentNode());
    ASSERT_TRUE(view && view->deck() && view->scrolling());
    // Both the bytes and the modification time are kept, since a rewrite with the same content
    // would show in the time alone.
    const QByteArray before = preferences();
    const QDateTime modified = QFileInfo(m_preferences->filePath()).lastModified();
    ASSERT_FALSE(before.isEmpty());

    ASSERT_TRUE(
        session().run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(tile->center().x()),
                                                  QString::number(tile->center().y())}));
    // A wheel step sent before the handler is in place could miss the tile, so the test waits for
    // it.
    ASSERT_TRUE(waitUntil([&] {
        return view->scrolling()->installedHandler() == WidgetStackScrolling::Handler::paging;
    })) << "the pointer over the tile installs its paging";

    for (int page = 1; page < 3; ++page) {
        ASSERT_TRUE(wheelDown());
        // The index changes when the turn starts, not when it ends, so the deck is expected to be
        // still moving right after this wait.
        ASSERT_TRUE(waitUntil([&] { return view->stack().activeIndex == page; })) << "page " << page;
        // The old front card sinks toward the dock edge while the next one comes up.
        EXPECT_EQ(view->deck()->override(page - 1), WidgetStackDeck::Override::dockSide);
        EXPECT_TRUE(view->deck()->isAnimating());
        EXPECT_TRUE(waitUntil([&] { return !view->deck()->isAnimating() && shows(page, *tile); }))
            << "the screen shows widget " << page;
    }
    // One step more at index 2: the stack stops there and doesn't wrap round to 0.
    ASSERT_TRUE(wheelDown());
    EXPECT_TRUE(waitUntil([&] { return shows(2, *tile); }));
    EXPECT_EQ(view->stack().activeIndex, 2) << "the last widget is the end";

    // Flushed first, so that a change waiting to be saved would be in the file before the
    // comparison.
    ASSERT_TRUE(m_preferences->domain().flush());
    EXPECT_EQ(preferences(), before) << "a page turn writes nothing";
    EXPECT_EQ(QFileInfo(m_preferences->filePath()).lastModified(), modified);
}

} // namespace
} // namespace quayline
