#include "tunewell/SettingsRestartDialog.h"

#include "tunewell/SettingsKit.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace tunewell {

SettingsRestartDialog::SettingsRestartDialog(QWidget* view, QString title, QString body,
                                             std::function<void()> onRestart)
    : QObject(view)
    , m_view(view)
    , m_title(std::move(title))
    , m_body(std::move(body))
    , m_onRestart(std::move(onRestart)) {}

void SettingsRestartDialog::setPresented(bool presented) {
    if (m_presented == presented) return;
    m_presented = presented;
    if (presented) present();
}

void SettingsRestartDialog::present() {
    QMessageBox alert(m_view ? m_view->window() : nullptr);
    alert.setIcon(QMessageBox::Warning);
    alert.setText(m_title);
    alert.setInformativeText(m_body);
    alert.setTextFormat(Qt::PlainText);
    //: Restart prompt button that keeps the app running
    QPushButton* later = alert.addButton(tr("Later"), QMessageBox::RejectRole);
    //: Restart prompt button that relaunches the app
    QPushButton* restart = alert.addButton(tr("Restart"), QMessageBox::AcceptRole);
    alert.setEscapeButton(later);
    SettingsKit::runAlert(alert);
    const bool restarts = alert.clickedButton() == restart;
    m_presented = false;
    Q_EMIT presentedChanged(false);
    if (!restarts) return;
    if (m_onRestart) m_onRestart();
    if (const auto& relaunch = SettingsKit::services().relaunch) relaunch();
}

SettingsRestartDialog* settingsRestartDialog(QWidget* view, const QString& title, const QString& body,
                                             std::function<void()> onRestart) {
    return new SettingsRestartDialog(view, title, body, std::move(onRestart));
}

} // namespace tunewell
