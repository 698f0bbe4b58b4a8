// Child panels on a real X server under openbox: each child maps override-redirect with its frame beside its
// source, its backing right below it and both above the panel it opens from; closing from a depth unmaps them.

#include "panelhost/ChildPanelStack.h"

#include "panelhost/ChildPanelOwners.h"
#include "panelhost/ChildPanelTestHost.h"
#include "panelhost/PanelBackgroundAttachment.h"
#include "platform/Platform.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/X11ServerProbe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>

#include <algorithm>

namespace quayline {
namespace {

using quayline::test::waitUntil;

// The stack is built on the platform, the host and the owners, so TearDown takes things down in
// the reverse order of SetUp: stack, host, parent panel, probe, and the base class's part last.
class ChildPanelStackX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function. Without this check
        // the lines below would use a session and a platform that may not be there.
        if (HasFatalFailure()) return;
        m_probe = std::make_unique<test::X11ServerProbe>(session().display());
        ASSERT_TRUE(m_probe->isValid());
        const std::optional<platform::DisplayInfo> screen = m_platform->displays().mainDisplay();
        ASSERT_TRUE(screen);
        m_screenHeight = screen->frame.height();
        // The main panel stands above full-screen windows too, as the host's window does.
        m_parent = std::make_unique<FloatingNSWindow>(*m_platform, QRectF(300, 100, 300, 200));
        m_parent->setCoversFullScreen(true);
        auto* fill = new QWidget;
        fill->setAutoFillBackground(true);
        m_parent->setContentView(fill);
        m_parent->orderFrontRegardless();
        ASSERT_TRUE(waitUntil([&] { return m_probe->isViewable(windowOf(*m_parent)); }));

        m_host = std::make_unique<test::ChildPanelTestHost>(*m_platform, *screen);
        m_host->panelFrame = m_parent->frame();
        // Puts the real backing in place of the host's test double. The child at depth 0 gets a
        // backing made with 1, the child at depth 1 one made with 2.
        m_host->backingFactory = [this](const platform::DisplayInfo& s, const ChildPanelPresentation& presentation) {
            return std::make_unique<PanelBackgroundAttachment>(*m_platform, s, presentation.background,
                                                               PanelBackgroundPresentation::staticPresentation(),
                                                               presentation.depth + 1);
        };
        m_stack = std::make_unique<ChildPanelStack>(*m_platform, *m_host, m_owners);
    }
    // gtest runs TearDown after a fatal failure in SetUp too, so m_stack may still be null here.
    void TearDown() override {
        // Closed children and their backings go a turn later, while the platform is still there.
        if (m_stack) m_stack->closeAllChildPanelsNow();
        m_stack.reset();
        // Keeps events running until Qt lists no ChildPanelWindow among its top-level widgets; the
        // host and the parent panel go only after that.
        EXPECT_TRUE(waitUntil([] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::none_of(windows.begin(), windows.end(),
                                [](QWidget* window) { return qobject_cast<ChildPanelWindow*>(window); });
        }));
        m_host.reset();
        m_parent.reset();
        m_probe.reset();
        X11PlatformTest::TearDown();
    }

    // winId() creates the native window if there is none yet. X11 ids fit in 32 bits.
    static quint32 windowOf(QWidget& window) { return quint32(window.winId()); }
    // Presenting passes no size. The host stores the presentation when the stack has it wrap the
    // content, and report() hands the size to that presentation; for a depth that was never
    // wrapped its at() would throw.
    void open(int depth, QSizeF size) {
        auto* content = new QWidget;
        content->setAutoFillBackground(true);
        m_stack->presentChildPanel(depth, false, std::nullopt, {}, content);
        m_host->report(depth, size);
    }
    // A frame of the screen (bottom-left origin) on the root window.
    QRect onRoot(const QRectF& frame) const {
        // On a screen 800 high, a frame at y 100 that is 150 high gets its top edge at 800 - 100 -
        // 150 = 550.
        return QRect(int(frame.x()), int(m_screenHeight - frame.y() - frame.height()), int(frame.width()),
                     int(frame.height()));
    }

    test::TemporarySettingsStore m_settings;
    std::unique_ptr<test::X11ServerProbe> m_probe;
    std::unique_ptr<FloatingNSWindow> m_parent;
    std::unique_ptr<test::ChildPanelTestHost> m_host;
    // Declared before m_stack, which is built on it, so that it is destroyed later.
    ChildPanelOwners m_owners;
    std::unique_ptr<ChildPanelStack> m_stack;
    double m_screenHeight = 0;
};

TEST_F(ChildPanelStackX11Test, children_map_unmanaged_above_their_source_with_the_backing_between) {
    open(0, {200, 150});
    const quint32 child = windowOf(*m_stack->record(0)->window);
    const quint32 backing = windowOf(*m_stack->record(0)->backgroundAttachment->backgroundWindow());
    // The server maps windows in its own time, so geometry and stacking are read only after both
    // are viewable.
    ASSERT_TRUE(waitUntil([&] { return m_probe->isViewable(child) && m_probe->isViewable(backing); }));
    EXPECT_TRUE(m_probe->isOverrideRedirect(child));
    // The panel covers x 300 to 600, so 604 leaves a gap of 4, and both bottom edges are at y 100.
    EXPECT_TRUE(waitUntil([&] {
        return m_probe->rootGeometry(child) == onRoot({604, 100, 200, 150});
    })) << "beside the panel, bottoms aligned";
    EXPECT_EQ(m_probe->rootGeometry(backing), m_probe->rootGeometry(child));
    const quint32 parent = windowOf(*m_parent);
    QList<quint32> order = m_probe->stackingOrder();
    EXPECT_LT(order.indexOf(parent), order.indexOf(backing));
    // Indexes rise from bottom to top. A difference of exactly 1 rules out another window between
    // the two.
    EXPECT_EQ(order.indexOf(backing) + 1, order.indexOf(child)) << "the backing right below its child";

    open(1, {150, 120});
    const quint32 deeper = windowOf(*m_stack->record(1)->window);
    ASSERT_TRUE(waitUntil([&] { return m_probe->isViewable(deeper); }));
    // 604 + 200 + the same gap of 4 = 808: this child is placed against the one at depth 0, not
    // against the main panel.
    EXPECT_TRUE(waitUntil([&] { return m_probe->rootGeometry(deeper) == onRoot({808, 100, 150, 120}); }));
    order = m_probe->stackingOrder();
    EXPECT_LT(order.indexOf(child), order.indexOf(deeper)) << "a deeper child above the one it opens from";

    // Closing from depth 0 takes the child at depth 1 with it.
    m_stack->dismissChildPanels(false, 0);
    EXPECT_TRUE(waitUntil([&] { return !m_probe->isViewable(child) && !m_probe->isViewable(deeper); }));
    EXPECT_FALSE(m_probe->isViewable(backing));
    EXPECT_TRUE(m_probe->isViewable(parent)) << "the panel itself stays";
}

} // namespace
} // namespace quayline
