#pragma once

#include "model/DockItem.h"
#include "settings/store/SettingsKey.h"

#include <QWidget>

#include <functional>
#include <set>
#include <vector>

namespace tunewell {
class SettingsRow;
}

namespace quayline {

// A row that edits a set of bundle identifiers: "Add Apps..." opens the application chooser and adds the chosen
// apps (leaving out empty identifiers and the withheld ones), "Clear All" empties the set while it holds any.
class SettingsAppListRows : public QWidget {
    Q_OBJECT
public:
    using ChooseApplications = std::function<std::vector<DockItem>()>;

    SettingsAppListRows(const QString& title, const QString& description,
                        const SettingsKey<std::set<QString>>& bundleIds, const QString& rowId,
                        const QString& pickerTitle, int indent, std::set<QString> excludedBundleIds,
                        ChooseApplications chooseApplications, QWidget* parent = nullptr);

    tunewell::SettingsRow& row() const { return *m_row; }
    QWidget* clearAllButton() const { return m_clearAll; }
    // Adds the apps as a pick in the chooser does.
    void addApps(const std::vector<DockItem>& apps);
    void sync();

private:
    const SettingsKey<std::set<QString>>& m_bundleIds;
    QString m_pickerTitle;
    std::set<QString> m_excludedBundleIds;
    ChooseApplications m_chooseApplications;
    tunewell::SettingsRow* m_row;
    QWidget* m_addApps;
    QWidget* m_clearAll;
};

} // namespace quayline
