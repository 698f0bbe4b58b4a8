#include "tunewell/SettingsPrimaryButton.h"

#include "tunewell/SettingsButtonLoading.h"

namespace tunewell {

SettingsPrimaryButton::SettingsPrimaryButton(const QString& title, std::function<void()> action, QWidget* parent)
    : QPushButton(title, parent)
    , m_loading(new SettingsButtonLoading(this)) {
    setDefault(true);
    setStyleSheet(QStringLiteral("QPushButton { background-color: palette(highlight); color: palette(highlighted-text);"
                                 " border: none; border-radius: 6px; padding: 4px 14px; }"));
    connect(this, &QPushButton::clicked, this, [this, action = std::move(action)] {
        if (action && !isLoading()) action();
    });
}

bool SettingsPrimaryButton::isLoading() const {
    return m_loading->isLoading();
}

void SettingsPrimaryButton::setLoading(bool loading) {
    m_loading->setLoading(loading);
}

} // namespace tunewell
