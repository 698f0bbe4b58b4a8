#include "settingswindow/pages/DockAppGroupEditor.h"

#include "settingswindow/pages/DockSettingsPage.h"
#include "tunewell/SettingsItemList.h"
#include <QVBoxLayout>

namespace quayline {

DockAppGroupEditor::DockAppGroupEditor(DockSettingsPage& page, MemberRow buildRow, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
    , m_memberRow(std::move(buildRow)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_members = new tunewell::SettingsItemList(
        tunewell::SettingsItemListSizing::fitToRows,
        [this](const std::set<int>& source, int destination) {
            // Moved within the group as it is stored when the drop lands.
            if (const std::optional<DockItem> group = m_page.selectedItem();
                group && m_group && group->id() == m_group->id())
                m_page.moveGroupMembers(source, destination, *group);
        },
        [this](const QString& identifier) { return memberRow(identifier); });
    // The offsets count in the members as shown, which is the group the page is handed.
    m_members->setDeleteHandler([this](const std::set<int>& offsets) {
        if (m_group) m_page.removeGroupMembers(offsets, *m_group);
    });
    layout->addWidget(m_members);
    setVisible(false);
}

DockAppGroupEditor::~DockAppGroupEditor() = default;

void DockAppGroupEditor::setGroup(const std::optional<DockItem>& group, bool iconsChanged) {
    const std::optional<DockItem> shown = group && group->kind == DockItem::Kind::appGroup ? group : std::nullopt;
    setVisible(shown.has_value());
    // Built again only when the group changed: a row is not replaced under the pointer for nothing.
    if (shown == m_group && !iconsChanged) return;
    m_group = shown;
    QStringList identifiers;
    if (m_group)
        for (const DockItem& member : m_group->items) {
            QString identifier = member.id();
            for (int copy = 2; identifiers.contains(identifier); ++copy)
                identifier = member.id() + QStringLiteral("#%1").arg(copy);
            identifiers << identifier;
        }
    m_identifiers = identifiers;
    m_members->setItems(m_identifiers);
}

QWidget* DockAppGroupEditor::memberRow(const QString& identifier) const {
    const qsizetype offset = m_identifiers.indexOf(identifier);
    if (!m_group || offset < 0 || std::size_t(offset) >= m_group->items.size()) return nullptr;
    const DockItem& member = m_group->items[std::size_t(offset)];
    return m_memberRow ? m_memberRow(member) : nullptr;
}

} // namespace quayline
