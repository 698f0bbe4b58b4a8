#pragma once

#include "model/DockItem.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace tunewell {
class SettingsItemList;
class SettingsRow;
class SettingsSecondaryButton;
} // namespace tunewell

namespace quayline {

class DockSettingsPage;

// The app group chosen in the pinned items editor: how many apps it holds with "Add Apps...", its members, dragged
// to reorder and removed through a row's "Remove", and "Ungroup". It edits nothing itself: each change goes to the
// page, which reads the stored group when it runs. A member removed leaves the dock; a group left without members goes
// with it.
class DockAppGroupEditor : public QWidget {
    Q_OBJECT
public:
    // A member's row, as the pinned items list draws an item (in the center, without chevron).
    using MemberRow = std::function<QWidget*(const DockItem& member)>;

    DockAppGroupEditor(DockSettingsPage& page, MemberRow buildRow, QWidget* parent = nullptr);
    ~DockAppGroupEditor() override;

    // The group as stored now, or none, which hides the editor; `iconsChanged` draws the rows again all the same.
    void setGroup(const std::optional<DockItem>& group, bool iconsChanged = false);
    const std::optional<DockItem>& group() const { return m_group; }
    tunewell::SettingsItemList& memberList() const { return *m_members; }
    // "Group Contents": the member count, and "Add Apps..." opening the app picker for this group.
    tunewell::SettingsRow& contentsRow() const { return *m_contents; }
    tunewell::SettingsSecondaryButton& addAppsButton() const { return *m_addApps; }
    // "Ungroup", placed by the inspector after the group's other rows; shown with the editor.
    tunewell::SettingsRow& ungroupRow() const { return *m_ungroup; }
    tunewell::SettingsSecondaryButton& ungroupButton() const { return *m_ungroupButton; }

private:
    QWidget* memberRow(const QString& identifier) const;

    DockSettingsPage& m_page;
    MemberRow m_memberRow;
    std::optional<DockItem> m_group;
    // One identifier per shown member, in order: its item id, made unique should the stored group repeat one.
    QStringList m_identifiers;
    tunewell::SettingsItemList* m_members;
    tunewell::SettingsRow* m_contents;
    tunewell::SettingsSecondaryButton* m_addApps;
    tunewell::SettingsRow* m_ungroup;
    tunewell::SettingsSecondaryButton* m_ungroupButton;
};

} // namespace quayline
