#pragma once

#include <QPushButton>

namespace quayline {

class SymbolPickerSheet;

// A small bordered button that shows the current symbol's picture (or the name alone when it is no symbol), and
// opens the symbol picker sheet.
class SymbolPickerButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY symbolChanged)
    Q_PROPERTY(bool showingPicker READ showingPicker WRITE setShowingPicker NOTIFY showingPickerChanged)
public:
    explicit SymbolPickerButton(QString symbol, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    bool showingPicker() const;
    void setShowingPicker(bool showing);
    SymbolPickerSheet& pickerSheet() const { return *m_sheet; }

Q_SIGNALS:
    void symbolChanged(const QString& symbol);
    void showingPickerChanged(bool showing);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSymbol();

    QString m_symbol;
    SymbolPickerSheet* m_sheet;
};

} // namespace quayline
