#include "dock/cells/ChildPanelRow.h"

#include "kit/PanelDisclosureChevron.h"
#include "panelhost/PanelCoordinator.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QUuid>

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
    m_chevron = new PanelDisclosureChevron(isChildPanelOpen(), this);
    m_row = new DrawerActionRow(
        std::move(title), std::move(iconName), spacingMetrics, [this] { toggleChildPanel(); },
        {.trailing = m_chevron, .keepsSymbolInMenus = true}, this);
    layout->addWidget(m_row, 1);
    setAccessibleName(m_title);
    setAccessibleDescription(accessibilityValue());
    // The chevron follows whoever holds the child panel at the row's depth, also when another row took it.
    if (PanelCoordinator* host = PanelCoordinator::shared())
        connect(&host->childPanelOwners(), &ChildPanelOwners::byDepthChanged, this, [this] { refreshOpenState(); });
}

bool ChildPanelRow::isChildPanelOpen() const {
    const PanelCoordinator* host = PanelCoordinator::shared();
    return host && host->isChildPanelOpen(m_childPanelDepth, m_owner);
}

namespace {

QString expansionText(bool open) {
    return open ? QCoreApplication::translate("ChildPanelRow", "Expanded")
                : QCoreApplication::translate("ChildPanelRow", "Collapsed");
}

} // namespace

QString ChildPanelRow::accessibilityValue() const {
    return expansionText(isChildPanelOpen());
}

void ChildPanelRow::refreshOpenState() {
    // Told when the owners change, which is before the child's window shows: the owner alone decides here.
    PanelCoordinator* host = PanelCoordinator::shared();
    bool owned = false;
    if (host) {
        const auto& owners = host->childPanelOwners().byDepth();
        const auto found = owners.find(m_childPanelDepth);
        owned = found != owners.end() && found->second == m_owner;
    }
    m_chevron->setOpen(owned);
    setAccessibleDescription(expansionText(owned));
}

std::optional<double> ChildPanelRow::anchorY() const {
    const PanelCoordinator* host = PanelCoordinator::shared();
    // A row not laid out on screen yet has no frame to centre on; rows of child panels never anchor.
    if (!host || m_childPanelDepth != 0 || !isVisible() || window() != host) return std::nullopt;
    // From the top of the host's window down to the row's centre, on the screen's upward axis.
    const double below = mapTo(host, QPointF(0, height() / 2.0)).y();
    const QRectF frame = host->frame();
    return frame.y() + frame.height() - below;
}

void ChildPanelRow::toggleChildPanel() {
    PanelCoordinator* host = PanelCoordinator::shared();
    if (!host || !isEnabled()) return;
    if (host->isChildPanelOpen(m_childPanelDepth, m_owner)) {
        host->dismissChildPanels(true, m_childPanelDepth);
        refreshOpenState();
        return;
    }
    QWidget* content = buildContent();
    if (!content) return;
    const std::optional<double> rowY = m_retainsOriginalFrame ? std::nullopt : anchorY();
    host->presentChildPanel(m_childPanelDepth, m_retainsOriginalFrame, rowY, m_owner, content);
    refreshOpenState();
}

} // namespace quayline
