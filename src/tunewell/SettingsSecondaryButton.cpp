#include "tunewell/SettingsSecondaryButton.h"

#include "tunewell/SettingsAppearance.h"

#include <QPainter>
#include <QPainterPath>

namespace tunewell {

SettingsSecondaryButton::SettingsSecondaryButton(const QString& title, std::function<void()> action, QWidget* parent)
    : SettingsActionButton(title, std::move(action), parent) {}

SettingsSecondaryButton::SettingsSecondaryButton(const QString& title, const std::optional<QString>& systemImage,
                                                 bool isLoading, bool isDisabled, std::function<void()> action,
                                                 QWidget* parent)
    : SettingsSecondaryButton(title, std::move(action), parent) {
    setSystemImage(systemImage);
    setLoading(isLoading);
    setEnabled(!isDisabled);
}

void SettingsSecondaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isDimmed() ? 0.5 : 1.0);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, primaryColor(palette(), isHovered() ? 0.1 : 0.05));
    paintLabel(painter, QRectF(rect()), primaryColor(palette()));
}

} // namespace tunewell
