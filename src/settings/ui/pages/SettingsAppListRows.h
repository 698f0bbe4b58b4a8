#pragma once

#include "services/search/AppLauncherResult.h"
#include "settings/store/SettingsKey.h"
#include "settings/ui/pages/SearchableAppPickerView.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <set>

class QAbstractButton;

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsRow;
}

namespace quayline {

// A row that edits a set of bundle identifiers: "Add Apps..." opens the searchable app picker titled after the
// list and adds the apps ticked there (leaving out empty identifiers and the withheld ones), "Clear All" empties
// the set while it holds any. Without a platform there is nothing to search and "Add Apps..." is off.
class SettingsAppListRows : public QWidget {
    Q_OBJECT
public:
    SettingsAppListRows(const QString& title, const QString& description,
                        const SettingsKey<std::set<QString>>& bundleIds, const QString& rowId,
                        const QString& pickerTitle, int indent, std::set<QString> excludedBundleIds,
                        platform::Platform* platform, QWidget* parent = nullptr);
    ~SettingsAppListRows() override;

    tunewell::SettingsRow& row() const { return *m_row; }
    QAbstractButton& addAppsButton() const { return *m_addApps; }
    QWidget* clearAllButton() const { return m_clearAll; }
    // The picker while it is shown.
    SearchableAppPickerView* appPicker() const { return m_picker; }
    bool isShowingAppPicker() const { return m_picker != nullptr; }
    void setShowingAppPicker(bool showing);
    // Adds the apps as a confirmed pick does.
    void addApps(const QList<AppLauncherResult>& apps);
    void sync();

private:
    const SettingsKey<std::set<QString>>& m_bundleIds;
    QString m_pickerTitle;
    std::set<QString> m_excludedBundleIds;
    platform::Platform* m_platform;
    tunewell::SettingsRow* m_row;
    QAbstractButton* m_addApps;
    QWidget* m_clearAll;
    QPointer<SearchableAppPickerView> m_picker;
};

} // namespace quayline
