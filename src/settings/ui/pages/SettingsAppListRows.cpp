/*
 * Edits one stored set of bundle identifiers through an add button, a clear button and a picker
 * that exists only while open. A confirmed pick goes through addApps(), which merges it into the
 * stored set, and then the picker is closed. Nothing here listens to the store, so whoever owns
 * the rows must call sync() after the set changes to keep the clear button right.
 */
#include "settings/ui/pages/SettingsAppListRows.h"

#include "settings/store/SettingsStore.h"
#include "settings/ui/pages/SearchableAppPickerView.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quayline {

// The key is kept by reference, so it must outlive the rows.
SettingsAppListRows::SettingsAppListRows(const QString& title, const QString& description,
                                         const SettingsKey<std::set<QString>>& bundleIds, const QString& rowId,
                                         const QString& pickerTitle, int indent, std::set<QString> excludedBundleIds,
                                         platform::Platform* platform, QWidget* parent)
    : QWidget(parent)
    , m_bundleIds(bundleIds)
    , m_pickerTitle(pickerTitle)
    , m_excludedBundleIds(std::move(excludedBundleIds))
    , m_platform(platform) {
    auto* buttons = new QWidget;
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    m_addApps = new tunewell::SettingsSecondaryButton(
        QCoreApplication::translate("Quayline", "Add Apps...", "Settings button title"),
        [this] { setShowingAppPicker(true); });
    m_addApps->setEnabled(m_platform != nullptr);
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

SettingsAppListRows::~SettingsAppListRows() {
    // The sheet belongs to the window, which outlives the rows.
    delete m_picker.data();
}

void SettingsAppListRows::setShowingAppPicker(bool showing) {
    // Past this line a close request has a live picker and an open request has a platform, so the
    // dereferences below hold. A picker destroyed elsewhere counts as closed, since the QPointer
    // then reads null.
    if (showing == isShowingAppPicker() || (showing && !m_platform)) return;
    if (!showing) {
        SearchableAppPickerView* picker = m_picker;
        // Cleared before dismiss(), so a cancel callback raised by it would find the picker
        // already closed and return at the guard.
        m_picker = nullptr;
        picker->dismiss();
        // Deletion is deferred because this can run inside the picker's own confirm or cancel
        // callback.
        picker->deleteLater();
        return;
    }
    SearchableAppPickerView::Inputs inputs;
    inputs.title = m_pickerTitle;
    inputs.onConfirm = [this](const QList<AppLauncherResult>& chosen) {
        addApps(chosen);
        setShowingAppPicker(false);
    };
    inputs.onCancel = [this] { setShowingAppPicker(false); };
    m_picker = new SearchableAppPickerView(*m_platform, std::move(inputs), this);
    m_picker->open();
}

void SettingsAppListRows::addApps(const QList<AppLauncherResult>& apps) {
    std::set<QString> ids = SettingsStore::read(m_bundleIds);
    const std::size_t before = ids.size();
    for (const AppLauncherResult& app : apps)
        if (app.bundleIdentifier && !app.bundleIdentifier->isEmpty() &&
            !m_excludedBundleIds.contains(*app.bundleIdentifier))
            ids.insert(*app.bundleIdentifier);
    // The set can only grow here, so an equal size means no new app: adding b to {a, b} stays at 2
    // and writes nothing, adding c gives 3 and writes.
    if (ids.size() != before) SettingsStore::write(m_bundleIds, ids);
}

void SettingsAppListRows::sync() {
    m_clearAll->setVisible(!SettingsStore::read(m_bundleIds).empty());
}

} // namespace quayline
