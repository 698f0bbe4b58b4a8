#pragma once

#include "model/ActionButtonConfiguration.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace tunewell {
class SettingsItemList;
class SettingsNote;
} // namespace tunewell

namespace quayline {

class SettingsObservation;

// The editor of the Control Center's quick actions: a note on where they appear, the slots of
// `actionButtonConfiguration` in stored order, and the slot being edited beside them. Slots are added, removed
// and reordered here; the whole configuration is written back at each change, `slimLayout` as it was.
class ActionButtonSettingsSection : public QWidget {
    Q_OBJECT
public:
    // The editor of the slot at an index valid when it is made; none leaves the detail empty.
    using SlotEditor = std::function<QWidget*(int slotIndex)>;

    explicit ActionButtonSettingsSection(SlotEditor slotEditor = {}, QWidget* parent = nullptr);
    ~ActionButtonSettingsSection() override;

    void addSlot();
    void deleteSlots(const std::set<int>& offsets);
    void moveSlots(const std::set<int>& offsets, int destination);

    std::optional<QString> editingSlotId() const { return m_editingSlotId; }
    void edit(const std::optional<QString>& slotId);
    std::optional<int> selectedSlotIndex() const;

    tunewell::SettingsNote* note() const { return m_note; }
    tunewell::SettingsItemList* list() const { return m_list; }
    QWidget* detail() const { return m_detail; }
    // The editor shown now; none while the placeholder is.
    QWidget* slotEditor() const { return m_editor; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void showDetail();
    void store(std::vector<ActionButtonItem> buttons);

    SlotEditor m_slotEditorFactory;
    std::optional<QString> m_editingSlotId;
    std::optional<QString> m_shownEditorId;
    tunewell::SettingsNote* m_note;
    tunewell::SettingsItemList* m_list;
    QWidget* m_detail;
    QWidget* m_editor = nullptr;
    std::unique_ptr<SettingsObservation> m_observation;
};

} // namespace quayline
