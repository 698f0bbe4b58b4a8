/*
 * Puts the shelf into a real dock bar and checks how opening it changes the bar's geometry on
 * three screen edges. The fixture installs the shelf factory, builds a bar of three pinned apps
 * and connects it to the expansion controller. The tests then drive the bar only through the
 * controller's state and read back sizes and rectangles. A last test builds a bar with no factory
 * installed and expects the same state change to leave its size alone.
 */
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockScrollRouter.h"
#include "dock/bar/DockShelfHook.h"
#include "dock/bar/DockView.h"
#include "model/DockProfileManager.h"
#include "panels/shelf/FooterZoneExpansionView.h"
#include "panels/shelf/FooterZoneShelfFactory.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using State = DockExpansionController::ExpansionState;

// A bar of three apps with the shelf module installed, as the application makes it.
class ShelfInBar : public ::testing::TestWithParam<DockPosition> {
protected:
    // The factory is installed and the settings are written before the view is built, because the
    // settings are loaded here and handed to its constructor.
    ShelfInBar() {
        DockShelfFactory::install(&m_factory);
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        m_desktop.addDisplay({.name = "Built-in", .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
        std::vector<DockItem> pinned;
        for (int i = 0; i < 3; ++i)
            pinned.push_back(
                DockItem::app(QStringLiteral("org.example.app%1").arg(i), QStringLiteral("App %1").arg(i)));
        m_profiles.replacePinnedItems(m_profiles.activeProfileId(), pinned);
        DockSettings settings = DockSettings::load();
        settings.dockPosition = GetParam();
        m_host.resize(1440, 900);
        m_view = new DockView(settings, QStringLiteral("screen-1"), 1400, DockView::Callbacks{}, &m_host);
        m_view->setServices({.platform = &m_desktop.platform(),
                             .profileManager = &m_profiles,
                             .expansionController = &m_controller,
                             .scrollRouter = &m_router,
                             .shelfPager = m_pager.get()});
    }
    // The view goes before the services it was given, and before the factory is uninstalled.
    // Uninstalling keeps the global hook from pointing at a destroyed member and leaves the next
    // test without a shelf module.
    ~ShelfInBar() override {
        delete m_view;
        DockShelfFactory::install(nullptr);
    }
    bool horizontal() const { return isHorizontal(GetParam()); }
    // The extent across the bar, the one that grows when the shelf opens: height for a horizontal
    // dock, width for a vertical one.
    double across(const QSizeF& size) const { return horizontal() ? size.height() : size.width(); }

    // Declared first so that it is destroyed last and covers the settings use of all the members
    // below.
    test::TemporarySettingsStore m_store;
    FooterZoneShelfFactory m_factory;
    platform::sim::SimDesktop m_desktop;
    DockProfileManager m_profiles{m_desktop.platform()};
    DockExpansionController m_controller{m_desktop.platform().scheduler()};
    DockScrollRouter m_router{m_desktop.platform().clock()};
    std::unique_ptr<QObject> m_pager = m_factory.makePager();
    QWidget m_host;
    DockView* m_view = nullptr;
};

TEST_P(ShelfInBar, the_open_shelf_deepens_the_bar_on_the_screen_edge_side_of_its_row) {
    ASSERT_NE(m_view->shelf(), nullptr);
    const QSizeF closedSize = m_view->barSize();
    const QRectF closedRow = m_view->iconRowRect();
    // The host window is not shown, so isVisible() would be false in either state. isVisibleTo()
    // tells whether the shelf would appear along with the view.
    EXPECT_FALSE(m_view->shelf()->widget().isVisibleTo(m_view));
    m_controller.setState(State::superExpanded);
    ASSERT_TRUE(m_desktop.advance(0ms));
    // The shelf adds its own extent plus one padding.
    const double depth =
        FooterZoneExpansionView::fullCrossExtent(GetParam(), m_view->effectiveIconSize()) + DockView::dockPadding;
    // The bar's extent is rounded up to a whole number. Subtracting 1e-9 keeps floating-point
    // noise on a whole sum, such as 150.0000000001, from adding another unit.
    EXPECT_DOUBLE_EQ(across(m_view->barSize()), std::ceil(across(closedSize) + depth - 1e-9));
    const QRect shelf = m_view->shelf()->widget().geometry();
    EXPECT_TRUE(m_view->shelf()->widget().isVisibleTo(m_view));
    EXPECT_EQ(horizontal() ? shelf.width() : shelf.height(),
              int(horizontal() ? closedSize.width() : closedSize.height()));
    // The row moves over on a left dock, where the shelf comes before it; elsewhere it stays.
    const QRectF openRow = m_view->iconRowRect();
    // Comparing top-left corners shows whether the row moved, apart from any growth of the bar
    // around it.
    const QPointF shift = openRow.topLeft() - closedRow.topLeft();
    switch (GetParam()) {
    case DockPosition::bottom:
    case DockPosition::top: // a top dock stands at the bottom
        EXPECT_EQ(shift, QPointF());
        EXPECT_GE(shelf.top(), openRow.bottom());
        break;
    case DockPosition::left:
        // The row moves by exactly the depth the bar gained, which makes room for the shelf on its
        // left.
        EXPECT_DOUBLE_EQ(shift.x(), depth);
        EXPECT_LE(shelf.right(), openRow.left());
        break;
    case DockPosition::right:
        EXPECT_EQ(shift, QPointF());
        EXPECT_GE(shelf.left(), openRow.right());
        break;
    }
    m_controller.setState(State::expanded);
    ASSERT_TRUE(m_desktop.advance(0ms));
    // Closing has to restore size and row exactly, with no remainder from the rounding.
    EXPECT_EQ(m_view->barSize(), closedSize);
    EXPECT_EQ(m_view->iconRowRect(), closedRow);
}

INSTANTIATE_TEST_SUITE_P(Edges, ShelfInBar,
                         ::testing::Values(DockPosition::bottom, DockPosition::left, DockPosition::right),
                         [](const auto& info) {
                             // Names each test after the raw value of the position, as the
                             // settings spell it.
                             return OptionEnumeration<DockPosition>::rawValue(info.param).toStdString();
                         });

// Needs the hook to be empty, which the fixture's destructor sees to after each of its tests.
TEST(ShelfWithoutFactory, a_dock_without_the_shelf_module_has_no_shelf) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    DockExpansionController controller(desktop.platform().scheduler());
    DockView view(DockSettings::load(), QStringLiteral("screen-1"), 1400, DockView::Callbacks{});
    view.setServices({.platform = &desktop.platform(), .expansionController = &controller});
    EXPECT_EQ(view.shelf(), nullptr);
    const QSizeF closed = view.barSize();
    controller.setState(State::superExpanded);
    EXPECT_EQ(view.barSize(), closed);
}

} // namespace
} // namespace quayline
