#pragma once

#include "widgets/framework/WidgetBinding.h"

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QLineEdit;
class QVBoxLayout;

namespace quayline {

class BuiltInWidgetRemoveButton;

// Edits a widget option that is a list of time-zone ids: one row per chosen zone with its city and a remove
// button, and a search field ("Add a city") whose results append a zone at the end of the list.
class BuiltInWidgetTimeZoneListEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumResults = 6;

    BuiltInWidgetTimeZoneListEditor(const QString& title, WidgetBinding<QStringList> identifiers,
                                    QWidget* parent = nullptr);

    // The last non-empty piece of the id with "_" as blanks: America/Argentina/Buenos_Aires gives "Buenos Aires".
    static QString cityName(const QString& identifier);
    // The system's time-zone ids in its order.
    static QStringList knownIdentifiers();
    // The first known ids not chosen yet whose city name holds the trimmed query, ignoring case; none for a
    // blank query.
    static QStringList searchResults(const QString& query, const QStringList& chosen,
                                     const QStringList& known = knownIdentifiers());

    // Shows the bound list and the results of the current query again.
    void refresh();

    int rowCount() const { return int(m_rows.size()); }
    BuiltInWidgetRemoveButton* removeButton(int position) const;
    QLineEdit* queryField() const { return m_query; }
    // The ids the result buttons add, in order.
    QStringList shownResults() const { return m_results; }
    QAbstractButton* resultButton(int position) const;

private:
    QWidget* makeRow(const QString& identifier);
    QAbstractButton* makeResult(const QString& identifier);
    void write(const QStringList& identifiers);
    void replace(QList<QWidget*>& widgets);

    WidgetBinding<QStringList> m_binding;
    QVBoxLayout* m_rowsLayout;
    QLineEdit* m_query;
    QVBoxLayout* m_resultsLayout;
    QStringList m_shown;
    QList<QWidget*> m_rows;
    QStringList m_results;
    QList<QWidget*> m_resultButtons;
};

} // namespace quayline
