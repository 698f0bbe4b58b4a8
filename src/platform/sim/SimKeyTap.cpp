#include "platform/sim/SimKeyTap.h"

#include <QMutexLocker>

#include <algorithm>
#include <utility>

namespace platform::sim {

class SimEventTap final : public EventTap {
public:
    SimEventTap(quint64 mask, KeyTap::Callback callback)
        : m_mask(mask)
        , m_callback(std::move(callback)) {}

    void setEnabled(bool enabled) override {
        QMutexLocker locker(&m_lock);
        m_enabled = enabled;
    }
    void invalidate() override {
        QMutexLocker locker(&m_lock);
        m_invalidated = true;
        m_enabled = false;
    }
    void addToMainLoop() override { m_inMainLoop = true; }
    void removeFromMainLoop() override { m_inMainLoop = false; }

    bool isLive() const {
        QMutexLocker locker(&m_lock);
        return !m_invalidated;
    }
    bool watches(KeyTapEventType type) const {
        QMutexLocker locker(&m_lock);
        return m_enabled && !m_invalidated && m_inMainLoop && quint32(type) < 64 &&
               (m_mask & (quint64(1) << quint32(type))) != 0;
    }
    bool isInMainLoop() const { return m_inMainLoop; }
    KeyTapDisposition call(KeyTapEventType type, const std::optional<KeyTapEvent>& event) {
        // A copy: the callback may end the tap.
        const auto callback = m_callback;
        return callback(type, event);
    }

private:
    mutable QMutex m_lock;
    const quint64 m_mask;
    const KeyTap::Callback m_callback;
    bool m_enabled = false;
    bool m_invalidated = false;
    bool m_inMainLoop = false;
};

SimKeyTap::SimKeyTap() = default;
SimKeyTap::~SimKeyTap() = default;

std::shared_ptr<EventTap> SimKeyTap::createSessionTap(quint64 eventMask, Callback callback) {
    if (m_refusesTaps) return nullptr;
    auto tap = std::make_shared<SimEventTap>(eventMask, std::move(callback));
    m_taps.append(tap);
    ++m_createdTapCount;
    return tap;
}

QList<std::shared_ptr<SimEventTap>> SimKeyTap::liveTaps() const {
    QList<std::shared_ptr<SimEventTap>> taps;
    for (auto it = m_taps.crbegin(); it != m_taps.crend(); ++it)
        if (auto tap = it->lock(); tap && tap->isLive()) taps.append(tap);
    return taps;
}

KeyTapDisposition SimKeyTap::deliver(const KeyTapEvent& event) {
    KeyTapDisposition disposition = KeyTapDisposition::pass;
    for (const auto& tap : liveTaps()) {
        if (!tap->watches(event.type)) continue;
        if (tap->call(event.type, event) == KeyTapDisposition::swallow) {
            disposition = KeyTapDisposition::swallow;
            break;
        }
    }
    m_deliveries.append(Delivery{event, disposition});
    return disposition;
}

KeyTapDisposition SimKeyTap::press(quint32 keyCode, bool isRepeat) {
    return deliver(KeyTapEvent{KeyTapEventType::keyDown, keyCode, m_modifierFlags, isRepeat});
}

KeyTapDisposition SimKeyTap::setModifiers(quint64 modifierFlags) {
    m_modifierFlags = modifierFlags;
    return deliver(KeyTapEvent{KeyTapEventType::flagsChanged, 0, modifierFlags, false});
}

void SimKeyTap::disableTaps(KeyTapEventType reason) {
    for (const auto& tap : liveTaps()) {
        tap->setEnabled(false);
        if (tap->isInMainLoop()) tap->call(reason, std::nullopt);
    }
}

bool SimKeyTap::isWatching(KeyTapEventType type) const {
    const auto taps = liveTaps();
    return std::any_of(taps.cbegin(), taps.cend(), [type](const auto& tap) { return tap->watches(type); });
}

bool SimKeyTap::beginKeyboardSession(std::function<void()> onLost) {
    if (m_refusesSession) return false;
    if (!m_sessionActive) ++m_sessionCount;
    m_sessionActive = true;
    m_onSessionLost = std::move(onLost);
    return true;
}

void SimKeyTap::endKeyboardSession() {
    m_sessionActive = false;
    m_onSessionLost = nullptr;
}

void SimKeyTap::loseKeyboardSession() {
    if (!m_sessionActive) return;
    m_sessionActive = false;
    if (const auto onLost = std::exchange(m_onSessionLost, nullptr)) onLost();
}

int SimKeyTap::liveTapCount() const {
    return int(liveTaps().size());
}

} // namespace platform::sim
