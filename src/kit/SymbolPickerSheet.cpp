/*
 * Builds a new picker sheet at each opening and keeps m_showing in step with it. Closing through
 * setShowing(false), as Done does, clears the flag first, so the sheet's close callback finds it
 * false and returns. A close that starts in the sheet itself finds it true, and the callback
 * clears it and signals. Each way, showingChanged is emitted once per change.
 */
#include "kit/SymbolPickerSheet.h"

#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsSheet.h"
#include "tunewell/SettingsSymbolPicker.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace quayline {

SymbolPickerSheet::SymbolPickerSheet(QWidget* owner, std::function<QString()> symbol,
                                     std::function<void(const QString&)> setSymbol)
    : QObject(owner)
    , m_owner(owner)
    , m_symbol(std::move(symbol))
    , m_setSymbol(std::move(setSymbol)) {}

SymbolPickerSheet::~SymbolPickerSheet() {
    // The sheet is given the owner's window, not this object, so it is deleted here by hand. After
    // a finished close the pointer is null and the delete does nothing.
    delete m_sheet.data();
}

QString SymbolPickerSheet::title() {
    //: Symbol picker sheet title
    return QCoreApplication::translate("Quayline", "Choose Symbol");
}

tunewell::SettingsSymbolPicker* SymbolPickerSheet::picker() const {
    return m_sheet ? m_sheet->findChild<tunewell::SettingsSymbolPicker*>() : nullptr;
}

void SymbolPickerSheet::setShowing(bool showing) {
    if (m_showing == showing) return;
    // Set before the sheet opens or closes, because the close callback reads it to tell who began
    // the close.
    m_showing = showing;
    if (showing)
        open();
    else if (m_sheet)
        m_sheet->close();
    Q_EMIT showingChanged(showing);
}

void SymbolPickerSheet::open() {
    auto* content = new QWidget;
    // The current name is read once, at opening; a later change made outside the picker is not
    // passed to it.
    auto* picker = new tunewell::SettingsSymbolPicker(m_symbol());
    connect(picker, &tunewell::SettingsSymbolPicker::selectedSymbolChanged, this,
            [this](const QString& chosen) { m_setSymbol(chosen); });
    //: Button to dismiss the symbol picker sheet
    auto* done = new tunewell::SettingsPrimaryButton(QCoreApplication::translate("Quayline", "Done"),
                                                     [this] { setShowing(false); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(done);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(picker, 1);
    layout->addLayout(buttons);
    auto* sheet = new tunewell::SettingsSheet(title(), content, m_owner->window(), [this] {
        // Closed from inside (Done, Escape): only the flag follows.
        if (!m_showing) return;
        m_showing = false;
        Q_EMIT showingChanged(false);
    });
    // The closed sheet deletes itself and the QPointer m_sheet turns null, after which sheet() and
    // picker() return null.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->open();
}

} // namespace quayline
