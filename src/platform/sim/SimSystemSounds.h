#pragma once

#include "platform/SystemSounds.h"

#include <QSet>
#include <QStringList>

namespace platform::sim {

// Records what was played: the sound's name, or "beep" for a name it has no sound of (every name but "Glass").
class SimSystemSounds : public SystemSounds {
    Q_OBJECT
public:
    SimSystemSounds() = default;

    void playOrBeep(const QString& name) override { m_played.append(m_available.contains(name) ? name : beep); }

    static constexpr const char* beep = "beep";
    void setAvailableSounds(QSet<QString> names) { m_available = std::move(names); }
    const QStringList& played() const { return m_played; }
    void clear() { m_played.clear(); }

private:
    QSet<QString> m_available{QStringLiteral("Glass")};
    QStringList m_played;
};

} // namespace platform::sim
