#pragma once

#include "services/search/AppLauncherResult.h"
#include "settings/store/SettingsKey.h"
#include "settingswindow/pages/AppListPicker.h"
#include "settingswindow/pages/SearchableAppPickerView.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>
#include <set>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsRow;
}

namespace quayline {

class SettingsChanges;

// The rows that edit a set of bundle identifiers: a header row whose "Add Apps..." opens the searchable app picker
// titled after the list and adds the apps ticked there (leaving out empty identifiers and the withheld ones), and
// whose "Clear All" empties the set while it holds any; under it one row per listed app, by name, with "Remove".
// Without a platform there is nothing to search, "Add Apps..." is off and the apps are listed by identifier.
class SettingsAppListRows : public QWidget {
    Q_OBJECT
public:
    // Item rows stand this much further in than the header row.
    static constexpr int itemIndent = 24;

    SettingsAppListRows(const QString& title, const QString& description,
                        const SettingsKey<std::set<QString>>& bundleIds, const QString& rowId,
                        const QString& pickerTitle, int indent, bool showsBundleIdentifier,
                        std::set<QString> excludedBundleIds, platform::Platform* platform, QWidget* parent = nullptr);
    ~SettingsAppListRows() override;

    tunewell::SettingsRow& row() const { return *m_row; }
    QAbstractButton& addAppsButton() const { return *m_addApps; }
    QAbstractButton* clearAllButton() const { return m_clearAll; }
    // The rows of the listed apps, in the order shown (by name, ignoring case).
    const std::vector<tunewell::SettingsRow*>& itemRows() const { return m_itemRows; }
    // The identifier an item row stands for.
    static QString bundleIdentifierOf(const tunewell::SettingsRow& itemRow);
    QAbstractButton* removeButton(const QString& bundleId) const;
    // The picker while it is shown.
    SearchableAppPickerView* appPicker() const { return m_picker.view(); }
    bool isShowingAppPicker() const { return m_picker.isShowing(); }
    void setShowingAppPicker(bool showing);
    // Adds the apps as a confirmed pick does.
    void addApps(const QList<AppLauncherResult>& apps);
    // "Use Finder..." of the picker: closes it and asks for application entries in the applications folder.
    void useFinder();
    // Adds the applications of these desktop entries; anything else is refused by name and nothing is added.
    void addDesktopEntries(const QStringList& paths);
    void addBundleIdentifiers(const QStringList& bundleIds);
    void removeBundleIdentifier(const QString& bundleId);
    void clearAll();
    // Shows the list as it is stored; the rows also follow every change of the setting on their own.
    void sync();

private:
    void rebuildItemRows(const std::set<QString>& bundleIds);

    const SettingsKey<std::set<QString>>& m_bundleIds;
    QString m_pickerTitle;
    int m_indent;
    bool m_showsBundleIdentifier;
    std::set<QString> m_excludedBundleIds;
    platform::Platform* m_platform;
    tunewell::SettingsRow* m_row;
    QAbstractButton* m_addApps;
    QAbstractButton* m_clearAll;
    QVBoxLayout* m_layout;
    QWidget* m_itemList = nullptr;
    std::vector<tunewell::SettingsRow*> m_itemRows;
    std::optional<std::set<QString>> m_shown;
    AppListPicker m_picker;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
