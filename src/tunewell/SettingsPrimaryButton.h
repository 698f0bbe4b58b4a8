#pragma once

#include <QPushButton>

#include <functional>

namespace tunewell {

class SettingsButtonLoading;

// The filled button of a settings view's main action.
class SettingsPrimaryButton : public QPushButton {
    Q_OBJECT
public:
    SettingsPrimaryButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);

    // While loading, a progress indicator shows in place of the title and clicks are ignored.
    bool isLoading() const;
    void setLoading(bool loading);

private:
    SettingsButtonLoading* m_loading;
};

} // namespace tunewell
