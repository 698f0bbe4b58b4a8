#pragma once

#include "platform/UpdateItem.h"
#include "platform/UpdaterError.h"

#include <QSet>
#include <QString>

namespace platform {

class Updater;

// The application's say in the updater's work and the outcomes it is told of. Called on the main thread.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;

    // The channels besides the default one whose releases may be offered; asked at every check.
    virtual QSet<QString> allowedChannels(Updater& updater) = 0;
    virtual void didFindValidUpdate(Updater& updater, const UpdateItem& item) = 0;
    // The feed offers nothing newer: code UpdaterErrorCode::noUpdate.
    virtual void didNotFindUpdate(Updater& updater, const UpdaterError& error) = 0;
    // A check or an installation failed (feed unreachable or invalid, bad signature, archive refused).
    virtual void didAbortWithError(Updater& updater, const UpdaterError& error) = 0;
    virtual void failedToDownloadUpdate(Updater& updater, const UpdateItem& item, const UpdaterError& error) = 0;

protected:
    UpdaterDelegate() = default;
};

} // namespace platform
