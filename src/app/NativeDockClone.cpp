/*
 * Asks before the active profile's pinned items are replaced, and queues the import only after the
 * Clone button was pressed. The profile is read once at the start, so the question and the import
 * concern the same one even if another becomes active while the alert is open.
 */
#include "app/NativeDockClone.h"

#include "app/ModalHelpers.h"
#include "app/SystemDockPreferences.h"
#include "core/SafeLocalizedFormat.h"
#include "model/DockProfileManager.h"
#include "tunewell/SettingsShownText.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace quayline {

void confirmCloneNativeDock(platform::Platform& platform, DockProfileManager& profiles) {
    const DockProfile profile = profiles.activeProfile();
    const qlonglong count = qlonglong(importNativeDockItems(platform).size());
    QMessageBox alert;
    alert.setIcon(QMessageBox::Warning);
    // Profile names are the user's.
    alert.setTextFormat(Qt::PlainText);
    alert.setText(
        QCoreApplication::translate("Quayline", "Clone Native Dock?", "Clone native dock confirmation title"));
    alert.setInformativeText(SafeLocalizedFormat::format(
        "This replaces the pinned items in your active profile \"%@\" with the %lld items from your macOS Dock, "
        "including apps, folders, and files.",
        tunewell::shownText(profile.name), count));
    QPushButton* clone = alert.addButton(
        QCoreApplication::translate("Quayline", "Clone", "Clone native dock confirm button"), QMessageBox::AcceptRole);
    alert.addButton(QCoreApplication::translate("Quayline", "Cancel", "Cancel button"), QMessageBox::RejectRole);
    runAlertModal(alert);
    // The button itself is compared, so Cancel, Escape and closing the alert all end here.
    if (alert.clickedButton() != clone) return;
    QPointer<DockProfileManager> manager(&profiles);
    // The queued call runs after this function has returned, so it carries its own copy of the id.
    const QString id = profile.id;
    QMetaObject::invokeMethod(
        &profiles,
        [manager, id] {
            if (manager) manager->importSystemDock(id);
        },
        Qt::QueuedConnection);
}

} // namespace quayline
