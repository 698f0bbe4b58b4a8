#include "tunewell/SettingsPrimaryButton.h"

namespace tunewell {

SettingsPrimaryButton::SettingsPrimaryButton(const QString& title, std::function<void()> action, QWidget* parent)
    : QPushButton(title, parent) {
    setDefault(true);
    setStyleSheet(QStringLiteral("QPushButton { background-color: palette(highlight); color: palette(highlighted-text);"
                                 " border: none; border-radius: 6px; padding: 4px 14px; }"));
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

} // namespace tunewell
