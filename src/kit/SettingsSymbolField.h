#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quayline {

class SymbolPickerSheet;

// A labelled field for a symbol: the caption, then a small tile with the symbol (when the name is one),
// its name or "None" when empty, and a "Change" button that opens the symbol picker sheet.
class SettingsSymbolField : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY symbolChanged)
    Q_PROPERTY(bool showingPicker READ showingPicker WRITE setShowingPicker NOTIFY showingPickerChanged)
public:
    static constexpr int tileSide = 28;
    static constexpr double tileRadius = 6;

    SettingsSymbolField(QString symbol, const QString& label, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    bool showingPicker() const;
    void setShowingPicker(bool showing);

    QString shownName() const;
    bool showsTile() const;
    QPushButton& changeButton() const { return *m_change; }
    SymbolPickerSheet& pickerSheet() const { return *m_sheet; }

Q_SIGNALS:
    void symbolChanged(const QString& symbol);
    void showingPickerChanged(bool showing);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSymbol();
    void colourCaption();

    QString m_symbol;
    QLabel* m_caption;
    QWidget* m_tile;
    QLabel* m_name;
    QPushButton* m_change;
    SymbolPickerSheet* m_sheet;
};

} // namespace quayline
