/*
 * Connects action buttons to the application by filling a set of callbacks, returned by value for
 * the button code to call later. Opening an item goes through the platform passed in, while the
 * other callbacks capture nothing. The confirm callback shows a modal alert and returns the user's
 * answer.
 */
#include "app/ActionButtonServices.h"

#include "app/AppDelegate.h"
#include "app/DockItemOpening.h"
#include "app/ModalHelpers.h"
#include "app/RestartWithDelayedReopen.h"
#include "settings/store/OptionEnumeration.h"
#include "settingswindow/window/SettingsWindow.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace quayline {

// The platform is captured by reference and must outlive the returned services.
ActionButtonPerformer::Services actionButtonServices(platform::Platform& platform) {
    ActionButtonPerformer::Services services;
    services.openItem = [&platform](const DockItem& item) { openDockItem(platform, item); };
    services.openSettingsWindow = [] { openSettingsWindow(std::nullopt, false); };
    services.quitApplication = [] {
        // Without a delegate, the event loop is told to quit directly.
        if (AppDelegate* delegate = AppDelegate::applicationDelegate())
            delegate->quitApplication();
        else
            QCoreApplication::quit();
    };
    services.restartWithDelayedReopen = [] { restartWithDelayedReopen(); };
    services.confirm = [](const QString& message, const QString& informative, const QString& confirmButton) {
        QMessageBox alert;
        alert.setIcon(QMessageBox::Warning);
        alert.setText(message);
        alert.setInformativeText(informative);
        QPushButton* first = alert.addButton(confirmButton, QMessageBox::AcceptRole);
        //: Default cancel alert button
        alert.addButton(translatedText("Cancel"), QMessageBox::RejectRole);
        alert.setDefaultButton(first);
        runAlertModal(alert);
        // Only the confirming button gives true; cancelling, or an alert closed without a click on
        // that button, gives false.
        return alert.clickedButton() == first;
    };
    return services;
}

} // namespace quayline
