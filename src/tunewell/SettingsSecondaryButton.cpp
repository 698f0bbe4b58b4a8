#include "tunewell/SettingsSecondaryButton.h"

#include "tunewell/SettingsButtonLoading.h"

namespace tunewell {

SettingsSecondaryButton::SettingsSecondaryButton(const QString& title, std::function<void()> action, QWidget* parent)
    : QPushButton(title, parent)
    , m_loading(new SettingsButtonLoading(this)) {
    setAutoDefault(false);
    setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: 1px solid palette(mid);"
                                 " border-radius: 6px; padding: 4px 12px; }"));
    connect(this, &QPushButton::clicked, this, [this, action = std::move(action)] {
        if (action && !isLoading()) action();
    });
}

bool SettingsSecondaryButton::isLoading() const {
    return m_loading->isLoading();
}

void SettingsSecondaryButton::setLoading(bool loading) {
    m_loading->setLoading(loading);
}

} // namespace tunewell
