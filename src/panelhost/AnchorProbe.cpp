/*
 * Stretches a child widget over its target and keeps one registry entry for it, made on
 * construction, moved by the setters and removed on destruction.
 */
#include "panelhost/AnchorProbe.h"

#include "panelhost/DockFrameRegistry.h"

#include <QEvent>

namespace quayline {

AnchorProbe::AnchorProbe(QWidget* target, DockFrameRegistry* registry, const QString& id)
    : QWidget(target)
    , m_anchorId(id)
    , m_registry(registry) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (target) {
        setGeometry(target->rect());
        // A child does not grow with its parent by itself, so the filter follows the target's
        // resizes.
        target->installEventFilter(this);
    }
    lower();
    // Shown with its view, also when the view is already on screen.
    show();
    if (m_registry) m_registry->registerProbe(m_anchorId, this);
}

AnchorProbe::~AnchorProbe() {
    // The registry may be gone first; the QPointer then reads null.
    if (m_registry) m_registry->removeProbe(m_anchorId, this);
}

void AnchorProbe::setAnchorId(const QString& id) {
    if (id == m_anchorId) return;
    if (m_registry) {
        m_registry->removeProbe(m_anchorId, this);
        m_registry->registerProbe(id, this);
    }
    // Changed last, because the removal above needs the old id.
    m_anchorId = id;
}

void AnchorProbe::setRegistry(DockFrameRegistry* registry) {
    if (registry == m_registry) return;
    if (m_registry) m_registry->removeProbe(m_anchorId, this);
    m_registry = registry;
    if (m_registry) m_registry->registerProbe(m_anchorId, this);
}

bool AnchorProbe::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // The resize is only observed; the target still handles it.
    return QWidget::eventFilter(watched, event);
}

} // namespace quayline
