/*
 * Handles input and accessibility for a list painted in a single widget, while a subclass supplies
 * the row geometry, titles, check states and actions. Mouse and key events are turned into a row
 * and a part and end in activate(), which may replace the rows. Assistive technology reaches the
 * same activate() through one element per row, built on demand and cached by id in m_rowElements.
 * Elements know their row just by its index, so a subclass must call rowsChanged() after replacing
 * rows to drop the cached elements and the pressed state.
 */
#include "widgets/wellness/PaintedRowsView.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QWindow>

#include <algorithm>

namespace quayline {

namespace {

// Both actionNames() and doAction() take the name from here, so the name offered and the name
// compared stay the same in any language.
QString deleteActionName() {
    //: Accessibility action that removes a to-do
    return QCoreApplication::translate("Todo", "Delete");
}

} // namespace

// One row as an element: a check box named after the row's title.
class PaintedRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedRowAccessible(PaintedRowsView* view, int row)
        : m_view(view)
        , m_row(row) {}

    // The QPointer turns null when the view is destroyed, and the row count may have shrunk since
    // this element was made, so both are checked before the row is read.
    bool isValid() const override { return m_view && m_row < m_view->rowCount(); }
    QObject* object() const override { return nullptr; }
    // A row has no QObject of its own, so the window is found through the view; windowHandle() is
    // null until the top-level widget has a native window.
    QWindow* window() const override { return m_view && m_view->window() ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? m_view->rowTitle(m_row) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Accessibility works in screen coordinates: a row at (0, 40) in a view whose corner is at
    // (100, 300) on screen is reported at (100, 340), its size unchanged.
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect area = m_view->rowRect(m_row);
        return QRect(m_view->mapToGlobal(area.topLeft()), area.size());
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.focused = m_view->hasFocus() && m_view->currentRow() == m_row;
        state.checkable = true;
        state.checked = m_view->rowChecked(m_row);
        // visibleRegion() leaves out what a parent clips, such as rows scrolled away. A row that
        // is partly in sight still intersects it and does not count as offscreen.
        state.offscreen = !m_view->visibleRegion().intersects(m_view->rowRect(m_row));
        return state;
    }
    // The result passes through void*, so the cast to the action base must happen here: with two
    // base classes that part of the object has a different address from the first.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        QStringList names{toggleAction()};
        if (m_view && m_view->rowsRemovable()) names << deleteActionName();
        return names;
    }
    // The press action is accepted as another name for toggle. activate() comes last in each
    // branch because it may lead to rowsChanged(), which deletes this element; no member may be
    // touched after it.
    void doAction(const QString& name) override {
        if (!isValid()) return;
        if (name == toggleAction() || name == pressAction())
            m_view->activate(m_row, PaintedRowsView::Part::toggle);
        else if (name == deleteActionName() && m_view->rowsRemovable())
            m_view->activate(m_row, PaintedRowsView::Part::remove);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<PaintedRowsView> m_view;
    int m_row = 0;
};

// The view as a list of its rows.
class PaintedRowsAccessible : public QAccessibleWidget {
public:
    explicit PaintedRowsAccessible(PaintedRowsView* view)
        : QAccessibleWidget(view, QAccessible::List) {}

    PaintedRowsView* view() const { return static_cast<PaintedRowsView*>(widget()); }
    int childCount() const override { return view()->rowCount(); }
    QAccessibleInterface* child(int index) const override { return view()->rowAccessible(index); }
    // Compares with the elements made so far and makes none: an id of 0 marks a row that was not
    // asked for yet, and an interface that did not come from this list gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < view()->m_rowElements.size(); ++i)
            if (view()->m_rowElements[i] && QAccessible::accessibleInterface(view()->m_rowElements[i]) == child)
                return int(i);
        return -1;
    }
    // Just the row reported by partAt() matters, not the part. It starts at -1, so a point for
    // which partAt() leaves it alone gives no child.
    QAccessibleInterface* childAt(int x, int y) const override {
        int row = -1;
        view()->partAt(view()->mapFromGlobal(QPoint(x, y)), &row);
        return row >= 0 ? view()->rowAccessible(row) : nullptr;
    }
    // Keyboard focus stays on the view and the current row stands in for it. In an empty list
    // rowAccessible() refuses row 0 and the answer is null.
    QAccessibleInterface* focusChild() const override {
        return view()->hasFocus() ? view()->rowAccessible(view()->currentRow()) : nullptr;
    }
};

namespace {

// Qt tries the class name of an object and then those of its base classes, so subclasses are
// matched by this one name. Null leaves other classes to the other factories.
QAccessibleInterface* paintedRowsAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("quayline::PaintedRowsView"))
        return new PaintedRowsAccessible(static_cast<PaintedRowsView*>(object));
    return nullptr;
}

} // namespace

PaintedRowsView::PaintedRowsView(QWidget* parent)
    : QWidget(parent) {
    // The static makes the installation happen once per process, when the first view is
    // constructed.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(paintedRowsAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and the hand cursor would
    // not follow the pointer.
    setMouseTracking(true);
}

// The elements belong to Qt's accessibility cache rather than to the widget tree, so they have to
// be removed by hand.
PaintedRowsView::~PaintedRowsView() {
    dropRowAccessibles();
}

// Grows the id table as far as needed: asking for row 3 first gives four entries, of which 0 to 2
// stay 0, meaning not made. Registering hands the element to Qt's cache, and the table keeps only
// its id. The table is mutable so that const queries can fill it.
QAccessibleInterface* PaintedRowsView::rowAccessible(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    if (std::size_t(row) >= m_rowElements.size()) m_rowElements.resize(std::size_t(row) + 1, 0);
    QAccessible::Id& id = m_rowElements[std::size_t(row)];
    if (!id)
        id =
            QAccessible::registerAccessibleInterface(new PaintedRowAccessible(const_cast<PaintedRowsView*>(this), row));
    return QAccessible::accessibleInterface(id);
}

void PaintedRowsView::dropRowAccessibles() {
    for (const QAccessible::Id id : m_rowElements)
        if (id) QAccessible::deleteAccessibleInterface(id);
    m_rowElements.clear();
}

// The isActive() test avoids building elements when no assistive technology is listening.
void PaintedRowsView::announceCurrent() {
    if (!hasFocus() || !QAccessible::isActive()) return;
    if (QAccessibleInterface* element = rowAccessible(m_current)) {
        QAccessibleEvent event(element, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void PaintedRowsView::setCurrent(int row) {
    // The inner max keeps the upper bound at 0 for an empty list; std::clamp needs its bounds in
    // order, and rowCount() - 1 would be -1.
    row = std::clamp(row, 0, std::max(0, rowCount() - 1));
    if (row != m_current) {
        update(rowRect(m_current));
        m_current = row;
        update(rowRect(m_current));
        announceCurrent();
    }
    // Inside a scrolling list the current row comes into sight.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            const QRect area = rowRect(m_current);
            // The margin around the centre covers the whole row: one of height 40 at y 100 has its
            // centre at 119 and a margin of 21, so 98 to 140 comes into sight.
            if (!area.isEmpty()) scroll->ensureVisible(area.center().x(), area.center().y(), 0, area.height() / 2 + 1);
            break;
        }
}

// Forgetting the press keeps a release from activating a new row that took the old one's place.
// m_current is set first, so setCurrent() sees no change and just scrolls; the explicit
// announcement is then needed because the row has a new element even at the same index.
void PaintedRowsView::rowsChanged(int current) {
    dropRowAccessibles();
    m_pressedRow = -1;
    m_pressedPart = Part::none;
    m_current = std::clamp(current, 0, std::max(0, rowCount() - 1));
    if (hasFocus()) {
        setCurrent(m_current);
        announceCurrent();
    }
}

void PaintedRowsView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    int row = -1;
    m_pressedPart = partAt(event->position().toPoint(), &row);
    m_pressedRow = m_pressedPart == Part::none ? -1 : row;
    if (m_pressedRow >= 0) update(rowRect(m_pressedRow));
}

void PaintedRowsView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    int row = -1;
    const Part part = partAt(event->position().toPoint(), &row);
    // The pressed state is cleared before anything else can run, as activate() may change the
    // rows. Pressing the toggle of row 2 and releasing on its remove part activates nothing.
    const int pressed = std::exchange(m_pressedRow, -1);
    const Part pressedPart = std::exchange(m_pressedPart, Part::none);
    if (pressed >= 0) update(rowRect(pressed));
    if (pressed < 0 || row != pressed || part != pressedPart) return;
    m_current = row;
    activate(row, part);
}

void PaintedRowsView::mouseMoveEvent(QMouseEvent* event) {
    int row = -1;
    if (partAt(event->position().toPoint(), &row) == Part::none)
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
    QWidget::mouseMoveEvent(event);
}

void PaintedRowsView::leaveEvent(QEvent* event) {
    unsetCursor();
    QWidget::leaveEvent(event);
}

void PaintedRowsView::keyPressEvent(QKeyEvent* event) {
    // An empty list passes its keys on, which also guarantees that rowCount() - 1 is a valid upper
    // bound in the clamps below.
    if (rowCount() == 0) return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Up:
        setCurrent(m_current - 1);
        return;
    case Qt::Key_Down:
        setCurrent(m_current + 1);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        activate(std::clamp(m_current, 0, rowCount() - 1), Part::toggle);
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (rowsRemovable()) {
            activate(std::clamp(m_current, 0, rowCount() - 1), Part::remove);
            return;
        }
        // Where rows cannot be removed, Delete and Backspace go to the base class, so a parent
        // widget may still use them.
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void PaintedRowsView::focusInEvent(QFocusEvent* event) {
    update(rowRect(m_current));
    QWidget::focusInEvent(event);
    announceCurrent();
}

void PaintedRowsView::focusOutEvent(QFocusEvent* event) {
    update(rowRect(m_current));
    QWidget::focusOutEvent(event);
}

} // namespace quayline
