/*
 * Keeps the to-do items, converts them to and from JSON, and supplies the tile, panel and tooltip
 * that show them. An edit copies the list out of the store, changes the copy and hands it back
 * through setValue, which is how the views come to hear of it. Tile, panel and tooltip name their
 * store by the context's instance id, so they refer to the same list. The counting helpers are
 * pure functions of a list, shared with the views.
 */
#include "widgets/wellness/TodoWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "settings/store/StoredJson.h"
#include "widgets/wellness/TodoViews.h"
#include "widgets/wellness/WellnessFace.h"

#include <QCoreApplication>

#include <algorithm>

namespace quayline {

namespace {

QString todoText(const char* text) {
    return QCoreApplication::translate("Todo", text);
}

} // namespace

QJsonObject QuickTodoItem::toJson() const {
    // Without braces the id has the 36 characters that fromJson demands.
    return {{"id", id.toString(QUuid::WithoutBraces).toUpper()},
            {"title", title},
            {"done", done},
            {"createdAt", StoredJson::fromDate(createdAt)}};
}

// Yields a whole item or nothing: a missing key reads as undefined, fails the type test and
// rejects the object.
std::optional<QuickTodoItem> QuickTodoItem::fromJson(const QJsonObject& object) {
    const QJsonValue id = object.value("id");
    const QJsonValue title = object.value("title");
    const QJsonValue done = object.value("done");
    if (!id.isString() || !title.isString() || !done.isBool()) return std::nullopt;
    const QString idText = id.toString();
    // The canonical 8-4-4-4-12 form only.
    if (idText.size() != 36) return std::nullopt;
    const QUuid uuid = QUuid::fromString(idText);
    // fromString returns the null id both for text it can't parse and for the all-zero id, so the
    // text itself tells the two apart.
    if (uuid.isNull() && idText != QStringLiteral("00000000-0000-0000-0000-000000000000")) return std::nullopt;
    const std::optional<QDateTime> created = StoredJson::toDate(object.value("createdAt"));
    if (!created) return std::nullopt;
    return QuickTodoItem{uuid, title.toString(), done.toBool(), *created};
}

QString TodoWidget::name() const {
    //: Widget name
    return todoText("Todo");
}

QStringList TodoWidget::keywords() const {
    //: Widget search keyword
    return {todoText("task"), todoText("checklist"), todoText("list")};
}

std::shared_ptr<TodoStore> TodoWidget::store(const QString& instanceId) {
    return TodoStore::store(instanceId, QStringLiteral("items"), {});
}

std::optional<QString> TodoWidget::tooltipText(const TodoList& items) {
    if (items.empty()) return std::nullopt;
    return SafeLocalizedFormat::format("%lld of %lld todos left", qint64(openItems(items).size()),
                                       qint64(items.size()));
}

void TodoWidget::add(TodoStore& store, const QString& title, const QDateTime& now) {
    TodoList items = store.value();
    items.push_back({QUuid::createUuid(), title, false, now});
    store.setValue(std::move(items));
}

void TodoWidget::toggle(TodoStore& store, const QUuid& id) {
    TodoList items = store.value();
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const QuickTodoItem& item) { return item.id == id; });
    // An unknown id, such as that of an item removed meanwhile, ends here without writing to the
    // store.
    if (found == items.end()) return;
    found->done = !found->done;
    store.setValue(std::move(items));
}

void TodoWidget::remove(TodoStore& store, const QUuid& id) {
    TodoList items = store.value();
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const QuickTodoItem& item) { return item.id == id; });
    // Erasing end() is undefined, so a missing item must return first.
    if (found == items.end()) return;
    items.erase(found);
    store.setValue(std::move(items));
}

void TodoWidget::clearCompleted(TodoStore& store) {
    TodoList items = store.value();
    std::erase_if(items, [](const QuickTodoItem& item) { return item.done; });
    store.setValue(std::move(items));
}

// Keeps list order, on which the order of the rows and of the tile's titles rests.
TodoList TodoWidget::openItems(const TodoList& items) {
    TodoList open;
    std::copy_if(items.begin(), items.end(), std::back_inserter(open),
                 [](const QuickTodoItem& item) { return !item.done; });
    return open;
}

qsizetype TodoWidget::doneCount(const TodoList& items) {
    return std::count_if(items.begin(), items.end(), [](const QuickTodoItem& item) { return item.done; });
}

double TodoWidget::doneFraction(const TodoList& items) {
    // Avoids 0 / 0 for an empty list. Below, the conversion to double keeps 3 of 4 at 0.75, where
    // integer division would give 0.
    if (items.empty()) return 0;
    return double(doneCount(items)) / double(items.size());
}

std::unique_ptr<BuiltInWidgetFace> TodoWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<TodoLiveView>(context, store(context.instanceId));
}

QWidget* TodoWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    // The panel is made without a parent, so the caller has to give it one or delete it.
    return new TodoPanel(store(context.instanceId));
}

std::optional<QString> TodoWidget::tooltip(const BuiltInWidgetContext& context) const {
    return tooltipText(store(context.instanceId)->value());
}

} // namespace quayline
