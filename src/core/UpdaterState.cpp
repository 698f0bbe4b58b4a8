/*
 * Stands between the updater and the views that show its state. The updater's flag and date arrive
 * through queued connections and its outcomes through the delegate methods, which post them with
 * applyLater; both end in setters that signal only a real change. The automatic-check flag and the
 * channel are not stored here but read from the updater and the settings at each call.
 */
#include "core/UpdaterState.h"

#include "platform/Updater.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPointer>

namespace quayline {
namespace {
// Not owning: setShared() only records the pointer, and the destructor clears it.
UpdaterState* sharedInstance = nullptr;
const QString betaChannel = QStringLiteral("beta");
} // namespace

UpdaterState::UpdaterState(platform::Platform& platform)
    : m_platform(platform) {}

// Clears only what still points here, so an instance registered later, or another delegate set on
// the updater, stays in place. m_updater is a plain pointer, so the updater has to be alive at
// this point.
UpdaterState::~UpdaterState() {
    if (sharedInstance == this) sharedInstance = nullptr;
    for (const auto& connection : m_cancellables)
        disconnect(connection);
    if (m_updater && m_updater->delegate() == this) m_updater->setDelegate(nullptr);
}

UpdaterState* UpdaterState::shared() {
    return sharedInstance;
}

void UpdaterState::setShared(UpdaterState* instance) {
    sharedInstance = instance;
}

// Setting the same updater again does nothing, which avoids a second round of signals. The
// automatic-check signal goes out as well because its getter answers from the updater and may now
// give another value.
void UpdaterState::setUpdater(platform::Updater* updater) {
    if (m_updater == updater) return;
    m_updater = updater;
    Q_EMIT updaterChanged();
    Q_EMIT automaticallyChecksForUpdatesChanged();
    if (m_updater) observeUpdater();
}

void UpdaterState::observeUpdater() {
    // Drops the connections to the previous updater, whose changes would otherwise still be
    // written into the mirrored values.
    for (const auto& connection : m_cancellables)
        disconnect(connection);
    m_cancellables.clear();
    platform::Updater* updater = m_updater;
    // The current values first, then every change; all of them on a later turn of the main loop.
    QPointer<platform::Updater> source(updater);
    // Posted before the connections are made, so it runs ahead of any change they queue. The
    // values are read when it runs, not when it is posted.
    QMetaObject::invokeMethod(
        this,
        [this, source] {
            // By that turn the updater may have been destroyed, which empties the QPointer, or
            // replaced by another one; its values must not be mirrored then.
            if (!source || source != m_updater) return;
            setCanCheckForUpdates(source->canCheckForUpdates());
            setLastUpdateCheckDate(source->lastUpdateCheckDate());
        },
        Qt::QueuedConnection);
    m_cancellables.push_back(connect(updater, &platform::Updater::canCheckForUpdatesChanged, this,
                                     &UpdaterState::setCanCheckForUpdates, Qt::QueuedConnection));
    m_cancellables.push_back(connect(updater, &platform::Updater::lastUpdateCheckDateChanged, this,
                                     &UpdaterState::setLastUpdateCheckDate, Qt::QueuedConnection));
    // The updater may change its own flag (the user's answer to its question): readers follow.
    m_cancellables.push_back(connect(updater, &platform::Updater::automaticallyChecksForUpdatesChanged, this,
                                     &UpdaterState::automaticallyChecksForUpdatesChanged, Qt::QueuedConnection));
}

void UpdaterState::setCanCheckForUpdates(bool canCheck) {
    if (m_canCheckForUpdates == canCheck) return;
    m_canCheckForUpdates = canCheck;
    Q_EMIT canCheckForUpdatesChanged();
}

void UpdaterState::setLastUpdateCheckDate(const QDateTime& date) {
    // An invalid QDateTime becomes nullopt, so readers have a single way to see that there is no
    // date.
    const std::optional<QDateTime> value = date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
    if (m_lastUpdateCheckDate == value) return;
    m_lastUpdateCheckDate = value;
    Q_EMIT lastUpdateCheckDateChanged();
}

void UpdaterState::setUpdateStatus(const UpdateStatus& status) {
    if (m_updateStatus == status) return;
    m_updateStatus = status;
    Q_EMIT updateStatusChanged();
}

bool UpdaterState::automaticallyChecksForUpdates() const {
    return m_updater && m_updater->automaticallyChecksForUpdates();
}

// The signal goes out even when nothing was set, so a control bound to the property reads it again
// and shows false without an updater.
void UpdaterState::setAutomaticallyChecksForUpdates(bool enabled) {
    if (m_updater) m_updater->setAutomaticallyChecksForUpdates(enabled);
    Q_EMIT automaticallyChecksForUpdatesChanged();
}

UpdateChannel UpdaterState::updateChannel() const {
    return SettingsStore::read(SettingsKeys::updateChannel());
}

void UpdaterState::setUpdateChannel(UpdateChannel channel) {
    // Has to be read before the write, or it would equal the new channel and the switch to beta
    // would never be noticed. Choosing beta again signals but asks for no check.
    const UpdateChannel previous = updateChannel();
    SettingsStore::write(SettingsKeys::updateChannel(), channel);
    Q_EMIT updateChannelChanged();
    if (channel == UpdateChannel::beta && previous != UpdateChannel::beta) checkForUpdatesInBackground();
}

// Relies on the mirrored flag, which trails the updater's own by a turn of the loop. The checking
// status is set at once while outcomes are queued, so even an outcome reported from inside
// checkForUpdates() lands after it.
void UpdaterState::checkForUpdatesNow() {
    if (!m_updater || !m_canCheckForUpdates) return;
    setUpdateStatus(UpdateStatus::checking());
    m_updater->checkForUpdates();
}

void UpdaterState::checkForUpdatesInBackground() {
    if (m_updater && m_updater->automaticallyChecksForUpdates()) m_updater->checkForUpdatesInBackground();
}

// Reads only the stored setting and no member, since this is the one call that may come from
// outside the main thread. An empty set names no extra channel.
QSet<QString> UpdaterState::allowedChannels(platform::Updater&) {
    if (SettingsStore::read(SettingsKeys::updateChannel()) == UpdateChannel::beta) return {betaChannel};
    return {};
}

// The status is captured by value because the caller's object is gone by the time the call runs.
// Posted calls keep their order, so the last outcome reported is the one that stays, and Qt drops
// those still waiting when this object is destroyed.
void UpdaterState::applyLater(const UpdateStatus& status) {
    QMetaObject::invokeMethod(
        this, [this, status] { setUpdateStatus(status); }, Qt::QueuedConnection);
}

void UpdaterState::didFindValidUpdate(platform::Updater&, const platform::UpdateItem& item) {
    applyLater(UpdateStatus::available(item.displayVersion, item.date, item.description));
}

// Finding nothing new also arrives as an error; its code separates that ordinary result from a
// check that really failed.
void UpdaterState::didNotFindUpdate(platform::Updater&, const platform::UpdaterError& error) {
    applyLater(error.isUpdaterError(static_cast<int>(platform::UpdaterErrorCode::noUpdate))
                   ? UpdateStatus::noUpdates()
                   : UpdateStatus::error(error.localizedDescription));
}

void UpdaterState::didAbortWithError(platform::Updater&, const platform::UpdaterError& error) {
    applyLater(UpdateStatus::error(error.localizedDescription));
}

void UpdaterState::failedToDownloadUpdate(platform::Updater&, const platform::UpdateItem&,
                                          const platform::UpdaterError& error) {
    applyLater(UpdateStatus::error(QStringLiteral("Download failed: ") + error.localizedDescription));
}

} // namespace quayline
