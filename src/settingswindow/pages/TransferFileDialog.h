#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quayline {

// The panel of an export or an import: opened without a modal loop, over the asking window.
struct TransferFileDialogOptions {
    QWidget* parent = nullptr;
    bool save = false;
    QString title;
    QString nameFilter;
    QString defaultSuffix; // and the suggested name, when saving
    QString suggestedName;
};
void openTransferFileDialog(const TransferFileDialogOptions& options,
                            std::function<void(const std::optional<QString>&)> chosen);

// An alert of one plain-text title and message with an OK button, run as the settings window runs alerts.
void showTransferAlert(QMessageBox::Icon icon, const QString& title, const QString& message);

} // namespace quayline
