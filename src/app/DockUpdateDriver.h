#pragma once

#include "dock/windows/ScreenCoordinator.h"
#include "platform/UpdateUserDriver.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

struct UpdateStatus;

// The updater's user driver: the conversation about an update stays in the updater's own windows;
// the download, extraction and installation become update status that the docks and the About page
// show. Once the user has chosen to install, the update goes through without another question.
class DockUpdateDriver : public QObject, public platform::UpdateUserDriver {
    Q_OBJECT
public:
    // Builds the updater's standard driver, to which the conversation is forwarded.
    explicit DockUpdateDriver(platform::Platform& platform);
    ~DockUpdateDriver() override;

    platform::UpdateUserDriver& standardDriver() const { return *m_standardDriver; }
    ScreenCoordinator* screenCoordinator() const { return m_screenCoordinator; }
    // Kept weakly: the shelves are closed through it when the user chooses to install.
    void setScreenCoordinator(ScreenCoordinator* coordinator) { m_screenCoordinator = coordinator; }

    std::uint64_t downloadExpectedLength() const { return m_downloadExpectedLength; }
    std::uint64_t downloadReceivedLength() const { return m_downloadReceivedLength; }

    void showUpdatePermissionRequest(std::function<void(bool)> reply) override;
    void showUserInitiatedUpdateCheck(std::function<void()> cancellation) override;
    void showUpdateFound(const platform::UpdateItem& item, const platform::UpdateItemState& state,
                         std::function<void(platform::UpdateChoice)> reply) override;
    void showUpdateNotFound(const platform::UpdaterError& error, std::function<void()> acknowledgement) override;
    void showUpdaterError(const platform::UpdaterError& error, std::function<void()> acknowledgement) override;
    void showDownloadInitiated(std::function<void()> cancellation) override;
    void showDownloadDidReceiveExpectedContentLength(quint64 length) override;
    void showDownloadDidReceiveData(quint64 length) override;
    void showDownloadDidStartExtractingUpdate() override;
    void showExtractionReceivedProgress(double progress) override;
    void showReadyToInstallAndRelaunch(std::function<void(platform::UpdateChoice)> reply) override;
    void showInstallingUpdate(bool applicationTerminated, std::function<void()> retryTerminatingApplication) override;
    void showUpdateInstalledAndRelaunched(bool relaunched, std::function<void()> acknowledgement) override;
    void dismissUpdateInstallation() override;
    void showUpdateInFocus() override;

private:
    // On a later turn of the main loop, in call order.
    void setStatusLater(const UpdateStatus& status);

    platform::Platform& m_platform;
    std::unique_ptr<platform::UpdateUserDriver> m_standardDriver;
    QPointer<ScreenCoordinator> m_screenCoordinator;
    std::uint64_t m_downloadExpectedLength = 0;
    std::uint64_t m_downloadReceivedLength = 0;
};

} // namespace quayline
