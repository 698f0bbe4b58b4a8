#pragma once

#include <QAccessible>
#include <QWidget>

#include <vector>

namespace quayline {

// The shared part of a panel list whose rows are painted in one view: a press and release on the same part of
// the same row activates it, Up and Down move the current row (brought into sight inside a scroll area), Space
// or Return toggles it, and Delete removes it where rows can be removed. For assistive technology each row is
// an element of its own, named after its title, checkable, with "Delete" among its actions where it applies.
class PaintedRowsView : public QWidget {
    Q_OBJECT
public:
    // What a point of a row stands for. `toggle` is the part Space activates.
    enum class Part { none, toggle, remove };

    explicit PaintedRowsView(QWidget* parent = nullptr);
    ~PaintedRowsView() override;

    virtual int rowCount() const = 0;
    // In the view's coordinates; empty past the rows.
    virtual QRect rowRect(int row) const = 0;
    virtual QString rowTitle(int row) const = 0;
    virtual bool rowChecked(int row) const = 0;
    virtual bool rowsRemovable() const { return false; }
    virtual Part partAt(const QPoint& position, int* row) const = 0;
    // Called last: it may change the rows.
    virtual void activate(int row, Part part) = 0;

    int currentRow() const { return m_current; }
    // Makes `row` (clamped) the current one, brings it into sight and tells assistive technology.
    void setCurrent(int row);
    bool isPressed(int row, Part part) const { return row == m_pressedRow && part == m_pressedPart; }

protected:
    // The rows were replaced: `current` is the row to keep current (clamped); pressed state and the row elements
    // go.
    void rowsChanged(int current);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class PaintedRowsAccessible;
    // The row's element, made when first asked for and kept until the rows change.
    QAccessibleInterface* rowAccessible(int row) const;
    void dropRowAccessibles();
    void announceCurrent();

    int m_current = 0;
    int m_pressedRow = -1;
    Part m_pressedPart = Part::none;
    mutable std::vector<QAccessible::Id> m_rowElements;
};

} // namespace quayline
