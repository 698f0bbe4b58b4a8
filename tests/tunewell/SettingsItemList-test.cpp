/*
 * Exercises a list that builds a row widget for each item and reports drags, deletions and
 * selection to its owner as offsets. The list does not reorder or remove items itself: the owner
 * answers with setItems, which keeps, builds or drops rows. A rowContent widget sits in a parent,
 * the holder, that takes the mouse and carries the row's geometry. Further fixtures cover animated
 * changes on a simulated clock and a filling list of 5,000 rows, of which those near the view are
 * built. The rest checks the heights the list estimates and remembers.
 */
#include "tunewell/SettingsItemList.h"

#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsItemIcon.h"
#include "tunewell/SettingsItemRow.h"
#include "SettingsSearchSimClock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

// One reported drag. The destination is counted in the order before the move, so taking "a" from
// the front to just behind "c" is {0} to 3 and not to 2.
struct Move {
    std::set<int> source;
    int destination;
    bool operator==(const Move&) const = default;
};

// A list of fixed-height rows that records what it reports.
class SettingsItemListTest : public ::testing::Test {
protected:
    // The reorder handler writes to moves, which is declared before the list and so exists for the
    // list's whole life.
    SettingsItemListTest()
        : list(SettingsItemListSizing::fitToRows,
               [this](const std::set<int>& source, int destination) { moves.push_back({source, destination}); },
               [](const QString& identifier) -> QWidget* {
                   auto* row = new SettingsItemRow(identifier, std::nullopt, false,
                                                   SettingsItemIcon::symbol(QStringLiteral("power"), Qt::black));
                   // A fixed height lets the tests aim at the upper or lower half of a row by a
                   // few points from its middle.
                   row->setFixedHeight(30);
                   return row;
               }) {
        list.setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        list.resize(300, 200);
        list.show();
    }

    // Presses on one row and lets go over another, as a drag does; `whileOver` runs before the release.
    void drag(int from, int to, int offsetInRow = 0, const std::function<void()>& whileOver = {}) {
        QWidget* source = list.rowContent(from)->parentWidget();
        QWidget* target = list.rowContent(to)->parentWidget();
        const QPoint start = source->rect().center();
        // The end point is over the target but expressed in the source's coordinates. Qt sends the
        // moves and the release of a drag to the widget that was pressed, so all four events go to
        // the source.
        const QPoint end = source->mapFromGlobal(target->mapToGlobal(target->rect().center() + QPoint(0, offsetInRow)));
        send(source, QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(source, QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
        send(source, QEvent::MouseMove, end, Qt::LeftButton);
        // The drop destination and the line exist during the drag alone, so a test that wants to
        // see them has to look here, before the release.
        if (whileOver) whileOver();
        send(source, QEvent::MouseButtonRelease, end, Qt::NoButton);
    }
    QWidget* holder(int offset) const { return list.rowContent(offset)->parentWidget(); }
    static void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // Carries the global position as well as the local one, both for the same point, so that a
        // handler may use either.
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    std::vector<Move> moves;
    SettingsItemList list;
};

TEST_F(SettingsItemListTest, dragging_a_row_reports_its_offset_and_the_offset_it_goes_in_front_of) {
    drag(0, 2, 8); // below the middle of "c": after it
    drag(3, 0, -8); // above the middle of "a": first
    drag(1, 1);     // back onto itself
    // Three drags but two moves: dropping a row on itself changes no order and is not reported.
    EXPECT_EQ(moves, (std::vector<Move>{{{0}, 3}, {{3}, 0}}));
    // The list itself changes nothing until the owner passes the new order.
    EXPECT_EQ(list.items(), (QStringList{"a", "b", "c", "d"}));
}

TEST_F(SettingsItemListTest, a_dragged_row_shows_where_it_will_land_and_the_line_goes_on_release) {
    // Filled in from inside the drag, because the line is gone again once drag() has returned.
    std::optional<int> shown;
    int lineY = -1;
    drag(0, 2, 8, [&] {
        shown = list.dropDestination();
        lineY = list.dropIndicator().isVisible() ? list.dropIndicator().geometry().center().y() : -1;
    });
    EXPECT_EQ(shown, 3);
    // Between "c" and "d".
    EXPECT_NEAR(lineY, holder(3)->geometry().top(), 2);
    EXPECT_FALSE(list.dropIndicator().isVisible());
    drag(3, 3, 0, [&] { shown = list.dropDestination(); });
    // No destination over the row's own place, and no move for it in the list checked at the end.
    EXPECT_EQ(shown, std::nullopt); // over its own place
    drag(1, 3, 8, [&] {
        shown = list.dropDestination();
        lineY = list.dropIndicator().geometry().center().y();
    });
    // A destination equal to the number of rows, 4, means behind the last one. There is no row
    // below it, so the line stands at the bottom of "d".
    EXPECT_EQ(shown, 4);
    EXPECT_NEAR(lineY, holder(3)->geometry().bottom(), 2); // after the last row
    EXPECT_EQ(moves, (std::vector<Move>{{{0}, 3}, {{1}, 4}}));
}

// The delete command as a table: the key, whether the owner deletes, the selection, what is reported.
struct DeleteKeyCase {
    const char* name;
    Qt::Key key;
    bool deletes;
    std::optional<QString> selected;
    std::vector<std::set<int>> reported;
};

// Joins the list fixture with the case table, so each case starts with a new list of "a" to "d".
class SettingsItemListDeleteKeyTest : public SettingsItemListTest, public ::testing::WithParamInterface<DeleteKeyCase> {};

TEST_P(SettingsItemListDeleteKeyTest, the_delete_command_removes_the_selected_row) {
    const DeleteKeyCase& c = GetParam();
    std::vector<std::set<int>> deletions;
    // With deletes false no handler is set at all, which differs from a handler that does nothing:
    // the key press then has nobody to report to.
    if (c.deletes) list.setDeleteHandler([&](const std::set<int>& offsets) { deletions.push_back(offsets); });
    list.setSelectionEnabled(true);
    list.setSelection(c.selected);
    QTest::keyClick(&list, c.key);
    EXPECT_EQ(deletions, c.reported);
}

// The offsets follow from "a" to "d": "c" is 2 and "a" is 0. A selection such as "gone", which
// names no listed item, is accepted but has no offset and so deletes nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsItemListDeleteKeyTest,
    ::testing::Values(DeleteKeyCase{"delete", Qt::Key_Delete, true, QStringLiteral("c"), {{2}}},
                      DeleteKeyCase{"backspace", Qt::Key_Backspace, true, QStringLiteral("a"), {{0}}},
                      DeleteKeyCase{"other_key", Qt::Key_X, true, QStringLiteral("a"), {}},
                      DeleteKeyCase{"no_handler", Qt::Key_Delete, false, QStringLiteral("a"), {}},
                      DeleteKeyCase{"nothing_selected", Qt::Key_Delete, true, std::nullopt, {}},
                      DeleteKeyCase{"selection_not_listed", Qt::Key_Delete, true, QStringLiteral("gone"), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsItemListTest, a_click_gives_the_list_the_delete_command) {
    std::vector<std::set<int>> deletions;
    list.setDeleteHandler([&](const std::set<int>& offsets) { deletions.push_back(offsets); });
    list.setSelectionEnabled(true);
    // A click can move the keyboard focus only inside the active window.
    list.activateWindow();
    QTest::mouseClick(holder(1), Qt::LeftButton);
    // Sends the key to whatever widget the click focused, as a real key press would go. If nothing
    // has the focus, the list itself gets it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &list, Qt::Key_Delete);
    EXPECT_EQ(deletions, (std::vector<std::set<int>>{{1}}));
}

TEST_F(SettingsItemListTest, with_a_row_key_unchanged_rows_are_kept_when_the_items_move) {
    std::map<QString, QByteArray> keys{{"a", "1"}, {"b", "1"}, {"c", "1"}, {"d", "1"}};
    // The key stands for what a row shows. A row is kept while both its identifier and its key
    // stay the same; the lambda reads the map anew, so changing an entry is enough to make that
    // row out of date.
    list.setRowKey([&keys](const QString& identifier) { return keys[identifier]; });
    list.setItems({"a", "b", "c", "d"});
    // Read after the first setItems with a key, so that the rows kept below are ones the list
    // already knows by their keys.
    const int built = list.rowBuilds();
    QWidget* c = list.rowContent(2);
    list.setItems({"c", "a", "b", "d"});
    EXPECT_EQ(list.rowBuilds(), built);
    // The same widget at a new offset: the row was moved, not built again.
    EXPECT_EQ(list.rowContent(0), c);
    keys["a"] = "2"; // "a" shows something else now
    list.setItems({"c", "a", "b", "e"});
    // Two builds: "a" because its key changed, and "e" because it is new. "c" and "b" stay, and
    // "d" goes without a build.
    EXPECT_EQ(list.rowBuilds(), built + 2);
    EXPECT_EQ(list.rowContent(0), c);
    EXPECT_EQ(static_cast<SettingsItemRow*>(list.rowContent(3))->title(), QStringLiteral("e"));
    // Without a key every row is built anew, as owners that change a row's content in place expect.
    list.setRowKey({});
    list.setItems({"c", "a", "b", "e"});
    // Four more builds for four items that did not change, on top of the two from before.
    EXPECT_EQ(list.rowBuilds(), built + 6);
}

TEST(SettingsItemListSelectionTest, the_highlight_moves_on_a_short_spring) {
    test::SettingsSearchSimClock clock;
    SettingsItemList list(SettingsItemListSizing::fitToRows, {}, [](const QString&) { return new QWidget; });
    list.setItems({QStringLiteral("a"), QStringLiteral("b")});
    list.setSelectionEnabled(true);
    list.show();
    list.setSelection(QStringLiteral("a"));
    // The selection itself has changed by now, but its highlight has hardly begun. A highlight
    // that jumped would be at 1.
    EXPECT_LT(list.selectionHighlight(QStringLiteral("a")), 0.5);
    clock.advance(std::chrono::milliseconds(40));
    const double midway = list.selectionHighlight(QStringLiteral("a"));
    EXPECT_GT(midway, 0.05);
    EXPECT_LT(midway, 1.0);
    // The exact 1.0 is reached within 600 ms of virtual time. The wait fails if the spring is
    // slower or stops short of its target.
    EXPECT_TRUE(clock.advanceUntil([&] { return list.selectionHighlight(QStringLiteral("a")) == 1.0; },
                                   std::chrono::milliseconds(600)));
    list.setSelection(QStringLiteral("b"));
    // The old highlight leaves while the new one comes, and both have to arrive at their ends.
    EXPECT_TRUE(clock.advanceUntil([&] {
        return list.selectionHighlight(QStringLiteral("a")) == 0.0 && list.selectionHighlight(QStringLiteral("b")) == 1.0;
    }, std::chrono::milliseconds(600)));
}

// Rows of 30 points on the kit's virtual clock, kept by their keys, whose changes the owner animates.
class SettingsItemListAnimationTest : public ::testing::Test {
protected:
    SettingsItemListAnimationTest()
        : list(SettingsItemListSizing::fitToRows, {}, [this](const QString& identifier) -> QWidget* {
              auto* row = new SettingsItemRow(identifier, std::nullopt, false,
                                              SettingsItemIcon::symbol(QStringLiteral("power"), Qt::black));
              row->setFixedHeight(30);
              // Keeps a pointer to the row by its identifier, so a test can still reach a row that
              // the list no longer lists.
              contents[identifier] = row;
              return row;
          }) {
        // A constant key means that no row ever counts as changed, so any build after the first
        // setItems is due to a new identifier.
        list.setRowKey([](const QString&) { return QByteArray("same"); });
        list.setItems({"a", "b", "c"});
        list.resize(300, 200);
        list.show();
        // One step of the clock after showing, so that the rows are in place before a test starts
        // a change.
        clock.advance(std::chrono::milliseconds(16));
    }
    QWidget* holder(int offset) const { return list.rowContent(offset)->parentWidget(); }
    // The rows' holders stand one under the other, 30 points each, from the list's top padding down.
    void expectRowsInPlace() const {
        for (int offset = 0; offset < list.items().size(); ++offset) {
            SCOPED_TRACE(list.items()[offset].toStdString());
            // The padding above the rows is 4, so the row at offset 2 starts at 4 + 60 = 64.
            EXPECT_EQ(holder(offset)->geometry(), QRect(0, 4 + 30 * offset, holder(offset)->width(), 30));
            EXPECT_EQ(list.rowContent(offset)->geometry(), QRect(0, 0, holder(offset)->width(), 30));
        }
        // The 8 is the padding above and below together: three rows give 98, four give 128.
        EXPECT_DOUBLE_EQ(list.rowsHeight(), 30 * list.items().size() + 8);
    }
    // Returns false when rows still move after 1.5 seconds of virtual time, so a spring that never
    // ends fails the test instead of hanging it.
    bool settled() {
        return clock.advanceUntil([&] { return !list.isAnimatingRows(); }, std::chrono::milliseconds(1500));
    }

    quayline::test::TemporarySettingsStore store;
    test::SettingsSearchSimClock clock;
    // A QPointer becomes null when its widget is destroyed, which is how the tests see that a row
    // has really gone.
    std::map<QString, QPointer<QWidget>> contents;
    // Stands last and is therefore destroyed first, while the clock, the store and the map that
    // its builder writes to still exist.
    SettingsItemList list;
};

TEST_F(SettingsItemListAnimationTest, an_inserted_row_grows_into_its_place_and_the_other_rows_stay_built) {
    const int built = list.rowBuilds();
    // Has to come before setItems: it announces that the next change of the items is to be
    // animated.
    list.animateNextChange(0.225, 0.85);
    list.setItems({"a", "x", "b", "c"});
    EXPECT_EQ(list.rowContent(1), contents["x"]) << "the new row is listed at once";
    EXPECT_LT(list.rowPresence("x"), 0.05);
    clock.advance(std::chrono::milliseconds(60));
    QCoreApplication::processEvents();
    const double midway = list.rowPresence("x");
    EXPECT_GT(midway, 0.1);
    EXPECT_LT(midway, 1.0);
    // It is as tall as it has come; its content keeps its own height inside it, and "b" has moved down with it.
    EXPECT_GT(holder(1)->height(), 2);
    EXPECT_LT(holder(1)->height(), 30);
    EXPECT_EQ(list.rowContent(1)->height(), 30);
    // QRect::bottom() is the last line inside the rectangle, so one more is the first line of the
    // next row. The rows touch without a gap even in the middle of the motion.
    EXPECT_EQ(holder(2)->geometry().top(), holder(1)->geometry().bottom() + 1);
    // Between the heights for three and four rows, 98 and 128: the total grows with the row, so
    // whatever is laid out below the list moves smoothly too.
    EXPECT_GT(list.rowsHeight(), 3 * 30 + 8);
    EXPECT_LT(list.rowsHeight(), 4 * 30 + 8);

    ASSERT_TRUE(settled());
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(list.rowPresence("x"), 1.0);
    expectRowsInPlace();
    EXPECT_EQ(list.rowBuilds(), built + 1) << "only the new row was built";
}

TEST_F(SettingsItemListAnimationTest, a_removed_row_shrinks_away_and_goes_while_the_list_already_lists_the_rest) {
    const int built = list.rowBuilds();
    // Taken before the change, as "b" has no offset afterwards and rowContent can no longer give
    // it.
    const QPointer<QWidget> b = contents["b"];
    list.animateNextChange(0.15, 0.85);
    list.setItems({"a", "c"});
    // The rows' offsets are those of the new items at once; the leaving row takes no clicks.
    EXPECT_EQ(list.rowContent(1), contents["c"]);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->parentWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The owner hears of its edit twice (the store and a profile's change): the row goes on leaving.
    list.setItems({"a", "c"});
    clock.advance(std::chrono::milliseconds(40));
    QCoreApplication::processEvents();
    // Still part way after the second, equal setItems. That call brought no animation of its own
    // and must not cut short the one that runs.
    EXPECT_GT(list.rowPresence("b"), 0.0);
    EXPECT_LT(list.rowPresence("b"), 1.0);
    EXPECT_LT(b->parentWidget()->height(), 30);
    EXPECT_EQ(b->parentWidget()->geometry().top(), holder(0)->geometry().bottom() + 1) << "it leaves from its place";

    ASSERT_TRUE(settled());
    // The row is deleted later, through a posted event. Plain processEvents() does not deliver
    // deferred deletes outside a running event loop, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(b) << "the row is gone";
    EXPECT_EQ(list.rowPresence("b"), 0.0);
    expectRowsInPlace();
    EXPECT_EQ(list.rowBuilds(), built);

    // A row that comes back while on its way out grows again where it stands: the same row, not a new one.
    list.animateNextChange(0.15, 0.85);
    list.setItems({"a"});
    const QPointer<QWidget> c = contents["c"];
    // Stops the removal of "c" part way, so the next change finds a row that is shrinking but not
    // yet deleted.
    clock.advance(std::chrono::milliseconds(30));
    list.animateNextChange(0.15, 0.85);
    list.setItems({"a", "c"});
    ASSERT_TRUE(settled());
    // The pointer was taken before the row came back, so equality shows that the leaving widget
    // was used again. The build count, still unchanged, says the same.
    EXPECT_EQ(list.rowContent(1), c.data());
    EXPECT_EQ(list.rowBuilds(), built);
    QCoreApplication::processEvents();
    expectRowsInPlace();
}

// When a change applies at once though the owner asked for an animation.
struct AtOnceCase {
    const char* name;
    double speed;                        // globalAnimationSpeed when the owner asks
    std::chrono::milliseconds waited;    // between asking and the change
    bool asked;
};

class SettingsItemListAtOnceTest : public SettingsItemListAnimationTest,
                                   public ::testing::WithParamInterface<AtOnceCase> {};

TEST_P(SettingsItemListAtOnceTest, rows_come_and_go_at_once) {
    const AtOnceCase& c = GetParam();
    quayline::SettingsStore::write(quayline::SettingsKeys::globalAnimationSpeed(), c.speed);
    if (c.asked) list.animateNextChange(0.225, 0.85);
    // A request to animate lapses when no change follows it soon: after 2000 ms the items change
    // without motion.
    clock.advance(c.waited);
    const QPointer<QWidget> b = contents["b"];
    // Takes "b" out and puts "x" in, so one change covers both a row that leaves and a row that
    // comes.
    list.setItems({"a", "c", "x"});
    // Checked before the clock moves again, so even a very short animation would be noticed.
    EXPECT_FALSE(list.isAnimatingRows());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(b);
    expectRowsInPlace();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsItemListAtOnceTest,
    ::testing::Values(AtOnceCase{"instant_speed", 4.0, std::chrono::milliseconds(0), true},
                      AtOnceCase{"not_asked", 1.0, std::chrono::milliseconds(0), false},
                      AtOnceCase{"asked_long_before", 1.0, std::chrono::milliseconds(2000), true}),
    [](const auto& info) { return std::string(info.param.name); });

// A request covers one change. The first setItems uses it up, and "y" in the second is fully there
// at once.
TEST_F(SettingsItemListAnimationTest, a_second_change_after_the_animated_one_applies_at_once) {
    list.animateNextChange(0.225, 0.85);
    list.setItems({"a", "b", "c", "x"});
    ASSERT_TRUE(settled());
    list.setItems({"a", "b", "c", "x", "y"});
    EXPECT_FALSE(list.isAnimatingRows());
    EXPECT_DOUBLE_EQ(list.rowPresence("y"), 1.0);
}

TEST_F(SettingsItemListTest, removal_reports_the_offset_of_a_listed_item_only_with_a_delete_handler) {
    std::vector<std::set<int>> deletions;
    // With no handler set the call must simply do nothing, although "b" is listed.
    list.removeItem(QStringLiteral("b"));
    EXPECT_TRUE(deletions.empty());
    list.setDeleteHandler([&](const std::set<int>& offsets) { deletions.push_back(offsets); });
    list.removeItem(QStringLiteral("c"));
    list.removeItem(QStringLiteral("gone"));
    // One entry for three calls: "b" came before the handler, "gone" is not in the list, and "c"
    // is at offset 2.
    EXPECT_EQ(deletions, (std::vector<std::set<int>>{{2}}));
}

TEST_F(SettingsItemListTest, clicks_select_only_when_selection_is_offered) {
    std::vector<std::optional<QString>> selections;
    QObject::connect(&list, &SettingsItemList::selectionChanged,
                     [&](const std::optional<QString>& identifier) { selections.push_back(identifier); });
    QTest::mouseClick(list.rowContent(1)->parentWidget(), Qt::LeftButton);
    // The same click with selection off leaves no selection and no report; the single entry at the
    // end belongs to the second click.
    EXPECT_FALSE(list.selection().has_value());
    list.setSelectionEnabled(true);
    QTest::mouseClick(list.rowContent(1)->parentWidget(), Qt::LeftButton);
    EXPECT_EQ(list.selection(), QStringLiteral("b"));
    EXPECT_EQ(selections, (std::vector<std::optional<QString>>{QStringLiteral("b")}));
}

// A filling list of 5,000 rows in a view 400 points high: the first 2,500 rows are 60 points tall, the rest 20.
class SettingsItemListManyRowsTest : public ::testing::Test {
protected:
    SettingsItemListManyRowsTest()
        : list(
              SettingsItemListSizing::fill,
              [this](const std::set<int>& source, int destination) {
                  moves.push_back({source, destination});
              },
              [](const QString& identifier) -> QWidget* {
                  auto* row = new SettingsItemRow(identifier, std::nullopt, false,
                                                  SettingsItemIcon::symbol(QStringLiteral("power"), Qt::black));
                  // Drops the "r" and reads the number: "r2499" is 60 tall, "r2500" is 20. With
                  // two heights, an estimate made from the rows at one end is wrong at the other,
                  // so the scrolling has to correct itself.
                  row->setFixedHeight(identifier.mid(1).toInt() < 2500 ? 60 : 20);
                  return row;
              }) {
        QStringList items;
        for (int i = 0; i < 5000; ++i)
            items << QStringLiteral("r%1").arg(i);
        list.setItems(items);
        list.resize(300, 400);
        list.show();
        settle();
    }
    // The offscreen loop run until nothing is left of what a change posted.
    static void settle() {
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::processEvents();
    }
    QScrollBar& bar() const { return *list.scrollArea()->verticalScrollBar(); }
    // Where the row stands in the view now; none while it is not built.
    std::optional<QRect> inView(int offset) const {
        // Null for an offset whose row is not built, so callers can tell a missing row from one
        // outside the view.
        const QWidget* content = list.rowContent(offset);
        if (!content) return std::nullopt;
        const QWidget* row = content->parentWidget();
        return QRect(row->mapTo(list.scrollArea()->viewport(), QPoint()), row->size());
    }
    // Every row of the view is built, in its place, one under the other; few others are.
    void expectViewBuilt() const {
        const QRect view = list.scrollArea()->viewport()->rect();
        std::optional<QRect> previous;
        int shown = 0;
        for (int offset = 0; offset < list.items().size(); ++offset) {
            // rowRect is in the coordinates of the scrolled content. Taking off the bar's value
            // gives the place in the view: a row at 1000 with the bar at 900 shows at 100.
            const QRect place = list.rowRect(offset).translated(0, -bar().value());
            if (!place.intersects(view)) continue;
            const std::optional<QRect> row = inView(offset);
            ASSERT_TRUE(row) << "row " << offset << " in view is not built";
            // Compares the place the list computes with the place where the widget really stands,
            // which catches rows that were not moved after a new measurement.
            EXPECT_EQ(*row, place) << offset;
            if (previous) EXPECT_EQ(row->top(), previous->bottom() + 1) << offset;
            previous = row;
            ++shown;
        }
        EXPECT_GT(shown, 0);
        // Leaves room for about one more view above and one below. With 7 rows of 60 points in
        // sight, up to 23 may be built.
        EXPECT_LE(list.builtRows(), 3 * shown + 2) << "about a screenful of rows is built";
    }

    std::vector<Move> moves;
    SettingsItemList list;
};

TEST_F(SettingsItemListManyRowsTest, only_the_rows_near_the_view_are_built_and_they_follow_the_scrolling) {
    EXPECT_LT(list.rowBuilds(), 30);
    expectViewBuilt();
    EXPECT_EQ(list.rowContent(4999), nullptr);
    // The list is as tall as all its rows: those measured, and the others as tall as the mean of those.
    EXPECT_GE(list.scrollArea()->widget()->height(), 4999 * 20);

    // To the end, and back a few lines at a time: the rows in view are built, the others let go.
    bar().setValue(bar().maximum());
    settle();
    expectViewBuilt();
    ASSERT_TRUE(inView(4999));
    // At the very end the last row stops 4 points above the bottom of the view, which is the
    // padding below the rows.
    EXPECT_EQ(inView(4999)->bottom(), list.scrollArea()->viewport()->rect().bottom() - 4);
    EXPECT_EQ(list.rowContent(0), nullptr);
    for (int step = 0; step < 30; ++step) {
        // The rows already in sight stay where they show while rows above them are measured.
        const int top = bar().value();
        int watched = -1;
        // Finds the first row that starts inside the view. A row cut off at the top is passed
        // over, as its top lies outside.
        for (int candidate = 0; candidate < list.items().size() && watched < 0; ++candidate)
            if (const std::optional<QRect> row = inView(candidate); row && row->top() >= 0) watched = candidate;
        ASSERT_GE(watched, 0);
        const QRect before = *inView(watched);
        bar().setValue(top - 150);
        settle();
        SCOPED_TRACE(step);
        ASSERT_TRUE(inView(watched));
        // Scrolling up by 150 must move the row down by exactly 150. New rows above are measured
        // in that step and replace their estimates, and the bar has to make up for the difference
        // or the row would jump.
        EXPECT_EQ(inView(watched)->top(), before.top() + 150) << "row " << watched << " jumped";
        expectViewBuilt();
    }
    EXPECT_LT(list.builtRows(), 60);
}

TEST_F(SettingsItemListManyRowsTest, rows_far_apart_are_dragged_selected_and_removed_by_their_offsets) {
    std::vector<std::set<int>> deletions;
    list.setDeleteHandler([&](const std::set<int>& offsets) { deletions.push_back(offsets); });
    list.setSelectionEnabled(true);
    // Scrolled to the middle: the rows there report their own offsets.
    bar().setValue(bar().maximum() / 2);
    settle();
    int first = -1;
    for (int offset = 0; offset < list.items().size() && first < 0; ++offset)
        if (const std::optional<QRect> row = inView(offset); row && row->top() >= 0) first = offset;
    // Makes sure the view is far from the start, so an offset counted from the first built row
    // would differ from the offset in the list.
    ASSERT_GT(first, 100);
    QWidget* source = list.rowContent(first)->parentWidget();
    QWidget* target = list.rowContent(first + 2)->parentWidget();
    const QPoint start = source->rect().center();
    // 4 points below the middle of the target lies in its lower half for both row heights, so the
    // drop goes behind first + 2, that is, to first + 3.
    const QPoint end = source->mapFromGlobal(target->mapToGlobal(target->rect().center() + QPoint(0, 4)));
    QTest::mousePress(source, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(end), source->mapToGlobal(QPointF(end)), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(source, &move);
    EXPECT_EQ(list.dropDestination(), first + 3);
    QTest::mouseRelease(source, Qt::LeftButton, {}, end);
    EXPECT_EQ(moves, (std::vector<Move>{{{first}, first + 3}}));

    QTest::mouseClick(list.rowContent(first + 1)->parentWidget(), Qt::LeftButton);
    EXPECT_EQ(list.selection(), QStringLiteral("r%1").arg(first + 1));
    // The last row is far from the view. Its offset comes from the items and needs no widget.
    list.removeItem(QStringLiteral("r4999"));
    list.deleteSelection();
    EXPECT_EQ(deletions, (std::vector<std::set<int>>{{4999}, {first + 1}}));

    // The owner passes the items back without the row: the rows below it move up in place.
    QStringList rest = list.items();
    rest.removeAt(first + 1);
    list.setItems(rest);
    settle();
    expectViewBuilt();
    // What was at first + 2 has moved up by one. The title is read from the widget, so a row left
    // over from the old order would show.
    EXPECT_EQ(static_cast<SettingsItemRow*>(list.rowContent(first + 1))->title(), QStringLiteral("r%1").arg(first + 2));
}

// Two items of one identifier (two links to one address) are two rows: scrolling to and fro leaves no row behind.
TEST(SettingsItemListRepeatedIdentifiers, scrolling_over_them_builds_no_row_it_does_not_show) {
    SettingsItemList list(SettingsItemListSizing::fill, {}, [](const QString& identifier) -> QWidget* {
        auto* row = new SettingsItemRow(identifier, std::nullopt, false,
                                        SettingsItemIcon::symbol(QStringLiteral("power"), Qt::black));
        row->setFixedHeight(20);
        return row;
    });
    QStringList items;
    // Adds each identifier twice in a row, 2000 items in all, so looking a row up by its
    // identifier alone is ambiguous.
    for (int i = 0; i < 1000; ++i)
        items << QStringLiteral("r%1").arg(i) << QStringLiteral("r%1").arg(i);
    list.setItems(items);
    list.resize(300, 400);
    list.show();
    QScrollBar& bar = *list.scrollArea()->verticalScrollBar();
    for (int pass = 0; pass < 3; ++pass)
        for (const int value : {bar.maximum() / 2, bar.maximum(), 0}) {
            bar.setValue(value);
            for (int turn = 0; turn < 4; ++turn)
                QCoreApplication::processEvents();
        }
    // Rows that were let go remain children until their deferred delete is delivered and would be
    // counted below as if they were left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the rows let go
    // findChildren searches the whole tree under the list, so a row that the list has lost track
    // of still counts here and makes the number too large.
    EXPECT_LE(int(list.findChildren<SettingsItemRow*>().size()), list.builtRows())
        << "a row of a repeated identifier was left outside the list";
    EXPECT_LT(list.builtRows(), 100);
}

TEST(SettingsItemListHeightTest, fitting_rows_estimate_unmeasured_rows_from_the_measured_ones) {
    SettingsItemList list(SettingsItemListSizing::fitToRows, {}, {});
    list.setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Rows without content report no height.
    EXPECT_DOUBLE_EQ(list.estimatedHeight(), 3 * 52 + 8);
    list.recordRowHeight(QStringLiteral("a"), 40);
    list.recordRowHeight(QStringLiteral("b"), 60);
    list.recordRowHeight(QStringLiteral("c"), 0.5);
    // The 0.5 for "c" is not taken as a measurement, so "c" gets the mean of the others, (40 + 60)
    // / 2 = 50, and the total is 158.
    EXPECT_DOUBLE_EQ(list.estimatedHeight(), 40 + 60 + 50 + 8);
    // A measured item that leaves no longer counts.
    list.setItems({QStringLiteral("b"), QStringLiteral("c")});
    // With "a" gone the mean rests on "b" alone, so "c" now counts as 60 and the total is 128. Had
    // the 40 been kept, "c" would still be 50.
    EXPECT_DOUBLE_EQ(list.estimatedHeight(), 60 + 60 + 8);

    SettingsItemList filling(SettingsItemListSizing::fill, {}, {});
    filling.setItems({QStringLiteral("a")});
    filling.recordRowHeight(QStringLiteral("a"), 40);
    // A filling list leaves the measured 40 out of this estimate and stays at 52 for the row.
    EXPECT_DOUBLE_EQ(filling.estimatedHeight(), 52 + 8);
}

// A list whose items are replaced again and again (a profile switched back and forth, a reload) keeps the heights
// of the items it lists now only.
class SettingsItemListKeptHeightsTest : public ::testing::TestWithParam<SettingsItemListSizing> {};

TEST_P(SettingsItemListKeptHeightsTest, are_of_the_listed_items_only) {
    SettingsItemList list(GetParam(), {}, [](const QString& identifier) -> QWidget* {
        auto* row = new SettingsItemRow(identifier, std::nullopt, false,
                                        SettingsItemIcon::symbol(QStringLiteral("power"), Qt::black));
        row->setFixedHeight(40);
        return row;
    });
    list.resize(300, 400);
    list.show();
    constexpr int listed = 30;
    // Every round uses new identifiers, 40 * 30 = 1200 in all, so heights that were never dropped
    // would soon exceed the 30 allowed below.
    for (int round = 0; round < 40; ++round) {
        QStringList items;
        for (int i = 0; i < listed; ++i)
            items << QStringLiteral("round%1-%2").arg(round).arg(i);
        list.setItems(items);
        QCoreApplication::processEvents();
        // Guards the upper limit after the loop, which would also hold for a list that measured
        // nothing.
        ASSERT_GT(list.keptRowHeightsForTesting(), 0u) << "the rows are measured";
    }
    EXPECT_LE(list.keptRowHeightsForTesting(), std::size_t(listed));
    list.setItems({});
    EXPECT_EQ(list.keptRowHeightsForTesting(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizings, SettingsItemListKeptHeightsTest,
                         ::testing::Values(SettingsItemListSizing::fill, SettingsItemListSizing::fitToRows),
                         [](const auto& info) { return info.param == SettingsItemListSizing::fill ? "fill" : "fit"; });

TEST(SettingsItemListHeightTest, an_empty_fitting_list_shows_only_its_add_control) {
    SettingsItemList list(SettingsItemListSizing::fitToRows, {}, {});
    auto* add = new QWidget;
    add->setFixedHeight(24);
    list.setAddControl(add);
    list.show();
    EXPECT_TRUE(add->isVisible());
    // The height is that of the add control with at most 2 points more, so an empty list does not
    // take the 8 points of padding that rows bring.
    EXPECT_LE(list.sizeHint().height(), 24 + 2);
    auto* empty = new QWidget;
    list.setEmptyState(empty);
    // Set after the list is shown and still empty, the empty state has to appear at once. The
    // first item hides it again.
    EXPECT_TRUE(empty->isVisible());
    list.setItems({QStringLiteral("a")});
    EXPECT_FALSE(empty->isVisible());
}

} // namespace
} // namespace tunewell
