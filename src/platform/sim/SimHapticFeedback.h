/*
 * Keeps a log of the haptic patterns played, with an availability switch beside it.
 */
#pragma once

#include "platform/HapticFeedback.h"

#include <QList>

namespace platform::sim {

// Records every pattern played, in order.
class SimHapticFeedback : public HapticFeedback {
    Q_OBJECT
public:
    SimHapticFeedback() = default;

    // Records even while unavailable, so a caller that ignores isAvailable still shows up in the
    // log.
    void perform(HapticPattern pattern) override { m_performed.append(pattern); }
    bool isAvailable() const override { return m_available; }
    void setAvailable(bool available) { m_available = available; }

    const QList<HapticPattern>& performed() const { return m_performed; }
    void clear() { m_performed.clear(); }

private:
    QList<HapticPattern> m_performed;
    bool m_available = true;
};

} // namespace platform::sim
