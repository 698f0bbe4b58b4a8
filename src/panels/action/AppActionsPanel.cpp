#include "panels/action/AppActionsPanel.h"

#include "dock/cells/DrawerActionRow.h"
#include "panels/host/PanelCoordinator.h"
#include "panels/kit/PanelLayout.h"
#include "panels/kit/PanelSection.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"

#include <QVBoxLayout>

namespace quayline {

AppActionsPanel::AppActionsPanel(AppActionsPanelSource source, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(source)) {
    if (m_inputs.extraActions.empty()) return;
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PanelLayout(
        m_inputs.spacingMetrics, 240, 360,
        {new PanelSection(m_inputs.spacingMetrics, std::nullopt, false, false, std::nullopt, nullptr, content)}));
}

void AppActionsPanel::registerWith(PanelCoordinator& host) {
    host.registerContentFor<AppActionsPanelSource>(
        QString::fromLatin1(AppActionsPanelSource::panelKind),
        [](const AppActionsPanelSource& source) { return new AppActionsPanel(source); });
}

} // namespace quayline
