#include "panels/action/AppActionsPanel.h"

#include "dock/cells/DrawerActionRow.h"
#include "panels/host/PanelCoordinator.h"
#include "panels/kit/PanelLayout.h"
#include "panels/kit/PanelSection.h"
#include "panels/previews/AppMoveToDesktopRow.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"

#include <QVBoxLayout>

namespace quayline {

AppActionsPanel::AppActionsPanel(platform::Platform& platform, AppActionsPanelSource source, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(source)) {
    const std::optional<platform::RunningApp>& running = m_inputs.state.runningApp;
    if (m_inputs.extraActions.empty() && !running) return;
    PanelSpacingMetrics rowMetrics = m_inputs.spacingMetrics;
    rowMetrics.spacing = SettingsStore::read(SettingsKeys::panelSpacing());
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const AppIconContextAction& action : m_inputs.extraActions) {
        DrawerActionRow::Options options;
        options.isDestructive = action.isDestructive;
        auto* row = new DrawerActionRow(
            action.title, action.iconName.isEmpty() ? std::nullopt : std::optional<QString>(action.iconName),
            rowMetrics,
            [perform = action.perform, dismiss = m_inputs.onDismiss] {
                if (perform) perform();
                if (dismiss) dismiss();
            },
            options);
        m_rows.push_back(row);
        column->addWidget(row);
    }
    if (running) {
        m_moveToDesktopRow = new AppMoveToDesktopRow(platform, {.spacingMetrics = rowMetrics,
                                                                .runningApp = running,
                                                                .canMoveWindows = true,
                                                                .assignTo = std::nullopt,
                                                                // Where this panel's own children open.
                                                                .childPanelDepth = m_inputs.browserChildPanelDepth,
                                                                .perform = {},
                                                                .onDismiss = m_inputs.onDismiss,
                                                                .desktops = DesktopSpace::loadAll(platform)});
        column->addWidget(m_moveToDesktopRow);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PanelLayout(
        m_inputs.spacingMetrics, 240, 360,
        {new PanelSection(m_inputs.spacingMetrics, std::nullopt, false, false, std::nullopt, nullptr, content)}));
}

void AppActionsPanel::registerWith(PanelCoordinator& host, platform::Platform& platform) {
    host.registerContentFor<AppActionsPanelSource>(
        QString::fromLatin1(AppActionsPanelSource::panelKind),
        [&platform](const AppActionsPanelSource& source) { return new AppActionsPanel(platform, source); });
}

} // namespace quayline
