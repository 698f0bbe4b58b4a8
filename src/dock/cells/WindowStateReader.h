#pragma once

#include "dock/cells/DockStateReader.h"
#include "dock/cells/WindowStateSnapshot.h"

#include <QString>

#include <optional>
#include <sys/types.h>

namespace quayline {

struct WindowStateReaderInputs {
    std::optional<pid_t> pid;
    QString bundleIdentifier;
    bool enableNotificationBadges = false;
    bool tracksFrontWindow = false;
    std::optional<quint32> boundWindowID;

    bool operator==(const WindowStateReaderInputs&) const = default;
};

// Follows the windows and the badge of one running app and writes them into its cell as a snapshot.
class WindowStateReader final : public DockStateReader<WindowStateSnapshot, WindowStateReaderInputs> {
public:
    using Inputs = WindowStateReaderInputs;

    WindowStateReader(paneforge::Paneforge* facade, Inputs inputs, Binding binding);

    static WindowStateSnapshot snapshot(paneforge::Paneforge* facade, const Inputs& inputs);

private:
    void follow(paneforge::Paneforge& facade, QObject* context) override;
    WindowStateSnapshot compute() const override { return snapshot(m_facade, m_inputs); }
};

} // namespace quayline
