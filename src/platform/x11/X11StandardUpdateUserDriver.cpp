#include "platform/x11/X11StandardUpdateUserDriver.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::x11 {
namespace {

QString text(const char* english) {
    return QCoreApplication::translate("Updater", english);
}

QString applicationName() {
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Quayline Pro") : name;
}

} // namespace

X11StandardUpdateUserDriver::X11StandardUpdateUserDriver() = default;

X11StandardUpdateUserDriver::~X11StandardUpdateUserDriver() {
    close();
}

QMessageBox* X11StandardUpdateUserDriver::present(const QString& title, const QString& message) {
    close();
    auto* box = new QMessageBox();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowTitle(title);
    box->setText(message);
    m_window = box;
    return box;
}

void X11StandardUpdateUserDriver::close() {
    if (!m_window) return;
    QMessageBox* box = m_window;
    m_window = nullptr;
    // A window closed by the updater answers nothing.
    box->disconnect(this);
    box->close();
}

void X11StandardUpdateUserDriver::showUpdatePermissionRequest(std::function<void(bool)> reply) {
    QMessageBox* box = present(text("Check for updates automatically?"),
                               text("Should %1 check for updates by itself? You can change this at any time in "
                                    "its settings.")
                                   .arg(applicationName()));
    QPushButton* yes = box->addButton(text("Check Automatically"), QMessageBox::AcceptRole);
    box->addButton(text("Don't Check"), QMessageBox::RejectRole);
    connect(box, &QMessageBox::finished, this, [box, yes, reply] { reply(box->clickedButton() == yes); });
    box->open();
}

void X11StandardUpdateUserDriver::showUserInitiatedUpdateCheck(std::function<void()> cancellation) {
    QMessageBox* box = present(text("Checking for Updates"), text("Checking for updates…"));
    box->addButton(QMessageBox::Cancel);
    connect(box, &QMessageBox::finished, this, [cancellation] { cancellation(); });
    box->open();
}

void X11StandardUpdateUserDriver::showUpdateFound(const UpdateItem& item, const UpdateItemState& state,
                                                  std::function<void(UpdateChoice)> reply) {
    QMessageBox* box =
        present(text("Software Update"),
                text("A new version of %1 is available: %2.").arg(applicationName(), item.displayVersion));
    if (item.description) box->setDetailedText(*item.description);
    if (!state.installable) {
        box->setInformativeText(text("This copy cannot check the signatures of updates: get the new version from "
                                     "where you got this one."));
        box->addButton(QMessageBox::Ok);
        connect(box, &QMessageBox::finished, this, [reply] { reply(UpdateChoice::dismiss); });
        box->open();
        return;
    }
    QPushButton* install = box->addButton(text("Install Update"), QMessageBox::AcceptRole);
    QPushButton* skip = box->addButton(text("Skip This Version"), QMessageBox::DestructiveRole);
    box->addButton(text("Remind Me Later"), QMessageBox::RejectRole);
    box->setDefaultButton(install);
    connect(box, &QMessageBox::finished, this, [box, install, skip, reply] {
        QAbstractButton* clicked = box->clickedButton();
        reply(clicked == install ? UpdateChoice::install
              : clicked == skip  ? UpdateChoice::skip
                                 : UpdateChoice::dismiss);
    });
    box->open();
}

void X11StandardUpdateUserDriver::showUpdateNotFound(const UpdaterError& error, std::function<void()> acknowledgement) {
    QMessageBox* box = present(text("You're up to date!"), error.localizedDescription);
    box->addButton(QMessageBox::Ok);
    connect(box, &QMessageBox::finished, this, [acknowledgement] { acknowledgement(); });
    box->open();
}

void X11StandardUpdateUserDriver::showUpdaterError(const UpdaterError& error, std::function<void()> acknowledgement) {
    QMessageBox* box = present(text("Update Error"), error.localizedDescription);
    box->setIcon(QMessageBox::Warning);
    box->addButton(QMessageBox::Ok);
    connect(box, &QMessageBox::finished, this, [acknowledgement] { acknowledgement(); });
    box->open();
}

void X11StandardUpdateUserDriver::showReadyToInstallAndRelaunch(std::function<void(UpdateChoice)> reply) {
    close();
    reply(UpdateChoice::install);
}

void X11StandardUpdateUserDriver::showUpdateInstalledAndRelaunched(bool, std::function<void()> acknowledgement) {
    close();
    acknowledgement();
}

void X11StandardUpdateUserDriver::dismissUpdateInstallation() {
    close();
}

void X11StandardUpdateUserDriver::showUpdateInFocus() {
    if (!m_window) return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace platform::x11
