#pragma once

#include "platform/UpdateItem.h"
#include "platform/Updater.h"

#include <QList>

#include <optional>

namespace platform::sim {

// An updater in memory. By default it fails to start as a build without a feed does; tests let it
// start, count the checks asked for and script what the feed and the download bring. Without a
// scripted feed a check is only counted. A scripted session runs like the real updater's: delegate
// and user driver are told each step, replies are taken whenever they come, and an install only
// counts as done once the scripted signature verified.
class SimUpdater : public Updater {
    Q_OBJECT
public:
    struct Download {
        quint64 expectedLength = 0; // 0: none reported
        QList<quint64> chunks;
        std::optional<UpdaterError> failure; // after the chunks
        bool signatureValid = true;
    };

    SimUpdater() = default;

    std::unique_ptr<UpdateUserDriver> createStandardUserDriver() override;
    bool start(QString* errorMessage) override;
    bool isStarted() const override { return m_started; }
    bool canCheckForUpdates() const override { return m_started && m_canCheck && !m_busy; }
    QDateTime lastUpdateCheckDate() const override { return m_lastCheckDate; }
    bool automaticallyChecksForUpdates() const override { return m_started && m_automaticChecks; }
    void setAutomaticallyChecksForUpdates(bool enabled) override;
    void checkForUpdates() override;
    void checkForUpdatesInBackground() override;

    // Scripting.
    // What start() reports: an error text, or nothing for success. Set before start().
    void setStartError(std::optional<QString> error) { m_startError = std::move(error); }
    // The updater's own can-check flag (true by default; read as false until started).
    void setCanCheckForUpdates(bool canCheck);
    void setLastUpdateCheckDate(const QDateTime& date);
    // What the feed offers; the newest item above the current version on an allowed channel is found.
    void setFeed(QList<UpdateItem> items) { m_feed = std::move(items); }
    // A failing feed (takes precedence over the items).
    void setFeedError(std::optional<UpdaterError> error) { m_feedError = std::move(error); }
    void setCurrentVersion(QString version) { m_currentVersion = std::move(version); }
    // False: a build without a public key, which only reports updates.
    void setInstallable(bool installable) { m_installable = installable; }
    void setDownload(Download download) { m_download = std::move(download); }

    int userChecks() const { return m_userChecks; }
    int backgroundChecks() const { return m_backgroundChecks; }
    int installs() const { return m_installs; }
    int terminations() const { return m_terminations; }

private:
    void runCheck(bool userInitiated);
    void choiceMade(quint64 session, UpdateChoice choice);
    void readyChoiceMade(quint64 session, UpdateChoice choice);
    void setBusy(bool busy);
    void abort(const UpdaterError& error, bool show);

    std::optional<QString> m_startError = QStringLiteral("No update feed address is configured");
    bool m_started = false;
    bool m_canCheck = true;
    bool m_busy = false;
    bool m_automaticChecks = false;
    QDateTime m_lastCheckDate;
    int m_userChecks = 0;
    int m_backgroundChecks = 0;
    int m_installs = 0;
    int m_terminations = 0;
    std::optional<QList<UpdateItem>> m_feed;
    std::optional<UpdaterError> m_feedError;
    QString m_currentVersion = QStringLiteral("1.0");
    bool m_installable = true;
    Download m_download;
    quint64 m_session = 0;
    UpdateItem m_item;
};

} // namespace platform::sim
