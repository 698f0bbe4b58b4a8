/*
 * Runs dialogs modally, as a sheet when findModalHostWindow finds a fitting window, else as an
 * application-modal window on top. runAlertModal and runSavePanelModal both end in runModal, which
 * moves the dialog to the host, turns a local event loop until `finished` arrives, then puts
 * parent, flags and modality back. deliverOpenPanelResult serves panels without such a loop and
 * posts their answer to the main loop.
 */
#include "app/ModalHelpers.h"

#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppIconSelectionImage.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace quayline {

namespace {

bool isSheet(const QWidget* window) {
    return window->windowModality() == Qt::WindowModal && window->parentWidget() != nullptr;
}

bool hasSheet(const QWidget* window) {
    // A sheet's parent may be a widget deep inside the window, hence the comparison with the
    // parent's window(). isSheet must come first, as it rules out a null parent.
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && isSheet(other) && other->parentWidget()->window() == window)
            return true;
    return false;
}

bool canHostModal(const QWidget* window) {
    if (!window || !window->isWindow() || !window->isVisible()) return false;
    // Dock bars and floating panels never host a sheet. Matched by class name, as the window
    // classes live above this folder's callers.
    if (window->inherits("quayline::FloatingNSWindow")) return false;
    switch (window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        break;
    }
    if (window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) return false;
    return !isSheet(window) && !hasSheet(window);
}

int runModal(QDialog& dialog) {
    if (QWidget* host = findModalHostWindow()) {
        host->raise();
        host->activateWindow();
        QWidget* const previousParent = dialog.parentWidget();
        const Qt::WindowFlags previousFlags = dialog.windowFlags();
        const Qt::WindowModality previousModality = dialog.windowModality();
        // Passing the former flags keeps the dialog a window of its own; setParent without flags
        // would embed it in the host. Reparenting also hides a widget, so show() comes later.
        dialog.setParent(host, previousFlags);
        dialog.setWindowModality(Qt::WindowModal);

        // Tells an answer from none: `finished` overwrites it, and while it is unchanged the
        // loop's exit code is returned instead.
        int response = modalResponseAbort;
        QEventLoop loop;
        const auto connection = QObject::connect(&dialog, &QDialog::finished, &loop, [&](int result) {
            response = result;
            loop.exit(result);
        });
        dialog.show();
        dialog.activateWindow();
        const int loopResult = loop.exec();
        QObject::disconnect(connection);

        dialog.hide();
        // The dialog is the caller's; left as a child, it would be deleted together with the host.
        dialog.setParent(previousParent, previousFlags);
        dialog.setWindowModality(previousModality);
        return response != modalResponseAbort ? response : loopResult;
    }
    // Floating in front of every other window, full-screen ones included.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.activateWindow();
    return dialog.exec();
}

} // namespace

QWidget* findModalHostWindow() {
    if (QWidget* active = QApplication::activeWindow(); canHostModal(active)) return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (canHostModal(window)) return window;
    return nullptr;
}

int runAlertModal(QMessageBox& alert) {
    const AppIconSelection selection = SettingsStore::read(SettingsKeys::appIconSelection());
    // The alert keeps the icon its caller set when the selection is the current one or has no
    // image.
    if (selection != AppIconSelection::current)
        if (const auto icon = appIconSelectionImage(selection)) alert.setIconPixmap(icon->pixmap(64, 64));
    return runModal(alert);
}

int runSavePanelModal(QFileDialog& panel) {
    return runModal(panel);
}

void deliverOpenPanelResult(int response, std::function<void(std::optional<QUrl>)> completion,
                            const QFileDialog& panel) {
    // The URL is copied out now, so the queued call does not touch the panel, which may be gone by
    // then. `completion` must not be empty, as it is called untested.
    std::optional<QUrl> chosen;
    if (response == modalResponseOK) {
        const QList<QUrl> urls = panel.selectedUrls();
        if (!urls.isEmpty() && !urls.first().isEmpty()) chosen = urls.first();
    }
    QMetaObject::invokeMethod(
        qApp, [completion = std::move(completion), chosen] { completion(chosen); }, Qt::QueuedConnection);
}

} // namespace quayline
