#include "settingswindow/pages/TransferFileDialog.h"

#include "tunewell/SettingsKit.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace quayline {

void openTransferFileDialog(const TransferFileDialogOptions& options,
                            std::function<void(const std::optional<QString>&)> chosen) {
    auto* dialog = new QFileDialog(options.parent ? options.parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowTitle(options.title);
    dialog->setNameFilter(options.nameFilter);
    if (options.save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(options.defaultSuffix);
        dialog->selectFile(options.suggestedName);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
        const QStringList files = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
        const std::optional<QString> path = files.isEmpty() ? std::nullopt : std::optional<QString>(files.front());
        // Answered once the closed panel is deleted: kept alive under an alert the answer runs, its file name
        // completion would pop its list up over the alert when the folder's listing comes in, and that list would
        // take the key meant for the alert and hand it to the hidden panel.
        QObject::connect(dialog, &QObject::destroyed, qApp, [chosen, path] {
            QMetaObject::invokeMethod(
                qApp, [chosen, path] { chosen(path); }, Qt::QueuedConnection);
        });
        dialog->deleteLater();
    });
    dialog->open();
}

void showTransferAlert(QMessageBox::Icon icon, const QString& title, const QString& message) {
    QMessageBox alert(icon, title, message, QMessageBox::Ok);
    alert.setText(title);
    alert.setInformativeText(message);
    alert.setTextFormat(Qt::PlainText);
    tunewell::SettingsKit::runAlert(alert);
}

} // namespace quayline
