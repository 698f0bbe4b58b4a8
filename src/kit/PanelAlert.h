#pragma once

#include <QString>

#include <functional>

class QMessageBox;

namespace quayline {

// The confirmations that panels and dock items ask: a warning alert with the confirming button first and
// "Cancel" second. Only the first button confirms.
namespace PanelAlert {

using Runner = std::function<int(QMessageBox&)>;

// The answer that stands for the first button.
inline constexpr int firstButtonResponse = 1000;

// How alerts run where a caller gives no runner: the application installs its modal helper; without one the
// alert runs its own loop.
void setRunner(Runner runner);
Runner runner();

// Shows the alert (through `runner`, else the installed one); true only when its first button was pressed.
bool confirm(const QString& message, const QString& informative, const QString& confirmButton,
             const QString& cancelButton, const Runner& runner = {});

} // namespace PanelAlert

} // namespace quayline
