#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace tunewell {

class SettingsPrimaryButton;
class SettingsSecondaryButton;

// A secondary button (only when both its title and action are given) and a filled primary button side by side,
// 12 points apart, as wide as the two; the caller places it.
class SettingsButtonRow : public QWidget {
    Q_OBJECT
public:
    SettingsButtonRow(const QString& primaryTitle, std::function<void()> primaryAction,
                      const std::optional<QString>& secondaryTitle, std::function<void()> secondaryAction,
                      bool isPrimaryLoading = false, QWidget* parent = nullptr);

    SettingsPrimaryButton* primaryButton() const { return m_primary; }
    // None without both a secondary title and action.
    SettingsSecondaryButton* secondaryButton() const { return m_secondary; }
    void setPrimaryLoading(bool loading);

private:
    SettingsPrimaryButton* m_primary;
    SettingsSecondaryButton* m_secondary = nullptr;
};

} // namespace tunewell
