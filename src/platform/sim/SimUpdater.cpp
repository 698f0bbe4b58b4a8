/*
 * Plays update sessions in memory from a scripted feed and download. A check goes to runCheck(),
 * which offers the best item to the user driver; the reply comes back through choiceMade(), which
 * plays the download, and a second reply through readyChoiceMade(), which counts the install. Each
 * run takes a new session number, and replies carrying an older one are dropped. The busy flag
 * covers the time from the start of the download to the second reply, and canCheckForUpdates() is
 * false meanwhile.
 */
#include "platform/sim/SimUpdater.h"

#include "platform/UpdateFeed.h"
#include "platform/sim/SimStandardUpdateUserDriver.h"

#include <QPointer>

namespace platform::sim {

std::unique_ptr<UpdateUserDriver> SimUpdater::createStandardUserDriver() {
    return std::make_unique<SimStandardUpdateUserDriver>();
}

bool SimUpdater::start(QString* errorMessage) {
    // The scripted error counts only until the first success; after that every call returns true.
    // A failed start changes nothing, so it can be tried again once the error is cleared.
    if (!m_started && m_startError) {
        if (errorMessage) *errorMessage = *m_startError;
        return false;
    }
    if (m_started) return true;
    // Set before the signal, so that a receiver asking canCheckForUpdates() already gets true.
    m_started = true;
    if (m_canCheck) Q_EMIT canCheckForUpdatesChanged(true);
    return true;
}

void SimUpdater::setAutomaticallyChecksForUpdates(bool enabled) {
    if (!m_started || m_automaticChecks == enabled) return;
    m_automaticChecks = enabled;
    Q_EMIT automaticallyChecksForUpdatesChanged(enabled);
}

void SimUpdater::checkForUpdates() {
    if (!canCheckForUpdates()) return;
    ++m_userChecks;
    if (m_feed || m_feedError) runCheck(true);
}

void SimUpdater::checkForUpdatesInBackground() {
    if (!m_started || !m_automaticChecks) return;
    ++m_backgroundChecks;
    // A busy session is left alone: a new run would raise m_session, the pending install reply
    // would then be dropped, and m_busy would stay set.
    if ((m_feed || m_feedError) && !m_busy) runCheck(false);
}

void SimUpdater::setCanCheckForUpdates(bool canCheck) {
    // The public answer joins three flags, so the result is compared and not the flag: before
    // start() a change here is stored without a signal.
    const bool before = canCheckForUpdates();
    m_canCheck = canCheck;
    if (canCheckForUpdates() != before) Q_EMIT canCheckForUpdatesChanged(canCheckForUpdates());
}

void SimUpdater::setLastUpdateCheckDate(const QDateTime& date) {
    if (m_lastCheckDate == date) return;
    m_lastCheckDate = date;
    Q_EMIT lastUpdateCheckDateChanged(date);
}

void SimUpdater::setBusy(bool busy) {
    const bool before = canCheckForUpdates();
    m_busy = busy;
    if (canCheckForUpdates() != before) Q_EMIT canCheckForUpdatesChanged(canCheckForUpdates());
}

// Ends a session with an error. The delegate hears of it either way; show is false for background
// checks, which must not disturb the user.
void SimUpdater::abort(const UpdaterError& error, bool show) {
    setBusy(false);
    if (delegate()) delegate()->didAbortWithError(*this, error);
    if (show && userDriver()) userDriver()->showUpdaterError(error, [] {});
}

void SimUpdater::runCheck(bool userInitiated) {
    const quint64 session = ++m_session;
    if (userInitiated && userDriver()) userDriver()->showUserInitiatedUpdateCheck([] {});
    if (m_feedError) {
        abort(*m_feedError, userInitiated);
        return;
    }
    const QSet<QString> channels = delegate() ? delegate()->allowedChannels(*this) : QSet<QString>();
    const auto best = UpdateFeed::bestUpdate(*m_feed, m_currentVersion, channels);
    if (!best) {
        const UpdaterError none = makeUpdaterError(UpdaterErrorCode::noUpdate, QStringLiteral("You're up to date."));
        if (delegate()) delegate()->didNotFindUpdate(*this, none);
        if (userInitiated && userDriver()) userDriver()->showUpdateNotFound(none, [] {});
        return;
    }
    m_item = *best;
    if (delegate()) delegate()->didFindValidUpdate(*this, m_item);
    if (!userDriver()) return;
    // The driver may answer long after this call, so the callback must survive the updater being
    // destroyed.
    QPointer<SimUpdater> self(this);
    userDriver()->showUpdateFound(m_item, UpdateItemState{userInitiated, m_installable},
                                  [self, session](UpdateChoice choice) {
                                      if (self) self->choiceMade(session, choice);
                                  });
}

void SimUpdater::choiceMade(quint64 session, UpdateChoice choice) {
    if (session != m_session || m_busy) return;
    UpdateUserDriver* driver = userDriver();
    if (choice != UpdateChoice::install) {
        if (driver) driver->dismissUpdateInstallation();
        return;
    }
    if (!m_installable) {
        abort(makeUpdaterError(UpdaterErrorCode::notInstallable, QStringLiteral("Updates cannot be installed")), true);
        return;
    }
    setBusy(true);
    if (driver) {
        driver->showDownloadInitiated([] {});
        if (m_download.expectedLength > 0)
            driver->showDownloadDidReceiveExpectedContentLength(m_download.expectedLength);
        for (quint64 chunk : m_download.chunks)
            driver->showDownloadDidReceiveData(chunk);
    }
    // A failed download is told through failedToDownloadUpdate() and not didAbortWithError(), so
    // abort() is not used here.
    if (m_download.failure) {
        setBusy(false);
        if (delegate()) delegate()->failedToDownloadUpdate(*this, m_item, *m_download.failure);
        if (driver) driver->showUpdaterError(*m_download.failure, [] {});
        return;
    }
    // Checked before extraction, so a bad signature never reaches the install question or
    // m_installs.
    if (!m_download.signatureValid) {
        abort(makeUpdaterError(UpdaterErrorCode::signatureInvalid, QStringLiteral("The signature is not valid")), true);
        return;
    }
    if (!driver) {
        setBusy(false);
        return;
    }
    driver->showDownloadDidStartExtractingUpdate();
    driver->showExtractionReceivedProgress(1.0);
    QPointer<SimUpdater> self(this);
    driver->showReadyToInstallAndRelaunch([self, session](UpdateChoice ready) {
        if (self) self->readyChoiceMade(session, ready);
    });
}

void SimUpdater::readyChoiceMade(quint64 session, UpdateChoice choice) {
    // The first reply clears m_busy, so a second one for the same session stops here and the
    // install is not counted twice.
    if (session != m_session || !m_busy) return;
    setBusy(false);
    UpdateUserDriver* driver = userDriver();
    if (choice != UpdateChoice::install) {
        if (driver) driver->dismissUpdateInstallation();
        return;
    }
    if (driver) driver->showInstallingUpdate(false, [] {});
    ++m_installs;
    QPointer<SimUpdater> self(this);
    // The driver decides when to call this, so m_terminations can lag behind m_installs.
    auto terminate = [self] {
        if (self) ++self->m_terminations;
    };
    if (driver)
        driver->showUpdateInstalledAndRelaunched(true, terminate);
    else
        terminate();
}

} // namespace platform::sim
