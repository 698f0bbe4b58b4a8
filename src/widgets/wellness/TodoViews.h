#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/wellness/PaintedRowsView.h"
#include "widgets/wellness/TodoWidget.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;

namespace quayline {

class CalendarFamilyBoundedList;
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

// The list's rows in one painted view: per row the tick, the title (struck through when done, two lines at most)
// and the delete mark. Only the rows in sight are drawn, so a long list costs no widget per row. It takes the
// keyboard: Up and Down move between rows, Space or Return ticks the current one, Delete removes it.
class TodoRowsView : public PaintedRowsView {
    Q_OBJECT
public:
    // The longest part of a title that is measured and laid out: two lines never show more.
    static constexpr int shownTitleLimit = 1000;

    explicit TodoRowsView(TodoPanelActions actions, QWidget* parent = nullptr);

    void setItems(TodoList ordered);
    int rowCount() const override { return int(m_rows.size()); }
    // In the view's coordinates.
    QRect rowRect(int row) const override;
    QRect tickRect(int row) const;
    QRect deleteRect(int row) const;
    QString rowTitle(int row) const override;
    bool rowChecked(int row) const override;
    bool rowsRemovable() const override { return true; }
    Part partAt(const QPoint& position, int* row) const override;
    void activate(int row, Part part) override;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // How many rows the last paint drew.
    int paintedRows() const { return m_paintedRows; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Row {
        QuickTodoItem item;
        double titleWidth = 0;
    };

    int side() const;
    int titleLeft() const;
    int titleWidth(int width) const;
    std::pair<int, int> rowHeights() const;
    void layOut(int width);
    int rowAt(int y) const;

    TodoPanelActions m_actions;
    std::vector<Row> m_rows;
    // Each row's top, and the total height at the end, for the width laid out.
    std::vector<int> m_tops{0};
    int m_laidOutWidth = -1;
    int m_paintedRows = 0;
};

// The panel: the entry field, the rows (open items first, each part in list order) and Clear Completed. It never
// changes the list itself; its entry text is its only state.
class TodoPanelContent : public QWidget {
    Q_OBJECT
public:
    // More rows than this scroll within a bounded height.
    static constexpr int scrollThreshold = 9;

    TodoPanelContent(TodoList items, TodoPanelActions actions, QWidget* parent = nullptr);

    void setItems(TodoList items);
    QLineEdit* field() const { return m_field; }
    QPushButton* clearButton() const { return m_clear; }
    // Trims the entry; adds it and empties the field unless nothing is left.
    void submit();
    // The items in the order the rows show them.
    static TodoList ordered(const TodoList& items);
    TodoRowsView* rows() const { return m_rows; }
    // The list around the rows; null before the first item.
    CalendarFamilyBoundedList* list() const { return m_list; }
    QString headerText() const;

private:
    void rebuild();

    TodoList m_items;
    TodoPanelActions m_actions;
    QLineEdit* m_field = nullptr;
    QWidget* m_listSection = nullptr;
    WidgetPanelSection* m_section = nullptr;
    CalendarFamilyBoundedList* m_list = nullptr;
    TodoRowsView* m_rows = nullptr;
    QPushButton* m_clear = nullptr;
};

// The panel over the instance's store. Its content is built when it first shows: the dock asks for a panel
// also only to learn whether there is one.
class TodoPanel : public QWidget {
    Q_OBJECT
public:
    explicit TodoPanel(std::shared_ptr<TodoStore> store, QWidget* parent = nullptr);
    // Builds the content now when it is not yet built.
    TodoPanelContent* content();
    bool isBuilt() const { return m_content != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<TodoStore> m_store;
    TodoPanelContent* m_content = nullptr;
};

} // namespace quayline
