/*
 * Drives the settings root views on a simulated desktop and checks page switches, title fades,
 * search targets, new-item marks and the published registry. The fixture owns the view, the tabs
 * and the registry, while the page builder and the page-change signal write logs that the tests
 * compare. The kit's time moves when a test advances the desktop, so a fade or a held target is
 * read at an exact instant. The current registry is static state shared between tests, so it is
 * cleared after each fixture test, once the view that points to it is gone. Replaced pages die by
 * deferred delete, which the tests flush by hand.
 */
#include "tunewell/SettingsView.h"

#include "platform/sim/SimDesktop.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsNavigate.h"
#include "tunewell/SettingsNewBadgeRegistry.h"
#include "tunewell/SettingsSidebar.h"

#include "SettingsPixels.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tunewell {
namespace {

// Two pages with new settings, a root view on the virtual clock, and a log of what was built and marked seen.
class SettingsViewTest : public ::testing::Test {
protected:
    // The registry's callback writes to `seen`, which is declared after `registry` and so
    // constructed later: it may run only once the members are built. An entry pairs an item id
    // with its tab, so leaving page 1 concerns "one.a" and not "two.a".
    SettingsViewTest()
        : registry({{QStringLiteral("one.a"), 1}, {QStringLiteral("two.a"), 2}},
                   [this](const QString& id) { seen << id; }) {
        desktop.addDisplay({.name = QStringLiteral("Main"), .frame = {0, 0, 1440, 900}});
        // The kit is handed bare pointers into `desktop`, which ties its installation to the life
        // of this fixture.
        SettingsKit::install({.scheduler = &desktop.platform().scheduler(), .clock = &desktop.platform().clock()});
        tabs = {{.id = 1, .title = QStringLiteral("General"), .icon = QStringLiteral("gearshape")},
                {.id = 2, .title = QStringLiteral("Dock"), .icon = QStringLiteral("dock.rectangle")}};
    }
    ~SettingsViewTest() override {
        // The view goes first because its destruction can still withdraw the registry it
        // published, and `registry` has to be alive until then.
        view.reset();
        // Some tests publish a registry by hand, and no view withdraws that one. Left set, the
        // static pointer would outlive the fixture's registry and reach the next test.
        SettingsNewBadgeRegistry::setCurrent(nullptr);
        SettingsKit::uninstall();
    }

    // The id is logged before the page is made, so `built` holds the order of builds, and a page
    // built twice would appear twice. The label has no parent when returned; the view takes it
    // over.
    SettingsView::PageBuilder pages() {
        return [this](qint64 page) {
            built << page;
            auto* label = new QLabel(QStringLiteral("page %1").arg(page));
            label->setObjectName(QStringLiteral("page"));
            return label;
        };
    }
    // The signal is connected after construction, so the first page does not appear in `switched`.
    // Showing the view is what publishes `registry`. The reference returned is good until `view`
    // is reset or given another view.
    SimpleSettingsView& simple(qint64 page = 1) {
        auto* made = new SimpleSettingsView(page, tabs, {900, 600}, 20, 220, &registry, pages());
        view.reset(made);
        QObject::connect(made, &SettingsView::currentPageChanged, [this](qint64 p) { switched << p; });
        made->resize(900, 600);
        made->show();
        return *made;
    }
    // Sends a real click to the middle of the tab's row, so the switch takes the same path as a
    // user's. The row has to lie inside the viewport for the click to land on it.
    void clickTab(qint64 id) {
        SettingsSidebar* bar = view->sidebar();
        QTest::mouseClick(bar->viewport(), Qt::LeftButton, {},
                          bar->visualRect(bar->sidebarModel()->indexOfTab(id)).center());
    }

    platform::sim::SimDesktop desktop;
    SettingsNewBadgeRegistry registry;
    QList<SettingsTab> tabs;
    QStringList seen;
    QList<qint64> built;
    QList<qint64> switched;
    std::unique_ptr<SettingsView> view;
};

// Starts on the second tab, so a view that ignored the page asked for and opened the first tab
// would fail here.
TEST_F(SettingsViewTest, opens_on_the_callers_page_with_its_title_and_publishes_its_registry) {
    SimpleSettingsView& root = simple(2);
    EXPECT_EQ(root.pageTitle(), QStringLiteral("Dock"));
    EXPECT_EQ(built, QList<qint64>{2});
    EXPECT_EQ(root.sidebar()->selectedTab(), 2);
    EXPECT_EQ(SettingsNewBadgeRegistry::current(), &registry);

    // A page no tab names has no title but is still built.
    root.setCurrentPage(7);
    EXPECT_TRUE(root.pageTitle().isEmpty());
    EXPECT_EQ(built, (QList<qint64>{2, 7}));
    EXPECT_TRUE(switched.isEmpty()) << "the caller's own change is silent";
}

TEST_F(SettingsViewTest, a_sidebar_switch_marks_the_page_left_seen_and_rebuilds_the_page) {
    SimpleSettingsView& root = simple(1);
    // A QPointer turns null when its object is destroyed, which lets the test ask about the old
    // page without touching it.
    QPointer<QWidget> first = root.page();
    clickTab(2);
    EXPECT_EQ(switched, QList<qint64>{2});
    EXPECT_EQ(root.currentPage(), 2);
    EXPECT_EQ(root.pageTitle(), QStringLiteral("Dock"));
    // No event loop runs between the click and this line, so the old page's deferred delete has to
    // be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // Only the page left is marked: its items count as seen once the user moves on, while those of
    // the page just opened stay new.
    EXPECT_FALSE(registry.hasNewItems(1));
    EXPECT_TRUE(registry.hasNewItems(2));
    EXPECT_EQ(root.scrollTarget(), std::nullopt);

    // The current page again changes nothing.
    clickTab(2);
    EXPECT_EQ(built, (QList<qint64>{1, 2}));
}

// Sums the differences of the three channels, from 0 for equal colours to 765 between black and
// white. Alpha is ignored.
int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// How much of a title's ink `shown` still carries where only that title (`full`) has ink and `other` has none.
double inkShare(const QImage& shown, const QImage& full, const QImage& other, QColor ground) {
    // Pixels inked by both titles say nothing about which one is fading, so they are left out. A
    // distance above 100 skips faint antialiased edges, and one below 8 lets `other` differ
    // slightly from the ground. If a pixel has 600 of ink in `full` and 240 in `shown`, it adds
    // 240 to `drawn` and 600 to `whole`, a share of 0.4. The other two images must be at least as
    // large as `full`, whose size drives the loops.
    double drawn = 0;
    double whole = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            if (const int ink = distance(full.pixelColor(x, y), ground);
                ink > 100 && distance(other.pixelColor(x, y), ground) < 8) {
                drawn += distance(shown.pixelColor(x, y), ground);
                whole += ink;
            }
    // With no pixel to judge by, -1 stands apart from a real share, which cannot be negative, and
    // fails the lower bounds checked below.
    return whole == 0 ? -1 : drawn / whole;
}

TEST_F(SettingsViewTest, a_switch_cross_fades_the_old_title_out_as_the_new_one_fades_in) {
    SimpleSettingsView& root = simple(1);
    auto* title = root.findChild<QWidget*>(QStringLiteral("SettingsContentTitle"));
    ASSERT_TRUE(title);
    const QColor ground = root.palette().color(QPalette::Window);
    // The old title has to be captured before the click, at full strength, to serve as the measure
    // for the blend.
    const QImage general = test::shownOnScreen(*title);
    clickTab(2);
    // After 40 ms both titles are partly drawn. The finished new title is captured a second later,
    // and only then can the blend be measured against both.
    desktop.advance(40ms);
    const QImage between = test::shownOnScreen(*title);
    desktop.advance(1s);
    const QImage dock = test::shownOnScreen(*title);
    const double old = inkShare(between, general, dock, ground);
    const double fresh = inkShare(between, dock, general, ground);
    EXPECT_GT(old, 0.1) << "the old title is still fading out";
    EXPECT_LT(old, 0.9) << "the old title is fading out";
    EXPECT_GT(fresh, 0.1) << "the new title is fading in";
    EXPECT_LT(fresh, 0.9) << "the new title is still fading in";
    // In a cross-fade the shares add up to about one, say 0.6 old and 0.4 new. Fading out fully
    // before fading in would give a sum well below that.
    EXPECT_NEAR(old + fresh, 1, 0.15) << "one gives way as the other comes";
    // An image measured against itself gives exactly 1 unless no pixel qualified. This therefore
    // shows that the new title has ink of its own and that the shares above rest on real pixels.
    EXPECT_NEAR(inkShare(dock, dock, general, ground), 1, 0.01);
    EXPECT_EQ(root.pageTitle(), QStringLiteral("Dock"));

    // A page no tab names lets the title fade out, and the row then holds none.
    root.setCurrentPage(7);
    EXPECT_TRUE(root.pageTitle().isEmpty());
    desktop.advance(40ms);
    // The title's text is already empty at this point, yet the old ink must still be on screen:
    // the fade draws what was there before the change.
    EXPECT_GT(inkShare(test::shownOnScreen(*title), dock, general, ground), 0.1) << "fading out";
    desktop.advance(1s);
    EXPECT_TRUE(title->isHidden());
}

TEST_F(SettingsViewTest, a_chosen_hit_switches_empties_the_query_and_holds_its_target_for_one_second) {
    SimpleSettingsView& root = simple(1);
    int cleared = 0;
    // The callback stands in for emptying the query; counting its calls shows that the view makes
    // one for each hit chosen.
    root.setSearch(new QWidget, new QWidget, [&] { ++cleared; });
    root.chooseSearchHit(2, QStringLiteral("two.a"));
    EXPECT_EQ(root.currentPage(), 2);
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(registry.hasNewItems(1));
    EXPECT_EQ(root.scrollTarget(), QStringLiteral("two.a"));
    // The two steps, 999 ms and then 1 ms, pin the reset to the 1000th millisecond. A reset at any
    // earlier moment fails the first check, and a later one the second.
    desktop.advance(999ms);
    EXPECT_EQ(root.scrollTarget(), QStringLiteral("two.a"));
    desktop.advance(1ms);
    EXPECT_EQ(root.scrollTarget(), std::nullopt);

    // A hit on the page shown keeps the page and marks nothing.
    root.chooseSearchHit(2, QStringLiteral("two.a"));
    // `built` still ends with the first visit to page 2, so the second hit reused the page. The
    // target is set again all the same.
    EXPECT_EQ(built, (QList<qint64>{1, 2}));
    EXPECT_TRUE(registry.hasNewItems(2));
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(root.scrollTarget(), QStringLiteral("two.a"));
}

TEST_F(SettingsViewTest, search_items_give_the_view_its_engine_field_and_drop_down_and_none_give_none) {
    EXPECT_EQ(simple().searchEngine(), nullptr);
    EXPECT_EQ(view->searchField(), nullptr);
    EXPECT_EQ(view->searchDropdown(), nullptr);

    // This constructor takes search items and sets up the search parts itself, where the other one
    // leaves them null until `setSearch` is called.
    auto* searched = new SimpleSettingsView(
        1, tabs, {{.id = QStringLiteral("two.a"), .title = QStringLiteral("Magnification"), .tab = 2}}, {}, {900, 600},
        20, 220, &registry, pages());
    // The earlier view is destroyed here, after the new one was constructed on the same registry
    // but before it is shown and publishes it.
    view.reset(searched);
    searched->show();
    ASSERT_NE(searched->searchEngine(), nullptr);
    // The field sits somewhere under the sidebar's parent, whereas the drop-down is a direct child
    // of the root view.
    EXPECT_TRUE(searched->sidebar()->parentWidget()->isAncestorOf(searched->searchField()));
    EXPECT_EQ(searched->searchDropdown()->parentWidget(), searched);

    // The pages read the target through the environment, and it goes after one second.
    searched->searchEngine()->setQuery(QStringLiteral("magn"));
    searched->chooseSearchHit(2, QStringLiteral("two.a"));
    // No clearing callback was passed in this test: the view empties its own engine's query when a
    // hit is chosen.
    EXPECT_TRUE(searched->searchEngine()->query().isEmpty());
    EXPECT_EQ(settingsScrollTarget(searched->page()), QStringLiteral("two.a"));
    desktop.advance(1s);
    EXPECT_EQ(settingsScrollTarget(searched->page()), std::nullopt);
}

// The first hit sets a reset for 1000 ms. The second replaces the target at 600 ms without moving
// that reset, so at 600 + 400 = 1000 ms "second" is cleared after 400 ms instead of a full second.
TEST_F(SettingsViewTest, the_first_targets_reset_cuts_a_second_target_short) {
    SimpleSettingsView& root = simple(1);
    root.chooseSearchHit(2, QStringLiteral("first"));
    desktop.advance(600ms);
    root.chooseSearchHit(2, QStringLiteral("second"));
    desktop.advance(400ms);
    EXPECT_EQ(root.scrollTarget(), std::nullopt);
}

TEST_F(SettingsViewTest, a_page_navigates_through_settings_navigate) {
    SimpleSettingsView& root = simple(1);
    // The page asks for its own page without a target: nothing visible changes.
    settingsNavigate(root.page())(1, std::nullopt);
    EXPECT_EQ(built, QList<qint64>{1});
    EXPECT_TRUE(switched.isEmpty());
    EXPECT_TRUE(registry.hasNewItems(1));

    // Unlike `setCurrentPage`, a switch asked for by a page is announced through the signal and
    // marks the page left, just as a sidebar click does.
    settingsNavigate(root.page())(2, QStringLiteral("two.a"));
    EXPECT_EQ(root.currentPage(), 2);
    EXPECT_EQ(switched, QList<qint64>{2});
    EXPECT_FALSE(registry.hasNewItems(1));
    EXPECT_EQ(root.scrollTarget(), QStringLiteral("two.a"));
    EXPECT_EQ(SettingsView::enclosing(root.page()), &root);

    // Tab ids are 64-bit all the way.
    constexpr qint64 far = (qint64(1) << 33) + 1;
    // `far` is 8589934593, whose low 32 bits are 1. Cut to 32 bits anywhere on the way, it would
    // come out as page 1, an existing tab.
    settingsNavigate(root.page())(far, std::nullopt);
    EXPECT_EQ(root.currentPage(), far);
    EXPECT_EQ(built.back(), far);
}

// A page that leaves for another page from its own click handler and then reads its own members.
class NavigatingPage : public QWidget {
public:
    std::optional<QString> target = QStringLiteral("two.a");
    int clicks = 0;

protected:
    // The view replaces this page during the call on the first line. The two lines after it write
    // to members, so the page must stay alive until the handler returns; deleting it inside the
    // switch would make them write to freed memory.
    void mouseReleaseEvent(QMouseEvent*) override {
        settingsNavigate(this)(2, target);
        ++clicks;
        target.reset();
    }
};

TEST_F(SettingsViewTest, a_page_that_navigates_from_its_own_click_handler_outlives_the_handler) {
    QPointer<NavigatingPage> first;
    // Only page 1 is the navigating kind, and `first` follows it from outside so that its end can
    // be observed.
    auto* made = new SimpleSettingsView(1, tabs, {900, 600}, 20, 220, &registry, [&](qint64 page) -> QWidget* {
        built << page;
        if (page != 1) return new QLabel;
        first = new NavigatingPage;
        return first;
    });
    view.reset(made);
    made->resize(900, 600);
    made->show();
    ASSERT_TRUE(first);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(made->currentPage(), 2);
    EXPECT_EQ(made->scrollTarget(), QStringLiteral("two.a"));
    ASSERT_TRUE(first) << "the old page goes once its handler has returned";
    // The count shows that the handler ran on to its end after the switch. Hidden and without a
    // parent, the old page is out of the view and waits for its deferred delete alone.
    EXPECT_EQ(first->clicks, 1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

TEST_F(SettingsViewTest, leaving_the_screen_marks_the_page_shown_and_withdraws_the_registry) {
    SimpleSettingsView& root = simple(2);
    root.hide();
    // Hiding counts as leaving the page shown, so page 2 is marked while page 1, which was not
    // open, keeps its new items.
    EXPECT_FALSE(registry.hasNewItems(2));
    EXPECT_TRUE(registry.hasNewItems(1));
    EXPECT_EQ(SettingsNewBadgeRegistry::current(), nullptr);
    root.show();
    EXPECT_EQ(SettingsNewBadgeRegistry::current(), &registry);

    // A registry another view published meanwhile stays.
    SettingsNewBadgeRegistry other(std::vector<SettingsSearchItem>{}, {});
    SettingsNewBadgeRegistry::setCurrent(&other);
    // The view withdraws a registry only while its own is the current one; clearing without that
    // check would take away `other`.
    root.hide();
    EXPECT_EQ(SettingsNewBadgeRegistry::current(), &other);
}

TEST_F(SettingsViewTest, a_closed_view_destroyed_late_leaves_the_registry_a_newer_view_published) {
    SimpleSettingsView& old = simple(1);
    old.hide();
    // The window rebuilds on the same registry before the old view's deferred delete.
    auto* rebuilt = new SimpleSettingsView(1, tabs, {900, 600}, 20, 220, &registry, pages());
    rebuilt->show();
    ASSERT_EQ(SettingsNewBadgeRegistry::current(), &registry);
    // Resetting destroys the old view while `registry` is current again. Both views hold the same
    // pointer, so comparing pointers would not tell them apart: the old view must know that its
    // own publication ended when it was hidden.
    view.reset(rebuilt);
    EXPECT_EQ(SettingsNewBadgeRegistry::current(), &registry);

    // The view that published it still withdraws it.
    view.reset();
    // The view was still shown when destroyed, so destruction has to withdraw the registry as
    // hiding does.
    EXPECT_EQ(SettingsNewBadgeRegistry::current(), nullptr);
}

TEST_F(SettingsViewTest, a_simple_view_without_a_registry_marks_nothing_from_its_sidebar) {
    // The null registry is the point of this test: the view has none of its own, and its sidebar
    // must not fall back on the current one.
    auto* made = new SimpleSettingsView(1, tabs, {900, 600}, 20, 220, nullptr, pages());
    view.reset(made);
    made->show();
    // Another view's registry, published after this one was built.
    SettingsNewBadgeRegistry::setCurrent(&registry);
    clickTab(2);
    EXPECT_EQ(made->currentPage(), 2);
    EXPECT_TRUE(registry.hasNewItems(1)) << "the sidebar marks on the view's own registry only";
}

TEST_F(SettingsViewTest, the_plain_root_view_marks_on_the_current_registry_and_leaves_it_published) {
    // This kind of view takes no registry argument and looks up the current one, so it is
    // published before the view is built.
    SettingsNewBadgeRegistry::setCurrent(&registry);
    view = std::make_unique<SettingsView>(
        1, tabs, QSizeF(900, 600), 20, 220, [] { return new QLabel(QStringLiteral("header")); }, pages());
    view->show();
    EXPECT_FALSE(view->sidebar()
                     ->sidebarModel()
                     ->data(view->sidebar()->sidebarModel()->indexOfTab(2), SettingsSidebarModel::HasNewItemsRole)
                     .toBool())
        << "its sidebar has no registry";
    clickTab(2);
    // The sidebar shows no mark, yet leaving a page marks it, since that goes through the current
    // registry. Hiding marks page 2 too but withdraws nothing, because this view did not publish
    // it.
    EXPECT_FALSE(registry.hasNewItems(1));
    view->hide();
    EXPECT_FALSE(registry.hasNewItems(2));
    EXPECT_EQ(SettingsNewBadgeRegistry::current(), &registry);
}

TEST(MinimalSettingsViewTest, pads_its_one_content_on_every_side) {
    MinimalSettingsView view([] { return new QLabel(QStringLiteral("only")); }, {400, 300}, 16);
    view.resize(400, 300);
    view.show();
    ASSERT_NE(view.content(), nullptr);
    // 16 pixels go on each side: 400 - 32 = 368 wide and 300 - 32 = 268 high.
    EXPECT_EQ(view.content()->geometry(), QRect(16, 16, 368, 268));
}

// The rightmost column of `image` that holds ink: a pixel far from the colour of its top-right corner.
int rightmostTitleInk(const QImage& image) {
    const QRgb ground = image.pixel(image.width() - 1, 0);
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (std::abs(qGray(image.pixel(x, y)) - qGray(ground)) > 60) return x;
    return -1;
}

// What is drawn, not only the widget's width: a long title after a short one shows whole once its fade is over, and
// a window too narrow for it shows it cut short with an ellipsis inside the width it has.
TEST_F(SettingsViewTest, a_long_title_after_a_short_one_is_drawn_whole_and_cut_only_in_a_window_too_narrow) {
    // The tabs are replaced before the view is built, since it receives them in its constructor.
    // Their ids run from 1 in list order, which the lookup by `page - 1` below relies on.
    tabs = {{.id = 1, .title = QStringLiteral("Setup"), .icon = QStringLiteral("checklist")},
            {.id = 2, .title = QStringLiteral("Control Center"), .icon = QStringLiteral("slider.horizontal.3")},
            {.id = 3, .title = QStringLiteral("Marketplace"), .icon = QStringLiteral("storefront")}};
    SimpleSettingsView& root = simple(1);
    auto* title = root.findChild<QWidget*>(QStringLiteral("SettingsContentTitle"));
    ASSERT_TRUE(title);
    // Lets the fade finish before grabbing the title, so that leftover ink of a longer old title
    // is not taken for the new one's end.
    const auto inkAfter = [&](qint64 page) {
        clickTab(page);
        desktop.advance(1s);
        QCoreApplication::processEvents();
        return rightmostTitleInk(title->grab().toImage());
    };
    const QFontMetrics metrics(title->font());
    // The view opens on page 1, so this order makes each click a real switch: short to long, long
    // to short, then short to long again.
    for (const qint64 page : {2, 1, 3}) {
        const QString text = tabs[int(page) - 1].title;
        const int ink = inkAfter(page);
        // The text starts at the title's left edge, so its last inked column should lie near its
        // advance width. The 2 pixels allow for the blank space a font leaves beside a glyph.
        EXPECT_GE(ink, metrics.horizontalAdvance(text) - 2) << text.toStdString() << " is drawn whole";
        EXPECT_LE(ink, metrics.horizontalAdvance(text) + 2) << text.toStdString();
    }

    // Narrowed until the title has less room than "Control Center" needs.
    inkAfter(1);
    const int room = title->width();
    // Takes from the window what the title has to spare plus 40 pixels. With 600 of room and a
    // text of 120, the window loses 520 and the title keeps 80, which is 40 too few.
    root.resize(root.width() - (room - metrics.horizontalAdvance(QStringLiteral("Control Center")) + 40), 600);
    QCoreApplication::processEvents();
    const int ink = inkAfter(2);
    ASSERT_LT(title->width(), metrics.horizontalAdvance(QStringLiteral("Control Center")))
        << "the window did not narrow the title";
    // The expected text is worked out with the title's own font and width, so the test holds for
    // whatever font is in use.
    const QString cut = metrics.elidedText(QStringLiteral("Control Center"), Qt::ElideRight, title->width());
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
    EXPECT_LT(ink, title->width());
    EXPECT_NEAR(ink, metrics.horizontalAdvance(cut), 4) << "cut to the width it has, with an ellipsis";
}

} // namespace
} // namespace tunewell
