#include "settingswindow/RerideSettingsPage.h"

#include "kit/SettingsRelatedLink.h"
#include "paneforge/SystemPermissions.h"
#include "panels/switcher/RerideController.h"
#include "platform/Permissions.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppActionsProtocol.h"
#include "settingswindow/PreviewAppearanceSettings.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace quayline {
namespace {

// A column of rows without margins, for the parts of the page that come and go together.
QWidget* column(QVBoxLayout*& rows) {
    auto* view = new QWidget;
    rows = new QVBoxLayout(view);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    return view;
}

// A switch bound to a flag setting, marked for the settings search and the new-setting badge.
tunewell::SettingsToggle* boundToggle(const SettingsKey<bool>& key, const QString& id, const QString& title,
                                      const QString& description) {
    auto* toggle = new tunewell::SettingsToggle(title, description);
    tunewell::settingsSearchTarget(toggle, id);
    tunewell::settingsNewBadge(toggle, id);
    QObject::connect(toggle, &tunewell::SettingsToggle::toggled, toggle,
                     [&key](bool on) { SettingsStore::write(key, on); });
    return toggle;
}

} // namespace

RerideSettingsPage::RerideSettingsPage(QuaylineService& quaylineService, AppActionsProtocol* appActions,
                                       QWidget* parent)
    : QWidget(parent)
    , m_quaylineService(&quaylineService)
    , m_appActions(appActions)
    , m_page(new tunewell::SettingsScrollablePage(10, 8)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);

    auto* reride = new tunewell::SettingsSection(tr("Reride", "Settings section title"));
    reride->addRow(boundToggle(
        SettingsKeys::enableReride(), QStringLiteral("reride.enable"),
        tr("Show Previews in the macOS \u2318-Tab Switcher", "Settings control title"),
        tr("Float live window previews above the highlighted app while you hold \u2318-Tab. Reride rides along with "
           "the built-in macOS switcher, unlike the Alt Tab Window Switcher.",
           "Settings control description")));
    m_keysNote = tunewell::settingsIndent(
        new tunewell::SettingsNote(
            tr("With \u2318 held, the Cycle Windows key steps through the highlighted app's windows. Once a window is "
               "selected, the Preview Navigator action keys (Q, M, F by default) act on it. Until then \u2318Q, "
               "\u2318H and the other native switcher keys work as usual.",
               "Reride keyboard note"),
            QStringLiteral("keyboard"), tunewell::SettingsNote::NoteStyle::info),
        indent);
    reride->addRow(m_keysNote);
    m_keysLink = tunewell::settingsIndent(
        new SettingsRelatedLink(
            tr("Customize the Cycle Windows key in Shortcuts", "Link to the Reride cycle key in Shortcuts"),
            QStringLiteral("keyboard"),
            SettingsRelatedLink::Tab{shortcutsPage, QStringLiteral("interactions.rerideCycleKey")}),
        indent);
    reride->addRow(m_keysLink);
    m_page->addRow(reride);

    QVBoxLayout* enabledRows = nullptr;
    m_enabledContent = column(enabledRows);
    m_livePreview = new PreviewAppearanceSettings(quaylineService, PreviewContext::reride,
                                                  PreviewAppearanceSettings::ContentMode::livePreview);
    enabledRows->addWidget(m_livePreview);

    auto* header = new tunewell::SettingsSection(tr("App Header", "Settings section title"));
    header->addRow(
        boundToggle(SettingsKeys::rerideShowAppHeader(), QStringLiteral("reride.showAppHeader"),
                    tr("Show App Header", "Settings control title"),
                    tr("Show the app's icon and name above the window previews", "Settings control description")));
    QVBoxLayout* headerRows = nullptr;
    QWidget* headerOptions = column(headerRows);
    auto* automatic =
        new tunewell::SettingsToggle(tr("Automatic Icon Size", "Settings control title"),
                                     tr("Use the standard header icon size", "Settings control description"));
    tunewell::settingsSearchTarget(automatic, QStringLiteral("reride.appIconSize"));
    tunewell::settingsNewBadge(automatic, QStringLiteral("reride.appIconSize"));
    connect(automatic, &tunewell::SettingsToggle::toggled, this,
            [](bool on) { SettingsStore::write(SettingsKeys::rerideAppIconSize(), on ? 0.0 : automaticIconOffSize); });
    headerRows->addWidget(automatic);
    m_appIconSize = new tunewell::SettingsCGFloatSlider(
        tr("App Icon Size", "Settings control title"),
        tr("Set the app icon size used in the Reride header", "Settings control description"), {16, 64, 1},
        QStringLiteral("%.0fpt"), true, false, automaticIconOffSize);
    connect(m_appIconSize, &tunewell::SettingsCGFloatSlider::valueChanged, this,
            [](double size) { SettingsStore::write(SettingsKeys::rerideAppIconSize(), size); });
    headerRows->addWidget(m_appIconSize);
    m_headerOptions = tunewell::settingsIndent(headerOptions, indent);
    header->addRow(m_headerOptions);
    enabledRows->addWidget(header);
    enabledRows->addWidget(new PreviewAppearanceSettings(quaylineService, PreviewContext::reride,
                                                         PreviewAppearanceSettings::ContentMode::settings));

    auto* display = new tunewell::SettingsSection(tr("Window Display", "Settings section title"));
    display->addRow(
        boundToggle(SettingsKeys::rerideCurrentSpaceOnly(), QStringLiteral("reride.currentSpaceOnly"),
                    tr("Current Space Only", "Settings control title"),
                    tr("Only show windows from the current virtual desktop", "Settings control description")));
    display->addRow(
        boundToggle(SettingsKeys::rerideCurrentMonitorOnly(), QStringLiteral("reride.currentMonitorOnly"),
                    tr("Current Monitor Only", "Settings control title"),
                    tr("Only show windows on the display under the pointer", "Settings control description")));
    display->addRow(boundToggle(SettingsKeys::rerideIncludeHiddenWindows(),
                                QStringLiteral("reride.includeHiddenWindows"),
                                tr("Include Hidden or Minimized Windows", "Settings control title"), QString()));
    m_minimizedLabelsRow = tunewell::settingsIndent(
        boundToggle(SettingsKeys::rerideShowMinimizedHiddenLabels(), QStringLiteral("reride.minimizedHiddenLabels"),
                    tr("Mark Hidden or Minimized Windows", "Settings control title"),
                    tr("Dim the thumbnail and show a badge on windows that are minimized or hidden",
                       "Settings control description")),
        indent);
    display->addRow(m_minimizedLabelsRow);
    display->addRow(boundToggle(
        SettingsKeys::rerideIgnoreSingleWindowApps(), QStringLiteral("reride.ignoreSingleWindow"),
        tr("Ignore Single-Window Apps", "Settings control title"),
        tr("Skip the preview when the highlighted app has only one window", "Settings control description")));
    m_windowsShown = new tunewell::SettingsAdvancedSection(
        tr("Windows Shown", "Settings section title"),
        tr("Space and monitor filters, hidden windows, and single-window apps.", "Settings control description"), true,
        true, indent, display);
    enabledRows->addWidget(m_windowsShown);

    auto* permissions = new tunewell::SettingsSection(tr("Permissions", "Settings section title"));
    permissions->addRow(new SettingsRelatedLink(
        tr("Accessibility access is required to read the switcher selection. Grant it in Setup",
           "Link to grant Accessibility for Reride"),
        QStringLiteral("lock.shield"), SettingsRelatedLink::Tab{setupPage, QStringLiteral("setup.permissions")}));
    m_permissions = permissions;
    enabledRows->addWidget(m_permissions);
    m_page->addRow(m_enabledContent);

    m_enabled = SettingsStore::read(SettingsKeys::enableReride());
    m_changes = SettingsStore::changes(
        {&SettingsKeys::enableReride(), &SettingsKeys::rerideIgnoreSingleWindowApps(),
         &SettingsKeys::rerideCurrentSpaceOnly(), &SettingsKeys::rerideCurrentMonitorOnly(),
         &SettingsKeys::rerideIncludeHiddenWindows(), &SettingsKeys::rerideShowMinimizedHiddenLabels(),
         &SettingsKeys::rerideShowAppHeader(), &SettingsKeys::rerideAppIconSize()},
        false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &RerideSettingsPage::sync);
    if (paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
        connect(shared, &paneforge::SystemPermissions::currentStateChanged, this, &RerideSettingsPage::sync);
    sync();
}

RerideSettingsPage::~RerideSettingsPage() = default;

tunewell::SettingsToggle* RerideSettingsPage::toggle(const QString& entryIdentifier) const {
    for (auto* toggle : findChildren<tunewell::SettingsToggle*>())
        if (tunewell::settingsSearchTargetOf(toggle) == entryIdentifier) return toggle;
    return nullptr;
}

bool RerideSettingsPage::showsRow(const QWidget* row) const {
    for (const QWidget* view = row; view && view != this; view = view->parentWidget())
        if (view->isHidden()) return false;
    return row != nullptr;
}

bool RerideSettingsPage::accessibilityGranted() const {
    if (const paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
        return shared->currentState().accessibilityGranted;
    return m_quaylineService && m_quaylineService->platform().permissions().isAccessibilityTrusted();
}

void RerideSettingsPage::sync() {
    const bool enabled = SettingsStore::read(SettingsKeys::enableReride());
    const struct {
        const char* id;
        const SettingsKey<bool>& key;
    } flags[] = {{"reride.enable", SettingsKeys::enableReride()},
                 {"reride.showAppHeader", SettingsKeys::rerideShowAppHeader()},
                 {"reride.currentSpaceOnly", SettingsKeys::rerideCurrentSpaceOnly()},
                 {"reride.currentMonitorOnly", SettingsKeys::rerideCurrentMonitorOnly()},
                 {"reride.includeHiddenWindows", SettingsKeys::rerideIncludeHiddenWindows()},
                 {"reride.minimizedHiddenLabels", SettingsKeys::rerideShowMinimizedHiddenLabels()},
                 {"reride.ignoreSingleWindow", SettingsKeys::rerideIgnoreSingleWindowApps()}};
    for (const auto& flag : flags)
        if (tunewell::SettingsToggle* row = toggle(QString::fromLatin1(flag.id)))
            row->setChecked(SettingsStore::read(flag.key));
    const double iconSize = SettingsStore::read(SettingsKeys::rerideAppIconSize());
    toggle(QStringLiteral("reride.appIconSize"))->setChecked(iconSize == 0);
    m_appIconSize->setValue(iconSize > 0 ? iconSize : automaticIconOffSize);

    m_keysNote->setVisible(enabled);
    m_keysLink->setVisible(enabled);
    m_enabledContent->setVisible(enabled);
    m_headerOptions->setVisible(SettingsStore::read(SettingsKeys::rerideShowAppHeader()));
    m_appIconSize->setVisible(iconSize > 0);
    m_minimizedLabelsRow->setVisible(SettingsStore::read(SettingsKeys::rerideIncludeHiddenWindows()));
    m_permissions->setVisible(!accessibilityGranted());

    if (enabled != m_enabled) {
        m_enabled = enabled;
        enabledChanged(enabled);
    }
}

void RerideSettingsPage::enabledChanged(bool enabled) {
    // The switcher-event subscription stays, and a panel on screen goes with the next switcher event.
    if (!m_appActions) return;
    if (RerideController* reride = m_appActions->rerideController()) reride->setCommandTabProbe(enabled);
}

} // namespace quayline
