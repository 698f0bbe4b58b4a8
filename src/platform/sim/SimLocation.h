#pragma once

#include "platform/Location.h"

namespace platform::sim {

// A scripted position: the test sets the status and the last fix, answers the access prompt and sends fixes,
// failures and status changes; what was asked of it is counted. Nothing happens on its own.
class SimLocation : public Location {
    Q_OBJECT
public:
    bool servicesEnabled() const override { return m_enabled; }
    Authorization authorizationStatus() const override { return m_status; }
    std::optional<Fix> lastFix() const override { return m_lastFix; }
    void requestWhenInUseAuthorization() override;
    void startUpdating() override;
    void stopUpdating() override;

    void setServicesEnabled(bool enabled) { m_enabled = enabled; }
    void setAuthorizationStatus(Authorization status) { m_status = status; }
    void setLastFix(std::optional<Fix> fix) { m_lastFix = std::move(fix); }
    // How the user will answer the next prompt; none leaves it open.
    void setPromptAnswer(std::optional<Authorization> answer) { m_promptAnswer = answer; }
    // The status changes to `status` now, as when the user answers (which closes an open prompt).
    void changeAuthorization(Authorization status);
    // Becomes the last fix and reaches every listener (also while not updating, as a late report does).
    void deliver(const QList<Fix>& fixes);
    void fail(int code, const QString& description) { Q_EMIT failed(code, description); }

    bool isUpdating() const { return m_updating; }
    // Prompts shown; a request while one is up shows none.
    int prompts() const { return m_prompts; }
    int starts() const { return m_starts; }
    int stops() const { return m_stops; }

private:
    bool m_enabled = true;
    Authorization m_status = Authorization::notDetermined;
    std::optional<Fix> m_lastFix;
    std::optional<Authorization> m_promptAnswer;
    bool m_promptOpen = false;
    bool m_updating = false;
    int m_prompts = 0;
    int m_starts = 0;
    int m_stops = 0;
};

} // namespace platform::sim
