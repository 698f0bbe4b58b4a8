#include "settings/ui/pages/SettingsAppListRows.h"

#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quayline {

SettingsAppListRows::SettingsAppListRows(const QString& title, const QString& description,
                                         const SettingsKey<std::set<QString>>& bundleIds, const QString& rowId,
                                         const QString& pickerTitle, int indent, std::set<QString> excludedBundleIds,
                                         ChooseApplications chooseApplications, QWidget* parent)
    : QWidget(parent)
    , m_bundleIds(bundleIds)
    , m_pickerTitle(pickerTitle)
    , m_excludedBundleIds(std::move(excludedBundleIds))
    , m_chooseApplications(std::move(chooseApplications)) {
    auto* buttons = new QWidget;
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    m_addApps = new tunewell::SettingsSecondaryButton(
        QCoreApplication::translate("Quayline", "Add Apps...", "Settings button title"), [this] {
            if (m_chooseApplications) addApps(m_chooseApplications());
        });
    m_addApps->setEnabled(bool(m_chooseApplications));
    m_addApps->setToolTip(m_pickerTitle);
    m_clearAll = new tunewell::SettingsSecondaryButton(
        QCoreApplication::translate("Quayline", "Clear All", "Settings button title"),
        [this] { SettingsStore::write(m_bundleIds, {}); });
    line->addWidget(m_addApps);
    line->addWidget(m_clearAll);
    m_row = new tunewell::SettingsRow(title, description, buttons);
    tunewell::settingsSearchTarget(m_row, rowId);
    tunewell::settingsNewBadge(m_row, rowId);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tunewell::settingsIndent(m_row, indent));
    sync();
}

void SettingsAppListRows::addApps(const std::vector<DockItem>& apps) {
    std::set<QString> ids = SettingsStore::read(m_bundleIds);
    const std::size_t before = ids.size();
    for (const DockItem& app : apps)
        if (const std::optional<QString> id = app.appBundleIdentifier();
            id && !id->isEmpty() && !m_excludedBundleIds.contains(*id))
            ids.insert(*id);
    if (ids.size() != before) SettingsStore::write(m_bundleIds, ids);
}

void SettingsAppListRows::sync() {
    m_clearAll->setVisible(!SettingsStore::read(m_bundleIds).empty());
}

} // namespace quayline
