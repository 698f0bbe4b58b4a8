/*
 * Runs an update session as a chain of asynchronous steps ordered by m_phase: feed, choice,
 * download, signature check, unpacking, version check, second choice, file replacement and
 * relaunch. Network replies and driver answers arrive through the event loop, so handlers first
 * test whether their reply, session number or phase is still current. The session's item, bytes
 * and staged archive live in members that endSession() clears, while m_session is advanced by
 * beginCheck(). start() has to succeed before a check can run, because it creates the network
 * manager and loads the stored settings.
 */
#include "platform/x11/X11Updater.h"

#include "platform/HttpsTrust.h"
#include "platform/ProgramVersionStamp.h"
#include "platform/UpdateFeed.h"
#include "platform/WholeFileWrite.h"
#include "platform/x11/UpdateArchive.h"
#include "platform/x11/UpdateSignature.h"
#include "platform/x11/X11StandardUpdateUserDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>

namespace platform::x11 {
namespace {

// Callers fill in %1 after translation, so the string looked up still holds its placeholder.
QString text(const char* english) {
    return QCoreApplication::translate("Updater", english);
}

// Takes the member itself by reference: abort() emits finished() synchronously, and the handlers
// recognise a cancelled reply by its no longer matching m_reply. They still call deleteLater() on
// it, which is how it gets freed.
void cancel(QPointer<QNetworkReply>& reply) {
    if (!reply) return;
    QNetworkReply* running = reply;
    reply = nullptr; // its finished() is then ignored
    running->abort();
}

} // namespace

X11Updater::X11Updater(Configuration configuration, FileLocations locations)
    : m_configuration(std::move(configuration))
    , m_locations(std::move(locations)) {
    // Sets the interval without starting the timer; that waits until the stored or newly given
    // consent is known.
    m_automaticCheckTimer.setInterval(automaticCheckIntervalMs);
    connect(&m_automaticCheckTimer, &QTimer::timeout, this, &X11Updater::checkForUpdatesInBackground);
}

X11Updater::~X11Updater() {
    // Disconnected first, so that abort() runs none of this object's handlers during destruction.
    // The reply is a child of m_network and is deleted with it.
    if (m_reply) m_reply->disconnect(this);
    cancel(m_reply);
}

std::unique_ptr<UpdateUserDriver> X11Updater::createStandardUserDriver() {
    return std::make_unique<X11StandardUpdateUserDriver>();
}

bool X11Updater::isAcceptableUrl(const QUrl& url) const {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    return m_configuration.allowLoopbackHttpForTesting && url.scheme() == QLatin1String("http") &&
           QHostAddress(url.host()).isLoopback();
}

// A refused configuration changes no member, so start() may be called again. An empty public key
// is accepted here and stops the session later, in choiceMade().
bool X11Updater::start(QString* errorMessage) {
    if (m_started) return true;
    QString error;
    if (m_configuration.feedUrl.isEmpty())
        error = QStringLiteral("No update feed address is configured");
    else if (!isAcceptableUrl(QUrl(m_configuration.feedUrl, QUrl::StrictMode)))
        error = QStringLiteral("The update feed address is not an https address: %1").arg(m_configuration.feedUrl);
    else if (!m_configuration.publicKey.isEmpty() && !UpdateSignature::isValidPublicKey(m_configuration.publicKey))
        error = QStringLiteral("The update public key is not a Base64 Ed25519 public key");
    if (!error.isEmpty()) {
        if (errorMessage) *errorMessage = error;
        return false;
    }
    // Set before the signal below, because a slot that asks canCheckForUpdates() reads this flag.
    // The signal is emitted by hand as the phase stays idle and setPhase() is not involved.
    m_started = true;
    m_network = new QNetworkAccessManager(this);
    // Has to come before the timer and the permission question, which both depend on
    // m_automaticChecks.
    loadState();
    if (m_automaticChecks.value_or(false)) m_automaticCheckTimer.start();
    Q_EMIT canCheckForUpdatesChanged(true);
    if (!m_automaticChecks) {
        // Asked once, after the application has finished wiring itself up.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The setting may have been made between queuing and this call, and then the
                // question is dropped. Without a driver it stays unset.
                if (m_automaticChecks || !userDriver()) return;
                // No session exists yet, so sessionReply() does not fit; the weak pointer covers a
                // driver that answers after this object is gone.
                QPointer<X11Updater> self(this);
                userDriver()->showUpdatePermissionRequest([self](bool automaticChecks) {
                    if (!self || self->m_automaticChecks) return;
                    self->setAutomaticallyChecksForUpdates(automaticChecks);
                    // A yes checks at once instead of waiting a full timer interval of 24 hours.
                    if (automaticChecks) self->checkForUpdatesInBackground();
                });
            },
            Qt::QueuedConnection);
    }
    return true;
}

// Waiting for a choice counts as able to check, because checkForUpdates() then brings the open
// offer to the front.
bool X11Updater::canCheckForUpdates() const {
    return m_started && (m_phase == Phase::idle || m_phase == Phase::awaitingChoice);
}

void X11Updater::setAutomaticallyChecksForUpdates(bool enabled) {
    // An unset optional differs from false, so a first "no" passes this test and is saved; the
    // next start() then finds an answer and does not ask again.
    if (!m_started || m_automaticChecks == enabled) return;
    const bool before = m_automaticChecks.value_or(false);
    m_automaticChecks = enabled;
    saveState();
    if (enabled)
        m_automaticCheckTimer.start();
    else
        m_automaticCheckTimer.stop();
    // Compares effective values: going from unset to false is stored but not signalled, as
    // automatic checks were off before too.
    if (before != enabled) Q_EMIT automaticallyChecksForUpdatesChanged(enabled);
}

void X11Updater::checkForUpdates() {
    if (!canCheckForUpdates()) return;
    if (m_phase == Phase::awaitingChoice) {
        if (userDriver()) userDriver()->showUpdateInFocus();
        return;
    }
    beginCheck(true);
}

void X11Updater::checkForUpdatesInBackground() {
    // Unlike a check the user asks for, this one leaves an open offer alone and does not bring it
    // to the front.
    if (!automaticallyChecksForUpdates() || m_phase != Phase::idle) return;
    beginCheck(false);
}

// Signals just when the answer flips: idle to checking emits false, checking to awaitingChoice
// emits true, and awaitingChoice to idle emits nothing.
void X11Updater::setPhase(Phase phase) {
    const bool before = canCheckForUpdates();
    m_phase = phase;
    if (canCheckForUpdates() != before) Q_EMIT canCheckForUpdatesChanged(!before);
}

// The flag is shared because copies of a std::function must count as one reply; a second answer
// through another copy is ignored.
template <class... Args> std::function<void(Args...)> X11Updater::sessionReply(std::function<void(Args...)> action) {
    QPointer<X11Updater> self(this);
    const quint64 session = m_session;
    auto answered = std::make_shared<bool>(false);
    return [self, session, answered, action](Args... args) {
        if (!self || *answered) return;
        *answered = true;
        // Later, so a driver that answers inside the call does not re-enter the updater.
        QMetaObject::invokeMethod(
            self.data(),
            [self, session, action, args...] {
                // Tested when the queued call runs, as a new check may have begun meanwhile.
                // endSession() leaves m_session unchanged, so an answer to a session that has
                // ended still gets through here until the next check; actions that need a live
                // session must test m_phase themselves.
                if (self && self->m_session == session) action(args...);
            },
            Qt::QueuedConnection);
    };
}

namespace {
QNetworkRequest makeRequest(const QUrl& url, const QString& version) {
    QNetworkRequest request(url);
    // Limits the time without any bytes. A trickling server keeps resetting it, which is why
    // beginDownload() adds its own progress window.
    request.setTransferTimeout(X11Updater::transferTimeoutMs);
    // Follows redirects but refuses one that leads from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quayline/%1").arg(version));
    // The authorities the program's other requests trust.
    HttpsTrust::apply(request);
    return request;
}
} // namespace

// Both callers have made sure that the phase is idle and, through m_started, that m_network
// exists. The number goes up first, so late answers from an earlier session stop matching.
void X11Updater::beginCheck(bool userInitiated) {
    ++m_session;
    m_userInitiated = userInitiated;
    setPhase(Phase::checking);
    QNetworkReply* reply = m_network->get(makeRequest(QUrl(m_configuration.feedUrl), m_configuration.currentVersion));
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        // m_reply stays set here, so feedFinished() treats this abort as a current failure and
        // reports it.
        if (received > UpdateFeed::maxSize) reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { feedFinished(reply); });
    if (userInitiated && userDriver())
        userDriver()->showUserInitiatedUpdateCheck(sessionReply<>(std::function<void()>([this] {
            // The cancel may arrive after the feed did; without this test it would throw away an
            // offer already on screen.
            if (m_phase == Phase::checking) endSession();
        })));
}

void X11Updater::feedFinished(QNetworkReply* reply) {
    // Placed before the test for a stale reply so that cancelled replies are freed as well.
    reply->deleteLater();
    if (reply != m_reply || m_phase != Phase::checking) return;
    m_reply = nullptr;
    // Recorded before the error test: a failed check counts as a check, a cancelled one does not.
    m_lastCheckDate = QDateTime::currentDateTimeUtc();
    saveState();
    Q_EMIT lastUpdateCheckDateChanged(m_lastCheckDate);

    if (reply->error() != QNetworkReply::NoError) {
        // A background failure reaches the delegate but is not shown to the user.
        abort(makeUpdaterError(UpdaterErrorCode::feedUnavailable,
                               text("The update feed could not be read: %1").arg(reply->errorString())),
              m_userInitiated);
        return;
    }
    QString reason;
    // Reads one byte past the limit, so an oversized feed still measures as oversized in the
    // parser instead of being cut to the permitted length.
    const auto items = UpdateFeed::parse(reply->read(UpdateFeed::maxSize + 1), reply->url(), &reason);
    if (!items) {
        abort(makeUpdaterError(UpdaterErrorCode::feedInvalid, text("The update feed is not valid: %1").arg(reason)),
              m_userInitiated);
        return;
    }
    const QSet<QString> channels = delegate() ? delegate()->allowedChannels(*this) : QSet<QString>();
    const auto best = UpdateFeed::bestUpdate(*items, m_configuration.currentVersion, channels);
    if (!best) {
        // Copied first: endSession() emits canCheckForUpdatesChanged, and a slot that starts a new
        // check from it would overwrite the member.
        const bool userInitiated = m_userInitiated;
        endSession();
        const UpdaterError none = makeUpdaterError(UpdaterErrorCode::noUpdate, text("You're up to date."));
        if (delegate()) delegate()->didNotFindUpdate(*this, none);
        if (userInitiated && userDriver()) userDriver()->showUpdateNotFound(none, [] {});
        return;
    }
    m_item = *best;
    setPhase(Phase::awaitingChoice);
    if (delegate()) delegate()->didFindValidUpdate(*this, m_item);
    if (!userDriver()) {
        endSession(); // nobody to ask
        return;
    }
    // The second value tells the driver whether a key is configured, the condition on which
    // choiceMade() goes on to download.
    const UpdateItemState state{m_userInitiated, !m_configuration.publicKey.isEmpty()};
    userDriver()->showUpdateFound(m_item, state,
                                  sessionReply<UpdateChoice>(std::function<void(UpdateChoice)>(
                                      [this](UpdateChoice choice) { choiceMade(choice); })));
}

void X11Updater::choiceMade(UpdateChoice choice) {
    if (m_phase != Phase::awaitingChoice) return;
    if (choice != UpdateChoice::install) {
        endSession();
        if (userDriver()) userDriver()->dismissUpdateInstallation();
        return;
    }
    // Downloaded code is never run unchecked: without a key there is nothing to check it with.
    if (m_configuration.publicKey.isEmpty()) {
        // Shown even if the check ran in the background, since the user has just asked for the
        // installation.
        abort(makeUpdaterError(UpdaterErrorCode::notInstallable,
                               text("This copy cannot check the signatures of updates, so it does not install them.")),
              true);
        return;
    }
    beginDownload();
}

void X11Updater::beginDownload() {
    if (!isAcceptableUrl(m_item.archiveUrl)) {
        failDownload(text("The update's address is not an https address"));
        return;
    }
    // A length of 0 means none was announced and passes; readyRead then applies the maximum
    // itself. Exactly 134217728 bytes is still accepted, one more is not.
    if (m_item.archiveLength > static_cast<quint64>(maxArchiveSize)) {
        failDownload(text("The update is too large"));
        return;
    }
    setPhase(Phase::downloading);
    m_archiveData.clear();
    if (userDriver()) {
        userDriver()->showDownloadInitiated(sessionReply<>(std::function<void()>([this] {
            if (m_phase != Phase::downloading) return;
            endSession();
            if (userDriver()) userDriver()->dismissUpdateInstallation();
        })));
        if (m_item.archiveLength > 0) userDriver()->showDownloadDidReceiveExpectedContentLength(m_item.archiveLength);
    }
    QNetworkReply* reply = m_network->get(makeRequest(m_item.archiveUrl, m_configuration.currentVersion));
    m_reply = reply;
    // Owned by the reply, so the timer goes away with it.
    auto* progressWindow = new QTimer(reply);
    progressWindow->setInterval(m_configuration.downloadProgressWindowMs);
    auto receivedAtWindowStart = std::make_shared<qsizetype>(0);
    connect(progressWindow, &QTimer::timeout, this, [this, reply, receivedAtWindowStart] {
        if (reply != m_reply) return;
        // With the defaults, growing from 10000 to 12047 bytes in 15 seconds is 2047 and fails,
        // while 12048 passes. The first window starts with the request, so time spent connecting
        // counts too.
        if (m_archiveData.size() - *receivedAtWindowStart < downloadMinimumBytes) {
            failDownload(text("the server stopped sending: almost nothing came for %1 seconds")
                             .arg(m_configuration.downloadProgressWindowMs / 1000.0));
            return;
        }
        *receivedAtWindowStart = m_archiveData.size();
    });
    progressWindow->start();
    // Starts true when the feed gave a length, so the server's header does not replace the
    // announced value.
    auto reportedLength = std::make_shared<bool>(m_item.archiveLength > 0);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, reportedLength] {
        if (reply != m_reply || *reportedLength) return;
        // Redirects and error pages carry lengths of their own: 302 / 100 is 3 and is skipped, 206
        // / 100 is 2 and counts.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 != 2) return;
        bool ok = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (!ok || length <= 0) return;
        *reportedLength = true;
        if (length > maxArchiveSize) {
            failDownload(text("The update is too large"));
            return;
        }
        if (userDriver()) userDriver()->showDownloadDidReceiveExpectedContentLength(static_cast<quint64>(length));
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply != m_reply) return;
        const QByteArray chunk = reply->readAll();
        const quint64 limit = m_item.archiveLength > 0 ? m_item.archiveLength : static_cast<quint64>(maxArchiveSize);
        // Tested before appending, so the buffer does not grow past the limit: with 1000 announced
        // and 900 held, a chunk of 101 fails.
        if (static_cast<quint64>(m_archiveData.size() + chunk.size()) > limit) {
            failDownload(text("The update is larger than announced"));
            return;
        }
        m_archiveData.append(chunk);
        if (userDriver() && !chunk.isEmpty()) userDriver()->showDownloadDidReceiveData(chunk.size());
        // Every announced byte is in: a server that holds the connection open after them keeps nobody waiting.
        if (m_item.archiveLength > 0 && static_cast<quint64>(m_archiveData.size()) == m_item.archiveLength &&
            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2) {
            // The status test above keeps an error page of exactly the announced length from
            // passing as the archive. Clearing m_reply and disconnecting must precede abort(),
            // whose finished() would otherwise be handled as a failure; deleteLater() is needed
            // because downloadFinished() will not run for this reply.
            m_reply = nullptr;
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
            archiveReceived();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { downloadFinished(reply); });
}

void X11Updater::downloadFinished(QNetworkReply* reply) {
    reply->deleteLater();
    if (reply != m_reply || m_phase != Phase::downloading) return;
    m_reply = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        failDownload(reply->errorString());
        return;
    }
    // Too many bytes were already refused in readyRead, so a mismatch here means a short download,
    // such as 999 of 1000.
    if (m_item.archiveLength > 0 && static_cast<quint64>(m_archiveData.size()) != m_item.archiveLength) {
        failDownload(text("The update's size differs from the announced size"));
        return;
    }
    archiveReceived();
}

// Reached from readyRead or downloadFinished(), both of which have cleared m_reply. The check
// covers the whole buffer and must stay ahead of the unpacking.
void X11Updater::archiveReceived() {
    if (!UpdateSignature::verify(m_archiveData, m_item.signature, m_configuration.publicKey)) {
        abort(makeUpdaterError(UpdaterErrorCode::signatureInvalid,
                               text("The update's signature is not valid, so it was not installed.")),
              true);
        return;
    }
    setPhase(Phase::extracting);
    if (userDriver()) userDriver()->showDownloadDidStartExtractingUpdate();
    const quint64 session = m_session;
    // Unpacking blocks this thread, so it is queued to give the driver a turn of the event loop to
    // show the new state. The session may end in that turn, hence the test inside.
    QMetaObject::invokeMethod(
        this,
        [this, session] {
            if (m_session == session && m_phase == Phase::extracting) unpackArchive();
        },
        Qt::QueuedConnection);
}

void X11Updater::unpackArchive() {
    const QFileInfo program(m_configuration.executablePath);
    m_archive = std::make_unique<UpdateArchive>(program.absolutePath(), program.fileName());
    QString reason;
    const bool unpacked = m_archive->unpack(
        m_archiveData,
        [this](double share) {
            if (userDriver()) userDriver()->showExtractionReceivedProgress(share);
        },
        &reason);
    // Releases up to 128 MiB before the user is asked, as the staged files are all that is needed
    // from here on.
    m_archiveData = QByteArray();
    if (!unpacked) {
        abort(makeUpdaterError(UpdaterErrorCode::extractionFailed, reason), true);
        return;
    }
    // The signature covers the archive's bytes only: an earlier signed release offered as a newer version must
    // not install. The version is the one the signed program itself carries.
    const std::optional<QString> version = ProgramVersionStamp::read(m_archive->stagedPath(program.fileName()));
    // Versions that cannot be compared count as 0, like equal ones, and are refused.
    if (!version || UpdateFeed::compareVersions(*version, m_configuration.currentVersion).value_or(0) <= 0) {
        abort(makeUpdaterError(UpdaterErrorCode::notNewer,
                               version ? text("The update holds version %1, which is not newer than this one (%2), "
                                              "so it was not installed.")
                                             .arg(*version, m_configuration.currentVersion)
                                       : text("The update's program names no version, so it was not installed.")),
              true);
        return;
    }
    setPhase(Phase::awaitingInstall);
    if (!userDriver()) {
        endSession();
        return;
    }
    userDriver()->showReadyToInstallAndRelaunch(sessionReply<UpdateChoice>(
        std::function<void(UpdateChoice)>([this](UpdateChoice choice) { installChoiceMade(choice); })));
}

void X11Updater::installChoiceMade(UpdateChoice choice) {
    if (m_phase != Phase::awaitingInstall) return;
    if (choice != UpdateChoice::install) {
        endSession();
        if (userDriver()) userDriver()->dismissUpdateInstallation();
        return;
    }
    setPhase(Phase::installing);
    if (userDriver()) userDriver()->showInstallingUpdate(false, [] {});
    const quint64 session = m_session;
    QMetaObject::invokeMethod(
        this,
        [this, session] {
            if (m_session == session && m_phase == Phase::installing) install();
        },
        Qt::QueuedConnection);
}

// Needs the m_archive that unpackArchive() left in place while the second question was open.
void X11Updater::install() {
    QString reason;
    if (!m_archive->install(&reason)) {
        abort(makeUpdaterError(UpdaterErrorCode::installationFailed, reason), true);
        return;
    }
    m_archive.reset();
    // A detached process outlives this one; false means it could not be started.
    const bool relaunched = QProcess::startDetached(m_configuration.executablePath, m_configuration.relaunchArguments);
    // The session number survives this call, so the driver's reply below still reaches terminate
    // unless a new check starts first.
    endSession();
    auto terminate = [this, relaunched] {
        // Without a new copy this one keeps running, on the old program it has loaded.
        if (relaunched && m_configuration.terminateApplication) m_configuration.terminateApplication();
    };
    if (userDriver())
        userDriver()->showUpdateInstalledAndRelaunched(relaunched, sessionReply<>(std::function<void()>(terminate)));
    else
        terminate();
}

// Ends the session before telling anyone, so the delegate and the driver find the updater idle.
void X11Updater::abort(const UpdaterError& error, bool show) {
    endSession();
    if (delegate()) delegate()->didAbortWithError(*this, error);
    if (show && userDriver()) userDriver()->showUpdaterError(error, [] {});
}

void X11Updater::failDownload(const QString& reason) {
    // Copied because endSession() resets m_item, and the delegate is told which item failed.
    const UpdateItem item = m_item;
    endSession();
    const UpdaterError error =
        makeUpdaterError(UpdaterErrorCode::downloadFailed, text("The update could not be downloaded: %1").arg(reason));
    if (delegate()) delegate()->failedToDownloadUpdate(*this, item, error);
    if (userDriver()) userDriver()->showUpdaterError(error, [] {});
}

void X11Updater::endSession() {
    cancel(m_reply);
    m_archiveData = QByteArray();
    m_archive.reset();
    m_item = UpdateItem();
    // Must stay last: its signal can start a new check straight away, and resets after it would
    // wipe that check's state.
    setPhase(Phase::idle);
}

// A missing, unreadable or malformed file leaves the defaults. Content beyond 64 KiB is cut off,
// which makes the JSON invalid and has the same effect.
void X11Updater::loadState() {
    QFile file(m_locations.updaterStateFile());
    if (!file.open(QIODevice::ReadOnly)) return;
    const QJsonObject state = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    // A value of another type is ignored, leaving the setting unset so that start() asks the user.
    if (const QJsonValue automatic = state.value(QLatin1String("automaticallyChecksForUpdates")); automatic.isBool())
        m_automaticChecks = automatic.toBool();
    const QDateTime date =
        QDateTime::fromString(state.value(QLatin1String("lastUpdateCheckDate")).toString(), Qt::ISODateWithMs);
    if (date.isValid()) m_lastCheckDate = date;
}

void X11Updater::saveState() const {
    QJsonObject state;
    // Unset is written as an absent key, not as false. This matters when a check is recorded
    // before the user has answered the permission question.
    if (m_automaticChecks) state.insert(QLatin1String("automaticallyChecksForUpdates"), *m_automaticChecks);
    if (m_lastCheckDate.isValid())
        state.insert(QLatin1String("lastUpdateCheckDate"), m_lastCheckDate.toUTC().toString(Qt::ISODateWithMs));
    const QString path = m_locations.updaterStateFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    (void)writeFileWhole(path, QJsonDocument(state).toJson(QJsonDocument::Compact),
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace platform::x11
