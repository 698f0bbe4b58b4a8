#pragma once

#include "platform/UpdateUserDriver.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

namespace platform::x11 {

// The updater's own windows: the question about automatic checks, the checking window, the found
// update with its release notes, and the alerts that nothing was found or that something failed. One
// window at a time, never modal. Download and installation show nothing here; the ready update is
// installed at once.
class X11StandardUpdateUserDriver : public QObject, public UpdateUserDriver {
    Q_OBJECT
public:
    X11StandardUpdateUserDriver();
    ~X11StandardUpdateUserDriver() override;

    // The window shown now, if any.
    QMessageBox* window() const { return m_window; }

    void showUpdatePermissionRequest(std::function<void(bool)> reply) override;
    void showUserInitiatedUpdateCheck(std::function<void()> cancellation) override;
    void showUpdateFound(const UpdateItem& item, const UpdateItemState& state,
                         std::function<void(UpdateChoice)> reply) override;
    void showUpdateNotFound(const UpdaterError& error, std::function<void()> acknowledgement) override;
    void showUpdaterError(const UpdaterError& error, std::function<void()> acknowledgement) override;
    void showDownloadInitiated(std::function<void()>) override {}
    void showDownloadDidReceiveExpectedContentLength(quint64) override {}
    void showDownloadDidReceiveData(quint64) override {}
    void showDownloadDidStartExtractingUpdate() override {}
    void showExtractionReceivedProgress(double) override {}
    void showReadyToInstallAndRelaunch(std::function<void(UpdateChoice)> reply) override;
    void showInstallingUpdate(bool, std::function<void()>) override {}
    void showUpdateInstalledAndRelaunched(bool relaunched, std::function<void()> acknowledgement) override;
    void dismissUpdateInstallation() override;
    void showUpdateInFocus() override;

private:
    // Replaces the window shown now.
    QMessageBox* present(const QString& title, const QString& text);
    void close();

    QPointer<QMessageBox> m_window;
};

} // namespace platform::x11
