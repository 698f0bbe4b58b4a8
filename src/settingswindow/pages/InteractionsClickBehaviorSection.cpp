/*
 * Builds the pickers for what clicks on dock icons do, with a switch for confirming removals.
 * Options are tagged with the integer value of their enumeration case; a choice is cast back from
 * that tag and written to SettingsStore, and sync() selects by the same integer. The middle-click
 * list is the one that varies, since its options depend on what the caller offers and how it names
 * the reveal action.
 */
#include "settingswindow/pages/InteractionsClickBehaviorSection.h"

#include "settings/store/ClickKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsPicker.h"

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;

constexpr int indentWidth = 24;

} // namespace

InteractionsClickBehaviorSection::InteractionsClickBehaviorSection(RevealTitle revealTitle, bool offersExpose,
                                                                   QWidget* parent)
    : tunewell::SettingsSection(text("Click Behavior", "Settings section title"), parent) {
    m_clickAction = boundPicker(Keys::dockClickAction(), "interactions.clickActiveApp",
                                      controlTitle("Click Active App"),
                                      description("What happens when you click a focused app's dock icon"));
    addRow(m_clickAction);
    // boundPicker() captures its key by reference, so the key object has to outlive the picker.
    m_fallback = boundPicker(Keys::singleWindowFallback(), "interactions.singleWindowFallback",
                                   controlTitle("Single Window Fallback"),
                                   description("Action when cycling a focused app with only one window"));
    m_fallbackRow = tunewell::settingsIndent(m_fallback, indentWidth);
    addRow(m_fallbackRow);

    // Not made with boundPicker(), which would add every case under its standard label; this list
    // may leave out a case or rename one. The write to the setting is therefore connected
    // separately below.
    m_middleClick = marked(
        new tunewell::SettingsPicker(controlTitle("Middle Click Action"),
                                     description("What happens when you middle-click a running app's icon. New "
                                                 "Window sends the app's standard new-window shortcut."),
                                     std::nullopt),
        "interactions.middleClickAction");
    addIconGestureActions(*m_middleClick, revealTitle, offersExpose);
    connect(m_middleClick, &tunewell::SettingsPicker::chosen, this, [](const QVariant& tag) {
        SettingsStore::write(Keys::middleClickAction(), IconGestureAction(tag.toInt()));
    });
    addRow(m_middleClick);

    m_confirmRemoval =
        boundToggle(Keys::confirmDockItemRemoval(), "interactions.confirmDockItemRemoval",
                    controlTitle("Confirm Before Removing Items"),
                    description("Ask for confirmation before removing dock items or ungrouping app groups"));
    addRow(m_confirmRemoval);
}

// Adds the gesture actions in enumeration order, leaving out showExpose when it is not offered. A
// reveal title is used only for showInFinder and only if the callback is set and returns text;
// otherwise the standard label applies. If it returns "Show in Files", that becomes the label
// while the tag remains int(showInFinder), so the stored value does not depend on the wording. The
// title is asked for once, while the picker is being filled.
void InteractionsClickBehaviorSection::addIconGestureActions(tunewell::SettingsPicker& picker,
                                                             const RevealTitle& revealTitle, bool offersExpose) {
    for (const IconGestureAction action : OptionEnumeration<IconGestureAction>::allCases()) {
        if (action == IconGestureAction::showExpose && !offersExpose) continue;
        const QString named = action == IconGestureAction::showInFinder && revealTitle ? revealTitle() : QString();
        if (named.isEmpty())
            pickerOptionLabel(picker, action);
        else
            picker.addOption(named, QVariant::fromValue(int(action)));
    }
}

// Loads the stored choices into the controls without rebuilding their options, so the middle-click
// list stays as the constructor filled it.
void InteractionsClickBehaviorSection::sync() {
    const DockClickAction clickAction = SettingsStore::read(Keys::dockClickAction());
    m_clickAction->setSelection(int(clickAction));
    // Only Cycle Windows falls back; the fallback keeps its value while hidden.
    m_fallbackRow->setVisible(clickAction == DockClickAction::cycleWindows);
    m_fallback->setSelection(int(SettingsStore::read(Keys::singleWindowFallback())));
    m_middleClick->setSelection(int(SettingsStore::read(Keys::middleClickAction())));
    m_confirmRemoval->setChecked(SettingsStore::read(Keys::confirmDockItemRemoval()));
}

} // namespace quayline
