/*
 * Turns a group of Dock menu items into widgets: the section view makes a row per item inside a
 * PanelSection, and a row builds its content in rebuild. A submenu item becomes a ChildPanelRow
 * whose builder makes section views for the children, so nested menus recurse through the same two
 * classes. Other items become a MenuItemActionRow, rebuilt on an Option key change if they have an
 * alternate. The perform callback is copied down the chain and receives the chosen item.
 */
#include "dock/cells/NativeDockMenuSectionView.h"

#include "dock/cells/ChildPanelRow.h"
#include "dock/cells/MenuItemActionRow.h"
#include "kit/PanelLayout.h"
#include "kit/PanelSection.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

NativeDockMenuSectionView::NativeDockMenuSectionView(PanelSpacingMetrics spacingMetrics,
                                                     NativeDockMenuLayout::Section section,
                                                     PanelOptionKeyState* optionKey, int childPanelDepth,
                                                     Perform perform, QWidget* parent)
    : QWidget(parent)
    , m_section(std::move(section)) {
    // A copy, since the icon column choice is for the rows; the PanelSection below gets the
    // metrics unchanged. Outside the native style, one checked item among three makes all three
    // rows reserve the column, so their titles line up.
    PanelSpacingMetrics rowMetrics = spacingMetrics;
    if (!spacingMetrics.isNativeMenu)
        rowMetrics.reservesIconColumn = std::any_of(m_section.items.cbegin(), m_section.items.cend(),
                                                    [](const NativeDockMenuItem& item) { return item.isChecked; });
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->setAlignment(Qt::AlignHCenter);
    for (const NativeDockMenuItem& item : m_section.items) {
        auto* row = new NativeDockMenuItemRow(rowMetrics, item, optionKey, childPanelDepth, perform, content);
        row->setObjectName(item.id());
        stack->addWidget(row);
        m_rows.append(row);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new PanelSection(spacingMetrics, m_section.header, false, false, std::nullopt, nullptr, content, this));
}

NativeDockMenuItemRow::NativeDockMenuItemRow(PanelSpacingMetrics spacingMetrics, NativeDockMenuItem item,
                                             PanelOptionKeyState* optionKey, int childPanelDepth,
                                             NativeDockMenuSectionView::Perform perform, QWidget* parent)
    : QWidget(parent)
    , m_spacingMetrics(spacingMetrics)
    , m_item(std::move(item))
    , m_optionKey(optionKey)
    , m_childPanelDepth(childPanelDepth)
    , m_perform(std::move(perform)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Rows whose shown item can't change with the key stay unconnected, which spares them the
    // rebuild.
    if (optionKey && m_item.kind != NativeDockMenuItem::Kind::submenu && !m_item.alternates.isEmpty())
        connect(optionKey, &PanelOptionKeyState::heldChanged, this, [this] { rebuild(); });
    rebuild();
}

// Returns a reference into m_item, to the item itself or to its first alternate, so it is good
// only while m_item is unchanged. accessibilityActionNames compares its address with that of
// m_item to tell which of the two is showing.
const NativeDockMenuItem& NativeDockMenuItemRow::shownItem() const {
    if (m_item.kind != NativeDockMenuItem::Kind::submenu && m_optionKey && m_optionKey->isHeld() &&
        !m_item.alternates.isEmpty())
        return m_item.alternates.first();
    return m_item;
}

QStringList NativeDockMenuItemRow::accessibilityActionNames() const {
    if (m_item.kind == NativeDockMenuItem::Kind::submenu || m_item.alternates.isEmpty() ||
        !m_item.alternates.first().isEnabled || &shownItem() != &m_item)
        return {};
    return {m_item.alternates.first().title()};
}

void NativeDockMenuItemRow::performAccessibilityAction(const QString& name) {
    if (accessibilityActionNames().contains(name) && m_perform) m_perform(m_item.alternates.first());
}

void NativeDockMenuItemRow::rebuild() {
    // Deleting the old content also takes it out of the layout. On the first call the pointer is
    // null and delete does nothing.
    delete m_content;
    if (m_item.kind == NativeDockMenuItem::Kind::submenu) {
        PanelSpacingMetrics childMetrics = m_spacingMetrics;
        childMetrics.reservesIconColumn = false;
        // The builder captures its own copies and a QPointer to the key state, so it doesn't
        // depend on this row's members when it runs.
        const QList<NativeDockMenuItem> children = m_item.children;
        QPointer<PanelOptionKeyState> optionKey = m_optionKey;
        const int depth = m_childPanelDepth;
        const auto perform = m_perform;
        m_content = new ChildPanelRow(
            m_spacingMetrics, std::nullopt, m_item.title(), depth, false,
            [childMetrics, children, optionKey, depth, perform]() -> QWidget* {
                QList<QWidget*> sections;
                // Depth grows by one per level: a row at depth 0 makes sections at depth 1, whose
                // submenu rows make theirs at depth 2.
                for (const auto& section : NativeDockMenuLayout::makeSections(children))
                    sections.append(
                        new NativeDockMenuSectionView(childMetrics, section, optionKey, depth + 1, perform));
                return new PanelLayout(childMetrics, 240, 360, sections);
            },
            this);
        if (!m_item.isEnabled) {
            m_content->setEnabled(false);
            auto* effect = new QGraphicsOpacityEffect(m_content);
            effect->setOpacity(0.4);
            m_content->setGraphicsEffect(effect);
        }
    } else {
        // A copy goes into the click handler, so a click performs the item this content was built
        // from.
        const NativeDockMenuItem shown = shownItem();
        m_content = new MenuItemActionRow(m_spacingMetrics, std::nullopt, shown.title(), shown.isChecked,
                                          shown.isEnabled, [perform = m_perform, shown] {
                                              if (perform) perform(shown);
                                          });
    }
    layout()->addWidget(m_content);
    setAccessibleName(shownItem().title());
}

} // namespace quayline
