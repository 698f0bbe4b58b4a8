/*
 * Checks how the shelf lays out its page indicator beside the active page, when it builds or
 * rebuilds a page and how it fades from one page to the next. The fixture registers builders that
 * record each build and return plain coloured widgets, so tests can count builds, compare the
 * inputs used and recognise a page by its pixels. The pager decides which page is active, and
 * setInputs() hands the view changed settings. Builders are registered globally, so the fixture
 * clears them after each test. The layout, scaler and symbol checks call static functions without
 * a view.
 */
#include "panels/shelf/FooterZonePagedContentView.h"

#include "dock/cells/FileTrayState.h"
#include "model/ShelfKeys.h"
#include "panels/shelf/DockContentScaler.h"
#include "panels/shelf/FooterZoneScrollController.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using Kind = FooterZonePageKind;

// One call of the static layout() and its expected result. An empty indicator means that no room
// is set aside for one; referenceLength is what remains for the page along the shelf.
struct LayoutCase {
    const char* name;
    DockPosition position;
    int pages;
    bool compact;
    bool showsIndicator;
    std::optional<QRectF> indicator;
    double referenceLength;
};

class PagedLayout : public ::testing::TestWithParam<LayoutCase> {};

// The shelf is 600 long in every case, and the length is width or height depending on the dock's
// position. The page's own rectangle must agree with referenceLength, since page builders are
// given that number while the widget gets the rectangle.
TEST_P(PagedLayout, the_indicator_stands_before_the_page_and_takes_its_room_from_it) {
    const LayoutCase& c = GetParam();
    const bool horizontal = isHorizontal(c.position);
    const QSizeF size = horizontal ? QSizeF(600, 81) : QSizeF(56, 600);
    const auto placed =
        FooterZonePagedContentView::layout(size, c.position, c.pages, 48, c.compact, c.showsIndicator, 6);
    EXPECT_NEAR(placed.referenceLength, c.referenceLength, 1e-9);
    // This has to be an ASSERT: the block below dereferences placed.indicator whenever the case
    // expects one.
    ASSERT_EQ(placed.indicator.has_value(), c.indicator.has_value());
    if (c.indicator) {
        EXPECT_NEAR(placed.indicator->x(), c.indicator->x(), 1e-9);
        EXPECT_NEAR(placed.indicator->y(), c.indicator->y(), 1e-9);
        EXPECT_NEAR(placed.indicator->width(), c.indicator->width(), 1e-9);
        EXPECT_NEAR(placed.indicator->height(), c.indicator->height(), 1e-9);
    }
    const double pageLength = horizontal ? placed.page.width() : placed.page.height();
    EXPECT_NEAR(pageLength, c.referenceLength, 1e-9);
}

// A bottom shelf 81 deep holds the 56-high indicator and the 22-point spacer (3 apart) centred: 0 from its top.
INSTANTIATE_TEST_SUITE_P(
    Shelf, PagedLayout,
    ::testing::Values(
        LayoutCase{"one_page_takes_the_whole_length", DockPosition::bottom, 1, true, false, {}, 600},
        LayoutCase{"bottom_compact", DockPosition::bottom, 2, true, false, QRectF(0, 0, 26.4, 56), 567.6},
        LayoutCase{"bottom_compact_inline", DockPosition::bottom, 2, true, true, QRectF(0, 0, 30.4, 56), 563.6},
        LayoutCase{"top_puts_the_spacer_first", DockPosition::top, 3, false, false, QRectF(0, 25, 48, 56), 546},
        LayoutCase{"left_stacks_without_the_spacer", DockPosition::left, 2, true, false, QRectF(0, 0, 56, 26.4),
                   567.6}),
    [](const auto& info) { return std::string(info.param.name); });

// The first number is the length the content was laid out for, the second the length available. 80
// / 100 gives scale 0.8, and the layout size is the real size divided by it: 80 / 0.8 = 100 and 40
// / 0.8 = 50. With 120 available the ratio would be 1.2 and is held at 1. A zero length must not
// be divided by and also gives 1.
TEST(DockContentScalerTest, shrinks_content_laid_out_for_more_room_and_never_enlarges) {
    const DockContentScaler shrunk = DockContentScaler::fit(100, 80, QSizeF(80, 40));
    EXPECT_DOUBLE_EQ(shrunk.scale, 0.8);
    EXPECT_EQ(shrunk.layoutSize, QSizeF(100, 50));
    const DockContentScaler roomy = DockContentScaler::fit(100, 120, QSizeF(120, 40));
    EXPECT_DOUBLE_EQ(roomy.scale, 1);
    EXPECT_EQ(roomy.layoutSize, QSizeF(120, 40));
    EXPECT_DOUBLE_EQ(DockContentScaler::fit(0, 0, QSizeF(10, 10)).scale, 1);
}

// Pages that tell what they were built from and paint one colour each.
class PagedContentTest : public ::testing::Test {
protected:
    // The page list is written before syncPages(), which makes the pager take it up. Widgets is
    // disabled, leaving two pages: the tray at index 0 and the running apps at index 1.
    PagedContentTest() {
        m_inputs.platform = &m_desktop.platform();
        m_inputs.iconSize = 48;
        m_inputs.spacing = 6;
        m_inputs.settings.compactProfileButton = true;
        m_inputs.settings.profileButtonMode = ProfileButtonMode::panel;
        SettingsStore::write(SettingsKeys::shelfPageList(),
                             std::vector<ShelfPage>{{"fileTray", Kind::fileTray, true},
                                                    {"runningApps", Kind::runningApps, true},
                                                    {"widgets", Kind::widgets, false}});
        m_pager.syncPages();
        for (Kind kind : {Kind::fileTray, Kind::runningApps})
            FooterZonePageBuilders::setPageBuilder(
                kind, [this, kind](const FooterZonePageContext& context, QWidget* parent) {
                    m_built.push_back({kind, context.referenceLength});
                    // Stores a copy of the inputs, so later edits to m_inputs do not alter what a
                    // past build is compared with.
                    m_builtWith.push_back(*context.shelf);
                    auto* page = new QWidget(parent);
                    page->setObjectName(kind == Kind::fileTray ? QStringLiteral("tray") : QStringLiteral("apps"));
                    page->setAutoFillBackground(true);
                    QPalette palette = page->palette();
                    palette.setColor(QPalette::Window, kind == Kind::fileTray ? Qt::red : Qt::blue);
                    page->setPalette(palette);
                    return page;
                });
        FooterZonePageBuilders::setIndicatorBuilder([](const FooterZonePageContext&, QWidget* parent) {
            auto* indicator = new QWidget(parent);
            indicator->setObjectName(QStringLiteral("indicator"));
            return indicator;
        });
    }
    // The builders capture this fixture, so they must not stay registered once it is gone.
    ~PagedContentTest() override { FooterZonePageBuilders::clear(); }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    FooterZoneScrollController m_pager;
    DockShelfInputs m_inputs;
    std::vector<std::pair<Kind, double>> m_built;
    std::vector<DockShelfInputs> m_builtWith;
};

// Sizing a hidden view builds nothing; the first page appears when the view is shown and its
// length is known. The builder then receives 567.6, the length left beside the indicator.
TEST_F(PagedContentTest, nothing_is_built_before_the_first_measure_and_sub_point_changes_are_ignored) {
    FooterZonePagedContentView view(m_inputs, m_pager);
    view.resize(600, 81);
    EXPECT_EQ(view.pageWidget(), nullptr);
    view.show();
    ASSERT_NE(view.pageWidget(), nullptr);
    EXPECT_EQ(view.pageWidget()->objectName(), QStringLiteral("tray"));
    ASSERT_EQ(m_built.size(), 1u);
    EXPECT_NEAR(m_built[0].second, 567.6, 1e-9);
    ASSERT_NE(view.indicatorWidget(), nullptr);
    // The 26.4 wide indicator becomes a widget 27 wide, because the widget's rectangle covers
    // whole pixels.
    EXPECT_EQ(view.indicatorWidget()->geometry(), QRect(0, 0, 27, 56));
    // This changes the depth from 81 to 80 while the length along the shelf stays 600, so the page
    // that was built remains valid.
    view.resize(600, 80);
    EXPECT_DOUBLE_EQ(view.measuredLength(), 600);
    EXPECT_EQ(m_built.size(), 1u) << "only a page change builds a page";
}

// The old page widget is deleted during select(), before the fade has even begun to move. The red
// seen halfway must therefore come from what the transition kept of it, and the new page stays
// hidden until the transition has finished drawing it.
TEST_F(PagedContentTest, a_page_change_cross_fades_from_the_far_edge_and_leaves_only_the_new_page) {
    FooterZonePagedContentView view(m_inputs, m_pager);
    view.resize(600, 81);
    view.show();
    // A QPointer turns null when its widget is deleted; a raw pointer would dangle and could not
    // be tested.
    QPointer<QWidget> tray = view.pageWidget();
    m_pager.select(1);
    EXPECT_TRUE(tray.isNull()) << "only the active page exists";
    ASSERT_NE(view.pageWidget(), nullptr);
    EXPECT_EQ(view.pageWidget()->objectName(), QStringLiteral("apps"));
    ASSERT_TRUE(view.isTransitioning());
    EXPECT_FALSE(view.pageWidget()->isVisibleTo(&view)) << "the arriving page shows through the transition";
    ASSERT_TRUE(m_desktop.advance(150ms));
    QImage midway(view.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared first. Otherwise leftover values could
    // pass for red or blue paint.
    midway.fill(Qt::transparent);
    view.render(&midway);
    const QColor mixed = midway.pixelColor(300, 40);
    EXPECT_GT(mixed.red(), 0);
    EXPECT_GT(mixed.blue(), 0) << "both pages show while they cross";
    // The arriving page grows from the edge away from the screen (the top of a bottom shelf): its top row is drawn.
    EXPECT_GT(midway.pixelColor(300, 0).blue(), 0);
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_FALSE(view.isTransitioning());
    EXPECT_TRUE(view.pageWidget()->isVisibleTo(&view));
}

// A page change also has to run through with nothing to fade from or to, so the desktop is
// advanced well past the transition after select().
TEST_F(PagedContentTest, without_a_builder_the_page_area_stays_empty) {
    FooterZonePageBuilders::clear();
    FooterZonePagedContentView view(m_inputs, m_pager);
    view.resize(600, 81);
    view.show();
    EXPECT_EQ(view.pageWidget(), nullptr);
    EXPECT_EQ(view.indicatorWidget(), nullptr);
    m_pager.select(1);
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_EQ(view.pageWidget(), nullptr);
}

TEST_F(PagedContentTest, the_indicator_shows_only_with_two_pages_and_the_inline_setting_widens_it) {
    SettingsStore::write(SettingsKeys::shelfPageList(),
                         std::vector<ShelfPage>{{"fileTray", Kind::fileTray, true},
                                                {"runningApps", Kind::runningApps, false},
                                                {"widgets", Kind::widgets, false}});
    m_pager.syncPages();
    FooterZonePagedContentView view(m_inputs, m_pager);
    view.resize(600, 81);
    view.show();
    EXPECT_EQ(view.indicatorWidget(), nullptr);
    EXPECT_EQ(view.pageWidget()->geometry(), QRect(0, 0, 600, 81));
    m_inputs.settings.profileButtonMode = ProfileButtonMode::inline_;
    view.setInputs(m_inputs);
    // showsIndicator() follows the inline setting and is true here although the single page leaves
    // no indicator widget. The widget arrives when syncPages() finds a second page, and the view
    // picks that up without another setInputs().
    EXPECT_TRUE(view.showsIndicator());
    SettingsStore::write(SettingsKeys::shelfPageList(), std::vector<ShelfPage>{{"fileTray", Kind::fileTray, true},
                                                                               {"runningApps", Kind::runningApps, true},
                                                                               {"widgets", Kind::widgets, false}});
    m_pager.syncPages();
    ASSERT_NE(view.indicatorWidget(), nullptr);
    // 600 minus the inline indicator's 30.4 and the spacing of 6.
    EXPECT_NEAR(view.currentLayout().referenceLength, 563.6, 1e-9);
}

// setInputs() compares the new inputs with the current ones and rebuilds the active page only when
// they differ. For the tray page during a drag the rebuild is put off, because replacing the
// widget would remove the strip being dragged from.
TEST_F(PagedContentTest, the_shown_page_takes_new_inputs_and_a_tray_drag_keeps_its_strip_until_it_ends) {
    // Declared before the view so that it outlives it: the view's inputs hold a pointer to this
    // object.
    FileTrayState tray;
    m_inputs.fileTrayState = &tray;
    FooterZonePagedContentView view(m_inputs, m_pager);
    view.resize(600, 81);
    view.show();
    ASSERT_EQ(m_built.size(), 1u);

    view.setInputs(m_inputs);
    EXPECT_EQ(m_built.size(), 1u) << "the same inputs build nothing";

    // A settings change and a profile change reach the page that is showing.
    m_inputs.settings.showFileTrayBackgrounds = !m_inputs.settings.showFileTrayBackgrounds;
    view.setInputs(m_inputs);
    ASSERT_EQ(m_built.size(), 2u);
    EXPECT_EQ(m_builtWith.back().settings.showFileTrayBackgrounds, m_inputs.settings.showFileTrayBackgrounds);
    EXPECT_EQ(view.pageWidget()->objectName(), QStringLiteral("tray"));
    EXPECT_TRUE(view.pageWidget()->isVisibleTo(&view));
    // A rebuild for new inputs swaps the page in place and at once; the cross-fade belongs to page
    // changes.
    EXPECT_FALSE(view.isTransitioning());
    m_inputs.dockConfig.pinnedItems.push_back(DockItem::folder(QStringLiteral("/tmp"), QStringLiteral("tmp")));
    view.setInputs(m_inputs);
    ASSERT_EQ(m_built.size(), 3u);
    EXPECT_EQ(m_builtWith.back().dockConfig, m_inputs.dockConfig);

    // While an entry's drag runs the tray page stays as it is; it is built anew once the drag has ended.
    QPointer<QWidget> strip = view.pageWidget();
    tray.beginTrayDrag();
    m_inputs.iconSize = 40;
    view.setInputs(m_inputs);
    EXPECT_EQ(m_built.size(), 3u);
    EXPECT_FALSE(strip.isNull());
    // Ending the drag is enough to run the postponed rebuild, within this call. It uses the inputs
    // last set, with icon size 40, and deletes the old strip.
    tray.endTrayDrag();
    ASSERT_EQ(m_built.size(), 4u);
    EXPECT_TRUE(strip.isNull());
    EXPECT_DOUBLE_EQ(m_builtWith.back().iconSize, 40);

    // Another page is built anew at once, drag or none.
    m_pager.select(1);
    ASSERT_TRUE(m_desktop.advance(1s));
    // Counted after the page change has settled, so the next build can only come from the new
    // inputs.
    const size_t built = m_built.size();
    tray.beginTrayDrag();
    m_inputs.iconSize = 44;
    view.setInputs(m_inputs);
    EXPECT_EQ(m_built.size(), built + 1);
    EXPECT_EQ(m_built.back().first, Kind::runningApps);
    tray.endTrayDrag();
    // The count stays put because the running-apps page was already rebuilt during the drag and
    // nothing was left waiting for its end.
    EXPECT_EQ(m_built.size(), built + 1);
}

// An unknown stored name is replaced by the default of the page it was stored for. The widgets
// page, for which nothing is written here, gives its own default, so the two do not share one
// fallback.
TEST(PageSymbols, a_symbol_the_icon_theme_lacks_gives_the_pages_default) {
    test::TemporarySettingsStore store;
    SettingsStore::write(SettingsKeys::openAppsShelfSymbol(), QStringLiteral("no.such.symbol.anywhere"));
    EXPECT_EQ(FooterZonePagedContentView::validatedSymbol(Kind::runningApps), QStringLiteral("app.dashed"));
    EXPECT_EQ(FooterZonePagedContentView::validatedSymbol(Kind::widgets), QStringLiteral("square.grid.2x2"));
}

} // namespace
} // namespace quayline
