/*
 * Decides when a panel should close from two inputs, the pointer being inside the panel and the
 * anchor being hovered. Either one cancels the wait; losing one starts it through evaluate(),
 * which keeps at most one scheduled check. The check tests both again before it calls `onDismiss`.
 */
#include "panels/host/DismissalContainer.h"

#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QVBoxLayout>

#include <chrono>

namespace quayline {

DismissalContainer::DismissalContainer(platform::Platform& platform, Inputs inputs, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_content(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content) layout->addWidget(content);
}

DismissalContainer::~DismissalContainer() {
    cancelPending();
}

void DismissalContainer::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setPointerInside(true);
}

void DismissalContainer::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setPointerInside(false);
}

void DismissalContainer::setPointerInside(bool inside) {
    m_pointerInside = inside;
    if (inside)
        cancelPending();
    else
        evaluate();
}

void DismissalContainer::anchorHoverChanged() {
    if (anchorHovered())
        cancelPending();
    else
        evaluate();
}

bool DismissalContainer::anchorHovered() const {
    return m_inputs.isAnchorStillHovered && m_inputs.isAnchorStillHovered();
}

void DismissalContainer::evaluate() {
    // A wait already running is not restarted, so repeated leave reports cannot push the dismissal
    // back.
    if (m_pointerInside || anchorHovered() || m_pending) return;
    const double delay = std::max(0.0, SettingsStore::read(SettingsKeys::panelDismissDelay()));
    QPointer<DismissalContainer> self(this);
    m_pending = m_platform.scheduler().scheduleAfter(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(delay)), [self] {
            if (!self) return;
            // The token is spent once the check runs; clearing it lets a later leave schedule a
            // new wait.
            self->m_pending.reset();
            if (self->m_pointerInside || self->anchorHovered()) return;
            // Called through a local copy, because the callback may destroy this container and the
            // function stored in it.
            if (std::function<void()> dismiss = self->m_inputs.onDismiss) dismiss();
        });
}

void DismissalContainer::cancelPending() {
    if (const std::optional<quint64> token = std::exchange(m_pending, std::nullopt))
        m_platform.scheduler().cancel(*token);
}

} // namespace quayline
