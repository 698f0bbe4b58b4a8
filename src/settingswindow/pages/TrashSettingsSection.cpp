#include "settingswindow/pages/TrashSettingsSection.h"

#include "model/DockProfileManager.h"
#include "settingswindow/pages/TrashWidgetOptions.h"
#include "settingswindow/pages/WidgetContentScaleSlider.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>

#include <algorithm>

namespace quayline {

namespace {

const QString trashType = QStringLiteral("trash");

bool isTrash(const WidgetInstance& instance) {
    return instance.typeId == trashType;
}

} // namespace

TrashSettingsSection::TrashSettingsSection(const platform::FileLocations* locations, DockProfileManager* profiles,
                                           QWidget* parent)
    : tunewell::SettingsSection(QCoreApplication::translate("Quayline", "Trash", "Widget settings section title"),
                                parent)
    , m_profiles(profiles ? profiles : DockProfileManager::shared()) {
    m_icons = new TrashWidgetOptions(trashWidget(), locations);
    const QString iconsId = QStringLiteral("widgets.trashIcon");
    tunewell::settingsSearchTarget(m_icons, iconsId);
    tunewell::settingsNewBadge(m_icons, iconsId);
    addRow(m_icons);
    m_contentScale = new WidgetContentScaleSlider(trashWidget(), QStringLiteral("widgets.trashContentScale"));
    addRow(m_contentScale);
    // An import or another window may store the Trash stack meanwhile.
    if (m_profiles)
        connect(m_profiles, &DockProfileManager::widgetStackLibraryChanged, this, &TrashSettingsSection::refresh);
}

WidgetBinding<WidgetInstance> TrashSettingsSection::trashWidget() const {
    DockProfileManager* profiles = m_profiles;
    return {[profiles] {
                if (profiles) {
                    const WidgetStackConfig stack = profiles->trashWidgetStack();
                    const auto found =
                        std::find_if(stack.widgetInstances.begin(), stack.widgetInstances.end(), isTrash);
                    if (found != stack.widgetInstances.end()) return *found;
                }
                return WidgetInstance::make(trashType);
            },
            [profiles](const WidgetInstance& changed) {
                if (!profiles) return;
                WidgetStackConfig stack = profiles->trashWidgetStack();
                const auto found = std::find_if(stack.widgetInstances.begin(), stack.widgetInstances.end(), isTrash);
                if (found != stack.widgetInstances.end())
                    *found = changed;
                else
                    stack.widgetInstances = {changed};
                profiles->saveWidgetStack(stack);
            }};
}

void TrashSettingsSection::refresh() {
    m_icons->refresh();
    m_contentScale->refresh();
}

} // namespace quayline
