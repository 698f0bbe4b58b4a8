#include "widgets/wellness/TodoViews.h"
#include "widgets/wellness/TodoWidget.h"

#include "platform/PreferencesDomain.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/clocks/FocusNotifications.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QUuid>

namespace quayline {
namespace {

class TodoTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        FocusNotifications::install(&desktop.platform());
    }
    void TearDown() override {
        FocusNotifications::install(nullptr);
        QLocale::setDefault(m_locale);
    }
    QDateTime now() const { return desktop.platform().clock().wallNow(); }
    TodoStore& store() const { return *TodoWidget::store(instanceId); }
    QString key() const { return QStringLiteral("builtInWidget.") + instanceId + QStringLiteral(".items"); }
    // Gives the persisted bytes, so that comparing them before and after a call shows whether the
    // stored list changed.
    std::optional<QByteArray> stored() const {
        const auto value = SettingsStore::domain()->persistentValue(key());
        return value ? value->toData() : std::nullopt;
    }
    std::optional<QString> tooltip() const {
        BuiltInWidgetContext context;
        context.instanceId = instanceId;
        return module.tooltip(context);
    }
    QStringList titles(const TodoList& items) const {
        QStringList made;
        for (const QuickTodoItem& item : items)
            made << item.title;
        return made;
    }

    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    const QString instanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const TodoWidget module;

private:
    QLocale m_locale;
};

TEST_F(TodoTest, added_items_keep_their_order_and_the_hover_text_counts_the_open_ones) {
    // With an empty list there is no hover text at all, rather than "0 of 0".
    EXPECT_FALSE(tooltip());
    for (const char* title : {"Milk", "Bread", "Eggs"})
        TodoWidget::add(store(), QString::fromLatin1(title), now());
    EXPECT_EQ(titles(store().value()), (QStringList{"Milk", "Bread", "Eggs"}));
    EXPECT_EQ(tooltip(), QStringLiteral("3 of 3 todos left"));
    // The id is copied out, as the toggles below change the list it comes from.
    const QUuid second = store().value()[1].id;
    TodoWidget::toggle(store(), second);
    EXPECT_EQ(tooltip(), QStringLiteral("2 of 3 todos left"));
    EXPECT_EQ(titles(store().value()), (QStringList{"Milk", "Bread", "Eggs"})) << "ticking off keeps the list's order";
    // The display order puts open items first and keeps the stored order within each group.
    EXPECT_EQ(titles(TodoPanelContent::ordered(store().value())), (QStringList{"Milk", "Eggs", "Bread"}));
    TodoWidget::toggle(store(), second);
    EXPECT_EQ(tooltip(), QStringLiteral("3 of 3 todos left"));
    // Iterates over a copy, because toggle() changes the store's list during the loop.
    for (const QuickTodoItem& item : TodoList(store().value()))
        TodoWidget::toggle(store(), item.id);
    EXPECT_EQ(tooltip(), QStringLiteral("0 of 3 todos left"));
}

TEST_F(TodoTest, clearing_removes_only_done_items_and_writes_nothing_without_one) {
    for (const char* title : {"a", "b", "c", "d", "e"})
        TodoWidget::add(store(), QString::fromLatin1(title), now());
    const QByteArray before = *stored();
    TodoWidget::clearCompleted(store());
    EXPECT_EQ(*stored(), before);
    const TodoList five = store().value();
    TodoWidget::toggle(store(), five[1].id);
    TodoWidget::toggle(store(), five[3].id);
    // Two of five items are done: 2 / 5 = 0.4.
    EXPECT_DOUBLE_EQ(TodoWidget::doneFraction(store().value()), 0.4);
    TodoWidget::clearCompleted(store());
    EXPECT_EQ(titles(store().value()), (QStringList{"a", "c", "e"}));
    TodoWidget::remove(store(), TodoList(store().value())[0].id);
    // An id that is not in the list removes nothing.
    TodoWidget::remove(store(), QUuid::createUuid());
    EXPECT_EQ(titles(store().value()), (QStringList{"c", "e"}));
    for (const QuickTodoItem& item : TodoList(store().value()))
        TodoWidget::remove(store(), item.id);
    EXPECT_EQ(QJsonDocument::fromJson(*stored()).array().size(), 0) << "the emptied list stays as an empty array";
}

TEST_F(TodoTest, an_item_round_trips_and_a_damaged_one_is_refused) {
    TodoWidget::add(store(), QStringLiteral("Milk"), now());
    const QJsonObject item = QJsonDocument::fromJson(*stored()).array().at(0).toObject();
    // 36 characters is a UUID with its hyphens but without braces; with braces it would be 38.
    EXPECT_EQ(item.value("id").toString().size(), 36);
    EXPECT_EQ(QuickTodoItem::fromJson(item), store().value()[0]);
    // Each of the four keys is required: an item lacking one is refused and not filled up with a
    // default.
    for (const char* key : {"id", "title", "done", "createdAt"}) {
        QJsonObject without = item;
        without.remove(QLatin1String(key));
        EXPECT_FALSE(QuickTodoItem::fromJson(without)) << key;
    }
    // Numbers too large for a date, in either direction, and a value of the wrong type all refuse
    // the item.
    for (const QJsonValue bad : {QJsonValue(1e300), QJsonValue(-1e300), QJsonValue("x")}) {
        QJsonObject damaged = item;
        damaged.insert("createdAt", bad);
        EXPECT_FALSE(QuickTodoItem::fromJson(damaged));
    }
    QJsonObject notUuid = item;
    // This string has the length of a real id, so a check of the length alone would let it
    // through.
    notUuid.insert("id", "not-a-uuid-but-thirty-six-characters");
    EXPECT_FALSE(QuickTodoItem::fromJson(notUuid));
}

struct RingCase {
    QSizeF size;
    bool vertical;
    TodoView::Arrangement arrangement;
    double ringSide;
};

class TodoArrangementTest : public ::testing::TestWithParam<RingCase> {};

TEST_P(TodoArrangementTest, picks_the_ring_side_from_the_slot) {
    TodoList items{{QUuid::createUuid(), QStringLiteral("a"), false, QDateTime::currentDateTimeUtc()}};
    const TodoView view{items, {GetParam().size, GetParam().vertical}};
    EXPECT_EQ(view.arrangement(), GetParam().arrangement);
    EXPECT_DOUBLE_EQ(view.ringSide(), GetParam().ringSide);
    EXPECT_GE(view.listedCount(), 1);
    // An empty list takes the empty arrangement in each of these slots, whatever the shape.
    EXPECT_EQ((TodoView{{}, {GetParam().size, GetParam().vertical}}).arrangement(), TodoView::Arrangement::empty);
}

using T = TodoView::Arrangement;
// The factors apply to the short side of 40. The square and the 60 by 40 slot use 0.84, giving
// 33.6. One point of width changes the wide ring: 100 by 40 gives 23.2, and 101 by 40 gives 28.
// The tall slot gives 28.8.
INSTANTIATE_TEST_SUITE_P(Slots, TodoArrangementTest,
                         ::testing::Values(RingCase{{40, 40}, false, T::ring, 33.6},
                                           RingCase{{60, 40}, false, T::ring, 33.6},
                                           RingCase{{100, 40}, false, T::wide, 0.58 * 40},
                                           RingCase{{101, 40}, false, T::wide, 0.70 * 40},
                                           RingCase{{40, 120}, true, T::tall, 0.72 * 40}));

} // namespace
} // namespace quayline
