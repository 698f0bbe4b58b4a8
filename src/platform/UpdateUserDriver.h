#pragma once

#include "platform/UpdateItem.h"
#include "platform/UpdaterError.h"

#include <QtGlobal>

#include <functional>

namespace platform {

// What the updater shows of its work, step by step, with the blocks through which the user's choices
// come back. Called on the main thread, one call at a time. A reply may be answered at once or later;
// the updater copes with either.
class UpdateUserDriver {
public:
    virtual ~UpdateUserDriver() = default;

    // Whether the updater may check by itself; asked once, when the user has never said.
    virtual void showUpdatePermissionRequest(std::function<void(bool automaticChecks)> reply) = 0;
    // A user-initiated check has begun; the block ends it.
    virtual void showUserInitiatedUpdateCheck(std::function<void()> cancellation) = 0;
    virtual void showUpdateFound(const UpdateItem& item, const UpdateItemState& state,
                                 std::function<void(UpdateChoice)> reply) = 0;
    // A user-initiated check found nothing newer (the error has code UpdaterErrorCode::noUpdate).
    virtual void showUpdateNotFound(const UpdaterError& error, std::function<void()> acknowledgement) = 0;
    virtual void showUpdaterError(const UpdaterError& error, std::function<void()> acknowledgement) = 0;
    virtual void showDownloadInitiated(std::function<void()> cancellation) = 0;
    virtual void showDownloadDidReceiveExpectedContentLength(quint64 length) = 0;
    virtual void showDownloadDidReceiveData(quint64 length) = 0;
    // The download's signature has verified; unpacking begins.
    virtual void showDownloadDidStartExtractingUpdate() = 0;
    virtual void showExtractionReceivedProgress(double progress) = 0;
    // install (1) installs and relaunches; any other choice drops the unpacked update.
    virtual void showReadyToInstallAndRelaunch(std::function<void(UpdateChoice)> reply) = 0;
    virtual void showInstallingUpdate(bool applicationTerminated,
                                      std::function<void()> retryTerminatingApplication) = 0;
    // The acknowledgement ends this process when the new copy was started.
    virtual void showUpdateInstalledAndRelaunched(bool relaunched, std::function<void()> acknowledgement) = 0;
    // The update's conversation is over (declined, cancelled): close whatever is shown.
    virtual void dismissUpdateInstallation() = 0;
    // The user asked for a check while a found update is still waiting for an answer.
    virtual void showUpdateInFocus() = 0;

protected:
    UpdateUserDriver() = default;
};

} // namespace platform
