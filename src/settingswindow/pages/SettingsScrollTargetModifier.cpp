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
    // Before the first showing the view hears the target then.
    if (m_shown) m_action(target);
}

bool SettingsScrollTargetModifier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        m_action(tunewell::settingsScrollTarget(m_view));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quayline
