#pragma once

#include <QPushButton>

#include <functional>

namespace tunewell {

class SettingsButtonLoading;

// The outlined button of a settings view's further actions.
class SettingsSecondaryButton : public QPushButton {
    Q_OBJECT
public:
    SettingsSecondaryButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);

    // While loading, a progress indicator shows in place of the title and clicks are ignored.
    bool isLoading() const;
    void setLoading(bool loading);

private:
    SettingsButtonLoading* m_loading;
};

} // namespace tunewell
