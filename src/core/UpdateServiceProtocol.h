#pragma once

#include "core/UpdateStatus.h"
#include "settings/store/UpdateChannel.h"

#include <QDateTime>

#include <optional>

namespace quayline {

// The update service as the container hands it out. Implemented by QObjects that signal each change
// of these properties (UpdaterState).
class UpdateServiceProtocol {
public:
    virtual ~UpdateServiceProtocol() = default;

    virtual bool canCheckForUpdates() const = 0;
    virtual std::optional<QDateTime> lastUpdateCheckDate() const = 0;
    virtual UpdateStatus updateStatus() const = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool enabled) = 0;
    virtual UpdateChannel updateChannel() const = 0;
    virtual void setUpdateChannel(UpdateChannel channel) = 0;

protected:
    UpdateServiceProtocol() = default;
};

} // namespace quayline
