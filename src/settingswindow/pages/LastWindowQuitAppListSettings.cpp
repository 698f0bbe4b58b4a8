/*
 * Keeps the app list for one last-window quit setting and its count text in step with the stored
 * set of app ids. The constructor and sync() both read that set through the same key and turn its
 * size into text with summary(). The list itself is left to SettingsAppListRows, so this class
 * only supplies the texts, the key and the apps to leave out.
 */
#include "settingswindow/pages/LastWindowQuitAppListSettings.h"

#include "core/SafeLocalizedFormat.h"
#include "platform/FileViewer.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsRow.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace quayline {

// The key is kept by reference, not copied, so it must outlive the widget: sync() reads through it
// again.
LastWindowQuitAppListSettings::LastWindowQuitAppListSettings(const SettingsKey<std::set<QString>>& bundleIds, Mode mode,
                                                             platform::Platform* platform, QWidget* parent)
    : QWidget(parent)
    , m_bundleIds(bundleIds)
    , m_mode(mode) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rows = new SettingsAppListRows(
        QCoreApplication::translate("Quayline", "Applications", "Selected apps for last-window quit setting"),
        summary(qint64(SettingsStore::read(bundleIds).size()), mode), bundleIds, QLatin1String(rowId),
        QCoreApplication::translate("Quayline", "Choose Apps", "App picker title for the last-window quit app list"),
        24, true, {::platform::FileViewer::fileViewerBundleIdentifier()}, platform);
    layout->addWidget(m_rows);
}

// Zero and one have their own texts because the general one is a plural: 0 gives "No apps
// excluded", 1 gives "1 app excluded" and 3 gives "3 apps excluded" in excluded mode.
QString LastWindowQuitAppListSettings::summary(qint64 count, Mode mode) {
    const bool selected = mode == Mode::selected;
    if (count == 0)
        return selected ? QCoreApplication::translate("Quayline", "No apps selected",
                                                      "No apps selected for last-window quit setting")
                        : QCoreApplication::translate("Quayline", "No apps excluded",
                                                      "No apps excluded for last-window quit setting");
    if (count == 1)
        return selected ? QCoreApplication::translate("Quayline", "1 app selected",
                                                      "One app selected for last-window quit setting")
                        : QCoreApplication::translate("Quayline", "1 app excluded",
                                                      "One app excluded for last-window quit setting");
    // %lld takes a 64-bit integer, which is why callers cast the set's size to qint64.
    return selected ? SafeLocalizedFormat::format("%lld apps selected", count)
                    : SafeLocalizedFormat::format("%lld apps excluded", count);
}

void LastWindowQuitAppListSettings::sync() {
    m_rows->sync();
    // The description was passed in as finished text, so it has to be set again whenever the set
    // may have changed.
    m_rows->row().setDescription(summary(qint64(SettingsStore::read(m_bundleIds).size()), m_mode));
}

} // namespace quayline
