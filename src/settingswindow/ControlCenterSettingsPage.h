#pragma once

#include "model/ControlPanelSection.h"
#include "settings/store/ControlPanelPinnedStyle.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace tunewell {
class SettingsCGFloatSlider;
class SettingsItemList;
class SettingsLabeledContent;
class SettingsPicker;
class SettingsScrollablePage;
class SettingsSection;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class SettingsChanges;

// The Control Center page of the settings window: which sections the control panel's left column shows, their
// order, how pinned items look and how wide the two columns are. Every control reads and writes the settings
// store at once, so an open panel follows each change.
class ControlCenterSettingsPage : public QWidget {
    Q_OBJECT
public:
    using Sections = std::vector<ControlPanelSection>;

    static constexpr int pageNumber = 2;
    static constexpr double leadingWidthMinimum = 150;
    static constexpr double leadingWidthMaximum = 600;
    static constexpr double trailingWidthMinimum = 150;
    static constexpr double trailingWidthMaximum = 520;

    explicit ControlCenterSettingsPage(QWidget* parent = nullptr);
    ~ControlCenterSettingsPage() override;

    // The operations on a stored section list.
    // The first section of the kind decides; a list without one counts as on.
    static bool isSectionEnabled(const Sections& stored, ControlPanelSection::Kind kind);
    // Sets the first section of the kind, or appends one under the kind's raw name.
    static Sections withSectionEnabled(Sections stored, ControlPanelSection::Kind kind, bool enabled);
    // The enabled sections the left column can order: the stored list, then the built-in sections it lacks,
    // without the running-apps column and without sections turned off.
    static Sections orderableSections(const Sections& stored);
    // Refills the slots of the orderable sections with `order`, front first; every other slot stays.
    static Sections reorderedSections(const Sections& stored, const Sections& order);
    // The slider's values: the stored width (or the one the panel uses without it) inside the slider range.
    static double leadingWidthShown(std::optional<double> stored, ControlPanelPinnedStyle style);
    static double leadingWidthDefault(ControlPanelPinnedStyle style);
    static double trailingWidthShown(std::optional<double> stored);
    static QString symbolOf(ControlPanelSection::Kind kind);

    // The same over the stored list, writing the whole list back.
    bool isSectionEnabled(ControlPanelSection::Kind kind) const;
    void setSectionEnabled(ControlPanelSection::Kind kind, bool enabled);
    Sections orderableSections() const;
    void reorderSections(const Sections& order);

    // The places of the pinned-items and quick-action editors, which come with their own pages' work: the page
    // shows each once it is given (and takes it), under its search id.
    void setDrawerAppsEditor(QWidget* editor);
    void setQuickActionsEditor(QWidget* editor);

    tunewell::SettingsScrollablePage& scrollablePage() const { return *m_page; }
    tunewell::SettingsToggle* sectionToggle(ControlPanelSection::Kind kind) const;
    tunewell::SettingsPicker& pinnedStylePicker() const { return *m_pinnedStyle; }
    tunewell::SettingsLabeledContent& orderContent() const { return *m_order; }
    tunewell::SettingsItemList& orderList() const { return *m_orderList; }
    tunewell::SettingsCGFloatSlider& leadingWidthSlider() const { return *m_leadingWidth; }
    tunewell::SettingsCGFloatSlider& trailingWidthSlider() const { return *m_trailingWidth; }
    // Shown: the view and every view around it on the page are not hidden.
    bool shows(const QWidget* view) const;

private:
    void sync();

    tunewell::SettingsScrollablePage* m_page;
    std::vector<std::pair<ControlPanelSection::Kind, tunewell::SettingsToggle*>> m_toggles;
    tunewell::SettingsPicker* m_pinnedStyle;
    tunewell::SettingsLabeledContent* m_order;
    tunewell::SettingsItemList* m_orderList;
    tunewell::SettingsCGFloatSlider* m_leadingWidth;
    tunewell::SettingsCGFloatSlider* m_trailingWidth;
    QWidget* m_drawerAppsPlace;
    tunewell::SettingsSection* m_quickActions;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
