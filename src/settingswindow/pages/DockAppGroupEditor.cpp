/*
 * Shows the members of the selected app group and turns button presses, drops and deletions into
 * calls on the settings page, without changing the group itself. The group comes in through
 * setGroup(), which keeps a copy and gives the list one identifier per member. The list then asks
 * memberRow() for each row, which finds the member by its identifier's position. The copy and the
 * identifiers must therefore change together.
 */
#include "settingswindow/pages/DockAppGroupEditor.h"

#include "core/SafeLocalizedFormat.h"
#include "settingswindow/pages/DockSettingsPage.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quayline {

// The page is held by reference and must outlive the editor. Everything starts hidden until
// setGroup() brings in a group.
DockAppGroupEditor::DockAppGroupEditor(DockSettingsPage& page, MemberRow buildRow, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
    , m_memberRow(std::move(buildRow)) {
    using generalSettingsRows::controlTitle;
    using generalSettingsRows::description;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Both act on the group stored under the selection when pressed.
    m_addApps = new tunewell::SettingsSecondaryButton(generalSettingsRows::text("Add Apps...", "App group editor button"),
                                                      [this] {
                                                          const std::optional<DockItem> group = m_page.selectedItem();
                                                          if (group && group->kind == DockItem::Kind::appGroup)
                                                              m_page.setPickerContext(
                                                                  AppPickerContext::addToGroup(group->itemId));
                                                      });
    auto* contents = new QWidget;
    auto* contentsLayout = new QHBoxLayout(contents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    contentsLayout->setSpacing(6);
    contentsLayout->addWidget(m_addApps);
    m_contents = new tunewell::SettingsRow(controlTitle("Group Contents"), QString(), contents);
    layout->addWidget(m_contents);
    m_ungroupButton = new tunewell::SettingsSecondaryButton(generalSettingsRows::text("Ungroup", "App group editor button"),
                                                            [this] {
                                                                const std::optional<DockItem> group = m_page.selectedItem();
                                                                if (group && group->kind == DockItem::Kind::appGroup)
                                                                    m_page.ungroupAppGroup(*group);
                                                            });
    // Created without a parent and left out of this layout, because the row is meant for the
    // inspector's column.
    m_ungroup = new tunewell::SettingsRow(controlTitle("Ungroup"),
                                          description("Move every app in this group back into the dock"),
                                          m_ungroupButton);
    m_ungroup->setVisible(false);
    // A drop is ignored when the selection is empty or no longer the group shown, since its
    // offsets would then count in another list.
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

// A row with a parent is deleted by that parent; one never placed has no other owner.
DockAppGroupEditor::~DockAppGroupEditor() {
    // The inspector may not have taken the row into its column.
    if (!m_ungroup->parent()) delete m_ungroup;
}

// An item of another kind counts as no group and hides the editor. Pass iconsChanged to have the
// rows built again though the group compares equal.
void DockAppGroupEditor::setGroup(const std::optional<DockItem>& group, bool iconsChanged) {
    const std::optional<DockItem> shown = group && group->kind == DockItem::Kind::appGroup ? group : std::nullopt;
    setVisible(shown.has_value());
    // Qt shows a parentless widget as a window of its own, so the row should be in its column
    // before a group is set.
    m_ungroup->setVisible(shown.has_value());
    if (shown) {
        // One member has its own wording; 0 and 3 give "0 apps" and "3 apps". The 64-bit type
        // matches the %lld in the format.
        const qint64 count = qint64(shown->items.size());
        m_contents->setDescription(count == 1
                                       ? generalSettingsRows::text("1 app", "App group member count")
                                       : SafeLocalizedFormat::format("%lld apps", count));
    }
    // Built again only when the group changed: a row is not replaced under the pointer for nothing.
    if (shown == m_group && !iconsChanged) return;
    m_group = shown;
    QStringList identifiers;
    if (m_group)
        for (const DockItem& member : m_group->items) {
            // Repeated members need distinct identifiers, or indexOf() in memberRow() would find
            // the first for each of them. Members a, a, b become a, a#2, b, and the loop goes on
            // counting while a suffixed name is taken too.
            QString identifier = member.id();
            for (int copy = 2; identifiers.contains(identifier); ++copy)
                identifier = member.id() + QStringLiteral("#%1").arg(copy);
            identifiers << identifier;
        }
    // Stored before the list is filled, because memberRow() looks up both the identifiers and
    // m_group to build a row.
    m_identifiers = identifiers;
    m_members->setItems(m_identifiers);
}

// Identifiers are appended in member order, so the position found is also the member's index. An
// unknown identifier, no group or no row builder gives null.
QWidget* DockAppGroupEditor::memberRow(const QString& identifier) const {
    const qsizetype offset = m_identifiers.indexOf(identifier);
    if (!m_group || offset < 0 || std::size_t(offset) >= m_group->items.size()) return nullptr;
    const DockItem& member = m_group->items[std::size_t(offset)];
    return m_memberRow ? m_memberRow(member) : nullptr;
}

} // namespace quayline
