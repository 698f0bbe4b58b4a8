#include "dock/cells/ChildPanelRow.h"

#include "panels/host/PanelCoordinator.h"

#include <QUuid>

#include <QHBoxLayout>

namespace quayline {

ChildPanelRow::ChildPanelRow(PanelSpacingMetrics spacingMetrics, std::optional<QString> iconName, QString title,
                             int childPanelDepth, bool retainsOriginalFrame, ContentBuilder content, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_childPanelDepth(childPanelDepth)
    , m_retainsOriginalFrame(retainsOriginalFrame)
    , m_content(std::move(content))
    , m_owner(QUuid::createUuid()) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* chevron = new QLabel(QStringLiteral("›"), this);
    layout->addWidget(new DrawerActionRow(
                          std::move(title), std::move(iconName), spacingMetrics, [this] { toggleChildPanel(); },
                          {.trailing = chevron}, this),
                      1);
    setAccessibleName(m_title);
}

bool ChildPanelRow::isChildPanelOpen() const {
    const PanelCoordinator* host = PanelCoordinator::shared();
    return host && host->isChildPanelOpen(m_childPanelDepth, m_owner);
}

void ChildPanelRow::toggleChildPanel() {
    PanelCoordinator* host = PanelCoordinator::shared();
    if (!host || !isEnabled()) return;
    if (host->isChildPanelOpen(m_childPanelDepth, m_owner)) {
        host->dismissChildPanels(true, m_childPanelDepth);
        return;
    }
    QWidget* content = buildContent();
    if (!content) return;
    // A row of the main panel centres its child on itself; a retained frame gives no anchor.
    std::optional<double> rowY;
    if (m_childPanelDepth == 0 && !m_retainsOriginalFrame && window() == host) {
        // From the top of the host's window down to the row's centre, on the screen's upward axis.
        const double below = mapTo(host, QPointF(0, height() / 2.0)).y();
        const QRectF frame = host->frame();
        rowY = frame.y() + frame.height() - below;
    }
    host->presentChildPanel(m_childPanelDepth, m_retainsOriginalFrame, rowY, m_owner, content);
}

} // namespace quayline
