/*
 * Drives the fade and scale of a list widget with one spring value that runs to 1 on entry and to
 * 0 on leaving. Each spring step goes through moved(), which repaints the widget and, once a leave
 * has come to rest, hides and frees it.
 */
#include "panels/previews/PreviewListPresence.h"

#include <QWidget>

#include <algorithm>

namespace quayline {

std::optional<double> PreviewListPresence::listChangeResponse(const PreviewConfiguration& configuration) {
    return configuration.animationsEnabled ? SpringValueAnimation::scaledResponse(response) : std::nullopt;
}

PreviewListPresence::PreviewListPresence(QWidget& widget)
    : m_widget(widget) {
    connect(&m_presence, &SpringValueAnimation::valueChanged, this, &PreviewListPresence::moved);
}

// A spring value past its ends, say 1.02, reads as 1, which keeps scale() between 0.96 and 1.
double PreviewListPresence::value() const {
    return std::clamp(m_presence.value(), 0.0, 1.0);
}

void PreviewListPresence::enter(const PreviewConfiguration& configuration) {
    m_lastResponse = listChangeResponse(configuration);
    if (!m_lastResponse) return;
    m_presence.jumpTo(0);
    m_presence.animateTo(1, m_lastResponse, damping);
}

void PreviewListPresence::leave(const PreviewConfiguration& configuration) {
    // Leaving is final: a second call must not restart the spring.
    if (m_leaving) return;
    m_leaving = true;
    m_lastResponse = listChangeResponse(configuration);
    m_widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    // Those that stay are drawn over it.
    m_widget.lower();
    if (!m_lastResponse) {
        m_widget.hide();
        m_widget.deleteLater();
        return;
    }
    m_presence.animateTo(0, m_lastResponse, damping);
}

void PreviewListPresence::moved() {
    Q_EMIT changed();
    m_widget.update();
    if (m_leaving && m_presence.target() == 0 && !m_presence.isMoving()) {
        m_widget.hide();
        m_widget.deleteLater();
    }
}

} // namespace quayline
