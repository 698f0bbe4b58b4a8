#include "dock/cells/AppIconPreviewPlacement.h"

#include "core/DebugLogger.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/PanelCoordinator.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPointer>

namespace quayline {

namespace {

QString numberText(double value) {
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
    return text;
}

} // namespace

QString AppIconPreviewPlacement::rectText(const QRectF& rect) {
    return u'(' + numberText(rect.x()) + QStringLiteral(", ") + numberText(rect.y()) + QStringLiteral(", ") +
           numberText(rect.width()) + QStringLiteral(", ") + numberText(rect.height()) + u')';
}

void AppIconPreviewPlacement::showPanel(platform::Platform& platform, const Inputs& inputs, const Cell& cell,
                                        std::optional<ProcessStats> stats) {
    PanelCoordinator* panels = inputs.panels ? inputs.panels : PanelCoordinator::shared();
    const auto clearStats = [&] {
        if (cell.clearProcessStats) cell.clearProcessStats();
    };
    if (!panels) {
        clearStats();
        DebugLogger::log(QStringLiteral("[Preview] showPanel guard FAILED"),
                         QStringLiteral("iconId=") + inputs.iconID + QStringLiteral(" panelHost=nil"));
        return;
    }
    // The icon's own actions panel wins, silently.
    if (panels->currentlyDisplayedID() == inputs.iconID + QStringLiteral("-actions")) return clearStats();

    const std::optional<platform::DisplayInfo>& screen = inputs.panelScreen;
    const std::optional<QRectF> anchor =
        screen && inputs.frameRegistry ? inputs.frameRegistry->screenFrame(inputs.iconID) : std::nullopt;
    if (!screen || !anchor) {
        clearStats();
        const bool hasFrame = inputs.frameRegistry && inputs.frameRegistry->screenFrame(inputs.iconID);
        DebugLogger::log(QStringLiteral("[Preview] showPanel guard FAILED"),
                         QStringLiteral("iconId=") + inputs.iconID + QStringLiteral(" panelScreen=") +
                             (screen ? screen->name : QStringLiteral("nil")) + QStringLiteral(" hasFrame=") +
                             (hasFrame ? QStringLiteral("true") : QStringLiteral("false")));
        return;
    }
    DebugLogger::log(QStringLiteral("[Preview] showPanel"),
                     QStringLiteral("iconId=") + inputs.iconID + QStringLiteral(" screen=") + screen->name +
                         QStringLiteral(" anchor=") + rectText(*anchor) + QStringLiteral(" screenVisible=") +
                         rectText(screen->visibleFrame));
    const bool showsBackground = SettingsStore::read(SettingsKeys::previewShowPanelBackground());

    DockLiveWindowPreviewSource source;
    if (cell.previewSource) source = cell.previewSource(*screen, stats);
    QWidget* content = panels->makeContent(QString::fromLatin1(DockLiveWindowPreviewSource::panelKind), source);
    // No preview panel registered: an empty frame would count as the icon's panel, so nothing opens.
    if (!content) {
        clearStats();
        DebugLogger::log(QStringLiteral("[Preview] showPanel guard FAILED"),
                         QStringLiteral("iconId=") + inputs.iconID + QStringLiteral(" content=nil"));
        return;
    }

    DismissalContainer::Inputs container;
    container.anchorRect = *anchor;
    container.isAnchorStillHovered = cell.panelShouldStayOpen;
    container.onDismiss = PanelCoordinator::dismissFromContainer(panels);
    container.retainOriginalFrame = true;

    PanelCoordinator::ShowRequest request;
    request.id = inputs.iconID;
    request.content = new DismissalContainer(platform, std::move(container), content);
    request.anchorPosition = inputs.dockPosition;
    request.anchorRect = *anchor;
    request.crossAxisClampInset = 0;
    request.screen = *screen;
    request.expansionController = inputs.expansionController;
    request.magnificationCoordinator = inputs.magnificationCoordinator;
    request.keepsMagnificationLive = inputs.keepMagnificationWithPanels;
    request.shouldValidate = cell.panelShouldStayOpen;
    request.showsBackground = showsBackground;
    request.allowsScrolling = true;
    request.playsHaptic = true;
    request.animated = true;
    request.onDismiss = cell.previewPanelDismissed;
    panels->show(std::move(request));
}

} // namespace quayline
