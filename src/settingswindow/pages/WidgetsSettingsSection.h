#pragma once

#include "settingswindow/pages/WidgetStackDetailEditor.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

#include <set>

namespace tunewell {
class SettingsItemList;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class DockProfileManager;

// The "Stacks" page: whether the dock shows widget stacks, the library's widget stacks (those in a dock first; not the
// Trash's or try-outs'), the editor of the one chosen, which stores each edit in the library, and the stacks' behaviour
// section.
//
// A search target "widgets.stack.<id>" chooses that listed stack, whose editor carries the target. A search hit on a
// widget's option (SettingsSearchCatalog::widgetTypeOfOptionRow) chooses the first listed stack that holds such a
// widget, and the widget in it, so that the option's control is there to scroll to.
class WidgetsSettingsSection : public QWidget {
    Q_OBJECT
public:
    // The settings window's tab id of the page.
    static constexpr qint64 page = 1;
    static constexpr QLatin1String stackTargetPrefix{"widgets.stack."};
    // The spring a deleted stack's row leaves on.
    static constexpr double deleteResponse = 0.2;

    // The stacks the page lists, of a library: all but the Trash's and try-outs'.
    static bool isListed(const WidgetStackConfig& stack);
    // The first listed stack holding a widget of the type, and that widget's instance id.
    static std::optional<std::pair<QString, QString>> firstWidgetOfType(const std::vector<WidgetStackConfig>& stacks,
                                                                        const QString& typeId);

    // The manager (none: the shared one) must outlive the view.
    explicit WidgetsSettingsSection(WidgetStackDetailEditor::Services services, DockProfileManager* profiles = nullptr,
                                    QWidget* parent = nullptr);

    // The stacks listed, in order.
    std::vector<WidgetStackConfig> displayedStacks() const;

    const std::optional<QString>& selection() const { return m_selection; }
    void select(const std::optional<QString>& stackId);

    // "Add Stack": a new stack at the library's end, selected.
    void addStack();
    // The displayed stacks at these offsets moved in front of the one at `destination` (counted before the move).
    void moveStacks(const std::set<int>& offsets, int destination);
    // The displayed stacks at these offsets, each removed from the library and every profile once its own alert
    // is confirmed. The offsets name stacks as listed when the deletion began.
    void deleteStacks(const std::set<int>& offsets);
    // Removes the stack without asking.
    void deleteStack(const QString& stackId);

    tunewell::SettingsToggle& showWidgets() const { return *m_showWidgets; }
    tunewell::SettingsItemList& stackList() const { return *m_stackList; }
    // None while no stack is listed.
    WidgetStackDetailEditor* editor() const { return m_editor; }

    // The settings window's scroll target, as the stacks' section appears and as it changes: a target naming a
    // listed stack or a widget's option chooses it; any other leaves the selection alone.
    void revealBySearch(const std::optional<QString>& target);

private:
    void stacksChanged();
    // The ids of the stacks that an enabled profile places.
    QSet<QString> placedStacks() const;
    std::vector<WidgetStackConfig> listedStacks(const QSet<QString>& placed) const;
    // The listed stack of this id, as of the last change; none when it is not listed.
    const WidgetStackConfig* listedStack(const QString& id) const;
    void keepSelectionValid(const std::vector<WidgetStackConfig>& stacks);
    void showEditor(const std::vector<WidgetStackConfig>& stacks);

    WidgetStackDetailEditor::Services m_services;
    DockProfileManager* m_profiles;
    std::optional<QString> m_selection;
    // The stacks listed and placed as of the last change of the library or the profiles.
    std::vector<WidgetStackConfig> m_listed;
    QHash<QString, qsizetype> m_listedOffsets;
    QSet<QString> m_placed;
    tunewell::SettingsToggle* m_showWidgets;
    tunewell::SettingsItemList* m_stackList;
    QWidget* m_detail;
    WidgetStackDetailEditor* m_editor = nullptr;
    QWidget* m_noStack;
};

} // namespace quayline
