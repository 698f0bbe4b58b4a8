#include "kit/PanelAlert.h"

#include "tunewell/SettingsShownText.h"

#include <QMessageBox>
#include <QPushButton>

namespace quayline::PanelAlert {

namespace {

Runner& installedRunner() {
    static Runner runner;
    return runner;
}

} // namespace

void setRunner(Runner runner) {
    installedRunner() = std::move(runner);
}

Runner runner() {
    return installedRunner();
}

bool confirm(const QString& message, const QString& informative, const QString& confirmButton,
             const QString& cancelButton, const Runner& runner) {
    QMessageBox alert;
    alert.setIcon(QMessageBox::Warning);
    alert.setTextFormat(Qt::PlainText);
    // The message names a user's item, of any length: laid out from a bounded prefix.
    alert.setText(tunewell::shownText(message));
    // The window manager's title, and the name a screen reader gives the window.
    alert.setWindowTitle(tunewell::shownText(message));
    alert.setInformativeText(tunewell::shownText(informative));
    QPushButton* first = alert.addButton(confirmButton, QMessageBox::AcceptRole);
    alert.addButton(cancelButton, QMessageBox::RejectRole);
    const Runner& run = runner ? runner : installedRunner();
    // Custom buttons make the modal loop's answer opaque: the button pressed tells.
    if (run)
        run(alert);
    else
        alert.exec();
    return alert.clickedButton() == first;
}

} // namespace quayline::PanelAlert
