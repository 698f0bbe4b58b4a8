/*
 * Closes a panel in two stages: both windows leave the screen at once, and what they held is
 * destroyed from a queued call.
 */
#include "panels/host/ClosePanelWindows.h"

#include "panels/host/FloatingNSWindow.h"
#include "panels/host/PanelBackgroundAttachment.h"

#include <QMetaObject>
#include <QPointer>

namespace quayline {

void closePanelWindows(FloatingNSWindow& panelWindow, std::unique_ptr<PanelBackgroundAttachment> backgroundAttachment,
                       QWidget* hostedContent) {
    if (backgroundAttachment) backgroundAttachment->orderOut();
    panelWindow.orderOut();
    QPointer<FloatingNSWindow> window(&panelWindow);
    QPointer<QWidget> content(hostedContent);
    // Shared ownership keeps the lambda copyable and frees the backing even when the window dies
    // before the call is delivered.
    std::shared_ptr<PanelBackgroundAttachment> backing(std::move(backgroundAttachment));
    QMetaObject::invokeMethod(
        &panelWindow,
        [window, content, backing]() mutable {
            // A panel shown again meanwhile owns the window now: its content stays.
            if (window && content && window->contentView() == content.data()) {
                // The window lets go of the content first, so it holds no pointer to a widget
                // about to be deleted.
                window->releaseContentView();
                content->hide();
                content->deleteLater();
            }
            backing.reset();
        },
        Qt::QueuedConnection);
}

} // namespace quayline
