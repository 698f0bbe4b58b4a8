#pragma once

#include "model/DockItem.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace tunewell {
class SettingsItemList;
}

namespace quayline {

class DockSettingsPage;

// The app group chosen in the pinned items editor: its members, dragged to reorder and removed through a row's
// "Remove". It edits nothing itself: each change goes to the page, which reads the stored group when it runs. A
// member removed leaves the dock; a group left without members goes with it.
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

private:
    QWidget* memberRow(const QString& identifier) const;

    DockSettingsPage& m_page;
    MemberRow m_memberRow;
    std::optional<DockItem> m_group;
    // One identifier per shown member, in order: its item id, made unique should the stored group repeat one.
    QStringList m_identifiers;
    tunewell::SettingsItemList* m_members;
};

} // namespace quayline
