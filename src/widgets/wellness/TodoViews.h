#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/wellness/TodoWidget.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace quayline {

class WidgetPanelSection;

// The list's tile: the empty state, or a ring of the done fraction with the open count, and in long slots the
// first open items beside or under it.
struct TodoView {
    enum class Arrangement { empty, ring, tall, wide };

    TodoList items;
    WidgetLayout layout;

    Arrangement arrangement() const;
    // The ring's side in the arrangement.
    double ringSide() const;
    // How many open items the long arrangements list at most (at least 1).
    int listedCount() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

class TodoLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    TodoLiveView(const BuiltInWidgetContext& context, std::shared_ptr<TodoStore> store, QObject* parent = nullptr);
    TodoView view() const { return {m_store->value(), m_context.layout()}; }
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    std::shared_ptr<TodoStore> m_store;
};

struct TodoPanelActions {
    std::function<void(const QString& title)> add;
    std::function<void(const QUuid& id)> toggle;
    std::function<void(const QUuid& id)> remove;
    std::function<void()> clearCompleted;
};

// The panel: the entry field, the rows (open items first, each part in list order) and Clear Completed. It never
// changes the list itself; its entry text is its only state.
class TodoPanelContent : public QWidget {
    Q_OBJECT
public:
    TodoPanelContent(TodoList items, TodoPanelActions actions, QWidget* parent = nullptr);

    void setItems(TodoList items);
    QLineEdit* field() const { return m_field; }
    QPushButton* clearButton() const { return m_clear; }
    // Trims the entry; adds it and empties the field unless nothing is left.
    void submit();
    // The items in the order the rows show them.
    static TodoList ordered(const TodoList& items);
    QList<QWidget*> rows() const { return m_rowWidgets; }
    QString headerText() const;

private:
    void rebuild();

    TodoList m_items;
    TodoPanelActions m_actions;
    QLineEdit* m_field = nullptr;
    QVBoxLayout* m_listHolder = nullptr;
    QWidget* m_listSection = nullptr;
    QList<QWidget*> m_rowWidgets;
    QPushButton* m_clear = nullptr;
};

// The panel over the instance's store.
class TodoPanel : public QWidget {
    Q_OBJECT
public:
    explicit TodoPanel(std::shared_ptr<TodoStore> store, QWidget* parent = nullptr);
    TodoPanelContent* content() const { return m_content; }

private:
    std::shared_ptr<TodoStore> m_store;
    TodoPanelContent* m_content = nullptr;
};

} // namespace quayline
