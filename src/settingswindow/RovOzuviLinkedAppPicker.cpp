/*
 * Shows one settings row for a dock profile's linked apps and opens a sheet to manage them. Clicks
 * change no profile here: they go out through the callbacks in Actions, and the new state comes
 * back through setProfile, which rebuilds the row and passes the ids on to the sheet's content if
 * there is one. The row is replaced as a whole each time, so a pointer taken from row() goes stale
 * after a profile change.
 */
#include "settingswindow/RovOzuviLinkedAppPicker.h"

#include "core/SafeLocalizedFormat.h"
#include "settingswindow/LinkedAppInfo.h"
#include "settingswindow/RovOzuviLinkedAppsSheet.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsSheet.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quayline {

RovOzuviLinkedAppPicker::RovOzuviLinkedAppPicker(const platform::Platform& platform, DockProfile profile,
                                                 Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_profile(std::move(profile))
    , m_actions(std::move(actions)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Needs the layout set just above, because rebuildRow adds the row to layout().
    rebuildRow();
}

// The sheet is created with window() instead of this picker, and its callbacks capture this, so it
// must not outlive the picker. The QPointer is null when the sheet has already gone, and deleting
// null does nothing.
RovOzuviLinkedAppPicker::~RovOzuviLinkedAppPicker() {
    delete m_sheet.data();
}

// No ids give the invitation text, one id gives that app's display name, and three ids give
// "Linked to 3 apps". The cast to qlonglong matches %lld in the format.
QString RovOzuviLinkedAppPicker::summary(const platform::Platform& platform, const DockProfile& profile) {
    const QStringList& linked = profile.linkedAppBundleIds;
    if (linked.isEmpty())
        //: RovOzuvi linked app description
        return QCoreApplication::translate("Quayline", "Auto-activate this dock profile when linked apps are focused");
    //: Settings control description
    if (linked.size() == 1)
        return SafeLocalizedFormat::format("Linked to %@", appDisplayName(platform, linked.front()));
    //: Settings control description
    return SafeLocalizedFormat::format("Linked to %lld apps", qlonglong(linked.size()));
}

void RovOzuviLinkedAppPicker::setProfile(const DockProfile& profile) {
    if (profile == m_profile) return;
    m_profile = profile;
    rebuildRow();
    if (m_sheetContent) m_sheetContent->setLinkedAppBundleIds(m_profile.linkedAppBundleIds);
}

void RovOzuviLinkedAppPicker::rebuildRow() {
    const auto localized = [](const char* text) { return QCoreApplication::translate("Quayline", text); };
    auto* buttons = new QWidget;
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->setSpacing(6);
    const auto add = [this] {
        if (m_actions.onAddLinkedApps) m_actions.onAddLinkedApps();
    };
    if (!m_profile.linkedAppBundleIds.isEmpty()) {
        //: Settings control title
        buttonLayout->addWidget(new tunewell::SettingsSecondaryButton(localized("Add Apps..."), add));
        //: Settings control title
        buttonLayout->addWidget(
            new tunewell::SettingsSecondaryButton(localized("Manage"), [this] { setManagingLinkedApps(true); }));
    } else {
        //: Settings control title
        buttonLayout->addWidget(new tunewell::SettingsSecondaryButton(localized("Choose App..."), add));
    }

    //: Settings control title
    auto* row = new tunewell::SettingsRow(localized("RovOzuvi"), summary(m_platform, m_profile), buttons);
    if (m_row) {
        // The old row may hold the button being clicked: it goes once the click is over.
        layout()->removeWidget(m_row);
        // Taken out of the layout, the old row is still a child of this widget: without hiding it
        // would stay visible beside the new one until its deletion.
        m_row->hide();
        m_row->deleteLater();
    }
    m_row = row;
    layout()->addWidget(m_row);
}

// A call that asks for the current state returns at once, and the flag changes before the sheet is
// touched. Done and the sheet's own callback both end here with false, so whichever comes second
// does nothing.
void RovOzuviLinkedAppPicker::setManagingLinkedApps(bool managing) {
    if (managing == m_isManagingLinkedApps) return;
    m_isManagingLinkedApps = managing;
    if (!managing) {
        if (m_sheet) {
            m_sheet->hide();
            // The Done button lies inside this sheet and its click may still be running, so the
            // deletion waits for the event loop.
            m_sheet->deleteLater();
        }
        return;
    }
    auto* content = new RovOzuviLinkedAppsSheet(
        m_platform, m_profile.linkedAppBundleIds,
        [this](const QString& bundleId) {
            if (m_actions.onRemoveLinkedApp) m_actions.onRemoveLinkedApp(bundleId);
        },
        [this] {
            if (m_actions.onClearLinkedApps) m_actions.onClearLinkedApps();
        },
        [this] { setManagingLinkedApps(false); });
    m_sheetContent = content;
    //: RovOzuvi linked apps sheet title
    m_sheet = new tunewell::SettingsSheet(QCoreApplication::translate("Quayline", "Linked Apps"), content, window(),
                                          [this] { setManagingLinkedApps(false); });
    m_sheet->setMinimumSize(380, 360);
    m_sheet->show();
}

} // namespace quayline
