/*
 * Answers each request through an installed panel function if there is one, else through a Qt
 * dialog built here. The installed functions live in static slots that start empty and are filled
 * by the setters. chooseColor() and chooseImageFile() block in exec() and return the answer, while
 * openImageFile() and chooseDesktopEntries() use open() and answer through a callback that is
 * dropped once its context is gone.
 */
#include "kit/Dialogs.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPointer>
#include <QWidget>

namespace quayline {
namespace {

// Returned by reference so that the setter can assign to the slot. An empty function in it means
// the built-in dialog is used.
Dialogs::ColorPanel& installedColorPanel() {
    static Dialogs::ColorPanel panel;
    return panel;
}

Dialogs::ImagePanel& installedImagePanel() {
    static Dialogs::ImagePanel panel;
    return panel;
}

Dialogs::DesktopEntriesPanel& installedDesktopEntriesPanel() {
    static Dialogs::DesktopEntriesPanel panel;
    return panel;
}

void openDesktopEntriesDialog(const Dialogs::DesktopEntriesRequest& request,
                              std::function<void(const QStringList&)> chosen) {
    auto* dialog = new QFileDialog(request.parent ? request.parent->window() : nullptr);
    // Nobody keeps a pointer to this dialog, so it has to free itself on closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QCoreApplication::translate("Dialogs", "Applications (*.desktop)"));
    dialog->setWindowTitle(request.message);
    dialog->setLabelText(QFileDialog::Accept, QCoreApplication::translate("Dialogs", "Select"));
    if (!request.directory.isEmpty()) dialog->setDirectory(request.directory);
    // The dialog is still alive while finished is delivered, so its selection can be read here. A
    // cancelled dialog answers with an empty list, so the callback runs either way.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
        chosen(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
    });
    dialog->open();
}

// The caller decides how the dialog ends: runImageDialog() deletes it itself, openImageFile() lets
// it delete itself on close.
QFileDialog* makeImageDialog(const Dialogs::ImageRequest& request) {
    auto* dialog = new QFileDialog(request.parent ? request.parent->window() : nullptr);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setMimeTypeFilters({QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/webp"),
                                QStringLiteral("image/gif"), QStringLiteral("image/bmp"),
                                QStringLiteral("image/tiff")});
    dialog->setNameFilter(
        QCoreApplication::translate("Dialogs", "Images (*.png *.jpg *.jpeg *.webp *.gif *.bmp *.tif *.tiff)"));
    dialog->setWindowTitle(request.message);
    dialog->setLabelText(QFileDialog::Accept, QCoreApplication::translate("Dialogs", "Select"));
    return dialog;
}

std::optional<QString> runImageDialog(const Dialogs::ImageRequest& request) {
    QPointer<QFileDialog> dialog = makeImageDialog(request);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // exec() runs an event loop in which the parent window, and this dialog with it, may be
    // destroyed; the pointer must be tested before the dialog is touched again.
    if (!dialog) return std::nullopt;
    // Copied out before the dialog that holds the selection is deleted.
    const QStringList chosen = dialog->selectedFiles();
    delete dialog;
    if (!accepted || chosen.isEmpty()) return std::nullopt;
    return chosen.front();
}

std::optional<QColor> runColorDialog(const Dialogs::ColorRequest& request) {
    // The desktop's own panel may not be there; ours always is and looks the same everywhere.
    QPointer<QColorDialog> dialog =
        new QColorDialog(request.initial, request.parent ? request.parent->window() : nullptr);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    dialog->setWindowTitle(request.title);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The parent may have gone while the panel was open.
    if (!dialog) return std::nullopt;
    const QColor chosen = dialog->currentColor();
    delete dialog;
    // currentColor() has a value even after a cancel, so the result of exec() decides whether it
    // counts.
    if (!accepted || !chosen.isValid()) return std::nullopt;
    return chosen;
}

} // namespace

std::optional<QColor> Dialogs::chooseColor(const ColorRequest& request) {
    const ColorPanel& panel = installedColorPanel();
    std::optional<QColor> chosen = panel ? panel(request) : runColorDialog(request);
    // Applies to both routes: an installed panel that answers a colour at opacity 0.4 still yields
    // an opaque one.
    if (chosen) chosen->setAlphaF(1);
    return chosen;
}

void Dialogs::setColorPanel(ColorPanel panel) {
    installedColorPanel() = std::move(panel);
}

std::optional<QString> Dialogs::chooseImageFile(const ImageRequest& request) {
    const ImagePanel& panel = installedImagePanel();
    return panel ? panel(request) : runImageDialog(request);
}

void Dialogs::setImagePanel(ImagePanel panel) {
    installedImagePanel() = std::move(panel);
}

void Dialogs::openImageFile(const ImageRequest& request, const QObject* context,
                            std::function<void(const std::optional<QString>& path)> chosen) {
    // A null context counts as one that is gone, so the caller must pass a living object to hear
    // the answer.
    const QPointer<const QObject> guard(context);
    // An installed panel answers on the spot, so here `chosen` runs before this method returns;
    // with the dialog it runs later.
    if (const ImagePanel& panel = installedImagePanel()) {
        const std::optional<QString> path = panel(request);
        if (guard && chosen) chosen(path);
        return;
    }
    QFileDialog* dialog = makeImageDialog(request);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog, not the context, is the receiver, so the lifetime of the context is checked by
    // the guard inside.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, guard, chosen = std::move(chosen)](int result) {
        const QStringList files = dialog->selectedFiles();
        std::optional<QString> path;
        if (result == QDialog::Accepted && !files.isEmpty()) path = files.front();
        if (guard && chosen) chosen(path);
    });
    dialog->open();
}

void Dialogs::chooseDesktopEntries(const DesktopEntriesRequest& request, const QObject* context,
                                   std::function<void(const QStringList& paths)> chosen) {
    // The check is wrapped around the callback once, so an installed panel and the built-in dialog
    // both get it, and a panel may answer late.
    auto answer = [guard = QPointer<const QObject>(context), chosen = std::move(chosen)](const QStringList& paths) {
        if (guard && chosen) chosen(paths);
    };
    const DesktopEntriesPanel& panel = installedDesktopEntriesPanel();
    if (panel)
        panel(request, std::move(answer));
    else
        openDesktopEntriesDialog(request, std::move(answer));
}

void Dialogs::setDesktopEntriesPanel(DesktopEntriesPanel panel) {
    installedDesktopEntriesPanel() = std::move(panel);
}

} // namespace quayline
