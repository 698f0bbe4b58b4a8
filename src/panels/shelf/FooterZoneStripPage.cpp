/*
 * Lays out a scrolling strip of items with an empty hint on top, as the base of the shelf's strip
 * pages. A derived page builds its item widgets and a configuration from stripConfiguration, then
 * passes both to showItems, which also decides whether the hint shows. Resizing centres the strip
 * across the dock's axis, and hiding the page clears the hover status its items may have left.
 */
#include "panels/shelf/FooterZoneStripPage.h"

#include "dock/magnification/DockHoverStatusState.h"
#include "panels/shelf/FooterZoneScrollableStrip.h"

namespace quayline {

FooterZoneStripPage::FooterZoneStripPage(FooterZoneEmptyHint::Inputs hint, DockHoverStatusState* hoverState,
                                         QWidget* parent)
    : QWidget(parent)
    , m_hoverState(hoverState) {
    setAttribute(Qt::WA_TranslucentBackground);
    FooterZoneScrollConfiguration configuration;
    configuration.dockPosition = hint.dockPosition;
    configuration.iconSize = hint.iconSize;
    m_strip = new FooterZoneScrollableStrip(configuration, this);
    m_emptyHint = new FooterZoneEmptyHint(std::move(hint), this);
}

FooterZoneStripPage::~FooterZoneStripPage() {
    // The items go before whatever the page holds that they write to.
    delete m_strip;
    // Deleting the strip here also takes it off the page's child list, so QWidget's destructor
    // does not delete it a second time.
    m_strip = nullptr;
}

bool FooterZoneStripPage::showsEmptyHint() const {
    // Asks for the hint's own hidden flag rather than isVisible, which would be false whenever the
    // page itself is off screen.
    return m_emptyHint && !m_emptyHint->isHidden();
}

FooterZoneScrollConfiguration FooterZoneStripPage::stripConfiguration(DockPosition position, double iconSize,
                                                                      double spacing, bool showsBackground,
                                                                      FooterRunningAppsAlignment alignment) {
    FooterZoneScrollConfiguration configuration;
    configuration.dockPosition = position;
    configuration.iconSize = iconSize;
    configuration.itemSpacing = spacing;
    configuration.contentPadding = 4;
    configuration.featherScale = 1.2;
    configuration.showsBackground = showsBackground;
    configuration.fixesCrossAxis = true;
    configuration.leadingSlackFraction = FooterZoneScrollConfiguration::slackFraction(alignment);
    return configuration;
}

void FooterZoneStripPage::showItems(const FooterZoneScrollConfiguration& configuration, std::vector<QWidget*> items) {
    m_strip->setConfiguration(configuration);
    // Taken before the move below, after which the vector's contents can't be relied on.
    const bool empty = items.empty();
    m_strip->setItems(std::move(items));
    m_emptyHint->setVisible(empty);
    m_emptyHint->raise();
}

void FooterZoneStripPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // At once: a pending clear goes with the name and id.
    if (m_hoverState)
        if (const std::optional<QString> id = m_hoverState->itemID()) m_hoverState->clear(*id, true);
}

void FooterZoneStripPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize hint = m_strip->sizeHint();
    // The strip fills the page along the dock's axis and keeps its own hint across it: on a
    // horizontal dock, a page 60 high with a strip hint of 48 puts the strip at y 6.
    if (m_strip->configuration().isVertical())
        m_strip->setGeometry((width() - hint.width()) / 2, 0, hint.width(), height());
    else
        m_strip->setGeometry(0, (height() - hint.height()) / 2, width(), hint.height());
    m_emptyHint->setGeometry(rect());
}

} // namespace quayline
