#pragma once

#include "platform/KeyTap.h"

#include <QList>
#include <QMutex>

#include <memory>

namespace platform::sim {

class SimEventTap;

// Scripted keyboard: tests press keys and change the held modifiers; each event goes to the enabled taps
// that watch its type, newest first, and what became of it (swallowed or passed on to the application in
// front) is recorded. Main thread, apart from the taps' switches.
class SimKeyTap final : public KeyTap {
public:
    struct Delivery {
        KeyTapEvent event;
        KeyTapDisposition disposition = KeyTapDisposition::pass;
    };

    SimKeyTap();
    ~SimKeyTap() override;

    std::shared_ptr<EventTap> createSessionTap(quint64 eventMask, Callback callback) override;
    void setInterceptedKeys(const QList<KeyChord>& keys) override { m_interceptedKeys = keys; }
    quint64 currentModifierFlags() const override { return m_modifierFlags; }
    QList<KeyChord> refusedKeys() const override { return m_refusedKeys; }
    void setOnKeyRefused(std::function<void(const KeyChord& chord)> observer) override;
    bool beginKeyboardSession(std::function<void()> onLost) override;
    void endKeyboardSession() override;
    bool isKeyboardSessionActive() const override { return m_sessionActive; }
    bool setKeyboardSessionWindow(std::optional<WindowId> window) override;
    std::optional<WindowId> keyboardSessionWindow() const override { return m_sessionWindow; }
    // The virtual key of the Qt key; the modifiers held now, and the event's own.
    std::optional<KeyTapEvent> keyTapEventOf(const QKeyEvent& event) const override;

    // A key-down with the modifiers held now.
    KeyTapDisposition press(quint32 keyCode, bool isRepeat = false);
    // Changes the held modifiers and sends the flags-changed event.
    KeyTapDisposition setModifiers(quint64 modifierFlags);
    // Sets the held modifiers without an event (as if they changed while no tap watched).
    void setModifiersSilently(quint64 modifierFlags) { m_modifierFlags = modifierFlags; }
    // The system switches every tap off (timeout or user input) and tells each.
    void disableTaps(KeyTapEventType reason);
    // Whether the tap's mask is enabled; false without an enabled live tap watching the type.
    bool isWatching(KeyTapEventType type) const;
    // Taps made and not invalidated.
    int liveTapCount() const;
    int createdTapCount() const { return m_createdTapCount; }
    // Next createSessionTap answers null while set.
    void setRefusesTaps(bool refuses) { m_refusesTaps = refuses; }

    const QList<Delivery>& deliveries() const { return m_deliveries; }
    void clearDeliveries() { m_deliveries.clear(); }
    const QList<KeyChord>& interceptedKeys() const { return m_interceptedKeys; }
    // Intercepted keys that another client holds; the observer hears of the ones it has not heard of.
    void setRefusedKeys(const QList<KeyChord>& keys);
    // Another client holds the keyboard: sessions cannot begin while set.
    void setRefusesKeyboardSession(bool refuses) { m_refusesSession = refuses; }
    // The watchdog lets the session go, as when the main thread stopped answering.
    void loseKeyboardSession();
    int keyboardSessionCount() const { return m_sessionCount; }
    // Windows cannot take the session's keyboard while set.
    void setRefusesSessionWindow(bool refuses) { m_refusesSessionWindow = refuses; }

private:
    KeyTapDisposition deliver(const KeyTapEvent& event);
    QList<std::shared_ptr<SimEventTap>> liveTaps() const;

    QList<std::weak_ptr<SimEventTap>> m_taps;
    QList<Delivery> m_deliveries;
    QList<KeyChord> m_interceptedKeys;
    quint64 m_modifierFlags = 0;
    int m_createdTapCount = 0;
    bool m_refusesTaps = false;
    QList<KeyChord> m_refusedKeys;
    std::function<void(const KeyChord&)> m_onKeyRefused;
    QList<KeyChord> m_reportedRefusals;
    bool m_refusesSession = false;
    bool m_sessionActive = false;
    bool m_refusesSessionWindow = false;
    std::optional<WindowId> m_sessionWindow;
    int m_sessionCount = 0;
    std::function<void()> m_onSessionLost;
};

} // namespace platform::sim
