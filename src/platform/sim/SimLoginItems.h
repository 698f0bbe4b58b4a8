#pragma once

#include "platform/LoginItems.h"

namespace platform::sim {

// A login item in memory that tests can make refuse every request.
class SimLoginItems : public LoginItems {
public:
    SimLoginItems() = default;

    LoginItemStatus status() const override { return m_status; }
    bool registerMainApplication(QString* error) override { return request(LoginItemStatus::enabled, error); }
    bool unregisterMainApplication(QString* error) override { return request(LoginItemStatus::notRegistered, error); }

    // Scripting.
    void setStatus(LoginItemStatus status) { m_status = status; }
    // While on, requests fail with a reason and leave the status as it is.
    void setFailsRequests(bool fails) { m_failsRequests = fails; }
    int registerRequests() const { return m_registerRequests; }
    int unregisterRequests() const { return m_unregisterRequests; }

private:
    bool request(LoginItemStatus wanted, QString* error) {
        ++(wanted == LoginItemStatus::enabled ? m_registerRequests : m_unregisterRequests);
        if (m_failsRequests) {
            if (error) *error = QStringLiteral("The login item service refused the request.");
            return false;
        }
        m_status = wanted;
        return true;
    }

    LoginItemStatus m_status = LoginItemStatus::notRegistered;
    bool m_failsRequests = false;
    int m_registerRequests = 0;
    int m_unregisterRequests = 0;
};

} // namespace platform::sim
