/*
 * Runs the whole settings view with its search field, drop-down, pages and new-setting registry,
 * and follows a chosen hit from the typed query to the lit row. In the fixture, search() types and
 * waits out the debounce, choose() clicks a row, and the position and light checks read the page
 * open at that moment. Outcomes depend on elapsed virtual time, so the clock steps in a test add
 * up from the choice or request. The parameterized test skips the search and sends navigation
 * requests directly, checking the hint every 50 ms.
 */
#include "SettingsSearchSimClock.h"
#include "tunewell/SettingsDisclosure.h"
#include "tunewell/SettingsNavigate.h"
#include "tunewell/SettingsNewBadgeRegistry.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsSearch.h"
#include "tunewell/SettingsSearchField.h"
#include "tunewell/SettingsSearchHighlight.h"
#include "tunewell/SettingsSearchResults.h"
#include "tunewell/SettingsSearchTargets.h"
#include "tunewell/SettingsView.h"
#include "tunewell/SettingsViewMarks.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using namespace std::chrono_literals;

SettingsSearchItem entry(const char* id, const char* title, qint64 tab) {
    SettingsSearchItem item;
    item.id = QString::fromLatin1(id);
    item.title = QString::fromLatin1(title);
    item.tab = tab;
    return item;
}

// Placed before and after the settings, two of these make a page taller than the 600-high window,
// so there is a distance to scroll.
QWidget* filler() {
    auto* view = new QWidget;
    view->setFixedHeight(500);
    return view;
}

QWidget* setting(const QString& id) {
    auto* view = new QLabel(id);
    view->setFixedHeight(40);
    settingsSearchTarget(view, id);
    settingsNewBadge(view, id);
    return view;
}

// The settings window's root view driven as the user drives it, on the virtual clock: three pages of settings
// (the third with one in a collapsed card), the search field and drop-down over a small catalog, new settings on
// the first page.
class SettingsSearchWindowTest : public ::testing::Test {
protected:
    // general.unshown is registered for page 1 but gets no row there, so coming into sight cannot
    // mark it as seen; leaving the page has to.
    SettingsSearchWindowTest()
        : registry({entry("general.icon", "Icon size", 1), entry("general.unshown", "Unshown", 1)},
                   [this](const QString& id) { seen << id; }) {
        const QList<SettingsTab> tabs{
            {.id = 1, .title = QStringLiteral("General"), .icon = QStringLiteral("gearshape")},
            {.id = 2, .title = QStringLiteral("Dock"), .icon = QStringLiteral("dock.rectangle")},
            {.id = 3, .title = QStringLiteral("Windows"), .icon = QStringLiteral("window.awning")}};
        // The root's own search: its field, drop-down and the hits' way to the pages, as the window has them.
        view = std::make_unique<SimpleSettingsView>(
            1, tabs,
            std::vector<SettingsSearchItem>{
                entry("general.icon", "Icon size", 1), entry("general.text", "Size of text", 1),
                entry("dock.size", "Size", 2), entry("windows.sizeof", "Size of windows", 3),
                entry("windows.size", "Window size", 3), entry("windows.folded", "Folded", 3)},
            SettingsSearchEngine::Filter{}, QSizeF(900, 600), 20, 220, &registry,
            [this](qint64 page) { return buildPage(page); });
        engine = view->searchEngine();
        field = qobject_cast<SettingsSearchField*>(view->searchField());
        dropdown = qobject_cast<SettingsSearchDropdown*>(view->searchDropdown());
        EXPECT_TRUE(engine && field && dropdown);
        view->resize(900, 600);
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        // A step of zero moves no time but runs queued and due work, so the first page has settled
        // before a test begins.
        clock.advance(0ms);
    }
    // The view goes first, while the registry it was given still exists. setCurrent() is static,
    // so the registry is then unset there rather than left dangling for the next test.
    ~SettingsSearchWindowTest() override {
        view.reset();
        SettingsNewBadgeRegistry::setCurrent(nullptr);
    }

    // Builds a fresh page when the view asks for one. dock.missing, dock.gone and dock.late are on
    // none of them, which the hint test relies on.
    QWidget* buildPage(qint64 page) {
        auto* scrollable = new SettingsScrollablePage(10, 8);
        scrollable->addRow(filler());
        if (page == 1) {
            scrollable->addRow(setting("general.icon"));
            scrollable->addRow(setting("general.text"));
        } else if (page == 2) {
            scrollable->addRow(setting("dock.size"));
        } else {
            scrollable->addRow(setting("windows.sizeof"));
            scrollable->addRow(setting("windows.size"));
            auto* inside = new QWidget;
            (new QVBoxLayout(inside))->addWidget(setting("windows.folded"));
            scrollable->addRow(new SettingsDisclosure(false, 10, new QLabel(QStringLiteral("More")), inside));
        }
        scrollable->addRow(filler());
        return scrollable;
    }
    SettingsScrollablePage* page() const { return qobject_cast<SettingsScrollablePage*>(view->page()); }
    // Looks on the open page alone. A null result means that the id is not reachable there, and
    // the checks below then answer false.
    QWidget* target(const QString& id) const {
        for (QWidget* marked : settingsReachableSearchTargets(page()->widget()))
            if (settingsSearchTargetOf(marked) == id) return marked;
        return nullptr;
    }
    // The target's middle lies within a row's height of the middle of the page's view.
    bool centred(const QString& id) const {
        QWidget* marked = target(id);
        if (!marked || !marked->isVisible()) return false;
        // Mapping to the viewport takes the scroll position into account. In a viewport 600 high,
        // a row 40 high passes with its middle anywhere from 260 to 340.
        const int middle = marked->mapTo(page()->viewport(), marked->rect().center()).y();
        return std::abs(middle - page()->viewport()->height() / 2) <= marked->height();
    }
    // Its middle is in sight (a row at the page's very end cannot come to the middle).
    bool inView(const QString& id) const {
        QWidget* marked = target(id);
        return marked && marked->isVisible() &&
               page()->viewport()->rect().contains(marked->mapTo(page()->viewport(), marked->rect().center()));
    }
    bool lit(const QString& id) const {
        QWidget* marked = target(id);
        return marked && SettingsSearchHighlight::of(marked)->isHighlighted();
    }
    void search(const QString& text) {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), text);
        clock.advance(SettingsSearchEngine::debounce);
    }
    // ASSERT_TRUE leaves just this helper when the row is missing; the calling test goes on.
    void choose(const QString& id) {
        QWidget* row = dropdown->results()->rowOf(id);
        ASSERT_TRUE(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    }

    test::SettingsSearchSimClock clock;
    // Order matters from here: the registry's callback writes to seen, and the view is given the
    // registry's address, so each is declared after what it needs.
    QStringList seen;
    SettingsNewBadgeRegistry registry;
    SettingsSearchEngine* engine = nullptr;
    std::unique_ptr<SimpleSettingsView> view;
    SettingsSearchField* field;
    SettingsSearchDropdown* dropdown;
};

TEST_F(SettingsSearchWindowTest, a_hit_on_another_page_opens_it_centres_and_lights_its_setting) {
    EXPECT_EQ(seen, QStringList{"general.icon"}) << "the row on screen";
    search("size");
    ASSERT_TRUE(dropdown->isVisible());
    EXPECT_EQ(dropdown->results()->groupTitles(), (QStringList{"Dock", "General", "Windows"}))
        << "best score first (40, then 10 and 10 in sidebar order)";
    EXPECT_EQ(dropdown->results()->shownIds(),
              (QStringList{"dock.size", "general.text", "general.icon", "windows.sizeof", "windows.size"}));

    choose("windows.sizeof");
    EXPECT_EQ(view->currentPage(), 3);
    EXPECT_EQ(seen, (QStringList{"general.icon", "general.unshown"})) << "the page left is marked seen";
    EXPECT_FALSE(registry.hasNewItems(1));
    EXPECT_TRUE(engine->query().isEmpty());
    EXPECT_EQ(view->scrollTarget(), QStringLiteral("windows.sizeof"));

    clock.advance(300ms);
    EXPECT_FALSE(dropdown->isVisible()) << "faded out";
    EXPECT_TRUE(lit("windows.sizeof"));
    // The page springs to the setting from 0.3 s on.
    clock.advance(600ms);
    EXPECT_TRUE(centred("windows.sizeof"));
    EXPECT_TRUE(lit("windows.sizeof"));
    EXPECT_EQ(view->scrollTarget(), QStringLiteral("windows.sizeof"));
    // 300 + 600 + 100 ms make exactly 1.0 s since the choice. The checks before this step stand at
    // 0.9 s, when the target is still set.
    clock.advance(100ms);
    EXPECT_EQ(view->scrollTarget(), std::nullopt) << "reset 1.0 s after it was set";
    EXPECT_FALSE(lit("windows.sizeof")) << "the cleared target puts the light out before its 1.2 s are up";
    clock.advance(3s);
    EXPECT_FALSE(page()->showsUnreachableHint());
}

TEST_F(SettingsSearchWindowTest, a_hit_in_a_collapsed_card_opens_the_card_at_once) {
    search("folded");
    choose("windows.folded");
    auto* card = page()->findChild<SettingsDisclosure*>();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isExpanded());
    // One frame is enough for the content to be fully open, while the chevron is still on its way
    // 100 ms after the choice.
    clock.advance(16ms);
    EXPECT_EQ(card->contentOpening(), 1) << "the content opens with no animation of its own";
    clock.advance(84ms);
    EXPECT_TRUE(card->isChevronTurning()) << "only the chevron turns, on its own spring";
    clock.advance(800ms);
    EXPECT_TRUE(centred("windows.folded"));
    EXPECT_TRUE(lit("windows.folded"));
}

// One timeline for the hint test. Times count from its start and must be multiples of 50 up to
// 7000 for requests and mounts, because the loop compares them for equality. The hint span
// includes its start and excludes its end.
struct NavigationCase {
    const char* name;
    std::vector<std::pair<int, const char*>> requests; // ms, setting on the dock page
    int mountAt;                                       // ms when "dock.late" mounts; -1 never
    std::optional<std::pair<int, int>> hint;           // shown from, hidden at (ms)
};

// GoogleTest prints the parameter through this in its messages; without it the struct would appear
// as raw bytes.
void PrintTo(const NavigationCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsSearchWindowHintTest : public SettingsSearchWindowTest,
                                     public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(SettingsSearchWindowHintTest, a_setting_not_mounted_shows_the_hint_from_1_2_s_for_2_5_s) {
    const NavigationCase& c = GetParam();
    const auto start = clock.now();
    std::vector<int> wrong;
    for (int at = 0; at <= 7000; at += 50) {
        // Advances to an absolute time instead of adding 50, so the first round adds nothing and
        // no error can build up.
        clock.advance(start + std::chrono::milliseconds(at) - clock.now());
        // The request at 0 also opens page 2, so page() is the dock page by the time a row is
        // mounted on it.
        for (const auto& [when, id] : c.requests)
            if (when == at) settingsNavigate(view->page())(2, QString::fromLatin1(id));
        if (at == c.mountAt) page()->addRow(setting(QStringLiteral("dock.late")));
        clock.advance(0ms);
        const bool expected = c.hint && at >= c.hint->first && at < c.hint->second;
        if (page()->showsUnreachableHint() != expected) wrong.push_back(at);
        if (at == 1000) EXPECT_EQ(view->scrollTarget(), std::nullopt);
    }
    EXPECT_EQ(wrong, std::vector<int>{}) << "times (ms) where the hint was wrong";
    // dock.late is added after the closing filler, at the very end of the page, where it can be in
    // view but not centred.
    if (c.mountAt >= 0) EXPECT_TRUE(inView("dock.late"));
}

// In the second case the first hint alone would end at 1200 + 2500 = 3700 ms, but the request at
// 2000 is due its own from 3200 to 5700. The two spans overlap, so the hint stays up from 1200 to
// 5700. In the third case the row mounts before 1200, and the empty hint means that it must never
// show.
INSTANTIATE_TEST_SUITE_P(Navigation, SettingsSearchWindowHintTest,
                         ::testing::Values(NavigationCase{"never_mounts", {{0, "dock.missing"}}, -1, {{1200, 3700}}},
                                           NavigationCase{"two_requests_two_seconds_apart",
                                                          {{0, "dock.missing"}, {2000, "dock.gone"}},
                                                          -1,
                                                          {{1200, 5700}}},
                                           NavigationCase{"mounts_at_half_a_second", {{0, "dock.late"}}, 500, {}}),
                         [](const ::testing::TestParamInfo<NavigationCase>& info) {
                             // Becomes part of the test name, so case names must be unique and
                             // keep to letters, digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tunewell
