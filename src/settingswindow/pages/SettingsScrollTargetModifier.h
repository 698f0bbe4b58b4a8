#pragma once

#include "tunewell/SettingsNavigate.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quayline {

// Hands a view the settings window's scroll target: with the current target (none included) each time the view
// appears, then with each new target while it is shown. A child of the view, so it goes with it.
class SettingsScrollTargetModifier : public QObject, public tunewell::SettingsScrollTargetObserver {
    Q_OBJECT
public:
    using Action = std::function<void(const std::optional<QString>& target)>;

    SettingsScrollTargetModifier(QWidget* view, Action action);

    void settingsScrollTargetChanged(const std::optional<QString>& target) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_view;
    Action m_action;
};

} // namespace quayline
