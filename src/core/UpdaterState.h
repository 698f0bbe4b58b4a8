#pragma once

#include "core/UpdateServiceProtocol.h"
#include "core/UpdateStatus.h"
#include "platform/UpdaterDelegate.h"

#include <QMetaObject>
#include <QObject>

#include <vector>

namespace platform {
class Platform;
class Updater;
} // namespace platform

namespace quayline {

// The application's side of software updates that the status menu, the About page, the control-panel
// drawer and the docks read: the updater's delegate, which turns its outcomes into updateStatus, and
// a mirror of its can-check flag and last check date. One instance, owned by the service container
// and reached through shared(). Until the delegate hands it a started updater, every operation does
// nothing and the status stays noUpdates. Main thread only, except allowedChannels().
class UpdaterState : public QObject, public UpdateServiceProtocol, public platform::UpdaterDelegate {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates WRITE
                   setAutomaticallyChecksForUpdates NOTIFY automaticallyChecksForUpdatesChanged)
    // lastUpdateCheckDate, updateStatus and updateChannel have change signals of their own below.
public:
    explicit UpdaterState(platform::Platform& platform);
    ~UpdaterState() override;

    static UpdaterState* shared();
    static void setShared(UpdaterState* instance);

    platform::Updater* updater() const { return m_updater; }
    // Set once, after the updater has started; starts mirroring its flag and date (delivered later, on
    // the main thread, the current values first).
    void setUpdater(platform::Updater* updater);

    bool canCheckForUpdates() const override { return m_canCheckForUpdates; }
    std::optional<QDateTime> lastUpdateCheckDate() const override { return m_lastUpdateCheckDate; }
    UpdateStatus updateStatus() const override { return m_updateStatus; }
    // Observers are told only of a different status.
    void setUpdateStatus(const UpdateStatus& status);
    // False without an updater.
    bool automaticallyChecksForUpdates() const override;
    // Ignored without an updater; observers are told either way.
    void setAutomaticallyChecksForUpdates(bool enabled) override;
    UpdateChannel updateChannel() const override;
    // Switching to beta from another channel asks for a background check.
    void setUpdateChannel(UpdateChannel channel) override;

    // A user-initiated check, when the updater can check now: the status becomes checking.
    void checkForUpdatesNow();
    // A background check, when the updater checks automatically.
    void checkForUpdatesInBackground();

    // The updater's delegate. Outcomes change the status on a later turn of the main loop, in order.
    QSet<QString> allowedChannels(platform::Updater& updater) override;
    void didFindValidUpdate(platform::Updater& updater, const platform::UpdateItem& item) override;
    void didNotFindUpdate(platform::Updater& updater, const platform::UpdaterError& error) override;
    void didAbortWithError(platform::Updater& updater, const platform::UpdaterError& error) override;
    void failedToDownloadUpdate(platform::Updater& updater, const platform::UpdateItem& item,
                                const platform::UpdaterError& error) override;

Q_SIGNALS:
    void updaterChanged();
    void canCheckForUpdatesChanged();
    void lastUpdateCheckDateChanged();
    void updateStatusChanged();
    void automaticallyChecksForUpdatesChanged();
    void updateChannelChanged();

private:
    void observeUpdater();
    void setCanCheckForUpdates(bool canCheck);
    void setLastUpdateCheckDate(const QDateTime& date);
    void applyLater(const UpdateStatus& status);

    platform::Platform& m_platform;
    platform::Updater* m_updater = nullptr;
    bool m_canCheckForUpdates = false;
    std::optional<QDateTime> m_lastUpdateCheckDate;
    UpdateStatus m_updateStatus;
    std::vector<QMetaObject::Connection> m_cancellables;
};

} // namespace quayline
