#pragma once

#include "model/WidgetStackConfig.h"
#include "tunewell/SettingsSection.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailView.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <set>
#include <vector>

class QMenu;

namespace tunewell {
class SettingsItemList;
class SettingsPicker;
} // namespace tunewell

namespace quayline {

class DockProfileManager;
class SettingsChanges;
class SettingsListAddMenu;
class SettingsRelatedLink;

// "Widgets" of the shelf: how the widget stacks of the shelf's Widgets page line up (`shelfWidgetsAlignment`) and
// which stacks it shows, in order (`shelfWidgetStackIds`), picked from the profile manager's stack library. The
// Trash stack, trial stacks and stacks without widgets are never offered or shown. Every edit reads the stored ids
// and writes them back in the same turn; an id whose stack is gone stays stored until the list is reordered.
class ShelfWidgetsSettingsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    // The spring of an added or deleted stack, before `globalAnimationSpeed` scales it.
    static constexpr double listResponse = 0.225;
    static constexpr double listDampingFraction = 0.85;
    static constexpr qint64 stacksPage = 1;

    // The manager (none: the shared one) must outlive the view. `livePreview` draws the rows' faces.
    explicit ShelfWidgetsSettingsSection(DockProfileManager* profiles = nullptr,
                                         MarketplaceWidgetDetailView::LivePreview livePreview = {},
                                         QWidget* parent = nullptr);
    ~ShelfWidgetsSettingsSection() override;

    // The library's stacks that the shelf can show, in library order.
    std::vector<WidgetStackConfig> availableStacks() const;
    // The stacks of the stored ids that can show, in stored order (an id stored twice shows twice).
    std::vector<WidgetStackConfig> addedStacks() const;
    // The available stacks whose ids are not stored, in library order.
    std::vector<WidgetStackConfig> stacksNotAdded() const;

    void addStack(const QString& id);
    void moveStacks(const std::set<int>& offsets, int destination);
    void deleteStacks(const std::set<int>& offsets);
    // The add menu's entries as it is built now.
    void buildAddMenu(QMenu& menu);
    // The spring response an add or delete runs with at the current speed; none when changes are not animated.
    static std::optional<double> listAnimation();

    tunewell::SettingsPicker& alignment() const { return *m_alignment; }
    tunewell::SettingsItemList& list() const { return *m_list; }
    SettingsListAddMenu& addMenu() const { return *m_addMenu; }
    SettingsRelatedLink& stacksLink() const { return *m_stacksLink; }
    std::optional<QString> selectedStackId() const { return m_selectedStackId; }
    std::optional<double> lastListAnimation() const { return m_lastListAnimation; }

private:
    void sync();
    QWidget* stackRow(const QString& identifier) const;

    QPointer<DockProfileManager> m_profiles;
    MarketplaceWidgetDetailView::LivePreview m_livePreview;
    tunewell::SettingsPicker* m_alignment;
    tunewell::SettingsItemList* m_list;
    SettingsListAddMenu* m_addMenu;
    SettingsRelatedLink* m_stacksLink;
    std::optional<QString> m_selectedStackId;
    std::optional<double> m_lastListAnimation;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
