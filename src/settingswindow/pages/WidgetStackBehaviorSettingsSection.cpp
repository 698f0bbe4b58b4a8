/*
 * Builds the slider row for the auto-return delay and keeps it in step with the stored setting.
 * The slider is bound to the settings key, and sync() copies the stored value into it at
 * construction and again when the watcher reports a change.
 */
#include "settingswindow/pages/WidgetStackBehaviorSettingsSection.h"

#include "settings/store/SettingsChanges.h"
#include "settings/store/WidgetKeys.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsCGFloatSlider.h"

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;

} // namespace

WidgetStackBehaviorSettingsSection::WidgetStackBehaviorSettingsSection(QWidget* parent)
    : tunewell::SettingsSection(text("Behavior", "Widget settings section title"), parent) {
    // Written only when the user moves the slider; a stored value is shown, never rewritten.
    m_autoReturnDelay = boundSlider(
        Keys::widgetAutoReturnDelay(), "widgets.autoReturn", controlTitle("Auto-Return Delay"),
        description("Star a widget in any stack to set it as the main widget. After scrolling to another widget, the "
                    "stack will automatically return to the starred one after this delay."),
        {2, 15, 0.5}, "%.1fs");
    addRow(m_autoReturnDelay);
    auto* changes = SettingsStore::changes({&Keys::widgetAutoReturnDelay()}, false).release();
    // The watcher was released from its owning pointer, so the section has to adopt it; as a child
    // it is deleted with the section.
    changes->setParent(this);
    connect(changes, &SettingsChanges::changed, this, &WidgetStackBehaviorSettingsSection::sync);
    // The watcher serves later changes, so the value already stored is read once here.
    sync();
}

void WidgetStackBehaviorSettingsSection::sync() {
    m_autoReturnDelay->setValue(SettingsStore::read(Keys::widgetAutoReturnDelay()));
}

} // namespace quayline
