#pragma once

#include "model/ActionButtonItem.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <set>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tunewell {
class SettingsCGFloatSlider;
class SettingsItemList;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class SettingsObservation;

// The Quick Actions widget's pane in the stack editor: its look, hover, and which of the configured action
// buttons it pins (at most four) in which order. Every change reads the stored configuration and writes it
// back whole; the pane keeps only the selected row.
class QuickActionsWidgetOptions : public QWidget {
    Q_OBJECT
public:
    static constexpr int pinLimit = 4;

    explicit QuickActionsWidgetOptions(QWidget* parent = nullptr);
    ~QuickActionsWidgetOptions() override;

    static std::vector<ActionButtonItem> availableQuickActions();

    void pinQuickAction(const QString& buttonId);
    void unpinQuickActions(const std::set<int>& offsets);
    void movePinnedQuickActions(const std::set<int>& offsets, int destination);

    // Reads every value again.
    void refresh();

    tunewell::SettingsToggle* compactToggle() const { return m_compact; }
    tunewell::SettingsToggle* backgroundsToggle() const { return m_backgrounds; }
    tunewell::SettingsToggle* hoverToggle() const { return m_hover; }
    tunewell::SettingsCGFloatSlider* spacingSlider() const { return m_spacing; }
    QLabel* pinnedHeader() const { return m_pinnedHeader; }
    tunewell::SettingsItemList* pinnedList() const { return m_pinned; }
    QWidget* availableBlock() const { return m_availableBlock; }
    // The pin buttons of the available rows, in their order.
    std::vector<QPushButton*> pinButtons() const;
    std::vector<QWidget*> availableRows() const { return m_availableRows; }

private:
    tunewell::SettingsToggle* m_compact;
    tunewell::SettingsToggle* m_backgrounds;
    tunewell::SettingsToggle* m_hover;
    tunewell::SettingsCGFloatSlider* m_spacing;
    QLabel* m_pinnedHeader;
    tunewell::SettingsItemList* m_pinned;
    QWidget* m_availableBlock;
    QVBoxLayout* m_availableRowsLayout;
    std::vector<QWidget*> m_availableRows;
    std::vector<std::unique_ptr<SettingsObservation>> m_observations;
};

} // namespace quayline
