#pragma once

#include <QString>

#include <vector>

namespace platform {
class SystemPower;
}

namespace quayline {

// The power row's actions: lock the screen, restart and shut down the computer.
class SystemAction {
public:
    enum class Kind { lockScreen, restart, shutDown };

    explicit SystemAction(Kind kind)
        : m_kind(kind) {}

    // The buttons of the power row, in order.
    static std::vector<SystemAction> allCases();

    Kind kind() const { return m_kind; }
    QString rawValue() const;
    QString symbolName() const;
    QString tooltip() const;

    // Locks at once; restart and shut down ask first through the installed warning alert, which blocks
    // until answered, and a cancelled alert sends nothing. Returns once the request is handed to the system,
    // whose outcome is logged by the power facility. Main thread.
    void perform(platform::SystemPower& power) const;

    bool operator==(const SystemAction&) const = default;

private:
    Kind m_kind;
};

} // namespace quayline
