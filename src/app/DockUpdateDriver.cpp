/*
 * Splits the updater's callbacks in two: questions and messages are forwarded to the standard
 * driver, while download, extraction and installation become an UpdateStatus written to the shared
 * UpdaterState. Status changes pass through setStatusLater, which queues them, so they land in the
 * order the updater reported them. The two byte counters are shared by the download callbacks and
 * cleared when a download starts, when the update is done and when it is dismissed.
 */
#include "app/DockUpdateDriver.h"

#include "core/UpdaterState.h"
#include "platform/Platform.h"

#include <algorithm>

namespace quayline {

DockUpdateDriver::DockUpdateDriver(platform::Platform& platform)
    : m_platform(platform)
    , m_standardDriver(platform.updater().createStandardUserDriver()) {}

DockUpdateDriver::~DockUpdateDriver() {
    platform::Updater& updater = m_platform.updater();
    // The updater holds a plain pointer to its driver. It is cleared only if it still points here,
    // so a driver set in the meantime stays in place.
    if (updater.userDriver() == this) updater.setUserDriver(nullptr);
}

void DockUpdateDriver::setStatusLater(const UpdateStatus& status) {
    // The status is captured by value because the caller's reference may be gone by then. Calls
    // still queued when this object is destroyed are dropped, and a status that finds no shared
    // state is discarded.
    QMetaObject::invokeMethod(
        this,
        [status] {
            if (UpdaterState* state = UpdaterState::shared()) state->setUpdateStatus(status);
        },
        Qt::QueuedConnection);
}

void DockUpdateDriver::showUpdatePermissionRequest(std::function<void(bool)> reply) {
    m_standardDriver->showUpdatePermissionRequest(std::move(reply));
}

void DockUpdateDriver::showUserInitiatedUpdateCheck(std::function<void()> cancellation) {
    m_standardDriver->showUserInitiatedUpdateCheck(std::move(cancellation));
}

void DockUpdateDriver::showUpdateFound(const platform::UpdateItem& item, const platform::UpdateItemState& state,
                                       std::function<void(platform::UpdateChoice)> reply) {
    setStatusLater(UpdateStatus::available(item.displayVersion, item.date, item.description));
    QPointer<DockUpdateDriver> self(this);
    // The standard driver may hold this callback longer than this object lives, hence the weak
    // pointer. The reply is passed on for every choice, even when this object is gone.
    m_standardDriver->showUpdateFound(item, state, [self, reply](platform::UpdateChoice choice) {
        if (choice == platform::UpdateChoice::install && self) {
            // The standard window closes and no standard progress window follows: the docks show it.
            self->m_standardDriver->dismissUpdateInstallation();
            // Tested again because closing the window may run code that destroys this object.
            if (self && self->m_screenCoordinator) self->m_screenCoordinator->collapseAllExpansions();
        }
        reply(choice);
    });
}

void DockUpdateDriver::showUpdateNotFound(const platform::UpdaterError& error, std::function<void()> acknowledgement) {
    m_standardDriver->showUpdateNotFound(error, std::move(acknowledgement));
}

void DockUpdateDriver::showUpdaterError(const platform::UpdaterError& error, std::function<void()> acknowledgement) {
    m_standardDriver->showUpdaterError(error, std::move(acknowledgement));
}

void DockUpdateDriver::showDownloadInitiated(std::function<void()>) {
    m_downloadExpectedLength = 0;
    m_downloadReceivedLength = 0;
    setStatusLater(UpdateStatus::downloading(0));
}

void DockUpdateDriver::showDownloadDidReceiveExpectedContentLength(quint64 length) {
    m_downloadExpectedLength = length;
}

void DockUpdateDriver::showDownloadDidReceiveData(quint64 length) {
    m_downloadReceivedLength += length;
    // Each call brings the size of one chunk, not a running total. With 2000 bytes expected,
    // chunks of 500 and 700 give 1200 / 2000 = 0.6. An unknown length (0) stays at 0.0 instead of
    // dividing by zero, and receiving more than announced is capped at 1.0.
    const double progress = m_downloadExpectedLength == 0
                                ? 0.0
                                : std::min(1.0, static_cast<double>(m_downloadReceivedLength) /
                                                    static_cast<double>(m_downloadExpectedLength));
    setStatusLater(UpdateStatus::downloading(progress));
}

void DockUpdateDriver::showDownloadDidStartExtractingUpdate() {
    setStatusLater(UpdateStatus::extracting(0));
}

void DockUpdateDriver::showExtractionReceivedProgress(double progress) {
    setStatusLater(UpdateStatus::extracting(progress));
}

void DockUpdateDriver::showReadyToInstallAndRelaunch(std::function<void(platform::UpdateChoice)> reply) {
    setStatusLater(UpdateStatus::readyToInstall());
    // Answered at once, because the user already agreed in showUpdateFound.
    reply(platform::UpdateChoice::install);
}

void DockUpdateDriver::showInstallingUpdate(bool, std::function<void()>) {
    setStatusLater(UpdateStatus::installing());
}

void DockUpdateDriver::showUpdateInstalledAndRelaunched(bool, std::function<void()> acknowledgement) {
    setStatusLater(UpdateStatus::noUpdates());
    m_downloadExpectedLength = 0;
    m_downloadReceivedLength = 0;
    acknowledgement();
}

void DockUpdateDriver::dismissUpdateInstallation() {
    m_standardDriver->dismissUpdateInstallation();
    // Queued after any progress already posted, so a late download or extraction status cannot
    // outlive the dismissal.
    setStatusLater(UpdateStatus::noUpdates());
    m_downloadExpectedLength = 0;
    m_downloadReceivedLength = 0;
}

void DockUpdateDriver::showUpdateInFocus() {
    m_standardDriver->showUpdateInFocus();
}

} // namespace quayline
