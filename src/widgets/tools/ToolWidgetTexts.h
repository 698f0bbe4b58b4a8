#pragma once

#include <QCoreApplication>
#include <QString>

namespace quayline {

// The tool widgets' texts, each widget under its own translation context.
inline QString calculatorText(const char* text) { return QCoreApplication::translate("CalculatorWidget", text); }
inline QString pickerText(const char* text) { return QCoreApplication::translate("ColorPickerWidget", text); }
inline QString converterText(const char* text) { return QCoreApplication::translate("ConverterWidget", text); }

} // namespace quayline
