#pragma once

#include "services/search/AppLauncherResult.h"
#include "settingswindow/pages/AppListPicker.h"
#include "settingswindow/pages/SearchableAppPickerView.h"
#include "tunewell/SettingsSection.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>
#include <set>

class QAbstractButton;

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsItemList;
class SettingsRow;
} // namespace tunewell

namespace quayline {

class SettingsChanges;

// "Pinned Apps" of the window switcher: the apps whose windows lead the switcher, in order
// (`windowSwitcherPinnedBundleIds`, desktop-file ids). Apps are added from the searchable picker or the application
// entries' panel (new ones at the end, those pinned already keep their place), reordered by dragging, removed, or
// all cleared. Every edit reads the stored list and writes the whole list back in the same turn. An app that is no
// longer installed is listed by its id with the generic icon.
class WindowSwitcherPinnedAppsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    // Without a platform nothing can be searched or looked up: "Pin App" is off and apps are listed by id.
    explicit WindowSwitcherPinnedAppsSection(platform::Platform* platform, QWidget* parent = nullptr);
    ~WindowSwitcherPinnedAppsSection() override;

    void movePinnedSwitcherApps(const std::set<int>& offsets, int destination);
    void removePinnedSwitcherApps(const std::set<int>& offsets);
    void addPinnedSwitcherApps(const QStringList& bundleIds);
    void clearAll();
    // The picker's confirmation: the chosen apps with an id, in order, added; the sheet closes.
    void confirmPicked(const QList<AppLauncherResult>& chosen);
    // "Use Finder..." of the picker: the sheet closes and the panel of application entries opens without waiting.
    void useFinder();
    // The applications of these desktop entries, added; other files are left out.
    void addDesktopEntries(const QStringList& paths);

    bool isShowingAppPicker() const { return m_picker.isShowing(); }
    void setShowingAppPicker(bool showing);
    SearchableAppPickerView* appPicker() const { return m_picker.view(); }
    std::optional<QString> selectedBundleId() const { return m_selectedBundleId; }

    tunewell::SettingsRow& headerRow() const { return *m_header; }
    QAbstractButton& clearAllButton() const { return *m_clearAll; }
    tunewell::SettingsItemList& list() const { return *m_list; }
    QAbstractButton& pinAppButton() const { return *m_pinApp; }
    // Rows that "Clear All" takes and that additions bring grow and shrink on the standard change: a spring
    // settling in about a third of a second without overshoot.
    static constexpr double listChangeResponse = 0.35;
    static constexpr double listChangeDampingFraction = 1.0;
    // The animation the last "Clear All" or addition ran with, as `globalAnimationSpeed` made it (none: at once).
    std::optional<double> lastAnimationSpeed() const { return m_lastAnimationSpeed; }

private:
    void sync();
    QWidget* appRow(const QString& identifier) const;
    void noteAnimation();

    platform::Platform* m_platform;
    tunewell::SettingsRow* m_header;
    QAbstractButton* m_clearAll;
    tunewell::SettingsItemList* m_list;
    QAbstractButton* m_pinApp;
    AppListPicker m_picker;
    std::optional<QString> m_selectedBundleId;
    std::optional<double> m_lastAnimationSpeed;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
