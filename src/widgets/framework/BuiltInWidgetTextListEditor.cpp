/*
 * Keeps one row of widgets for each text in the bound list. The binding holds the data and the
 * rows only mirror it: adding, typing and removing each read the current list, change one entry
 * and pass the whole list to write(), which stores it and calls refresh(). refresh() then matches
 * the number of rows and their texts to what the binding returns.
 */
#include "widgets/framework/BuiltInWidgetTextListEditor.h"

#include "tunewell/SettingsListAddButton.h"
#include "widgets/framework/BuiltInWidgetListCard.h"
#include "widgets/framework/BuiltInWidgetRemoveButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quayline {

BuiltInWidgetTextListEditor::BuiltInWidgetTextListEditor(const QString& title, const QString& placeholder,
                                                         WidgetBinding<QStringList> rows, QWidget* parent)
    : QWidget(parent)
    , m_placeholder(placeholder)
    , m_binding(std::move(rows))
    , m_rowsLayout(new QVBoxLayout) {
    QVBoxLayout* column = layOutBuiltInWidgetListCard(*this, title);
    setUpBuiltInWidgetListRows(*m_rowsLayout);
    column->addLayout(m_rowsLayout);
    //: Add list row button
    m_add = new tunewell::SettingsListAddButton(tr("Add"), [this] {
        QStringList current = m_binding.get();
        current.append(QString());
        write(current);
    });
    column->addWidget(m_add);
    refresh();
}

// The row knows its entry by position alone. That holds because refresh() adds and drops rows only
// at the end: removing "a" from [a, b, c] drops the third row and puts "b" and "c" into the first
// two.
BuiltInWidgetTextListEditor::Row BuiltInWidgetTextListEditor::makeRow(int position) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* field = new QLineEdit;
    field->setPlaceholderText(m_placeholder);
    // A row may be gone by the time its field or button reports: such an edit is dropped.
    connect(field, &QLineEdit::textEdited, this, [this, position](const QString& text) {
        QStringList current = m_binding.get();
        if (position >= current.size()) return;
        current[position] = text;
        write(current);
    });
    auto* remove = new BuiltInWidgetRemoveButton([this, position] {
        QStringList current = m_binding.get();
        if (position >= current.size()) return;
        current.removeAt(position);
        write(current);
    });
    line->addWidget(field, 1);
    line->addWidget(remove);
    return {row, field, remove};
}

void BuiltInWidgetTextListEditor::refresh() {
    const QStringList rows = m_binding.get();
    while (int(m_rows.size()) > rows.size()) {
        // Later: the button that removed the row may still be delivering its click.
        m_rows.back().row->hide();
        m_rows.back().row->deleteLater();
        m_rows.pop_back();
    }
    while (int(m_rows.size()) < rows.size()) {
        m_rows.push_back(makeRow(int(m_rows.size())));
        // The layout makes the parentless row a child of this editor.
        m_rowsLayout->addWidget(m_rows.back().row);
    }
    for (int i = 0; i < rows.size(); ++i) {
        QLineEdit* field = m_rows[i].field;
        if (field->text() == rows[i]) continue; // keeps the cursor of the field being typed in
        // setText() emits textChanged, which would report a mere refresh as a change to anything
        // listening.
        const QSignalBlocker quiet(field);
        field->setText(rows[i]);
    }
}

// Reading back after the write shows what was stored; without a setter the field returns to the
// bound text.
void BuiltInWidgetTextListEditor::write(const QStringList& rows) {
    if (m_binding.set) m_binding.set(rows);
    refresh();
}

// Null for a position outside the rows, negative ones included.
QLineEdit* BuiltInWidgetTextListEditor::field(int position) const {
    return position >= 0 && position < rowCount() ? m_rows[position].field : nullptr;
}

BuiltInWidgetRemoveButton* BuiltInWidgetTextListEditor::removeButton(int position) const {
    return position >= 0 && position < rowCount() ? m_rows[position].remove : nullptr;
}

} // namespace quayline
