#pragma once

#include "tunewell/SettingsSection.h"

#include <QString>

#include <memory>
#include <optional>

namespace tunewell {
class SettingsPicker;
}

namespace quayline {

class SettingsChanges;

// "Widgets" of the shelf: how the widget stacks of the shelf's Widgets page line up (`shelfWidgetsAlignment`).
// Which stacks the page shows (`shelfWidgetStackIds`) is not chosen here yet; the selected stack starts empty.
class ShelfWidgetsSettingsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit ShelfWidgetsSettingsSection(QWidget* parent = nullptr);
    ~ShelfWidgetsSettingsSection() override;

    tunewell::SettingsPicker& alignment() const { return *m_alignment; }
    std::optional<QString> selectedStackId() const { return m_selectedStackId; }

private:
    tunewell::SettingsPicker* m_alignment;
    std::optional<QString> m_selectedStackId;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
