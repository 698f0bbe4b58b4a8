// The wellness widgets' tiles drawn offscreen in a square, a wide and a tall slot, checked on their colours, and
// their panels driven through their controls.

#include "widgets/wellness/DrinkWaterViews.h"
#include "widgets/wellness/HabitTrackerViews.h"
#include "widgets/wellness/PostureViews.h"
#include "widgets/wellness/QuickNoteViews.h"
#include "widgets/wellness/StopwatchViews.h"
#include "widgets/wellness/TodoViews.h"

#include "kit/PanelSectionHeaderText.h"
#include "kit/WidgetRestingGlyph.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimNotifications.h"
#include "platform/sim/SimPasteboard.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/calendar/CalendarFamilyEventHero.h"
#include "widgets/clocks/FocusButtons.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/clocks/FocusRing.h"
#include "widgets/clocks/FocusTexts.h"
#include "widgets/framework/WidgetSwitchView.h"
#include "widgets/wellness/WellnessFace.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUuid>

#include <algorithm>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// How many pixels of the image are near `colour` (each channel within `tolerance`).
int colourCount(const QImage& image, const QColor& colour, int tolerance = 40) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The alpha test keeps out see-through pixels whose channels happen to match. The
            // whole condition is a bool, so it adds 0 or 1.
            count += c.alpha() > 200 && std::abs(c.red() - colour.red()) <= tolerance &&
                     std::abs(c.green() - colour.green()) <= tolerance &&
                     std::abs(c.blue() - colour.blue()) <= tolerance;
        }
    return count;
}

// Counts the pixels that are not exactly white, soft edges included. It means something only for
// an image that was filled with white before drawing.
int drawnCount(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) != QColor(Qt::white);
    return count;
}

// Holds what the drawing and panel tests share: a temporary settings store, a simulated desktop
// and one instance id. The same id serves the different widgets, each reaching its own store
// through its class. The settings are declared before the desktop, so they are built first and
// destroyed last.
class WellnessFacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // From here the tests move time themselves through the scheduler, which lets them check a
        // label or a day change at an exact moment.
        desktop.scheduler().takeControl();
        FocusNotifications::install(&desktop.platform());
    }
    void TearDown() override {
        // Must come before the fixture is destroyed, since the installed pointer refers to the
        // desktop member.
        FocusNotifications::install(nullptr);
        QLocale::setDefault(m_locale);
    }
    QDateTime now() const { return desktop.platform().clock().wallNow(); }
    BuiltInWidgetContext context(const BuiltInWidgetModule& module, QSizeF size, bool vertical) const {
        BuiltInWidgetContext made;
        made.size = size;
        made.isVertical = vertical;
        made.instanceId = instanceId;
        // No option values are stored here, so settings read from this context come out as their
        // defaults, such as the goal of 8 glasses.
        made.options.descriptors = module.optionDescriptors();
        // Faces and panels get the simulated clock and scheduler, the same ones the tests advance.
        made.services.clock = &desktop.platform().clock();
        made.services.scheduler = &desktop.platform().scheduler();
        return made;
    }
    // The module's face for this instance, drawn on white at twice the points; also saved to look at.
    QImage face(const BuiltInWidgetModule& module, QSizeF size, bool vertical, const QString& name) const {
        const std::unique_ptr<BuiltInWidgetFace> shown = module.dockView(context(module, size, vertical));
        // Twice the points in each direction: a 44 by 44 slot becomes 88 by 88 pixels. The pixel
        // counts in the tests refer to this doubled image.
        QImage image((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, the painter works in points, so the face is painted at `size` and
        // still fills the image.
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        QPainter painter(&image);
        shown->paint(painter, size);
        // Painting is ended explicitly, before the image is saved and returned.
        painter.end();
        // Goes to the working directory under a name made of the label and slot, such as
        // wellness-water-0-44x44.png; a later run overwrites it.
        image.save(QStringLiteral("wellness-%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
        return image;
    }
    static std::vector<std::pair<QSizeF, bool>> slots() {
        return {{{44, 44}, false}, {{120, 44}, false}, {{44, 120}, true}};
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    const QString instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);

private:
    // Captured while the fixture is built, before SetUp replaces the default locale.
    QLocale m_locale;
};

TEST_F(WellnessFacesTest, a_running_stopwatch_is_orange_in_every_slot_and_a_ready_one_is_not) {
    const StopwatchWidget module;
    // The ready faces are checked first: the store is shared by the three slots, and once started
    // it stays running for the second loop.
    for (const auto& [size, vertical] : slots())
        EXPECT_EQ(colourCount(face(module, size, vertical, "stopwatch-ready"), focusOrange()), 0);
    StopwatchState::startOrPause(*StopwatchWidget::store(instanceId), now());
    desktop.scheduler().advance(20s);
    for (const auto& [size, vertical] : slots()) {
        const QImage image = face(module, size, vertical, "stopwatch-running");
        EXPECT_GT(colourCount(image, focusOrange()), 20) << size.width() << "×" << size.height();
    }
}

TEST_F(WellnessFacesTest, the_water_glass_fills_with_the_count_and_turns_green_at_the_goal) {
    const DrinkWaterWidget module;
    DrinkWaterStore& store = *DrinkWaterWidget::store(instanceId);
    for (const auto& [size, vertical] : slots()) {
        // Clears the full day that the previous slot left in the store.
        store.setValue({});
        // The empty glass may already show some blue, so its count is a baseline to compare with
        // and is not expected to be zero.
        const int empty = colourCount(face(module, size, vertical, "water-0"), waterBlue(), 60);
        DrinkWaterState half;
        // Four of the default goal of eight glasses, entered under today's local date, the day the
        // face looks up.
        half.days[dayKeyString(now().toLocalTime().date())] = 4;
        store.setValue(half);
        const QImage halfImage = face(module, size, vertical, "water-half");
        const int halfBlue = colourCount(halfImage, waterBlue(), 60);
        DrinkWaterState full;
        full.days[dayKeyString(now().toLocalTime().date())] = 8;
        store.setValue(full);
        const QImage fullImage = face(module, size, vertical, "water-goal");
        const int fullBlue = colourCount(fullImage, waterBlue(), 60);
        EXPECT_LT(empty, halfBlue) << size.width() << "×" << size.height();
        EXPECT_LT(halfBlue, fullBlue) << size.width() << "×" << size.height();
        EXPECT_EQ(colourCount(halfImage, focusGreen(), 30), 0);
        EXPECT_GT(colourCount(fullImage, focusGreen(), 30), 5) << "the count turns green at the goal";
    }
}

TEST_F(WellnessFacesTest, the_note_tile_is_yellow_only_with_a_note_and_the_list_tile_shows_its_ring) {
    const QuickNoteWidget note;
    for (const auto& [size, vertical] : slots())
        EXPECT_EQ(colourCount(face(note, size, vertical, "note-blank"), noteYellow()), 0);
    QuickNoteWidget::store(instanceId)->setValue(QStringLiteral("Buy milk\nCall Bob"));
    for (const auto& [size, vertical] : slots())
        EXPECT_GT(colourCount(face(note, size, vertical, "note-written"), noteYellow()), 10);

    const TodoWidget todo;
    // An empty list still has to draw something, so any pixel that is not white counts, whatever
    // its colour.
    for (const auto& [size, vertical] : slots())
        EXPECT_GT(drawnCount(face(todo, size, vertical, "todo-empty")), 50);
    TodoWidget::add(*TodoWidget::store(instanceId), QStringLiteral("Milk"), now());
    for (const auto& [size, vertical] : slots())
        EXPECT_EQ(colourCount(face(todo, size, vertical, "todo-open"), focusGreen(), 30), 0);
    // The copied list lives until the call ends, so the id passed in stays valid while toggle()
    // changes the store's own list.
    TodoWidget::toggle(*TodoWidget::store(instanceId), TodoList(TodoWidget::store(instanceId)->value())[0].id);
    // The single item is done, so the fraction is 1 and the ring closes.
    for (const auto& [size, vertical] : slots())
        EXPECT_GT(colourCount(face(todo, size, vertical, "todo-done"), focusGreen(), 30), 20) << "the full green ring";
}

TEST_F(WellnessFacesTest, habits_ticked_today_show_green_and_the_break_reminder_its_kind_colour) {
    const HabitTrackerWidget habits;
    for (const auto& [size, vertical] : slots())
        EXPECT_EQ(colourCount(face(habits, size, vertical, "habits-none"), focusGreen(), 30), 0);
    // "Read" has to be one of the default habits for this to show, as the context stores no habits
    // of its own.
    HabitTrackerWidget::toggle(QStringLiteral("Read"), now().toLocalTime().date(),
                               *HabitTrackerWidget::store(instanceId));
    for (const auto& [size, vertical] : slots())
        EXPECT_GT(colourCount(face(habits, size, vertical, "habits-one"), focusGreen(), 30), 10);

    const PostureWidget posture;
    // Starts the reminder's schedule, so that the face has a coming reminder whose kind it can
    // colour.
    PostureWidget::restart(*PostureWidget::store(instanceId), PostureSettings::of(context(posture, {44, 44}, false)),
                           now());
    for (const auto& [size, vertical] : slots())
        EXPECT_GT(
            colourCount(face(posture, size, vertical, "posture"), postureKindColour(PostureReminderKind::posture)), 20);
}

TEST_F(WellnessFacesTest, the_note_panel_saves_each_keystroke_copies_the_exact_text_and_deletes) {
    QuickNoteStore& store = *QuickNoteWidget::store(instanceId);
    QuickNotePanel panel(QuickNoteWidget::store(instanceId), context(QuickNoteWidget(), {44, 44}, false).services);
    EXPECT_FALSE(panel.copyButton()->isEnabled());
    EXPECT_EQ(panel.countText(), QStringLiteral("0 characters"));
    int changes = 0;
    QObject::connect(&store, &WidgetStateStoreBase::valueChanged, [&] { ++changes; });
    // Four keys here and Return below make the five changes; the two trailing spaces count and are
    // stored as typed.
    QTest::keyClicks(panel.editor(), QStringLiteral("Hi  "));
    QTest::keyClick(panel.editor(), Qt::Key_Return);
    EXPECT_EQ(changes, 5) << "one assignment per keystroke";
    EXPECT_EQ(store.value(), QStringLiteral("Hi  \n"));
    EXPECT_EQ(panel.countText(), QStringLiteral("5 characters"));
    panel.copy();
    EXPECT_EQ(desktop.pasteboard().text(), QStringLiteral("Hi  \n")) << "the whole note, untrimmed";
    EXPECT_EQ(panel.copyButton()->text(), QStringLiteral("Copied"));
    desktop.scheduler().advance(1s);
    // The second copy comes 1 s after the first and does not put off the label's return: 600 ms
    // later, at 1.6 s, it reads "Copy" again. Had the wait restarted, it would last until 2.5 s.
    panel.copy();
    desktop.scheduler().advance(600ms);
    EXPECT_EQ(panel.copyButton()->text(), QStringLiteral("Copy")) << "1.5 s after the first click";
    panel.deleteButton()->click();
    // Deleting has to clear the store and the editor together, or the next keystroke would bring
    // the old text back.
    EXPECT_TRUE(store.value().isEmpty());
    EXPECT_TRUE(panel.editor()->toPlainText().isEmpty());
    EXPECT_FALSE(panel.deleteButton()->isEnabled());
}

TEST_F(WellnessFacesTest, the_todo_panel_adds_trimmed_titles_and_refuses_blank_ones) {
    TodoPanel panel(TodoWidget::store(instanceId));
    QLineEdit* field = panel.content()->field();
    field->setText(QStringLiteral("   "));
    // A title of spaces alone adds no item and leaves the field as it is; an accepted title clears
    // it.
    panel.content()->submit();
    EXPECT_TRUE(TodoWidget::store(instanceId)->value().empty());
    EXPECT_EQ(field->text(), QStringLiteral("   ")) << "the field keeps what was typed";
    field->setText(QStringLiteral("  Milk  "));
    panel.content()->submit();
    ASSERT_EQ(TodoWidget::store(instanceId)->value().size(), 1u);
    EXPECT_EQ(TodoWidget::store(instanceId)->value()[0].title, QStringLiteral("Milk"));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(panel.content()->rows()->rowCount(), 1);
    // The panel is never shown in this test, so isVisible() would be false for all its children.
    // isVisibleTo() tells whether the button would appear if the panel did.
    EXPECT_FALSE(panel.content()->clearButton()->isVisibleTo(&panel));
    TodoWidget::toggle(*TodoWidget::store(instanceId), TodoList(TodoWidget::store(instanceId)->value())[0].id);
    EXPECT_TRUE(panel.content()->clearButton()->isVisibleTo(&panel));
    panel.content()->clearButton()->click();
    EXPECT_TRUE(TodoWidget::store(instanceId)->value().empty());
}

// The dock asks for a panel also only to learn whether there is one: the list panels make nothing until they show.
// Shown with 5,000 rows they hold the widgets they hold with ten, the rows drawn in one view, and a click on a row
// scrolled far down ticks that row.
TEST_F(WellnessFacesTest, the_list_panels_build_when_shown_and_draw_any_number_of_rows_in_one_view) {
    // Fills the store with open items and returns the same list, so that ids can be looked up by
    // index after the store has changed.
    const auto todos = [&](int count) {
        TodoList items;
        for (int i = 0; i < count; ++i)
            items.push_back({QUuid::createUuid(), QStringLiteral("Item %1").arg(i), false, now()});
        TodoWidget::store(instanceId)->setValue(items);
        return items;
    };
    const TodoWidget todoModule;
    EXPECT_TRUE(todoModule.hasPanel(context(todoModule, {44, 44}, false)));
    // Makes a panel, checks that it has no child widgets until show(), and hands it over built.
    // The checks run at each use, for ten rows as well as for 5,000.
    const auto shownTodoPanel = [&] {
        auto panel = std::unique_ptr<QWidget>(todoModule.panelView(context(todoModule, {44, 44}, false), {}));
        auto& todo = dynamic_cast<TodoPanel&>(*panel);
        EXPECT_FALSE(todo.isBuilt());
        EXPECT_TRUE(panel->findChildren<QWidget*>().isEmpty()) << "made before it shows";
        panel->show();
        EXPECT_TRUE(todo.isBuilt());
        return panel;
    };
    todos(10);
    // This panel is a temporary and is gone at the end of the statement; just its widget count is
    // kept for the comparison.
    const qsizetype tenRows = shownTodoPanel()->findChildren<QWidget*>().size();
    const TodoList many = todos(5000);
    std::unique_ptr<QWidget> panel = shownTodoPanel();
    TodoPanelContent& content = *dynamic_cast<TodoPanel&>(*panel).content();
    EXPECT_EQ(panel->findChildren<QWidget*>().size(), tenRows);
    ASSERT_EQ(content.rows()->rowCount(), 5000);
    EXPECT_LE(content.height(), 600) << "the list scrolls within its bound";

    auto* scroll = content.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    TodoRowsView& rows = *content.rows();
    scroll->ensureVisible(0, rows.rowRect(4000).center().y(), 0, 0);
    // Lets pending layout and scroll events run before positions are taken for the click.
    QApplication::processEvents();
    const QPoint tick = rows.tickRect(4000).center();
    QTest::mouseClick(&rows, Qt::LeftButton, {}, tick);
    // All items are open at this point, so the displayed row 4000 is also the stored index 4000.
    ASSERT_TRUE(TodoWidget::store(instanceId)->value()[4000].done) << "the row under the click";
    EXPECT_EQ(TodoWidget::doneCount(TodoWidget::store(instanceId)->value()), 1);
    // The done row moves to the end; the row now under the pointer is the next one.
    EXPECT_EQ(rows.rowCount(), 5000);
    // Row 4000 now shows Item 4001, since Item 4000 went to the end when it was ticked. The delete
    // therefore has to remove many[4001].
    QTest::mouseClick(&rows, Qt::LeftButton, {}, rows.deleteRect(4000).center());
    ASSERT_EQ(TodoWidget::store(instanceId)->value().size(), 4999u);
    EXPECT_FALSE(std::any_of(TodoWidget::store(instanceId)->value().begin(),
                             TodoWidget::store(instanceId)->value().end(),
                             [&](const QuickTodoItem& item) { return item.id == many[4001].id; }));
    // From the keyboard: Down moves to the next row, Space ticks it.
    rows.setFocus();
    QTest::keyClick(&rows, Qt::Key_Down);
    QTest::keyClick(&rows, Qt::Key_Space);
    // A second done item shows that Space reached another open row and did not untick the first.
    EXPECT_EQ(TodoWidget::doneCount(TodoWidget::store(instanceId)->value()), 2);

    // The habit tracker's panel, with 5,000 habits.
    QStringList names;
    for (int i = 0; i < 5000; ++i)
        names << QStringLiteral("Habit %1").arg(i);
    const HabitTrackerWidget habitModule;
    BuiltInWidgetContext habitContext = context(habitModule, {44, 44}, false);
    // Stored under the option's key, the names take the place of the default habits.
    habitContext.options.stored[QStringLiteral("habits")] = WidgetOptionValue::fromStrings(names);
    ASSERT_EQ(HabitTrackerWidget::habits(habitContext.options).size(), 5000);
    auto habitPanel = std::unique_ptr<QWidget>(habitModule.panelView(habitContext, {}));
    auto& habits = dynamic_cast<HabitTrackerPanel&>(*habitPanel);
    EXPECT_FALSE(habits.isBuilt());
    EXPECT_TRUE(habitPanel->findChildren<QWidget*>().isEmpty());
    habitPanel->show();
    ASSERT_TRUE(habits.isBuilt());
    HabitTrackerPanelContent& habitContent = *habits.content();
    EXPECT_EQ(habitContent.rowCount(), 5000);
    // A fixed bound far below the number of rows, so one widget per habit would fail here at once.
    EXPECT_LE(habitPanel->findChildren<QWidget*>().size(), 40);
    EXPECT_LE(habitContent.height(), 600);
    auto* habitScroll = habitContent.findChild<QScrollArea*>();
    ASSERT_NE(habitScroll, nullptr);
    QWidget* habitRows = habitContent.rowsView();
    // rowRect() answers in the content's coordinates, while the click goes to the rows view.
    // Subtracting the view's origin within the content converts one into the other.
    const QRect row = habitContent.rowRect(3000).translated(-habitRows->mapTo(&habitContent, QPoint()));
    ASSERT_FALSE(row.isEmpty());
    habitScroll->ensureVisible(0, row.center().y(), 0, 0);
    QApplication::processEvents();
    // 8 points from the left edge lies on the habit itself, away from the history squares at the
    // right.
    QTest::mouseClick(habitRows, Qt::LeftButton, {}, QPoint(8, row.center().y()));
    const QDate today = now().toLocalTime().date();
    EXPECT_TRUE(HabitTrackerWidget::isDone(QStringLiteral("Habit 3000"), today,
                                           HabitTrackerWidget::store(instanceId)->value()));
    // Counting over all the names shows that no neighbouring row was ticked along with it.
    EXPECT_EQ(HabitTrackerWidget::doneCount(names, today, HabitTrackerWidget::store(instanceId)->value()), 1);
    // The squares of the history take no click.
    QTest::mouseClick(habitRows, Qt::LeftButton, {}, QPoint(habitRows->width() - 60, row.center().y()));
    EXPECT_EQ(HabitTrackerWidget::doneCount(names, today, HabitTrackerWidget::store(instanceId)->value()), 1);
}

// A shown to-do panel over `count` open items "Item 0" …, its window active.
class TodoPanelTest : public WellnessFacesTest {
protected:
    // Fills the store before the panel is made, then shows it and waits until its window is
    // active, which the keyboard tests need for focus. The returned content belongs to `panel`, so
    // a second call would leave the earlier reference dangling. The check is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value.
    TodoPanelContent& shown(int count) {
        TodoList items;
        for (int i = 0; i < count; ++i)
            items.push_back({QUuid::createUuid(), QStringLiteral("Item %1").arg(i), false, now()});
        TodoWidget::store(instanceId)->setValue(items);
        panel = std::make_unique<TodoPanel>(TodoWidget::store(instanceId));
        panel->show();
        panel->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(panel.get()));
        return *panel->content();
    }
    // Returns a copy, which a later change to the store does not touch.
    TodoList stored() const { return TodoWidget::store(instanceId)->value(); }

    // A member of the derived fixture, so it is destroyed before the desktop and settings of the
    // base class.
    std::unique_ptr<TodoPanel> panel;
};

// Each painted row is an element of its own for assistive technology: named after its to-do or habit, checkable,
// with Delete for to-dos; the row the arrows move to is reported as focused.
TEST_F(TodoPanelTest, the_list_rows_are_named_checkable_elements_and_report_the_focused_row) {
    TodoRowsView& rows = *shown(3).rows();
    // The last item is ticked, so it stays at row 2 and the names below still follow the numbers.
    TodoWidget::toggle(*TodoWidget::store(instanceId), stored()[2].id);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&rows);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("Item 0"));
    EXPECT_EQ(list->child(2)->text(QAccessible::Name), QStringLiteral("Item 2"));
    EXPECT_TRUE(list->child(0)->state().checkable);
    EXPECT_FALSE(list->child(0)->state().checked);
    EXPECT_TRUE(list->child(2)->state().checked) << "the done item";
    EXPECT_EQ(list->indexOfChild(list->child(1)), 1);
    // childAt() takes screen coordinates, hence the mapping. The result is compared as a pointer,
    // so asking twice for the same row has to give the same element.
    EXPECT_EQ(
        list->childAt(rows.mapToGlobal(rows.tickRect(1).center()).x(), rows.mapToGlobal(rows.tickRect(1).center()).y()),
        list->child(1));

    QAccessibleActionInterface* actions = list->child(1)->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QStringLiteral("Delete")));
    // Acts through the element alone, with no mouse or key, and still has to reach the store.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(stored()[1].done);
    // Item 1 is listed after the open ones now.
    EXPECT_TRUE(list->child(2)->state().checked);
    // Item 0 is the one open item left and stands first; deleting it leaves Items 1 and 2, both
    // done.
    list->child(0)->actionInterface()->doAction(QStringLiteral("Delete"));
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_EQ(list->childCount(), 2);

    // Offscreen there is no accessibility bridge to take the focus events; the focus is read from the elements.
    rows.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(rows.hasFocus());
    // Taking focus makes the first row the focused one, without an arrow key.
    EXPECT_TRUE(list->child(0)->state().focused);
    QTest::keyClick(&rows, Qt::Key_Down);
    EXPECT_FALSE(list->child(0)->state().focused);
    EXPECT_TRUE(list->child(1)->state().focused);
    // The list's own answer has to agree with the state of its rows, again as the same element.
    EXPECT_EQ(list->focusChild(), list->child(1));

    // The habits' rows: named, ticked through their element, no Delete.
    const HabitTrackerWidget habitModule;
    BuiltInWidgetContext habitContext = context(habitModule, {44, 44}, false);
    // Two habits are enough to show that the second element acts on its own name.
    habitContext.options.stored[QStringLiteral("habits")] =
        WidgetOptionValue::fromStrings({QStringLiteral("Read"), QStringLiteral("Walk")});
    auto habitPanel = std::unique_ptr<QWidget>(habitModule.panelView(habitContext, {}));
    habitPanel->show();
    HabitTrackerPanelContent& habits = *dynamic_cast<HabitTrackerPanel&>(*habitPanel).content();
    QAccessibleInterface* habitList = QAccessible::queryAccessibleInterface(habits.rowsView());
    ASSERT_NE(habitList, nullptr);
    ASSERT_EQ(habitList->childCount(), 2);
    EXPECT_EQ(habitList->child(1)->text(QAccessible::Name), QStringLiteral("Walk"));
    EXPECT_FALSE(habitList->child(1)->state().checked);
    EXPECT_FALSE(habitList->child(1)->actionInterface()->actionNames().contains(QStringLiteral("Delete")));
    habitList->child(1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(HabitTrackerWidget::isDone(QStringLiteral("Walk"), now().toLocalTime().date(),
                                           HabitTrackerWidget::store(instanceId)->value()));
    // The element reads its state anew: it was unchecked a few lines up and follows the store
    // after the toggle.
    EXPECT_TRUE(habitList->child(1)->state().checked);
}

// A tick, a delete or an add changes the rows in place: the list stays scrolled where it was, and the row under
// the pointer is the next one.
TEST_F(TodoPanelTest, the_list_keeps_its_scroll_position_when_a_row_is_ticked_deleted_or_added) {
    TodoPanelContent& content = shown(40);
    TodoRowsView& rows = *content.rows();
    CalendarFamilyBoundedList* list = content.list();
    ASSERT_NE(list, nullptr);
    QScrollArea* scroll = list->scrollArea();
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(rows.rowRect(20).top());
    QApplication::processEvents();
    // Read back from the bar, which limits what it is given to its range; the later checks compare
    // with the position really reached.
    const int scrolled = scroll->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    const QPoint tick = rows.tickRect(22).center();
    // Makes sure the click lands on a row that can be seen, as it would with a real pointer.
    ASSERT_TRUE(scroll->viewport()->rect().contains(rows.mapTo(scroll->viewport(), tick))) << "the point shows";

    QTest::mouseClick(&rows, Qt::LeftButton, {}, tick);
    ASSERT_TRUE(stored()[22].done);
    QApplication::processEvents();
    // The same list object as before the tick: rebuilding it would be the simplest way to lose the
    // scroll position.
    EXPECT_EQ(content.list(), list);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
    // Item 22 moved to the end, so the rows after it each went up by one.
    EXPECT_EQ(rows.rowTitle(22), QStringLiteral("Item 23")) << "the row now under the pointer";
    // The header is updated along with the rows: 40 items with one done leave 39.
    const auto headers = content.findChildren<PanelSectionHeaderText*>();
    EXPECT_TRUE(std::any_of(headers.begin(), headers.end(),
                            [](const PanelSectionHeaderText* header) { return header->title() == "39 left"; }));

    // Deletes Item 23, which brings Item 24 up to row 22.
    QTest::mouseClick(&rows, Qt::LeftButton, {}, rows.deleteRect(22).center());
    ASSERT_EQ(stored().size(), 39u);
    QApplication::processEvents();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(rows.rowTitle(22), QStringLiteral("Item 24"));

    content.field()->setText(QStringLiteral("Bread"));
    content.submit();
    // 39 items plus the new one. Bread is open and the newest, so it is listed after the other
    // open items and before the done one, far below row 22, which keeps its title.
    ASSERT_EQ(stored().size(), 40u);
    QApplication::processEvents();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(rows.rowTitle(22), QStringLiteral("Item 24"));
}

// The keyboard: Tab from the field goes straight to the rows (the scroll area is no stop), and after a Delete or a
// tick that moves its row away the current row stays at its place in the list, in sight.
TEST_F(TodoPanelTest, the_keyboard_reaches_the_rows_with_tab_and_stays_in_place_after_delete_and_tick) {
    TodoPanelContent& content = shown(30);
    TodoRowsView& rows = *content.rows();
    content.field()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(content.field()->hasFocus());
    QTest::keyClick(content.field(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &rows);
    // Item 0 goes to the end, while the current row stays 0 and now shows Item 1.
    QTest::keyClick(&rows, Qt::Key_Space);
    EXPECT_TRUE(stored()[0].done) << "the first row";

    // Twenty steps from row 0 end at row 20, which also shows that the tick did not take the
    // current row along to the end.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&rows, Qt::Key_Down);
    ASSERT_EQ(rows.currentRow(), 20);
    // Taken before the delete: the title one row below is the one that has to move up into row 20.
    const QString twentyFirst = rows.rowTitle(21);
    QTest::keyClick(&rows, Qt::Key_Delete);
    ASSERT_EQ(stored().size(), 29u);
    EXPECT_EQ(rows.currentRow(), 20);
    EXPECT_EQ(rows.rowTitle(20), twentyFirst);
    QApplication::processEvents();
    // The whole row has to lie within the visible part of the view, not merely touch it.
    EXPECT_TRUE(rows.visibleRegion().boundingRect().contains(rows.rowRect(20))) << "the current row shows";
    QTest::keyClick(&rows, Qt::Key_Space);
    // Item 0 and the item just ticked at row 20.
    EXPECT_EQ(TodoWidget::doneCount(stored()), 2);
    EXPECT_EQ(rows.currentRow(), 20) << "not the ticked item's new place at the end";
    EXPECT_TRUE(rows.visibleRegion().boundingRect().contains(rows.rowRect(20)));
}

// The add symbol is drawn in the accent colour.
TEST_F(TodoPanelTest, the_add_symbol_is_in_the_accent_colour) {
    QPalette accent = QApplication::palette();
    const QColor magenta(230, 0, 200);
    accent.setColor(QPalette::Highlight, magenta);
    // Set before the panel is made, so the symbol is created and drawn under the magenta
    // highlight.
    QApplication::setPalette(accent);
    TodoPanelContent& content = shown(1);
    WidgetSymbolView* plus = nullptr;
    // Looks through all child widgets for the symbol view by its symbol name; the loop variable
    // `symbol` is null for other kinds of widget.
    for (QWidget* child : content.findChildren<QWidget*>())
        if (auto* symbol = dynamic_cast<WidgetSymbolView*>(child); symbol && symbol->name() == "plus.circle.fill")
            plus = symbol;
    ASSERT_NE(plus, nullptr);
    const QImage image = plus->grab().toImage();
    // More than an eighth of the symbol's pixels have to match, so a few tinted edge pixels would
    // not pass.
    EXPECT_GT(colourCount(image, magenta, 40), image.width() * image.height() / 8);
}

// Only the rows of the area to paint are drawn: none for an area below the last.
TEST_F(TodoPanelTest, an_area_below_the_last_row_paints_no_row) {
    TodoRowsView& rows = *shown(5).rows();
    // QRect::bottom() is the last pixel line inside the row, so one more is the first line below
    // all five rows.
    const int bottom = rows.rowRect(4).bottom() + 1;
    // A view of its own outside the panel, so it can be made taller than its rows and painted by
    // area.
    TodoRowsView loose(TodoPanelActions{});
    loose.setItems(stored());
    loose.resize(rows.width(), bottom + 200);
    QImage image(loose.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The area starts 50 points below the last row and ends at 150, inside the 200 points of empty
    // space that resize() added.
    loose.render(&image, QPoint(), QRegion(0, bottom + 50, loose.width(), 100));
    EXPECT_EQ(loose.paintedRows(), 0);
    // The area is exactly the second row, so its neighbours must not be drawn for merely bordering
    // on it.
    loose.render(&image, QPoint(), QRegion(loose.rowRect(1)));
    EXPECT_EQ(loose.paintedRows(), 1);
}

// A stored title or note of a million characters: only a bounded prefix is measured and laid out.
TEST_F(TodoPanelTest, a_title_or_note_of_a_million_characters_lays_out_only_a_bounded_prefix) {
    QString huge;
    huge.reserve(1'000'000);
    // Each pass adds five characters, so 200,000 passes reach the million exactly. The spaces give
    // the layout places to break lines.
    while (huge.size() < 1'000'000)
        huge += QStringLiteral("word ");
    TodoWidget::store(instanceId)->setValue(TodoList{{QUuid::createUuid(), huge, false, now()}});
    QuickNoteWidget::store(instanceId)->setValue(huge);
    const TodoWidget todo;
    const QuickNoteWidget note;
    for (const auto& [size, vertical] : slots()) {
        EXPECT_GT(drawnCount(face(todo, size, vertical, "todo-huge")), 20);
        // Read straight after the to-do face is drawn, and again after the note's, so that each
        // length belongs to the face just painted.
        EXPECT_LE(lastShownTextLength(), 10'000);
        EXPECT_GT(colourCount(face(note, size, vertical, "note-huge"), noteYellow()), 10);
        EXPECT_LE(lastShownTextLength(), 10'000);
    }
    TodoRowsView rows(TodoPanelActions{});
    rows.setItems(TodoList{{QUuid::createUuid(), huge, false, now()}});
    ASSERT_EQ(rows.rowCount(), 1);
    // The row keeps exactly the limit's worth of the title, and the full text stays in the item.
    EXPECT_EQ(rows.rowTitle(0).size(), TodoRowsView::shownTitleLimit);
    rows.resize(300, rows.heightForWidth(300));
    // The height the view asks for at this width is that of its single row, which a long title
    // must not stretch beyond its line limit.
    EXPECT_EQ(rows.rowRect(0).height(), rows.height()) << "two lines at most";
    QImage image(rows.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    rows.render(&image);
    EXPECT_EQ(rows.paintedRows(), 1);
    EXPECT_GT(drawnCount(image), 100);
}

TEST_F(WellnessFacesTest, the_stopwatch_and_water_panels_enable_their_buttons_by_the_state) {
    // Neither panel is shown here; content() is used directly, and the buttons are clicked through
    // their own click().
    StopwatchPanel stopwatch(StopwatchWidget::store(instanceId), context(StopwatchWidget(), {44, 44}, false).services);
    EXPECT_FALSE(stopwatch.content()->resetButton()->isEnabled());
    EXPECT_FALSE(stopwatch.content()->lapButton()->isEnabled());
    EXPECT_EQ(stopwatch.content()->largeTimeText(), QStringLiteral("0:00.00"));
    EXPECT_FALSE(stopwatch.content()->showsLaps());
    stopwatch.content()->toggleButton()->click();
    EXPECT_EQ(stopwatch.content()->toggleButton()->text(), QStringLiteral("Pause"));
    EXPECT_TRUE(stopwatch.content()->lapButton()->isEnabled());
    // No lap is stored yet. The running one is listed as Lap 1 as soon as the stopwatch starts.
    ASSERT_EQ(stopwatch.content()->lapRows().size(), 1u) << "the lap in progress alone";
    EXPECT_EQ(stopwatch.content()->lapRows()[0].number, QStringLiteral("Lap 1"));

    const DrinkWaterWidget water;
    DrinkWaterPanel panel(DrinkWaterWidget::store(instanceId), DrinkWaterSettings::of(context(water, {44, 44}, false)));
    EXPECT_FALSE(panel.content()->removeButton()->isEnabled());
    // With no glasses counted there is nothing to reset, so the button is hidden, while the remove
    // button is merely disabled.
    EXPECT_FALSE(panel.content()->resetButton()->isVisibleTo(&panel));
    EXPECT_EQ(panel.content()->countText(), QStringLiteral("0 of 8"));
    panel.content()->addButton()->click();
    EXPECT_EQ(panel.content()->countText(), QStringLiteral("1 of 8"));
    EXPECT_TRUE(panel.content()->removeButton()->isEnabled());
    EXPECT_TRUE(panel.content()->resetButton()->isVisibleTo(&panel));
    // The interval and the hours come from the default settings, since the context stores no
    // options.
    EXPECT_EQ(panel.content()->reminderText(), QStringLiteral("Reminders every 60 min, 9 AM to 9 PM"));
}

TEST_F(WellnessFacesTest, the_break_reminder_switch_pauses_for_an_hour_and_turning_it_off_restarts) {
    const PostureWidget module;
    const PostureSettings settings = PostureSettings::of(context(module, {44, 44}, false));
    PosturePanel panel(PostureWidget::store(instanceId), settings, context(module, {44, 44}, false).services);
    // Gives the reminder a schedule before the switch is used; the panel was made earlier and has
    // to follow the change in the store.
    PostureWidget::restart(*PostureWidget::store(instanceId), settings, now());
    EXPECT_FALSE(panel.content()->pauseSwitch()->isOn());
    panel.content()->pauseSwitch()->click();
    const PostureState paused = PostureWidget::store(instanceId)->value();
    ASSERT_TRUE(paused.pausedUntil);
    // Simulated time stands still between the click and this line, so the difference is exactly
    // one hour.
    EXPECT_EQ(now().secsTo(*paused.pausedUntil), 3600);
    EXPECT_TRUE(panel.content()->pauseSwitch()->isOn());
    EXPECT_TRUE(panel.content()->statusText().startsWith(QStringLiteral("Paused until ")));
    panel.content()->pauseSwitch()->click();
    EXPECT_FALSE(PostureWidget::store(instanceId)->value().pausedUntil);
    // Takes what follows the first comma of the status. Switching the pause off starts a full
    // default interval of 30 minutes from now.
    EXPECT_EQ(panel.content()->statusText().section(u',', 1).trimmed(), QStringLiteral("in 30m"));
}

TEST_F(WellnessFacesTest, the_water_and_habit_tiles_move_to_the_new_day_at_midnight_and_after_a_sleep_across_it) {
    const QDate first(2026, 3, 7);
    // One minute before midnight in local time, the time zone in which the widgets decide what
    // today is.
    desktop.scheduler().time().setWallNow(QDateTime(first, QTime(23, 59)));
    DrinkWaterState water;
    water.days[dayKeyString(first)] = 3;
    DrinkWaterWidget::store(instanceId)->setValue(water);
    HabitTrackerWidget::toggle(QStringLiteral("Read"), first, *HabitTrackerWidget::store(instanceId));
    const DrinkWaterWidget waterModule;
    const HabitTrackerWidget habitModule;
    auto waterFace = waterModule.dockView(context(waterModule, {44, 44}, false));
    auto habitFace = habitModule.dockView(context(habitModule, {44, 44}, false));
    // The cast to a reference throws if the module returns another kind of face, so the test
    // cannot go on with a wrong view.
    auto& waterView = dynamic_cast<DrinkWaterLiveView&>(*waterFace);
    auto& habitView = dynamic_cast<HabitTrackerLiveView&>(*habitFace);
    EXPECT_EQ(waterView.view().count, 3);
    EXPECT_EQ(HabitTrackerWidget::doneCount(habitView.view().habits, habitView.day(), habitView.view().state), 1);
    int repaints = 0;
    QObject::connect(waterFace.get(), &BuiltInWidgetFace::repaintRequested, [&] { ++repaints; });
    // Arrives exactly at midnight, and both faces have to change day on their own, without any
    // change to their stores.
    desktop.scheduler().advance(60s);
    EXPECT_EQ(waterView.day(), first.addDays(1));
    // Glasses are kept per date, so the new day has no entry and counts as 0.
    EXPECT_EQ(waterView.view().count, 0) << "yesterday's glasses stay behind";
    EXPECT_EQ(habitView.day(), first.addDays(1));
    EXPECT_EQ(HabitTrackerWidget::doneCount(habitView.view().habits, habitView.day(), habitView.view().state), 0);
    // The day change asks for one repaint; a repeated timer or a second request would show up
    // here.
    EXPECT_EQ(repaints, 1);
    // The next night the machine sleeps from 23:00 to 01:00.
    desktop.scheduler().advance(23h);
    // Midnight passes during the sleep, so the faces have to arrive at the new date by the time
    // this returns, at 01:00.
    desktop.scheduler().sleep(2h);
    EXPECT_EQ(waterView.day(), first.addDays(2));
    EXPECT_EQ(habitView.day(), first.addDays(2));
}

} // namespace
} // namespace quayline
