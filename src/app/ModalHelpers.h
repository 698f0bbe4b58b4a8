#pragma once

#include <QUrl>

#include <functional>
#include <optional>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace quayline {

// The modal response a helper gives when its sheet ended without an answer.
inline constexpr int modalResponseAbort = -1001;
// The response of a panel's OK button.
inline constexpr int modalResponseOK = 1;

// A window of the application that can host a modal sheet: visible, able to take the keyboard focus,
// not a sheet itself, without a sheet of its own and not a dock or panel window. The active window
// when it qualifies, else the first top-level window that does; none when no window qualifies.
QWidget* findModalHostWindow();

// Runs the alert modally and returns the response of the button pressed (what QMessageBox::exec
// gives): as a sheet on the host window when there is one, else floating above every other window.
// The alert takes the application icon chosen in the settings when that is not the current one.
int runAlertModal(QMessageBox& alert);
// The same for a save or open panel, without the icon: Accepted (1) or Rejected (0).
int runSavePanelModal(QFileDialog& panel);

// For open panels shown without a modal loop: on a later turn of the main loop, calls `completion`
// with the panel's chosen URL when `response` is OK and the panel has one, else with none.
void deliverOpenPanelResult(int response, std::function<void(std::optional<QUrl>)> completion,
                            const QFileDialog& panel);

} // namespace quayline
