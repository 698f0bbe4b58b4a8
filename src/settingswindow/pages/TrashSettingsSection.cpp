/*
 * Builds the Trash settings: a link to the setting that shows or hides the Trash in the dock,
 * three toggles, and a group with the icons and the size of the trash widget. Two sources feed it,
 * each with its own update path. Stored settings reach the links and toggles through sync(), while
 * the trash widget lives in a stack of the profile manager and reaches its two editors through
 * refresh(). The editors read and write that widget through bindings from trashWidget(), which
 * look the stack up again on each use.
 */
#include "settingswindow/pages/TrashSettingsSection.h"

#include "kit/SettingsRelatedLink.h"
#include "model/DockProfileManager.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/WidgetKeys.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/TrashWidgetOptions.h"
#include "settingswindow/pages/WidgetContentScaleSlider.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

using namespace generalSettingsRows;
namespace Keys = SettingsKeys;

const QString trashType = QStringLiteral("trash");

// Picks the widget by type, not by position, so the trash stack may hold other widgets beside it.
// Where there are several of this type, the searches below take the first.
bool isTrash(const WidgetInstance& instance) {
    return instance.typeId == trashType;
}

// Both links lead to the same setting and differ only in their text.
SettingsRelatedLink* showTrashSettingLink(const QString& title) {
    return new SettingsRelatedLink(
        title, QStringLiteral("trash"),
        SettingsRelatedLink::Tab{TrashSettingsSection::appsAndProfilesPage, QStringLiteral("dock.showDockEndTrash")});
}

} // namespace

TrashSettingsSection::TrashSettingsSection(const platform::FileLocations* locations, DockProfileManager* profiles,
                                           QWidget* parent)
    : tunewell::SettingsSection(QCoreApplication::translate("Quayline", "Trash", "Widget settings section title"),
                                parent)
    , m_profiles(profiles ? profiles : DockProfileManager::shared()) {
    // Both links are created and stay in the section; sync() shows the one that fits the setting
    // and hides the other.
    m_hideTrashLink = showTrashSettingLink(text("Trash is shown at the end of the dock. Want to hide it?",
                                                "Link to the Show Trash setting when Trash is enabled"));
    m_showTrashLink = showTrashSettingLink(text("Trash is hidden. Show it at the end of the dock",
                                                "Link to the Show Trash setting when Trash is disabled"));
    addRow(m_hideTrashLink);
    addRow(m_showTrashLink);

    m_confirmEmptyTrash = boundToggle(
        Keys::confirmEmptyTrash(), "widgets.confirmEmptyTrash", controlTitle("Confirm Before Emptying Trash"),
        description("Ask for confirmation before permanently deleting all items in the Trash"));
    m_openUnifiedTrash = boundToggle(
        Keys::openUnifiedTrash(), "widgets.openUnifiedTrash", controlTitle("Open Trash for All Volumes"),
        description("Click the Trash to open Finder's Trash, which also shows items trashed from external drives and "
                    "other volumes. Applies when Finder is the file manager."));
    m_clickShowsMenu = boundToggle(
        Keys::trashClickShowsMenu(), "widgets.trashClickShowsMenu", controlTitle("Click Opens Trash Menu"),
        description("Click the Trash to show its actions menu instead of opening the Trash folder in Finder"));
    addRow(m_confirmEmptyTrash);
    addRow(m_openUnifiedTrash);
    addRow(m_clickShowsMenu);

    auto* optionsContent = new QWidget;
    auto* optionRows = new QVBoxLayout(optionsContent);
    optionRows->setContentsMargins(0, 0, 0, 0);
    optionRows->setSpacing(8);
    // The icons and the size slider get separate bindings to the same widget. Neither holds a
    // copy, so a change stored through one is what the other reads at its next refresh().
    m_icons = new TrashWidgetOptions(trashWidget(), locations);
    const QString iconsId = QStringLiteral("widgets.trashIcon");
    tunewell::settingsSearchTarget(m_icons, iconsId);
    tunewell::settingsNewBadge(m_icons, iconsId);
    optionRows->addWidget(m_icons);
    m_contentScale = new WidgetContentScaleSlider(trashWidget(), QStringLiteral("widgets.trashContentScale"));
    optionRows->addWidget(m_contentScale);
    m_options = new tunewell::SettingsAdvancedSection(
        controlTitle("Trash Options"), description("Choose custom empty and full icons and adjust the trash size."),
        true, false, optionsIndent, optionsContent);
    addRow(m_options);

    // An import or another window may store the Trash stack meanwhile.
    if (m_profiles)
        connect(m_profiles, &DockProfileManager::widgetStackLibraryChanged, this, &TrashSettingsSection::refresh);
    // These keys cover only what sync() shows. The icons and the size are part of the widget stack
    // and are announced by the library signal instead.
    m_changes = SettingsStore::changes({&Keys::showDockEndTrash(), &Keys::confirmEmptyTrash(),
                                        &Keys::openUnifiedTrash(), &Keys::trashClickShowsMenu()},
                                       false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &TrashSettingsSection::sync);
    // Sets the visibility of the links and the toggles' first state, so both links and all three
    // toggles must exist by now.
    sync();
}

// The unique_ptr to SettingsChanges needs the complete type here.
TrashSettingsSection::~TrashSettingsSection() = default;

SettingsRelatedLink& TrashSettingsSection::showTrashLink() const {
    // Asks the setting, not the widgets: isVisible() is false for both links while the window that
    // holds them is hidden.
    return SettingsStore::read(Keys::showDockEndTrash()) ? *m_hideTrashLink : *m_showTrashLink;
}

// The first function reads the trash widget, the second stores a changed one. Both capture the
// manager's plain pointer and not the section, so the manager has to outlive every user of the
// binding.
WidgetBinding<WidgetInstance> TrashSettingsSection::trashWidget() const {
    DockProfileManager* profiles = m_profiles;
    return {[profiles] {
                if (profiles) {
                    const WidgetStackConfig stack = profiles->trashWidgetStack();
                    const auto found =
                        std::find_if(stack.widgetInstances.begin(), stack.widgetInstances.end(), isTrash);
                    if (found != stack.widgetInstances.end()) return *found;
                }
                // Without a manager or a trash widget in the stack, the editors still get a widget
                // of the right type to show. It is made anew on each read and is stored only if an
                // edit is written back.
                return WidgetInstance::make(trashType);
            },
            [profiles](const WidgetInstance& changed) {
                if (!profiles) return;
                // The stack is fetched again at the time of the write, so changes made to its
                // other widgets since the last read are kept. Only the trash widget is replaced in
                // it: in a stack of a clock and the trash, the clock is saved back as it was.
                WidgetStackConfig stack = profiles->trashWidgetStack();
                const auto found = std::find_if(stack.widgetInstances.begin(), stack.widgetInstances.end(), isTrash);
                // A stack without a trash widget ends up holding just the changed one.
                if (found != stack.widgetInstances.end())
                    *found = changed;
                else
                    stack.widgetInstances = {changed};
                profiles->saveWidgetStack(stack);
            }};
}

// Has both editors read the widget again through their bindings. The toggles aren't touched, as
// their values don't come from the stack.
void TrashSettingsSection::refresh() {
    m_icons->refresh();
    m_contentScale->refresh();
}

void TrashSettingsSection::sync() {
    // Read once for both links, so exactly one of them is set visible.
    const bool shown = SettingsStore::read(Keys::showDockEndTrash());
    m_hideTrashLink->setVisible(shown);
    m_showTrashLink->setVisible(!shown);
    m_confirmEmptyTrash->setChecked(SettingsStore::read(Keys::confirmEmptyTrash()));
    m_openUnifiedTrash->setChecked(SettingsStore::read(Keys::openUnifiedTrash()));
    m_clickShowsMenu->setChecked(SettingsStore::read(Keys::trashClickShowsMenu()));
}

} // namespace quayline
