#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace tunewell {

// A searchable grid of the symbols of the catalogue (core/SymbolCatalog.h). Choosing one writes its name
// into selectedSymbol, then calls `onSelect` with it when given, and copies the name to the clipboard.
class SettingsSymbolPicker : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString selectedSymbol READ selectedSymbol WRITE setSelectedSymbol NOTIFY selectedSymbolChanged)
public:
    explicit SettingsSymbolPicker(QString selectedSymbol = {}, std::function<void(const QString&)> onSelect = {},
                                  QWidget* parent = nullptr);

    QString selectedSymbol() const { return m_selectedSymbol; }
    void setSelectedSymbol(const QString& symbol);

    QLineEdit& searchField() const { return *m_search; }
    QListWidget& grid() const { return *m_grid; }
    // The names the grid shows for the current search, in catalogue order.
    QStringList shownSymbols() const;
    // Whether `name` is shown by the search `query`: every word of it occurs in the name, ignoring case.
    static bool matches(const QString& name, const QString& query);

Q_SIGNALS:
    void selectedSymbolChanged(const QString& symbol);

protected:
    void changeEvent(QEvent* event) override;

private:
    void choose(QListWidgetItem* item);
    void filter(const QString& query);
    void drawSymbols();

    QString m_selectedSymbol;
    std::function<void(const QString&)> m_onSelect;
    QLineEdit* m_search;
    QListWidget* m_grid;
};

} // namespace tunewell
