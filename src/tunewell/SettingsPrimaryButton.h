#pragma once

#include <QPushButton>

#include <functional>

namespace tunewell {

// The filled button of a settings view's main action.
class SettingsPrimaryButton : public QPushButton {
    Q_OBJECT
public:
    SettingsPrimaryButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);
};

} // namespace tunewell
