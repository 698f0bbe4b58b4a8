#include "panelhost/ClosePanelWindows.h"

#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelBackgroundAttachment.h"

#include <QMetaObject>
#include <QPointer>

namespace quayline {

void closePanelWindows(FloatingNSWindow& panelWindow, std::unique_ptr<PanelBackgroundAttachment> backgroundAttachment,
                       QWidget* hostedContent) {
    if (backgroundAttachment) backgroundAttachment->orderOut();
    panelWindow.orderOut();
    // The content goes with the next turn's deferred deletes (it may be running the handler that hid it).
    if (hostedContent && panelWindow.contentView() == hostedContent) {
        panelWindow.releaseContentView();
        hostedContent->hide();
        hostedContent->deleteLater();
    }
    std::shared_ptr<PanelBackgroundAttachment> backing(std::move(backgroundAttachment));
    if (!backing) return;
    QMetaObject::invokeMethod(
        &panelWindow, [backing]() mutable { backing.reset(); }, Qt::QueuedConnection);
}

} // namespace quayline
