#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetStateStore.h"

#include <QDateTime>
#include <QJsonObject>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace quayline {

// One to-do of a list, kept in the order it was added; only `done` changes after it is made.
struct QuickTodoItem {
    QUuid id;
    QString title;
    bool done = false;
    QDateTime createdAt;

    QJsonObject toJson() const;
    // All four keys are needed, the id in its canonical form.
    static std::optional<QuickTodoItem> fromJson(const QJsonObject& object);
    bool operator==(const QuickTodoItem&) const = default;
};

using TodoList = std::vector<QuickTodoItem>;
using TodoStore = WidgetStateStore<TodoList>;

// The "todo" widget: a list per instance whose tile shows the done fraction and the first open items; its panel
// adds, ticks off, deletes and clears. Main thread.
class TodoWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("todo"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("checkmark.circle"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::productivity; }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    static std::shared_ptr<TodoStore> store(const QString& instanceId);
    // "%lld of %lld todos left"; none for an empty list.
    static std::optional<QString> tooltipText(const TodoList& items);

    static void add(TodoStore& store, const QString& title, const QDateTime& now);
    static void toggle(TodoStore& store, const QUuid& id);
    static void remove(TodoStore& store, const QUuid& id);
    static void clearCompleted(TodoStore& store);

    static TodoList openItems(const TodoList& items);
    static qsizetype doneCount(const TodoList& items);
    static double doneFraction(const TodoList& items);
};

} // namespace quayline
