/*
 * Writes a title and a theme icon onto an existing button; only a QPushButton is made flat as
 * well.
 */
#include "panels/kit/SettingsInlineActionLabel.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPushButton>

namespace quayline {

void SettingsInlineActionLabel::applyTo(QAbstractButton* button) const {
    if (!button) return;
    button->setText(title);
    button->setIcon(QIcon::fromTheme(systemImage));
    if (auto* push = qobject_cast<QPushButton*>(button)) push->setFlat(true);
}

} // namespace quayline
