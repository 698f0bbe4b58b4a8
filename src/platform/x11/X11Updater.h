#pragma once

#include "platform/FileLocations.h"
#include "platform/UpdateItem.h"
#include "platform/Updater.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform::x11 {

class UpdateArchive;

// The updater of this build: reads the feed (UpdateFeed.h) over https, downloads the archive of the
// newest release on an allowed channel, checks its Ed25519 signature with the build's public key,
// unpacks it beside the program, replaces the program's files and starts the program again. Without
// a public key it only checks: found updates are reported, never downloaded or installed. Nothing is
// unpacked or installed unless the signature verifies.
class X11Updater : public Updater {
    Q_OBJECT
public:
    struct Configuration {
        QString feedUrl;
        QString publicKey; // Base64 of the raw 32-byte Ed25519 key; empty: check only
        QString currentVersion;
        QString executablePath; // the program that is replaced and started again
        QStringList relaunchArguments;
        // Ends this process once the new copy has started.
        std::function<void()> terminateApplication;
        // Test-only: also accept http:// addresses on the loopback interface, for a feed served by the
        // test itself. The product never sets it.
        bool allowLoopbackHttpForTesting = false;
        // A download that brings less than `downloadMinimumBytes` within this long fails: a server that sends a
        // byte now and then cannot keep the user waiting for ever.
        int downloadProgressWindowMs = 15'000;
    };

    static constexpr qint64 maxArchiveSize = 128LL * 1024 * 1024;
    static constexpr int transferTimeoutMs = 60 * 1000;
    static constexpr int automaticCheckIntervalMs = 24 * 60 * 60 * 1000;
    static constexpr qint64 downloadMinimumBytes = 2 * 1024;

    X11Updater(Configuration configuration, FileLocations locations);
    ~X11Updater() override;

    std::unique_ptr<UpdateUserDriver> createStandardUserDriver() override;
    bool start(QString* errorMessage) override;
    bool isStarted() const override { return m_started; }
    bool canCheckForUpdates() const override;
    QDateTime lastUpdateCheckDate() const override { return m_lastCheckDate; }
    bool automaticallyChecksForUpdates() const override { return m_started && m_automaticChecks.value_or(false); }
    void setAutomaticallyChecksForUpdates(bool enabled) override;
    void checkForUpdates() override;
    void checkForUpdatesInBackground() override;

private:
    enum class Phase { idle, checking, awaitingChoice, downloading, extracting, awaitingInstall, installing };

    bool isAcceptableUrl(const QUrl& url) const;
    void setPhase(Phase phase);
    void beginCheck(bool userInitiated);
    void feedFinished(QNetworkReply* reply);
    void choiceMade(UpdateChoice choice);
    void beginDownload();
    void downloadFinished(QNetworkReply* reply);
    // The whole archive is in: checked against its signature, then unpacked.
    void archiveReceived();
    void unpackArchive();
    void installChoiceMade(UpdateChoice choice);
    void install();
    // Ends the session: a failed check or installation, told to the delegate (and shown when asked).
    void abort(const UpdaterError& error, bool show);
    void failDownload(const QString& reason);
    void endSession();
    // A reply block that runs `action` once, for this session only, on a later turn of the event loop.
    template <class... Args> std::function<void(Args...)> sessionReply(std::function<void(Args...)> action);
    void loadState();
    void saveState() const;

    Configuration m_configuration;
    FileLocations m_locations;
    bool m_started = false;
    std::optional<bool> m_automaticChecks; // none until the user has been asked
    QDateTime m_lastCheckDate;
    QTimer m_automaticCheckTimer;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    Phase m_phase = Phase::idle;
    quint64 m_session = 0;
    bool m_userInitiated = false;
    UpdateItem m_item;
    QByteArray m_archiveData;
    std::unique_ptr<UpdateArchive> m_archive;
};

} // namespace platform::x11
