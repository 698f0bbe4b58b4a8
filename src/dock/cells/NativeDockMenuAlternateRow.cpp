/*
 * Stacks the panel's own row and the Dock's alternate row in one layout and swaps their
 * visibility. A change of the Option key state calls refresh, which asks showsAlternate which of
 * the two to show. The alternate can also be performed by name through the accessibility methods,
 * without the key.
 */
#include "dock/cells/NativeDockMenuAlternateRow.h"

#include <QVBoxLayout>

namespace quayline {

NativeDockMenuAlternateRow::NativeDockMenuAlternateRow(PanelSpacingMetrics spacingMetrics,
                                                       std::optional<NativeDockMenuItem> alternate,
                                                       std::optional<QString> iconName, PanelOptionKeyState& optionKey,
                                                       Perform perform, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_spacingMetrics(spacingMetrics)
    , m_alternate(std::move(alternate))
    , m_iconName(std::move(iconName))
    , m_optionKey(&optionKey)
    , m_perform(std::move(perform))
    , m_content(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_content) layout->addWidget(m_content);
    // Without an alternate there is no second row and no connection, so the content stays shown
    // whatever the key does.
    if (m_alternate) {
        m_alternateRow = new DrawerActionRow(
            m_alternate->title(), m_iconName, m_spacingMetrics,
            [this] {
                if (m_perform) m_perform(*m_alternate);
            },
            {.iconSize = 22, .iconScale = 1}, this);
        layout->addWidget(m_alternateRow);
        connect(&optionKey, &PanelOptionKeyState::heldChanged, this, [this] { refresh(); });
    }
    refresh();
}

bool NativeDockMenuAlternateRow::showsAlternate() const {
    // m_optionKey is a QPointer: once the key state is destroyed it reads null and the answer is
    // false.
    return m_alternate && m_optionKey && m_optionKey->isHeld();
}

QStringList NativeDockMenuAlternateRow::accessibilityActionNames() const {
    if (!m_alternate || !m_alternate->isEnabled || showsAlternate()) return {};
    return {m_alternate->title()};
}

void NativeDockMenuAlternateRow::performAccessibilityAction(const QString& name) {
    // A name that is not on offer now, because the alternate is showing or disabled, is ignored. A
    // match also proves that m_alternate is set before it is dereferenced.
    if (accessibilityActionNames().contains(name) && m_perform) m_perform(*m_alternate);
}

void NativeDockMenuAlternateRow::refresh() {
    const bool alternateShown = showsAlternate();
    if (m_content) m_content->setVisible(!alternateShown);
    if (m_alternateRow) m_alternateRow->setVisible(alternateShown);
}

} // namespace quayline
