#pragma once

#include <QUuid>

namespace quayline {

// The panels open above one dock, as the panel host sees them: every shown panel registers while it is shown,
// so that the dock holds back its name pills, lets its window cover the screen's visible frame and stays
// revealed. The dock's expansion controller, a QObject, implements it (the host sits below the dock and cannot
// name it). Main thread.
class OpenPanelRegistry {
public:
    virtual QUuid registerOpenPopover() = 0;
    virtual void unregisterOpenPopover(const QUuid& token) = 0;
    // Keeps counting a panel as open for `seconds` more (the panel window still closes meanwhile).
    virtual void beginDismissalGrace(double seconds) = 0;

protected:
    OpenPanelRegistry() = default;
    virtual ~OpenPanelRegistry() = default;
};

} // namespace quayline
