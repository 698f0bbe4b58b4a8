#pragma once

#include "platform/SystemDock.h"

#include <QList>
#include <QStringList>

namespace platform::sim {

// A system Dock in memory: its preferences domain and its restarts. Tests point it at property-list
// files for the pinned items and the factory layout.
class SimSystemDock : public SystemDock {
    Q_OBJECT
public:
    SimSystemDock() = default;

    bool isAvailable() const override { return m_available; }
    std::optional<PlistValue> preference(const QString& key) const override;
    bool setPreference(const QString& key, const PlistValue& value) override;
    bool removePreference(const QString& key) override;
    bool restart() override;
    QString userPreferencesFile() const override { return m_available ? m_userPreferencesFile : QString(); }
    QString factoryLayoutFile() const override { return m_available ? m_factoryLayoutFile : QString(); }

    // Scripting.
    // False: a desktop without a Dock (true by default).
    void setAvailable(bool available) { m_available = available; }
    // True: every write, removal and restart fails and changes nothing.
    void setCommandsFail(bool fail) { m_commandsFail = fail; }
    const PlistValue::Dictionary& domain() const { return m_domain; }
    void setDomain(PlistValue::Dictionary domain) { m_domain = std::move(domain); }
    void setUserPreferencesFile(const QString& path) { m_userPreferencesFile = path; }
    void setFactoryLayoutFile(const QString& path) { m_factoryLayoutFile = path; }

    // Every command asked of the Dock, failed ones included, in order: "write <key>", "remove <key>",
    // "restart".
    const QStringList& commands() const { return m_commands; }
    int restartCount() const { return m_restartCount; }

private:
    bool works() const { return m_available && !m_commandsFail; }

    bool m_available = true;
    bool m_commandsFail = false;
    PlistValue::Dictionary m_domain;
    QString m_userPreferencesFile;
    QString m_factoryLayoutFile;
    QStringList m_commands;
    int m_restartCount = 0;
};

} // namespace platform::sim
