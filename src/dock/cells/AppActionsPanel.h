#pragma once

#include "dock/PanelSpacingMetrics.h"
#include "dock/cells/AppIconContextAction.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace quayline {

class KeyboardInputRouter;
class MediaServiceProtocol;
class QuaylineService;

// The action panel of one app, opened from its dock icon. Only its inputs so far; its rows come with the
// action panels.
class AppActionsPanel : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        PanelSpacingMetrics spacingMetrics;
        DockAppState state;
        DockConfiguration dockConfig;
        KeyboardInputRouter* keyboardInputRouter = nullptr;
        QuaylineService* quaylineService = nullptr;
        MediaServiceProtocol* mediaService = nullptr;
        QString profileId;
        std::vector<AppIconContextAction> extraActions;
        int browserChildPanelDepth = 0;
        std::function<void()> onDismiss;
    };

    explicit AppActionsPanel(Inputs inputs, QWidget* parent = nullptr);
    const Inputs& inputs() const { return m_inputs; }

private:
    Inputs m_inputs;
};

} // namespace quayline
