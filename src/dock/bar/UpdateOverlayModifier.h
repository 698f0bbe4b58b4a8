#pragma once

#include "core/UpdateStatus.h"
#include "dock/DockProgressFill.h"
#include "settings/store/DockPosition.h"

#include <QObject>
#include <QPointer>

namespace quayline {

class DockNode;

// Dims a dock bar while a software update is under way (downloading, extracting, ready to install or installing):
// its content is drawn at 0.3, takes no pointer input, and the update's progress fill lies over it. Follows
// UpdaterState::shared(). Main thread.
class UpdateOverlayModifier final : public QObject {
    Q_OBJECT
public:
    static constexpr double busyOpacity = 0.3;

    UpdateOverlayModifier(QWidget& content, DockNode& contentNode, DockPosition dockPosition, bool isTaskbar);
    ~UpdateOverlayModifier() override;

    static bool isBusy(const UpdateStatus& status);
    bool isBusy() const { return m_busy; }
    // The progress fill over the content; shown only while busy.
    DockProgressFill* overlay() const { return m_overlay; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QPointer<QWidget> m_content;
    DockNode& m_contentNode;
    bool m_busy = false;
    QPointer<DockProgressFill> m_overlay;
};

} // namespace quayline
