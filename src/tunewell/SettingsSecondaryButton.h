#pragma once

#include <QPushButton>

#include <functional>

namespace tunewell {

// The outlined button of a settings view's further actions.
class SettingsSecondaryButton : public QPushButton {
    Q_OBJECT
public:
    SettingsSecondaryButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);
};

} // namespace tunewell
