/*
 * Lets the user switch the browser profile badge on and choose the Chromium browser and data
 * directory it uses. Three settings keys hold the state, and refresh() derives the rows from them.
 * The picker and the Remove button just write keys and leave the redraw to the watch on those
 * keys. Two things are kept between refreshes: the discovered directories with the browser they
 * were scanned for, and which set of buttons is up.
 */
#include "settingswindow/PreviewBrowserProfileSettings.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/Dialogs.h"
#include "model/DockItem.h"
#include "model/DockItemFromURL.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"
#include "services/window/BrowserProfileResolver.h"
#include "services/window/QuaylineService.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsToggle.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QUrl>
#include <QVBoxLayout>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

QString text(const char* english, const char* comment) {
    return QCoreApplication::translate("Quayline", english, comment);
}

} // namespace

// The widgets that refresh() touches are all made before the callback is registered and the
// bindings are started.
PreviewBrowserProfileSettings::PreviewBrowserProfileSettings(QuaylineService& quaylineService, QWidget* parent)
    : QWidget(parent)
    , m_service(&quaylineService) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* section = new tunewell::SettingsSection(text("Browser Profile", "Settings section for browser profile badges"));
    m_bindings = new AppearanceBindings(this);
    section->addRow(
        m_bindings->toggle(Keys::showBrowserProfileBadge(), "previews.browserProfileBadge",
                           text("Show Profile Badge", "Toggle to show browser profile icon on window previews"),
                           text("Display the browser profile icon on window previews when multiple profiles are active",
                                "Description for browser profile badge toggle")));

    auto* buttons = new QWidget;
    m_buttons = new QHBoxLayout(buttons);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->setSpacing(6);
    m_browserRow = new tunewell::SettingsRow(text("Browser", "Label for Chromium browser picker"), QString(), buttons);
    m_dataPicker = new QComboBox;
    m_dataPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated is sent for the user's choice and not for setCurrentIndex(), so refilling the
    // picker in refresh() stores nothing. The "Not found" item carries an empty string, so
    // choosing it clears the stored path.
    connect(m_dataPicker, &QComboBox::activated, this, [this](int index) {
        SettingsStore::write(Keys::chromiumDataPath(), m_dataPicker->itemData(index).toString());
    });
    m_dataRow = new tunewell::SettingsRow(text("Profile Data", "Label for browser profile data directory picker"),
                                          QString(), m_dataPicker);
    m_details = AppearanceBindings::indented(AppearanceBindings::column({m_browserRow, m_dataRow}));
    section->addRow(m_details);
    rows->addWidget(section);

    m_bindings->watch({&Keys::showBrowserProfileBadge(), &Keys::chromiumBundleId(), &Keys::chromiumDataPath()});
    m_bindings->onRefresh([this] { refresh(); });
    m_bindings->start();
}

// Empty in three cases: no browser is stored, the service is gone, or the stored id has no desktop
// entry, as after an uninstall. An entry without a name gives its id, so an empty result can stand
// for "not resolved" in refresh().
QString PreviewBrowserProfileSettings::browserName() const {
    const QString bundle = SettingsStore::read(Keys::chromiumBundleId());
    if (bundle.isEmpty() || !m_service) return {};
    const std::optional<platform::DesktopEntry> entry = m_service->platform().desktopEntries().entry(bundle);
    if (!entry) return {};
    return entry->name.value_or(entry->id);
}

// Reads the titles from the layout, so they are those of the buttons now in it. Items that hold no
// such button are passed over, as qobject_cast gives null for them.
QStringList PreviewBrowserProfileSettings::browserButtonTitles() const {
    QStringList titles;
    for (int index = 0; index < m_buttons->count(); ++index)
        if (auto* button = qobject_cast<tunewell::SettingsSecondaryButton*>(m_buttons->itemAt(index)->widget()))
            titles << button->text();
    return titles;
}

// The buttons depend on nothing but whether a browser is resolved, so a refresh for a new path or
// a toggled badge keeps them. m_buttonsBuilt lets the first call through whatever m_resolvedShown
// holds.
void PreviewBrowserProfileSettings::rebuildButtons(bool resolved) {
    if (m_buttonsBuilt && resolved == m_resolvedShown) return;
    m_buttonsBuilt = true;
    m_resolvedShown = resolved;
    while (QLayoutItem* item = m_buttons->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_buttons->addWidget(new tunewell::SettingsSecondaryButton(
        resolved ? text("Change", "Settings control title") : text("Choose App...", "Settings control title"),
        [this] { openBrowserChooser(); }));
    if (resolved)
        m_buttons->addWidget(
            new tunewell::SettingsSecondaryButton(text("Remove", "Settings control title"), [this] { removeBrowser(); }));
}

// Records the browser the scan was made for, which refresh() compares to decide on a new one. The
// marks are set before the service is checked, so without a service the list is empty and counts
// as scanned.
void PreviewBrowserProfileSettings::discover() {
    m_hasDiscovered = true;
    m_discoveredFor = SettingsStore::read(Keys::chromiumBundleId());
    m_discovered.clear();
    if (!m_service) return;
    for (const BrowserProfileResolver::DataDirectory& folder :
         m_service->browserProfiles().discoverBrowserDataDirectories())
        m_discovered.append({folder.name, folder.path});
}

// The browser row has three states: no name asks for a choice, a name with a path shows the name,
// and a name without a path adds that profile data was not found.
void PreviewBrowserProfileSettings::refresh() {
    const bool badge = SettingsStore::read(Keys::showBrowserProfileBadge());
    const QString bundle = SettingsStore::read(Keys::chromiumBundleId());
    const QString path = SettingsStore::read(Keys::chromiumDataPath());
    m_details->setVisible(badge);
    const QString name = browserName();
    rebuildButtons(!name.isEmpty());
    if (name.isEmpty())
        m_browserRow->setDescription(text("Select your Chromium-based browser", "Placeholder for browser selection"));
    else if (!path.isEmpty())
        m_browserRow->setDescription(name);
    else
        m_browserRow->setDescription(SafeLocalizedFormat::format("%@ - profile data not found", name));

    // Tests the stored id and not the resolved name, so a browser whose desktop entry has vanished
    // still shows its data row.
    const bool dataShown = badge && !bundle.isEmpty();
    m_dataRow->setVisible(dataShown);
    if (!dataShown) return;
    // Scans on first need and when the browser changes. The early return above spares the scan
    // while the row is hidden, and a change of path alone reuses the list. It has to precede the
    // search below, whose iterator points into that list.
    if (!m_hasDiscovered || m_discoveredFor != bundle) discover();
    const auto listed = std::find_if(m_discovered.begin(), m_discovered.end(),
                                     [&](const QPair<QString, QString>& entry) { return entry.second == path; });
    // A listed path shows the name found with it; one outside the list shows its last component,
    // so a path ending in /profiles/work reads "work".
    if (path.isEmpty())
        m_dataRow->setDescription(text("Auto-detect failed — choose a directory manually",
                                       "Shown when browser profile data path was not auto-detected"));
    else
        m_dataRow->setDescription(listed != m_discovered.end() ? listed->first : QFileInfo(path).fileName());
    m_dataPicker->clear();
    // Added first, so index 0 is this item exactly when the stored path is not listed. With two
    // folders found and the second stored, the picker has two items and selects index 1; with
    // another path stored it has three and selects 0.
    if (listed == m_discovered.end())
        m_dataPicker->addItem(text("Not found", "Shown when no Chromium data directory is selected"), QString());
    for (const auto& [label, folder] : m_discovered)
        m_dataPicker->addItem(label, folder);
    // A stored folder outside the list stays stored; the picker shows "Not found" for it.
    m_dataPicker->setCurrentIndex(listed != m_discovered.end() ? m_dataPicker->findData(path) : 0);
}

void PreviewBrowserProfileSettings::openBrowserChooser() {
    if (!m_service) return;
    // value(0) gives an empty string if there are no application folders, where first() would need
    // a non-empty list.
    const QStringList folders = m_service->platform().desktopEntries().applicationFolders();
    Dialogs::chooseDesktopEntries({.parent = this,
                                   .message = text("Choose your Chromium-based browser",
                                                   "Open panel message for choosing the profile badge browser"),
                                   .directory = folders.value(0)},
                                  this, [this](const QStringList& paths) {
                                      // One browser: the first entry chosen.
                                      if (!paths.isEmpty()) chooseBrowserEntry(paths.first());
                                  });
}

// Settings are touched only after the path has proved to be a readable desktop entry that converts
// to an app with an id; otherwise the earlier choice stays. Whether the app is Chromium-based is
// not tested here.
void PreviewBrowserProfileSettings::chooseBrowserEntry(const QString& path) {
    if (!m_service) return;
    const platform::DesktopEntries& entries = m_service->platform().desktopEntries();
    if (QFileInfo(path).suffix() != QLatin1String("desktop") || !entries.read(path)) return;
    const DockItem app = dockItemFromURL(entries, QUrl::fromLocalFile(path));
    if (app.kind != DockItem::Kind::app || app.bundleIdentifier.isEmpty()) return;
    SettingsStore::write(Keys::chromiumBundleId(), app.bundleIdentifier);
    // Written even when detection finds nothing, as an empty string, so the previous browser's
    // directory does not stay paired with the new one.
    SettingsStore::write(Keys::chromiumDataPath(),
                         m_service->browserProfiles().detectBrowserDataDirectory(app.bundleIdentifier).value_or(QString()));
    // Needed when the same browser is chosen again: its id is unchanged, so refresh() alone would
    // keep the old list.
    discover();
    refresh();
}

// Clears the id and the path together but leaves the badge setting as it is. With no id stored,
// the next refresh hides the data row and offers "Choose App..." again.
void PreviewBrowserProfileSettings::removeBrowser() {
    SettingsStore::write(Keys::chromiumBundleId(), QString());
    SettingsStore::write(Keys::chromiumDataPath(), QString());
}

} // namespace quayline
