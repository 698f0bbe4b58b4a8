#pragma once

#include "widgets/framework/sdk/QuaylineWidgetProvider.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace tunewell {
class SettingsListAddButton;
}

namespace quayline {

// Edits one table setting of a marketplace widget: its rows under the columns the widget declares, a delete
// button per row and "Add Row". Works on its own copy of the rows and stores the whole table as compact JSON
// under "widget.<widgetId>.<key>" after every change, a keystroke included. Keys of a row that no column
// has are kept.
class MarketplaceWidgetTableEditor : public QWidget {
    Q_OBJECT
public:
    using Row = QMap<QString, QString>;

    MarketplaceWidgetTableEditor(QString widgetId, QString key, QString label, QString description,
                                 QList<sdk::WidgetTableColumn> columns, QList<Row> rows, int standardColumnWidth,
                                 int deleteColumnWidth, QWidget* parent = nullptr);

    const QList<Row>& rows() const { return m_rows; }
    void addRow();
    void deleteRow(int index);

    // The cells and delete buttons drawn, by row and column; null outside the table or for the other kind.
    QLineEdit* textCell(int row, int column) const;
    QComboBox* choiceCell(int row, int column) const;
    QAbstractButton* deleteButton(int row) const;
    tunewell::SettingsListAddButton* addButton() const { return m_add; }
    // The column titles' row, shown from the first row on.
    QWidget* columnHeader() const { return m_header; }
    // The setting's explanation, absent when it is empty.
    QWidget* descriptionLabel() const { return m_description; }

private:
    struct RowView {
        QWidget* row;
        std::vector<QWidget*> cells;
        QAbstractButton* remove;
    };

    // What a cell shows: the row's value, else a choice's first option, else nothing; reading writes nothing.
    QString cellValue(int row, const sdk::WidgetTableColumn& column) const;
    void setCell(int row, const QString& columnKey, const QString& value);
    void save() const;
    void showRows();
    RowView makeRow(int index);
    void frameCell(QWidget* cell, const sdk::WidgetTableColumn& column) const;

    QString m_widgetId;
    QString m_key;
    QList<sdk::WidgetTableColumn> m_columns;
    QList<Row> m_rows;
    int m_standardColumnWidth;
    int m_deleteColumnWidth;
    QWidget* m_description = nullptr;
    QWidget* m_header;
    QVBoxLayout* m_rowsLayout;
    std::vector<RowView> m_rowViews;
    tunewell::SettingsListAddButton* m_add;
};

} // namespace quayline
