#include "platform/sim/SimSystemDock.h"

namespace platform::sim {

std::optional<PlistValue> SimSystemDock::preference(const QString& key) const {
    if (!m_available) return std::nullopt;
    const auto found = m_domain.find(key);
    if (found == m_domain.end()) return std::nullopt;
    return found->second;
}

bool SimSystemDock::setPreference(const QString& key, const PlistValue& value) {
    m_commands.append(QStringLiteral("write ") + key);
    if (!works()) return false;
    m_domain[key] = value;
    return true;
}

bool SimSystemDock::removePreference(const QString& key) {
    m_commands.append(QStringLiteral("remove ") + key);
    if (!works()) return false;
    return m_domain.erase(key) > 0;
}

bool SimSystemDock::restart() {
    m_commands.append(QStringLiteral("restart"));
    if (!works()) return false;
    ++m_restartCount;
    return true;
}

} // namespace platform::sim
