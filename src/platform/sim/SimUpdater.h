#pragma once

#include "platform/Updater.h"

#include <optional>

namespace platform::sim {

// An updater in memory. By default it fails to start as a build without a feed does; tests let it
// start and count the checks asked for.
class SimUpdater : public Updater {
    Q_OBJECT
public:
    SimUpdater() = default;

    bool start(QString* errorMessage) override;
    bool isStarted() const override { return m_started; }
    bool canCheckForUpdates() const override { return m_started && m_canCheck; }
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

    int userChecks() const { return m_userChecks; }
    int backgroundChecks() const { return m_backgroundChecks; }

private:
    std::optional<QString> m_startError = QStringLiteral("No update feed address is configured");
    bool m_started = false;
    bool m_canCheck = true;
    bool m_automaticChecks = false;
    QDateTime m_lastCheckDate;
    int m_userChecks = 0;
    int m_backgroundChecks = 0;
};

} // namespace platform::sim
