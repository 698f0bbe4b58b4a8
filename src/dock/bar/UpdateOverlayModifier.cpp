#include "dock/bar/UpdateOverlayModifier.h"

#include "core/UpdaterState.h"
#include "dock/DockProgressFill.h"
#include "dock/bar/DockNode.h"

#include <QEvent>

namespace quayline {

UpdateOverlayModifier::UpdateOverlayModifier(QWidget& content, DockNode& contentNode, DockPosition dockPosition,
                                             bool isTaskbar)
    : m_content(&content)
    , m_contentNode(contentNode) {
    Q_UNUSED(isTaskbar); // the taskbar row takes the same fill
    m_overlay = new DockProgressFill(isHorizontal(dockPosition) ? Qt::Horizontal : Qt::Vertical, &content);
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlay->setGeometry(content.rect());
    m_overlay->hide();
    content.installEventFilter(this);
    if (UpdaterState* state = UpdaterState::shared())
        connect(state, &UpdaterState::updateStatusChanged, this, &UpdateOverlayModifier::follow);
    follow();
}

UpdateOverlayModifier::~UpdateOverlayModifier() {
    if (m_content) {
        m_content->removeEventFilter(this);
        m_content->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    delete m_overlay.data();
}

bool UpdateOverlayModifier::isBusy(const UpdateStatus& status) {
    using Case = UpdateStatus::Case;
    switch (status.kind()) {
    case Case::downloading:
    case Case::extracting:
    case Case::readyToInstall:
    case Case::installing:
        return true;
    case Case::available:
    case Case::error:
    case Case::noUpdates:
    case Case::checking:
        break;
    }
    return false;
}

void UpdateOverlayModifier::follow() {
    const UpdaterState* state = UpdaterState::shared();
    const bool busy = state && isBusy(state->updateStatus());
    if (busy == m_busy) return;
    m_busy = busy;
    m_contentNode.setOpacity(busy ? busyOpacity : 1.0);
    if (m_content) m_content->setAttribute(Qt::WA_TransparentForMouseEvents, busy);
    if (m_overlay) {
        m_overlay->setVisible(busy);
        if (busy) m_overlay->raise();
    }
}

bool UpdateOverlayModifier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_content && event->type() == QEvent::Resize && m_overlay) m_overlay->setGeometry(m_content->rect());
    return false;
}

} // namespace quayline
