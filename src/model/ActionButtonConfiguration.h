#pragma once

#include "model/ActionButtonItem.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quayline {

// The user's quick-action buttons in slot order, stored as a whole under `actionButtonConfiguration`.
struct ActionButtonConfiguration {
    std::vector<ActionButtonItem> buttons;
    bool slimLayout = false;

    // Settings, Quit, File Tray; built once per process, so the ids are new in every process.
    static const ActionButtonConfiguration& defaultConfiguration();

    // Priority buttons with a real action, by priorityOrder (absent counts as 0), ties in stored order.
    std::vector<ActionButtonItem> priorityButtons() const;
    // Buttons shown in the control panel with a real action, in stored order.
    std::vector<ActionButtonItem> controlPanelButtons() const;
    // Takes the button out of the priority list, or appends it after the highest order in use.
    void togglePriority(const QString& buttonId);
    // The i-th listed id's first button gets order i; unknown ids are skipped, others keep theirs.
    void applyPriorityOrder(const QStringList& buttonIds);

    // Both keys are written; reading needs "buttons", and one unreadable button fails the whole.
    QJsonObject toJson() const;
    static std::optional<ActionButtonConfiguration> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const ActionButtonConfiguration&) const = default;
};

size_t qHash(const ActionButtonConfiguration& configuration, size_t seed = 0);

} // namespace quayline
