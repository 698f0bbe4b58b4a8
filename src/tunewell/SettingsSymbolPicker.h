#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace tunewell {

class SettingsMotion;
class SettingsScaleEffect;

// A card for choosing one of the catalogue's symbols (core/SymbolCatalog.h): a search field, a status line with
// the count (or the name under the pointer) and a short "Copied" mark, and a scrolling grid of the symbols.
// Choosing one writes its name into selectedSymbol, calls `onSelect` with it when given, copies the name to the
// kit's pasteboard and plays the kit's haptic feedback; "Copied" shows for 1.5 s on the kit's scheduler.
class SettingsSymbolPicker : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString selectedSymbol READ selectedSymbol WRITE setSelectedSymbol NOTIFY selectedSymbolChanged)
public:
    static constexpr int cellSide = 40;
    static constexpr int maximumGridHeight = 320;

    explicit SettingsSymbolPicker(QString selectedSymbol = {}, std::function<void(const QString&)> onSelect = {},
                                  QWidget* parent = nullptr);
    ~SettingsSymbolPicker() override;

    QString selectedSymbol() const { return m_selectedSymbol; }
    // The owner's own set: silent, selectedSymbolChanged tells only of the user's choice.
    void setSelectedSymbol(const QString& symbol);

    // The names a list offers: none of the script and right-to-left variants (".ar", ".rtl", …), sorted.
    static QStringList offeredSymbols(QStringList names);
    // The names that contain the lower-cased search text as it stands (blanks included); all for an empty one.
    static QStringList filtered(const QStringList& names, const QString& searchText);

    QLineEdit& searchField() const { return *m_search; }
    QWidget& grid() const;
    // The names the grid shows for the current search, in its order.
    QStringList shownSymbols() const;
    // Where the cell of `name` is in the grid, scrolled into view first; empty when it is not shown.
    QRect cellRect(const QString& name);
    // The status line: the count ("12 symbols") or the hovered name.
    QString statusText() const;
    std::optional<QString> hoveredSymbol() const { return m_hoveredSymbol; }
    // The name whose "Copied" mark shows; none while none does.
    std::optional<QString> copiedSymbol() const { return m_copiedSymbol; }
    // How many cells the last paint of the grid drew.
    int drawnCellCount() const;

Q_SIGNALS:
    void selectedSymbolChanged(const QString& symbol);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Grid;

    void load();
    void refilter();
    void tap(const QString& name);
    void hover(const std::optional<QString>& name);
    void updateStatus();
    void showCopiedMark();
    void showStatusTexts();
    void recolour();

    QString m_selectedSymbol;
    std::function<void(const QString&)> m_onSelect;
    QStringList m_allSymbols;
    std::optional<QString> m_hoveredSymbol;
    std::optional<QString> m_copiedSymbol;
    QLineEdit* m_search;
    QLabel* m_searchSymbol;
    QToolButton* m_clear;
    QLabel* m_status;                      // the count
    QLabel* m_hoveredName;                 // the name under the pointer, in the count's place
    SettingsMotion* m_nameShown = nullptr; // 0 the count shows, 1 the name
    QWidget* m_copied;
    SettingsScaleEffect* m_copiedFade = nullptr;
    SettingsMotion* m_copiedPresence = nullptr; // the "Copied" mark's, springing in and out
    QLabel* m_copiedSymbolImage;
    QLabel* m_copiedText;
    QScrollArea* m_scroll;
    Grid* m_grid;
};

} // namespace tunewell
