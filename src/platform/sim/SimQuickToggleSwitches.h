#pragma once

#include "platform/QuickToggleSwitches.h"

#include <QList>
#include <QString>

#include <map>

namespace platform {
class Workspace;
}

namespace platform::sim {

// Switches the test sets and reads back. All start available: Wi-Fi and Bluetooth on, desktop icons on, the others
// off. A change of hidden files or desktop icons relaunches the running file manager by its own pid.
class SimQuickToggleSwitches final : public QuickToggleSwitches {
    Q_OBJECT

public:
    static inline const QString fileManagerIdentifier = QStringLiteral("com.apple.finder");

    explicit SimQuickToggleSwitches(Workspace& workspace);

    void startWatching() override {}
    void whenRead(std::function<void()> done) override;
    std::optional<bool> state(QuickToggleSwitch which) const override;
    void change(QuickToggleSwitch which, bool on, std::function<void(QuickToggleChangeOutcome)> done) override;
    void release() override;

    // Another program's change, or the switch's service coming and going (none: not available).
    void setFromOutside(QuickToggleSwitch which, std::optional<bool> state);
    // Changes of this switch fail (the state stays), or are refused for lack of permission.
    void setFailing(QuickToggleSwitch which, QuickToggleChangeOutcome outcome);

    struct Change {
        QuickToggleSwitch which;
        bool on;
        bool operator==(const Change&) const = default;
    };
    const QList<Change>& changes() const { return m_changes; }
    // The pids of the file managers ended to relaunch them, in order.
    const QList<pid_t>& relaunchedPids() const { return m_relaunched; }
    int keepAwakeTaken() const { return m_keepAwakeTaken; }
    int keepAwakeReleased() const { return m_keepAwakeReleased; }

private:
    void relaunchFileManager();

    Workspace& m_workspace;
    std::map<QuickToggleSwitch, std::optional<bool>> m_states;
    std::map<QuickToggleSwitch, QuickToggleChangeOutcome> m_failing;
    QList<Change> m_changes;
    QList<pid_t> m_relaunched;
    int m_keepAwakeTaken = 0;
    int m_keepAwakeReleased = 0;
};

} // namespace platform::sim
