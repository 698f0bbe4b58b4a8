#include "settingswindow/pages/SettingsScrollTargetModifier.h"

#include <QEvent>
#include <QWidget>

namespace quayline {

SettingsScrollTargetModifier::SettingsScrollTargetModifier(QWidget* view, Action action)
    : QObject(view)
    , m_view(view)
    , m_action(std::move(action)) {
    view->installEventFilter(this);
}

void SettingsScrollTargetModifier::settingsScrollTargetChanged(const std::optional<QString>& target) {
    // A view off screen hears the target when it appears.
    if (m_view->isVisible()) m_action(target);
}

bool SettingsScrollTargetModifier::eventFilter(QObject* watched, QEvent* event) {
    // Each time the view appears in the window; a window coming back from being minimized is no appearance.
    if (watched == m_view && event->type() == QEvent::Show && !event->spontaneous())
        m_action(tunewell::settingsScrollTarget(m_view));
    return QObject::eventFilter(watched, event);
}

} // namespace quayline
