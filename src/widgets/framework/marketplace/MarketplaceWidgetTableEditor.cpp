/*
 * Edits a table setting as rows of text fields and drop-down menus and stores the whole table as
 * JSON text at every change. m_rows holds the data and m_rowViews the widgets showing it, index
 * for index. Typing or choosing goes through setCell, which updates m_rows and saves but leaves
 * the widgets alone; adding or deleting a row also calls showRows, which rebuilds them all. That
 * rebuild is required because each row's handlers remember the index they were made with.
 */
#include "widgets/framework/marketplace/MarketplaceWidgetTableEditor.h"

#include "core/ScaledFont.h"
#include "core/SymbolCatalog.h"
#include "settings/store/StoredJson.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsListAddButton.h"
#include "widgets/framework/marketplace/TextOpacity.h"
#include "widgets/framework/marketplace/WidgetDefaultsHost.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace quayline {

namespace {

using Column = sdk::WidgetTableColumn;

// Plain text keeps characters that look like markup in a widget's own titles and descriptions from
// being rendered as rich text.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Shared by the header and the rows so that margins and spacing agree and titles stand over their
// cells.
QHBoxLayout* cellRowLayout(QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

} // namespace

MarketplaceWidgetTableEditor::MarketplaceWidgetTableEditor(QString widgetId, QString key, QString label,
                                                           QString description, QList<Column> columns, QList<Row> rows,
                                                           int standardColumnWidth, int deleteColumnWidth,
                                                           QWidget* parent)
    : QWidget(parent)
    , m_widgetId(std::move(widgetId))
    , m_key(std::move(key))
    , m_columns(std::move(columns))
    , m_rows(std::move(rows))
    , m_standardColumnWidth(standardColumnWidth)
    , m_deleteColumnWidth(deleteColumnWidth) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    QLabel* title = plainLabel(label, content);
    QFont headline = title->font();
    headline.setWeight(QFont::DemiBold);
    title->setFont(headline);
    heading->addWidget(title);
    if (!description.isEmpty()) {
        QLabel* explanation = plainLabel(description, content);
        explanation->setWordWrap(true);
        setTextOpacity(explanation, 0.76);
        heading->addWidget(explanation);
        m_description = explanation;
    }
    layout->addLayout(heading);

    m_header = new QWidget(content);
    QHBoxLayout* headerLayout = cellRowLayout(m_header);
    for (const Column& column : m_columns) {
        QLabel* columnTitle = plainLabel(column.title, m_header);
        QFont caption = columnTitle->font();
        caption = scaledFont(caption, 0.85);
        columnTitle->setFont(caption);
        setTextOpacity(columnTitle, 0.68);
        frameCell(columnTitle, column);
        headerLayout->addWidget(columnTitle);
    }
    // Reserves the width that the delete button takes in the rows below; the header has no button
    // of its own.
    headerLayout->addSpacing(m_deleteColumnWidth);
    layout->addWidget(m_header);

    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    layout->addLayout(m_rowsLayout);

    m_add = new tunewell::SettingsListAddButton(
        QCoreApplication::translate("MarketplaceWidgetTableEditor", "Add Row"), [this] { addRow(); }, content);
    layout->addWidget(m_add);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(tunewell::settingsStyle(content, tunewell::SettingsStyle{14, false, 10, 8}));
    // Must follow the creation of m_header and m_rowsLayout, which showRows uses. It only displays
    // the rows passed in and saves nothing.
    showRows();
}

// Applied to header titles and to cells alike, so a column gets the same width rule in both.
void MarketplaceWidgetTableEditor::frameCell(QWidget* cell, const Column& column) const {
    if (column.fillsRemainingWidth) {
        cell->setSizePolicy(QSizePolicy::Expanding, cell->sizePolicy().verticalPolicy());
        cell->setMinimumWidth(0);
    } else {
        cell->setFixedWidth(m_standardColumnWidth);
    }
}

// Gives what a cell should show, which may differ from what is stored. If a row lacks the key of a
// choice column with options "left" and "right", this returns "left", but m_rows stays without the
// key until the user picks something. A stored empty string counts as a value and is returned as
// it is.
QString MarketplaceWidgetTableEditor::cellValue(int row, const Column& column) const {
    if (row >= 0 && row < m_rows.size()) {
        const auto stored = m_rows[row].constFind(column.key);
        if (stored != m_rows[row].constEnd()) return *stored;
    }
    if (column.kind == Column::Kind::choice && !column.options.isEmpty()) return column.options.first();
    return {};
}

// Does not rebuild the rows, since that would replace the field the user is typing in. Text fields
// call this at each edit, so each keystroke saves the table.
void MarketplaceWidgetTableEditor::setCell(int row, const QString& columnKey, const QString& value) {
    if (row < 0 || row >= m_rows.size()) return;
    m_rows[row][columnKey] = value;
    save();
}

// Fills in every column, unlike rows loaded from storage, which may lack keys. With a text column
// "name" and a choice column "side" offering "left" and "right", the new row holds an empty "name"
// and "side" set to "left".
void MarketplaceWidgetTableEditor::addRow() {
    Row row;
    for (const Column& column : m_columns)
        row[column.key] =
            column.kind == Column::Kind::choice && !column.options.isEmpty() ? column.options.first() : QString();
    m_rows.append(row);
    save();
    showRows();
}

void MarketplaceWidgetTableEditor::deleteRow(int index) {
    if (index < 0 || index >= m_rows.size()) return;
    m_rows.removeAt(index);
    save();
    // Later rows have moved up by one, so their handlers need new indices. After deleting row 1 of
    // three, the old widgets of row 2 would still pass 2, which is now out of range.
    showRows();
}

// Writes all rows, not just the changed one, as an array of objects. Keys that match no column are
// written back too, so data the editor does not show survives an edit. Deleting the last row
// stores an empty array.
void MarketplaceWidgetTableEditor::save() const {
    QJsonArray table;
    for (const Row& row : m_rows) {
        QJsonObject object;
        for (auto value = row.constBegin(); value != row.constEnd(); ++value)
            object.insert(value.key(), *value);
        table.append(object);
    }
    const std::optional<QString> text = StoredJson::encode(table);
    // When encoding fails nothing is stored and the previously stored text stays, while m_rows
    // keeps the edit.
    if (text) WidgetDefaultsHost::store(m_widgetId, m_key, *text);
}

// Brings the widgets in line with m_rows by discarding all of them and making new ones. Pointers
// obtained earlier from textCell, choiceCell or deleteButton must not be used after this.
void MarketplaceWidgetTableEditor::showRows() {
    // A button that is deleting its own row goes once its click has returned.
    for (const RowView& view : m_rowViews) {
        // Deletion is deferred, so the old row is hidden at once to stop it taking up space beside
        // its replacement.
        view.row->hide();
        view.row->deleteLater();
    }
    m_rowViews.clear();
    for (int index = 0; index < m_rows.size(); ++index) {
        RowView view = makeRow(index);
        m_rowsLayout->addWidget(view.row);
        m_rowViews.push_back(std::move(view));
    }
    // Column titles are of no use above an empty table; they return with the first row.
    m_header->setVisible(!m_rows.isEmpty());
}

// Builds the widgets of one row, with handlers that capture the index by value. They stay correct
// only while no row is added or removed without a call to showRows.
MarketplaceWidgetTableEditor::RowView MarketplaceWidgetTableEditor::makeRow(int index) {
    auto* row = new QWidget;
    QHBoxLayout* layout = cellRowLayout(row);
    RowView view{row, {}, nullptr};
    for (const Column& column : m_columns) {
        QWidget* cell = nullptr;
        if (column.kind == Column::Kind::choice) {
            auto* menu = new QComboBox(row);
            // Adding items to an empty menu selects the first one, so the index has to be set
            // afterwards. indexOf gives -1 for an unknown value, which clears the selection.
            menu->addItems(column.options);
            // A stored value that no option has stays as it is and shows no option.
            menu->setCurrentIndex(int(column.options.indexOf(cellValue(index, column))));
            menu->setAccessibleName(column.title);
            // The activated signal comes only from the user, so setting the index above stores
            // nothing. It also fires when the current option is picked again, which lets the user
            // store a default that was merely shown.
            connect(menu, &QComboBox::activated, this,
                    [this, index, key = column.key, menu](int chosen) { setCell(index, key, menu->itemText(chosen)); });
            cell = menu;
        } else {
            auto* field = new QLineEdit(cellValue(index, column), row);
            field->setPlaceholderText(column.placeholder);
            field->setAccessibleName(column.title);
            // textEdited likewise reports only the user's typing, not text set by code.
            connect(field, &QLineEdit::textEdited, this,
                    [this, index, key = column.key](const QString& text) { setCell(index, key, text); });
            cell = field;
        }
        frameCell(cell, column);
        layout->addWidget(cell);
        // One cell per column, in column order, so a position in this list is also the column's
        // position in m_columns.
        view.cells.push_back(cell);
    }
    auto* remove = new QToolButton(row);
    remove->setAutoRaise(true);
    remove->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    remove->setIcon(SymbolCatalog::icon(QStringLiteral("trash"), tunewell::primaryColor(palette(), 0.68)));
    remove->setFixedWidth(m_deleteColumnWidth);
    connect(remove, &QToolButton::clicked, this, [this, index] { deleteRow(index); });
    layout->addWidget(remove, 0, Qt::AlignCenter);
    view.remove = remove;
    return view;
}

// Null when either index is out of range or when the cell is a drop-down menu. Rows are checked
// against the widgets, not m_rows, as those are what is indexed.
QLineEdit* MarketplaceWidgetTableEditor::textCell(int row, int column) const {
    if (row < 0 || row >= int(m_rowViews.size()) || column < 0 ||
        column >= int(m_rowViews[std::size_t(row)].cells.size()))
        return nullptr;
    return qobject_cast<QLineEdit*>(m_rowViews[std::size_t(row)].cells[std::size_t(column)]);
}

// The counterpart for choice columns: a text cell fails the cast and gives null.
QComboBox* MarketplaceWidgetTableEditor::choiceCell(int row, int column) const {
    if (row < 0 || row >= int(m_rowViews.size()) || column < 0 ||
        column >= int(m_rowViews[std::size_t(row)].cells.size()))
        return nullptr;
    return qobject_cast<QComboBox*>(m_rowViews[std::size_t(row)].cells[std::size_t(column)]);
}

// The button belongs to its row and goes with it at the next rebuild, including the one its own
// click causes.
QAbstractButton* MarketplaceWidgetTableEditor::deleteButton(int row) const {
    return row >= 0 && row < int(m_rowViews.size()) ? m_rowViews[std::size_t(row)].remove : nullptr;
}

} // namespace quayline
