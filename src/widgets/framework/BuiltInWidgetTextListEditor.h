#pragma once

#include "widgets/framework/WidgetBinding.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace tunewell {
class SettingsListAddButton;
}

namespace quayline {

class BuiltInWidgetRemoveButton;

// Edits a widget option that is a list of texts: one text field per row with a remove button, and "Add"
// below for an empty row. Texts are kept as typed; every change writes the whole list through `rows`.
class BuiltInWidgetTextListEditor : public QWidget {
    Q_OBJECT
public:
    BuiltInWidgetTextListEditor(const QString& title, const QString& placeholder, WidgetBinding<QStringList> rows,
                                QWidget* parent = nullptr);

    // Shows the bound list again: rows are added or dropped to match its count, texts are updated in place.
    void refresh();

    int rowCount() const { return int(m_rows.size()); }
    QLineEdit* field(int position) const;
    BuiltInWidgetRemoveButton* removeButton(int position) const;
    tunewell::SettingsListAddButton* addButton() const { return m_add; }

private:
    struct Row {
        QWidget* row;
        QLineEdit* field;
        BuiltInWidgetRemoveButton* remove;
    };

    void write(const QStringList& rows);
    Row makeRow(int position);

    QString m_placeholder;
    WidgetBinding<QStringList> m_binding;
    QVBoxLayout* m_rowsLayout;
    std::vector<Row> m_rows;
    tunewell::SettingsListAddButton* m_add;
};

} // namespace quayline
