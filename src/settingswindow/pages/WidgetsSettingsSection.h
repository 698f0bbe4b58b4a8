#pragma once

#include "settingswindow/pages/WidgetStackDetailEditor.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace tunewell {
class SettingsPicker;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class DockProfileManager;

// The "Stacks" page: whether the dock shows widget stacks, the library's widget stacks (those in a dock first; not the
// Trash's or try-outs'), the editor of the one chosen, which stores each edit in the library, and the stacks' behaviour
// section.
class WidgetsSettingsSection : public QWidget {
    Q_OBJECT
public:
    // The manager (none: the shared one) must outlive the view.
    explicit WidgetsSettingsSection(WidgetStackDetailEditor::Services services, DockProfileManager* profiles = nullptr,
                                    QWidget* parent = nullptr);

    // The stacks listed, in order.
    std::vector<WidgetStackConfig> displayedStacks() const;

    const std::optional<QString>& selection() const { return m_selection; }
    void select(const std::optional<QString>& stackId);

    tunewell::SettingsToggle& showWidgets() const { return *m_showWidgets; }
    tunewell::SettingsPicker& stackPicker() const { return *m_stackPicker; }
    // None while no stack is listed.
    WidgetStackDetailEditor* editor() const { return m_editor; }

private:
    void stacksChanged();
    void keepSelectionValid(const std::vector<WidgetStackConfig>& stacks);
    void showEditor(const std::vector<WidgetStackConfig>& stacks);

    WidgetStackDetailEditor::Services m_services;
    DockProfileManager* m_profiles;
    std::optional<QString> m_selection;
    QStringList m_listed; // the ids and titles the picker lists
    tunewell::SettingsToggle* m_showWidgets;
    QWidget* m_stacks;
    tunewell::SettingsPicker* m_stackPicker = nullptr;
    WidgetStackDetailEditor* m_editor = nullptr;
    QWidget* m_noStack;
};

} // namespace quayline
