#include "dock/cells/ChildPanelRow.h"

#include "panels/host/PanelCoordinator.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quayline {

ChildPanelRow::ChildPanelRow(PanelSpacingMetrics spacingMetrics, std::optional<QString> iconName, QString title,
                             int childPanelDepth, bool retainsOriginalFrame, ContentBuilder content, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_childPanelDepth(childPanelDepth)
    , m_retainsOriginalFrame(retainsOriginalFrame)
    , m_content(std::move(content)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* chevron = new QLabel(QStringLiteral("›"), this);
    layout->addWidget(new DrawerActionRow(
                          std::move(title), std::move(iconName), spacingMetrics, [this] { openChildPanel(); },
                          {.trailing = chevron}, this),
                      1);
    setAccessibleName(m_title);
}

void ChildPanelRow::openChildPanel() {
    PanelCoordinator* host = PanelCoordinator::shared();
    if (!host || !isEnabled()) return;
    QWidget* content = buildContent();
    if (!content) return;
    auto* panel = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                           Qt::WindowDoesNotAcceptFocus);
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    panel->adjustSize();
    panel->move(mapToGlobal(QPoint(width(), 0)));
    host->presentChildPanel(m_childPanelDepth, false, std::nullopt, QVariant(), panel);
}

} // namespace quayline
