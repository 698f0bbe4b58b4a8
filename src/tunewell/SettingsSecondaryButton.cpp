#include "tunewell/SettingsSecondaryButton.h"

namespace tunewell {

SettingsSecondaryButton::SettingsSecondaryButton(const QString& title, std::function<void()> action, QWidget* parent)
    : QPushButton(title, parent) {
    setAutoDefault(false);
    setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: 1px solid palette(mid);"
                                 " border-radius: 6px; padding: 4px 12px; }"));
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

} // namespace tunewell
