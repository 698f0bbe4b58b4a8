#pragma once

#include "tunewell/SettingsSheet.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace tunewell {
class SettingsSymbolPicker;
}

namespace quayline {

// The symbol picker sheet of a view that edits a symbol name: the kit's symbol picker, which writes the
// view's symbol at once, over a "Done" button that closes the sheet. There is no cancel. The sheet is
// shown exactly while `showing` is true; closing it in any way sets it false.
class SymbolPickerSheet : public QObject {
    Q_OBJECT
public:
    SymbolPickerSheet(QWidget* owner, std::function<QString()> symbol, std::function<void(const QString&)> setSymbol);
    ~SymbolPickerSheet() override;

    bool isShowing() const { return m_showing; }
    void setShowing(bool showing);
    tunewell::SettingsSheet* sheet() const { return m_sheet; }
    tunewell::SettingsSymbolPicker* picker() const;

    // The sheet's title, translated.
    static QString title();

Q_SIGNALS:
    void showingChanged(bool showing);

private:
    void open();

    QWidget* m_owner;
    std::function<QString()> m_symbol;
    std::function<void(const QString&)> m_setSymbol;
    bool m_showing = false;
    QPointer<tunewell::SettingsSheet> m_sheet;
};

} // namespace quayline
