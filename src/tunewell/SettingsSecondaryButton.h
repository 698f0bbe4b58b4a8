#pragma once

#include "tunewell/SettingsButtonLoading.h"

#include <functional>
#include <optional>

namespace tunewell {

// The quieter companion of the primary button: a faint tint of the primary colour that deepens under the
// pointer, on a rounded rectangle of radius 8. Drawn at 0.5 while disabled or loading.
class SettingsSecondaryButton : public SettingsActionButton {
    Q_OBJECT
public:
    SettingsSecondaryButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);
    SettingsSecondaryButton(const QString& title, const std::optional<QString>& systemImage, bool isLoading,
                            bool isDisabled, std::function<void()> action, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tunewell
