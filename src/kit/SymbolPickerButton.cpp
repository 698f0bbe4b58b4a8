/*
 * Keeps a symbol name, shows it as the button's icon or text, and gives the picker sheet two
 * callbacks to read and write it. A choice in the sheet therefore takes the same path as a call
 * from outside: setSymbol stores, redraws and signals. The open state lives in the sheet, whose
 * showingChanged is passed on as the button's own signal.
 */
#include "kit/SymbolPickerButton.h"

#include "core/SymbolCatalog.h"
#include "kit/SettingsRowPalette.h"
#include "kit/SymbolPickerSheet.h"
#include "tunewell/SettingsAppearance.h"

#include <QEvent>

namespace quayline {

namespace {
constexpr double symbolPoints = 12;
constexpr double namePoints = 11;
} // namespace

SymbolPickerButton::SymbolPickerButton(QString symbol, QWidget* parent)
    : QPushButton(parent)
    , m_symbol(std::move(symbol))
    , m_sheet(new SymbolPickerSheet(
          this, [this] { return m_symbol; }, [this](const QString& chosen) { setSymbol(chosen); })) {
    setAutoDefault(false);
    setFont(tunewell::settingsFont(font(), namePoints, QFont::Normal));
    setIconSize(QSize(int(symbolPoints), int(symbolPoints)));
    connect(this, &QPushButton::clicked, this, [this] { setShowingPicker(true); });
    connect(m_sheet, &SymbolPickerSheet::showingChanged, this, &SymbolPickerButton::showingPickerChanged);
    showSymbol();
}

void SymbolPickerButton::setSymbol(const QString& symbol) {
    if (m_symbol == symbol) return;
    // Stored and shown before the signal, so a handler that asks for symbol() gets the new name.
    m_symbol = symbol;
    showSymbol();
    Q_EMIT symbolChanged(symbol);
}

bool SymbolPickerButton::showingPicker() const {
    return m_sheet->isShowing();
}

void SymbolPickerButton::setShowingPicker(bool showing) {
    m_sheet->setShowing(showing);
}

void SymbolPickerButton::showSymbol() {
    // A symbol shows its picture, never its catalogue name; a name that is no symbol shows the name alone, so that
    // it can be seen and replaced.
    const bool drawn = SymbolCatalog::has(m_symbol);
    // Clearing the text matters when a known symbol follows an unknown name, which would otherwise
    // stay beside the picture.
    setText(drawn ? QString() : m_symbol);
    setIcon(SymbolCatalog::icon(m_symbol, settingsSecondaryGlyph(palette())));
}

void SymbolPickerButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // The icon was made with a colour of the old palette, so it is made anew.
    if (event->type() == QEvent::PaletteChange) showSymbol();
}

} // namespace quayline
