/*
 * Lets the user assign an action to each of three icon gestures, with one switch that shows or
 * hides the three pickers. All the bindings live in one stored record. A table links each row to
 * its member of that record, and both the write on a choice and the read in sync() go through that
 * link.
 */
#include "settingswindow/pages/InteractionsIconGesturesSection.h"

#include "model/IconGestureKeys.h"
#include "settings/store/GestureKeys.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsPicker.h"

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;

constexpr int indentWidth = 24;

// The pointer to member lets one loop and one handler body serve every gesture, without a branch
// for each.
struct GestureRow {
    const char* id;
    const char* title;
    const char* description;
    IconGestureAction IconGestureBindings::*member;
};

// The order must follow the Gesture enum, because gesturePicker() uses the enum value as the
// index: swipeToward is 2, the third row. The loops run over m_pickers, so the table needs at
// least as many entries as that array.
constexpr GestureRow gestureRowTexts[] = {
    {"interactions.gesturePinchIn", "Pinch In", "Squeeze inward on a running app icon", &IconGestureBindings::pinchIn},
    {"interactions.gesturePinchOut", "Pinch Out", "Spread outward on a running app icon",
     &IconGestureBindings::pinchOut},
    {"interactions.gestureSwipeToward", "Swipe Toward Dock", "Swipe toward the dock edge on a running app icon",
     &IconGestureBindings::swipeToward},
};

} // namespace

InteractionsIconGesturesSection::InteractionsIconGesturesSection(
    const InteractionsClickBehaviorSection::RevealTitle& revealTitle, bool offersExpose, QWidget* parent)
    : tunewell::SettingsSection(text("Icon Gestures", "Settings section title"), parent) {
    m_enable = boundToggle(Keys::enableIconGestures(), "interactions.iconGestures", controlTitle("Enable Icon Gestures"),
                           description("Pinch or swipe on running app icons to trigger actions"));
    addRow(m_enable);
    QVBoxLayout* rows = nullptr;
    m_gestureRows = column(rows);
    for (std::size_t index = 0; index < m_pickers.size(); ++index) {
        const GestureRow& row = gestureRowTexts[index];
        auto* picker = marked(new tunewell::SettingsPicker(text(row.title, "Settings control title"),
                                                           text(row.description, "Settings control description"),
                                                           std::nullopt),
                              row.id);
        InteractionsClickBehaviorSection::addIconGestureActions(*picker, revealTitle, offersExpose);
        // The record is written whole, with only this gesture's member changed.
        connect(picker, &tunewell::SettingsPicker::chosen, picker, [member = row.member](const QVariant& tag) {
            // Read again for each choice, so an action picked earlier for another gesture is not
            // overwritten with an old value.
            IconGestureBindings bindings = SettingsStore::read(Keys::iconGestureBindings());
            // The tag carries the action's integer value, the same number sync() passes to
            // setSelection(). toInt() gives 0 for a tag that does not convert, which would store
            // the action numbered 0.
            bindings.*member = IconGestureAction(tag.toInt());
            SettingsStore::write(Keys::iconGestureBindings(), bindings);
        });
        // Keeps the picker itself, not the indented wrapper added below, since sync() and
        // gesturePicker() need the control.
        m_pickers[index] = picker;
        rows->addWidget(tunewell::settingsIndent(picker, indentWidth));
    }
    addRow(m_gestureRows);
}

void InteractionsIconGesturesSection::sync() {
    const bool enabled = SettingsStore::read(Keys::enableIconGestures());
    m_enable->setChecked(enabled);
    // Hiding the one container hides all three pickers and leaves the stored bindings as they are.
    m_gestureRows->setVisible(enabled);
    const IconGestureBindings bindings = SettingsStore::read(Keys::iconGestureBindings());
    for (std::size_t index = 0; index < m_pickers.size(); ++index)
        m_pickers[index]->setSelection(int(bindings.*gestureRowTexts[index].member));
}

} // namespace quayline
