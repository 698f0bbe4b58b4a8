/*
 * Feeds small catalogs to a search engine and checks what the results list and its drop-down make
 * of the hits: grouping, empty state, row contents, height, painting and hover light. The
 * fixture's search() builds an engine and a list, and type() replaces the query and moves the
 * virtual clock by the debounce so that the hits are in. The empty-state test calls setQuery()
 * directly to look at the moment before that. The drop-down tests build their own engine and root
 * window, since the overlay needs a parent with other views around it.
 */
#include "tunewell/SettingsSearchResults.h"

#include "SettingsSearchSimClock.h"
#include "tunewell/SettingsSearchField.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

using namespace std::chrono_literals;

SettingsSearchItem entry(const QString& id, const QString& title, qint64 tab, const QString& description = {},
                         std::optional<QString> section = std::nullopt) {
    SettingsSearchItem item;
    item.id = id;
    item.title = title;
    item.description = description;
    item.tab = tab;
    item.section = std::move(section);
    return item;
}

// The order here is the sidebar order that breaks ties between groups. Page 9, used by one entry
// below, is absent, so its hit has no group to go to.
const std::vector<SettingsSearchPage> pages{{1, "Dock"}, {2, "Windows"}, {3, "Folders"}};

class SettingsSearchResultsTest : public ::testing::Test {
protected:
    // Call it once in a test and use type() afterwards: the new engine replaces the old one first,
    // while an earlier list would still hold a bare pointer to it.
    void search(std::vector<SettingsSearchItem> items, const QString& query) {
        engine = std::make_unique<SettingsSearchEngine>(std::move(items));
        results = std::make_unique<SettingsSearchResults>(
            engine.get(), pages, [this](const SettingsSearchItem& item) { chosen << item.id; });
        results->resize(400, results->height());
        results->show();
        type(query);
    }
    // Replaces the whole query rather than adding letters, then waits out the debounce, so the
    // hits are there on return.
    void type(const QString& query) {
        engine->setQuery(query);
        clock.advance(SettingsSearchEngine::debounce);
    }

    test::SettingsSearchSimClock clock;
    // The list is declared after the engine it points to, so it is destroyed first; the clock
    // outlives both.
    std::unique_ptr<SettingsSearchEngine> engine;
    std::unique_ptr<SettingsSearchResults> results;
    QStringList chosen;
};

TEST_F(SettingsSearchResultsTest, groups_by_best_score_then_sidebar_order_and_leave_out_unknown_pages) {
    search({entry("f.size", "Size of folder icons", 3), entry("w.size", "Size of windows", 2),
            entry("d.magnify", "Magnified size", 1), entry("d.size", "Size", 1), entry("x.size", "Size", 9),
            entry("f.other", "Icon size", 3)},
           "size");
    // Windows and Folders tie at 10 (the engine lists the folder hit first, by title): sidebar order decides.
    EXPECT_EQ(results->groupTitles(), (QStringList{"Dock", "Windows", "Folders"}));
    EXPECT_EQ(results->shownIds(), (QStringList{"d.size", "d.magnify", "w.size", "f.size", "f.other"}));
    EXPECT_FALSE(results->showsEmptyState());
}

TEST_F(SettingsSearchResultsTest, says_when_nothing_matches_with_the_query_as_typed) {
    const auto texts = [this] {
        QStringList shown;
        for (const QLabel* label : results->findChildren<QLabel*>())
            if (!label->text().isEmpty()) shown << label->text();
        return shown;
    };
    search({entry("d.size", "Size", 1)}, "");
    // The first character and each one after it show at once, before the results follow.
    engine->setQuery(QStringLiteral(" z"));
    // The clock has not moved since setQuery(), so this state cannot come from a finished search.
    ASSERT_TRUE(results->showsEmptyState());
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("No results for “ z”"), "Try a different search term"}));
    // Lets one search finish without hits, then changes the query with the clock standing still:
    // the message must follow the query, leading and inner blanks included, and not the last
    // search.
    type(QStringLiteral(" zz "));
    engine->setQuery(QStringLiteral(" zz x"));
    EXPECT_EQ(results->height(), SettingsSearchResults::emptyStateHeight);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("No results for “ zz x”"), "Try a different search term"}));
}

TEST_F(SettingsSearchResultsTest, a_row_shows_only_what_its_entry_has_and_a_click_anywhere_chooses_it) {
    search({entry("plain", "Dock plain", 1), entry("full", "Dock full", 1, "Described", QStringLiteral("Look"))},
           "dock");
    EXPECT_EQ(results->rowTexts("plain"), QStringList{"Dock plain"});
    EXPECT_EQ(results->rowTexts("full"), (QStringList{"Dock full", "Described", "Look"}));

    QWidget* row = results->rowOf("full");
    const QPoint emptyMiddle(row->width() / 2, row->height() / 2);
    // A child widget here would mean that the point is not blank, and the click below would no
    // longer prove that the bare row reacts.
    ASSERT_EQ(row->childAt(emptyMiddle), nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, emptyMiddle);
    QTest::mouseClick(results->rowOf("plain"), Qt::LeftButton, {}, QPoint(12, 10));
    EXPECT_EQ(chosen, (QStringList{"full", "plain"}));
    EXPECT_EQ(engine->query(), "dock") << "choosing changes nothing else";
}

// A late search (the last letters typed) may land between a row's press and its release: a row whose hit stays
// listed is the same row, lit and pressed as it was, so the click still chooses it; a row whose hit left goes.
TEST_F(SettingsSearchResultsTest, a_row_whose_hit_stays_listed_keeps_its_light_and_its_press_across_new_hits) {
    search({entry("d.size", "Dock Size", 1), entry("d.small", "Dock Small", 1), entry("w.size", "Window Size", 2)},
           "s");
    QWidget* row = results->rowOf(QStringLiteral("d.size"));
    // Turns null by itself when the row is destroyed, which a bare pointer could not show.
    const QPointer<QWidget> small = results->rowOf(QStringLiteral("d.small"));
    ASSERT_TRUE(row && small);
    // Renders the row and reads one pixel close to its left edge, half way down, as a sample of
    // its background.
    const auto plate = [&] { return row->grab().toImage().pixelColor(2, row->height() / 2); };
    const QColor resting = plate();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    clock.advance(300ms);
    const QColor lit = plate();
    ASSERT_NE(lit, resting);
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(12, 10));

    for (const char* query : {"si", "size", "size"}) { // fewer hits, more letters for the same, the same query again
        type(QString::fromLatin1(query));
        // A widget given up with deleteLater() goes when this event is delivered, which
        // processEvents() outside a running event loop may leave undone. Delivering it here makes
        // the check for the vanished row meaningful.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(results->rowOf(QStringLiteral("d.size")), row) << query;
        EXPECT_EQ(plate(), lit) << query;
    }
    EXPECT_EQ(results->shownIds(), (QStringList{"d.size", "w.size"}));
    EXPECT_EQ(results->groupTitles(), (QStringList{"Dock", "Windows"}));
    EXPECT_TRUE(small.isNull()) << "the row whose hit left stayed";
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(12, 10));
    EXPECT_EQ(chosen, QStringList{"d.size"});
}

TEST_F(SettingsSearchResultsTest, grows_to_its_limit_then_scrolls_and_shrinks_again) {
    std::vector<SettingsSearchItem> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(entry(QStringLiteral("row%1").arg(i), QStringLiteral("Row %1").arg(i), 1));
    // "Row 5" is the one title of the forty that contains "row 5", since the numbers stop at 39;
    // "row" is in all of them.
    search(items, "row 5");
    const int few = results->height();
    EXPECT_FALSE(results->scrolls());
    type("row");
    EXPECT_TRUE(results->scrolls());
    EXPECT_EQ(results->height(), SettingsSearchResults::maxHeight);
    EXPECT_EQ(results->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    type("row 5");
    // The same query must give the same height again, with nothing left over from the tall list.
    EXPECT_EQ(results->height(), few);
}

TEST_F(SettingsSearchResultsTest, the_dropdown_is_a_raised_overlay_that_leaves_the_keyboard_to_the_field) {
    SettingsSearchEngine shared({entry("d.size", "Dock Size", 1)});
    QWidget root;
    root.resize(800, 600);
    auto* layout = new QVBoxLayout(&root);
    auto* field = new SettingsSearchField(&shared);
    layout->addWidget(field);
    layout->addStretch(1);
    // Lives on the stack with root as its parent. It is declared after root, so it is destroyed
    // first and leaves root's list of children before root deletes the rest.
    SettingsSearchDropdown dropdown(&shared, pages, 78, {}, &root);
    auto* later = new QWidget(&root); // a view added on top afterwards
    later->setGeometry(0, 0, 800, 600);
    later->show();
    root.show();
    root.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    field->lineEdit()->setFocus();
    EXPECT_FALSE(dropdown.isVisible());

    QTest::keyClicks(field->lineEdit(), "d");
    EXPECT_TRUE(dropdown.isVisible()) << "at once, before the search";
    EXPECT_TRUE(dropdown.results()->showsEmptyState());
    EXPECT_FALSE(dropdown.isWindow());
    // Raising a widget moves it to the end of its parent's children, so the last child is the
    // topmost one.
    EXPECT_EQ(root.children().last(), &dropdown) << "raised above the views added before it showed";
    EXPECT_EQ(dropdown.panelGeometry().topLeft(), QPoint(12, 78));
    EXPECT_EQ(dropdown.panelGeometry().width(), SettingsSearchDropdown::panelWidth);
    EXPECT_TRUE(field->lineEdit()->hasFocus());
    clock.advance(SettingsSearchEngine::debounce);
    EXPECT_EQ(dropdown.results()->shownIds(), QStringList{"d.size"});
    QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(dropdown.isVisible()) << "it fades out";
    clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(dropdown.isVisible());
}

// A page under the drop-down that counts its paints.
class CountingPage : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST_F(SettingsSearchResultsTest, new_hits_draw_again_only_the_panel_and_not_the_page_under_it) {
    std::vector<SettingsSearchItem> items;
    for (int i = 0; i < 60; ++i)
        items.push_back(entry(QStringLiteral("d.%1").arg(i), QStringLiteral("Setting %1 size").arg(i), 1));
    SettingsSearchEngine shared(std::move(items));
    QWidget root;
    root.resize(800, 700);
    auto* underPanel = new CountingPage(&root);
    // Covers x 40 to 339 and y 120 to 319, inside a panel that starts at (12, 78); the other page
    // starts at x 500.
    underPanel->setGeometry(40, 120, 300, 200);
    auto* beside = new CountingPage(&root);
    beside->setGeometry(500, 0, 300, 700);
    SettingsSearchDropdown dropdown(&shared, pages, 78, {}, &root);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    shared.setQuery(QStringLiteral("s"));
    clock.advance(std::chrono::seconds(1)); // the search, then the whole fade in
    QApplication::processEvents();
    const QRect panel = dropdown.panelGeometry();
    ASSERT_TRUE(panel.contains(underPanel->geometry())) << "the fixture's page lies under the panel";
    EXPECT_LE(dropdown.geometry().right(), panel.right() + SettingsSearchDropdown::shadowReach)
        << "no larger than the panel and its shadow";
    EXPECT_EQ(dropdown.graphicsEffect(), nullptr) << "no fade once shown";

    for (const char* query : {"se", "set", "setting 1"}) {
        // Cleared after the fade in has ended, so what is counted comes from the new hits alone.
        underPanel->paints = beside->paints = 0;
        const QStringList before = dropdown.results()->shownIds();
        shared.setQuery(QString::fromLatin1(query));
        clock.advance(SettingsSearchEngine::debounce);
        QApplication::processEvents();
        // Guards the counts below: no paints would prove little if the list had gone empty.
        ASSERT_FALSE(dropdown.results()->shownIds().isEmpty());
        EXPECT_EQ(underPanel->paints, 0) << query;
        EXPECT_EQ(beside->paints, 0) << query;
    }
}

TEST_F(SettingsSearchResultsTest, a_hit_row_lights_under_the_pointer_on_a_spring) {
    search({entry("d.size", "Dock Size", 1)}, "size");
    QWidget* row = results->rowOf(QStringLiteral("d.size"));
    ASSERT_TRUE(row);
    const auto plate = [&] { return row->grab().toImage().pixelColor(2, row->height() / 2); };
    const QColor resting = plate();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    // 30 ms catches the spring on its way; the further 300 ms let it come to rest.
    clock.advance(30ms);
    const QColor between = plate();
    clock.advance(300ms);
    const QColor lit = plate();
    EXPECT_NE(lit, resting);
    // Part of the way from the resting plate to the lit one.
    EXPECT_GT(std::abs(between.lightness() - resting.lightness()), 0);
    EXPECT_GT(std::abs(lit.lightness() - between.lightness()), 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    clock.advance(300ms);
    // Exact equality: the spring has to end on the resting colour, not near it.
    EXPECT_EQ(plate(), resting);
}

} // namespace
} // namespace tunewell
