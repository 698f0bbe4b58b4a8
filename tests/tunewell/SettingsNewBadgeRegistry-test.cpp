/*
 * Checks how the registry of new settings decides what carries a dot and what gets reported as
 * seen, and how dots on rows and on collapsed headers follow it. The registry is handed its
 * entries and a report callback; views reach it through the process-wide current registry, which
 * each test has to install first. Showing or opening a marked view reports its setting once, but
 * the dot stays until the setting's page is marked as seen. The fixtures collect the reports in
 * `seen` and clear the current registry when they go.
 */
#include "tunewell/SettingsNewBadgeRegistry.h"

#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsDisclosure.h"
#include "tunewell/SettingsNewBadgeDot.h"
#include "tunewell/SettingsViewMarks.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

// The title simply repeats the id, as these tests look only at ids and pages.
SettingsSearchItem entry(const char* id, qint64 tab) {
    SettingsSearchItem item;
    item.id = QString::fromLatin1(id);
    item.title = item.id;
    item.tab = tab;
    return item;
}

class SettingsNewBadgeRegistryTest : public ::testing::Test {
protected:
    // "shared" is listed on pages 2 and 5, so leaving one page can be seen to clear it on the
    // other. `seen` is declared before the registry and therefore exists before the callback can
    // run.
    SettingsNewBadgeRegistryTest()
        : registry({entry("a.one", 2), entry("a.two", 2), entry("shared", 2), entry("shared", 5), entry("b.one", 5)},
                   [this](const QString& id) { seen.push_back(id); }) {}
    // The current registry is global state pointing at a member of this fixture; left in place, it
    // would dangle in the next test.
    ~SettingsNewBadgeRegistryTest() override { SettingsNewBadgeRegistry::setCurrent(nullptr); }

    std::vector<QString> seen;
    SettingsNewBadgeRegistry registry;
};

TEST_F(SettingsNewBadgeRegistryTest, a_setting_is_reported_once_and_keeps_its_dot_until_its_page_is_left) {
    registry.markSeen(QStringLiteral("a.one"));
    registry.markSeen(QStringLiteral("a.one"));
    registry.markSeen(QStringLiteral("unknown"));
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("a.one")});
    EXPECT_TRUE(registry.isNew(QStringLiteral("a.one")));

    int changes = 0;
    QObject::connect(&registry, &SettingsNewBadgeRegistry::newItemsChanged, [&] { ++changes; });
    registry.markPageSeen(2);
    EXPECT_FALSE(registry.hasNewItems(2));
    // Only what had not been reported yet is reported now.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<QString>{"a.one", "a.two", "shared"}));
    // A setting on two pages is cleared for both.
    EXPECT_FALSE(registry.isNew(QStringLiteral("shared")));
    EXPECT_TRUE(registry.hasNewItems(5));

    registry.markPageSeen(2);
    registry.markPageSeen(9);
    // Only the first call changed something: page 2 had nothing left the second time, and page 9
    // has no entries.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SettingsNewBadgeRegistryTest, a_marked_view_shows_the_dot_and_reports_itself_only_with_a_current_registry) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* row = new QLabel(QStringLiteral("row"));
    settingsNewBadge(row, QStringLiteral("b.one"));
    layout->addWidget(row);
    page.show();
    auto* dot = SettingsNewBadgeDot::of(row);
    ASSERT_TRUE(dot);
    EXPECT_FALSE(dot->isVisible());
    EXPECT_TRUE(seen.empty());

    // The registry is installed while the page is hidden, so the second showing is what makes the
    // dot appear and the setting get reported.
    page.hide();
    SettingsNewBadgeRegistry::setCurrent(&registry);
    page.show();
    EXPECT_TRUE(dot->isVisible());
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("b.one")});
    registry.markPageSeen(5);
    EXPECT_FALSE(dot->isVisible());
}

TEST_F(SettingsNewBadgeRegistryTest, a_collapsed_card_badges_its_header_and_reports_its_settings_when_opened) {
    SettingsNewBadgeRegistry::setCurrent(&registry);
    auto* content = new QWidget;
    auto* inner = new QLabel(QStringLiteral("inner"), content);
    settingsSearchTarget(inner, QStringLiteral("a.two"));
    settingsNewBadge(inner, QStringLiteral("a.two"));
    SettingsDisclosure card(false, 10, new QLabel(QStringLiteral("More")), content);
    card.show();
    EXPECT_TRUE(card.showsNewBadge());
    EXPECT_TRUE(seen.empty());

    card.setExpanded(true);
    EXPECT_FALSE(card.showsNewBadge());
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("a.two")});
    card.setExpanded(false);
    // The setting stays new after it has been seen until its page is left, so the page is left
    // before the closed header is checked.
    registry.markPageSeen(2);
    EXPECT_FALSE(card.showsNewBadge());
}

// A page of one new row, one new row in a collapsed card and one row in an advanced section, under a registry
// that is current unless the case says otherwise; the steps act on it and the case lists what was reported.
enum class Act { show, hide, expand, collapse, leavePage, leaveOtherPage, noCurrentRegistry };

struct BadgeCase {
    const char* name;
    std::vector<Act> acts;
    std::vector<QString> reported; // in any order
    bool rowDotShown;
};

void PrintTo(const BadgeCase& c, std::ostream* out) {
    *out << c.name;
}

// Builds the page but leaves it hidden, with the card closed and no current registry, so each case
// decides what happens and in which order. The page is declared after the registry and is
// destroyed first, so its dots do not outlive the registry they follow.
class SettingsNewBadgeViewsTest : public ::testing::TestWithParam<BadgeCase> {
protected:
    SettingsNewBadgeViewsTest()
        : registry({entry("row", 1), entry("folded", 1), entry("elsewhere", 2)},
                   [this](const QString& id) { seen.push_back(id); }) {
        auto* layout = new QVBoxLayout(&page);
        row = new QLabel(QStringLiteral("row"));
        settingsNewBadge(row, QStringLiteral("row"));
        layout->addWidget(row);
        auto* content = new QWidget;
        auto* inner = new QLabel(QStringLiteral("folded"), content);
        settingsNewBadge(inner, QStringLiteral("folded"));
        card = new SettingsDisclosure(false, 10, new QLabel(QStringLiteral("More")), content);
        layout->addWidget(card);
        page.resize(300, 200);
    }
    ~SettingsNewBadgeViewsTest() override { SettingsNewBadgeRegistry::setCurrent(nullptr); }

    std::vector<QString> seen;
    SettingsNewBadgeRegistry registry;
    QWidget page;
    QLabel* row;
    SettingsDisclosure* card;
};

TEST_P(SettingsNewBadgeViewsTest, reports_each_setting_once_when_seen_or_when_its_page_is_left) {
    // Installed before the steps run; a case that wants none takes it away again as its first
    // step.
    SettingsNewBadgeRegistry::setCurrent(&registry);
    for (Act act : GetParam().acts) {
        switch (act) {
        case Act::show:
            page.show();
            break;
        case Act::hide:
            page.hide();
            break;
        case Act::expand:
            card->setExpanded(true);
            break;
        case Act::collapse:
            card->setExpanded(false);
            break;
        case Act::leavePage:
            registry.markPageSeen(1);
            break;
        case Act::leaveOtherPage:
            // The registry has entries on pages 1 and 2, so page 3 stands for a page with nothing
            // to clear.
            registry.markPageSeen(3);
            break;
        case Act::noCurrentRegistry:
            SettingsNewBadgeRegistry::setCurrent(nullptr);
            break;
        }
    }
    std::vector<QString> reported = GetParam().reported;
    // Both lists are sorted, since the cases give the reports in no particular order.
    std::sort(reported.begin(), reported.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, reported);
    EXPECT_EQ(SettingsNewBadgeDot::of(row)->isVisible(), GetParam().rowDotShown);
}

// In the case that leaves the page, "folded" is reported although its card was never opened,
// because leaving marks the whole page as seen. "elsewhere" belongs to page 2 and so appears in no
// list.
INSTANTIATE_TEST_SUITE_P(
    Steps, SettingsNewBadgeViewsTest,
    ::testing::Values(
        BadgeCase{"a_row_on_screen_once", {Act::show}, {"row"}, true},
        BadgeCase{"shown_again_reports_nothing_more", {Act::show, Act::hide, Act::show}, {"row"}, true},
        BadgeCase{"expanding_reports_collapsing_does_not",
                  {Act::show, Act::expand, Act::collapse, Act::expand},
                  {"row", "folded"},
                  true},
        BadgeCase{"leaving_the_page_reports_the_unseen_and_clears_the_dots",
                  {Act::show, Act::leavePage},
                  {"row", "folded"},
                  false},
        BadgeCase{"leaving_a_page_without_entries_changes_nothing", {Act::show, Act::leaveOtherPage}, {"row"}, true},
        BadgeCase{
            "no_current_registry_no_dot_and_no_report", {Act::noCurrentRegistry, Act::show, Act::expand}, {}, false}),
    [](const ::testing::TestParamInfo<BadgeCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsNewBadgeRegistryTest, the_dot_overhangs_its_view_as_a_raised_sibling_and_follows_it) {
    SettingsNewBadgeRegistry::setCurrent(&registry);
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* row = new QLabel(QStringLiteral("row"));
    layout->addWidget(row);
    settingsNewBadge(row, QStringLiteral("b.one"));
    layout->addWidget(new QLabel(QStringLiteral("below"))); // a sibling added later stays under the dot
    page.resize(300, 200);
    page.show();
    SettingsNewBadgeDot* dot = SettingsNewBadgeDot::of(row);
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->parentWidget(), &page);
    const QRect frame = row->geometry();
    // QRect::right() is the last pixel inside, so the edge is one further. A row at x 9 and 282
    // wide has right() 290 and its edge at 291; the dot then spans 287 to 293, 2 past the edge.
    EXPECT_EQ(dot->geometry(), QRect(frame.right() + 1 - 4, frame.top() - 2, 6, 6)) << "2 points past the corner";
    // childAt skips widgets that are transparent to the mouse, so it shows what a click at that
    // point would reach.
    EXPECT_NE(page.childAt(dot->geometry().center()), dot) << "takes no input";

    row->hide();
    EXPECT_FALSE(dot->isVisible());
    row->show();
    EXPECT_TRUE(dot->isVisible());
    page.resize(400, 200);
    // Lets any pending layout work finish, so the row has its new width and the dot has followed.
    QCoreApplication::processEvents();
    EXPECT_EQ(dot->x(), row->geometry().right() + 1 - 4);

    // The page's sidebar dot listens to the registry: it goes with the signal, nothing rebuilt.
    int changes = 0;
    QObject::connect(&registry, &SettingsNewBadgeRegistry::newItemsChanged, [&] { ++changes; });
    registry.markPageSeen(5);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(registry.hasNewItems(5));
    EXPECT_FALSE(dot->isVisible());
    // The dot is the row's sibling, not its child, so Qt's ownership alone would leave it on the
    // page.
    delete row;
    EXPECT_TRUE(page.findChildren<SettingsNewBadgeDot*>().isEmpty()) << "the dot goes with its view";
}

// A collapsed card or section with a new setting inside, on a page with room around it.
struct CollapsedCase {
    const char* name;
    // Wraps the content in a collapsible widget and fills `expand` with a way to open it, so the
    // test need not know which type it holds. `expand` keeps a raw pointer and is usable as long
    // as that widget lives.
    std::function<QWidget*(QWidget* content, std::function<void(bool)>& expand)> make;
};

// The base fixture is already a GoogleTest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SettingsCollapsedDotTest : public SettingsNewBadgeRegistryTest,
                                 public ::testing::WithParamInterface<CollapsedCase> {};

TEST_P(SettingsCollapsedDotTest, its_header_dot_overhangs_the_corner_until_it_opens) {
    SettingsNewBadgeRegistry::setCurrent(&registry);
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    // A child widget is clipped to its parent, so the margin leaves room on the page for the part
    // of the dot that overhangs.
    layout->setContentsMargins(12, 12, 12, 12);
    auto* row = new QLabel(QStringLiteral("row"));
    // The row is only a search target and has no badge of its own, so red at the corner can come
    // only from the header, which finds the new setting by this id.
    settingsSearchTarget(row, QStringLiteral("a.one"));
    std::function<void(bool)> expand;
    QWidget* collapsible = GetParam().make(row, expand);
    layout->addWidget(collapsible);
    layout->addStretch(1);
    page.resize(300, 200);
    page.show();
    QCoreApplication::processEvents();
    // Renders the whole page, siblings included, and accepts a range of reds so that smoothed
    // edges and small changes of shade still match.
    const auto redAt = [&](QPoint at) {
        const QColor c = page.grab().toImage().pixelColor(at);
        return c.red() > 200 && c.green() < 120 && c.blue() < 120;
    };
    const QRect frame = collapsible->geometry();
    // One pixel outside the frame both ways. A frame at (12, 12) that is 276 wide ends at pixel
    // 287, so the probe is at (288, 11), a spot the card itself cannot paint.
    const QPoint pastCorner(frame.right() + 1, frame.top() - 1);
    EXPECT_TRUE(redAt(pastCorner)) << "2 points past the top-trailing corner";
    EXPECT_TRUE(seen.empty()) << "the header's dot reports nothing";
    expand(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(redAt(pastCorner));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsCollapsedDotTest,
    ::testing::Values(CollapsedCase{"card",
                                    [](QWidget* content, std::function<void(bool)>& expand) -> QWidget* {
                                        auto* card = new SettingsDisclosure(false, 10, new QLabel("Card"), content);
                                        expand = [card](bool open) { card->setExpanded(open); };
                                        return card;
                                    }},
                      CollapsedCase{"section",
                                    [](QWidget* content, std::function<void(bool)>& expand) -> QWidget* {
                                        auto* section =
                                            new SettingsAdvancedSection("Advanced", {}, false, false, 0, content);
                                        expand = [section](bool open) { section->setExpanded(open); };
                                        return section;
                                    }}),
    [](const ::testing::TestParamInfo<CollapsedCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tunewell
