/*
 * Builds the rows for animation speed, panel timing, haptics, bounce, tooltips and file drops, and
 * refreshes them from the settings store. The constructor creates each control once and settles
 * whether the haptic rows show at all. sync() then copies the stored values into the controls and
 * dims two rows whose setting depends on another row's choice. The constructor does not call
 * sync(); the page that owns the section does, after building it and again on settings changes.
 */
#include "settingswindow/pages/InteractionsGesturesSection.h"

#include "settings/store/AutoHideKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsAdvancedSection.h"

#include <QGraphicsOpacityEffect>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;

// Shared by the advanced timing block and the Hover Haptics row, so both are indented by the same
// amount.
constexpr int indentWidth = 24;

} // namespace

// The order of the addRow() calls is the order of the rows. The control pointers have no
// initializers in the class, so each must be assigned here before sync() or an accessor
// dereferences it.
InteractionsGesturesSection::InteractionsGesturesSection(bool offersHaptics, QWidget* parent)
    : tunewell::SettingsSection(text("Gestures", "Settings section title"), parent) {
    m_animationSpeed = boundSlider(
        Keys::globalAnimationSpeed(), "interactions.animationSpeed", controlTitle("Animation Speed"),
        description("Speed up every animation in the app. At the maximum, animations are skipped entirely."),
        {1, 4, 0.5}, "%.1f×");
    addRow(m_animationSpeed);

    // column() points timingRows at the layout of the widget it returns, so it has to run before
    // the first addWidget() below.
    QVBoxLayout* timingRows = nullptr;
    QWidget* timing = column(timingRows);
    m_longPress = boundSlider(Keys::longPressDelay(), "interactions.longPressDelay", controlTitle("Long Press Delay"),
                              QString(), {0.1, 1, 0.05}, "%.2fs");
    timingRows->addWidget(m_longPress);
    m_scrollSensitivity = boundSlider(Keys::volumeScrollSensitivity(), "interactions.scrollSensitivity",
                                      controlTitle("Scroll Sensitivity"), QString(), {0.25, 3, 0.25}, "%.2f×");
    timingRows->addWidget(m_scrollSensitivity);
    m_panelStyle = boundPicker(Keys::panelPresentationStyle(), "interactions.panelAnimationStyle",
                               controlTitle("Panel Animation Style"),
                               description("How right-click menus and panels animate in"));
    timingRows->addWidget(m_panelStyle);
    m_panelSpeed = boundSlider(Keys::panelPresentationSpeed(), "interactions.panelAnimationSpeed",
                               controlTitle("Panel Animation Speed"),
                               description("How quickly right-click menus and panels appear"), {0.05, 0.5, 0.05},
                               "%.2fs");
    timingRows->addWidget(m_panelSpeed);
    // The stored Double is the slider's value as it stands, unscaled.
    m_panelHideDelay = boundSlider(Keys::panelDismissDelay(), "interactions.panelDismissDelay",
                                   controlTitle("Panel Hide Delay"),
                                   description("How long a preview or menu panel waits after the pointer leaves it "
                                               "before closing. Set to zero to close immediately."),
                                   {0, 1, 0.05}, "%.2fs");
    timingRows->addWidget(m_panelHideDelay);
    // Takes the filled `timing` widget as its content. The controls inside remain members of this
    // section, so sync() reaches them directly and not through the advanced section.
    m_timing = new tunewell::SettingsAdvancedSection(
        text("Adjust timing & sensitivity", "Settings section title"),
        description("Long-press delay, scroll sensitivity, and panel animation speed."), true, true, indentWidth,
        timing);
    addRow(m_timing);

    m_haptic = boundPicker(Keys::hapticIntensity(), "interactions.hapticFeedback", controlTitle("Haptic Feedback"),
                           description("Trackpad haptic intensity for dock interactions"));
    addRow(m_haptic);
    m_hoverHaptics = boundToggle(Keys::enableHoverHaptic(), "interactions.hoverHaptics", controlTitle("Hover Haptics"),
                                 description("Play haptic feedback when hovering over each icon"));
    // Two pointers are kept for one row: sync() checks the inner toggle, while hiding and dimming
    // act on the wrapper, so the indent goes with it.
    m_hoverHapticsRow = tunewell::settingsIndent(m_hoverHaptics, indentWidth);
    // Both haptic rows are added before their visibility is set, because Qt opens a widget without
    // a parent as a window of its own on setVisible(true). sync() leaves visibility alone, so
    // offersHaptics holds for the section's lifetime.
    addRow(m_hoverHapticsRow);
    // Without feedback hardware (X11 has none) the two rows could change nothing.
    m_haptic->setVisible(offersHaptics);
    m_hoverHapticsRow->setVisible(offersHaptics);
    m_bounce = boundToggle(Keys::enableBounceAnimation(), "interactions.bounceAnimation",
                           controlTitle("Bounce Animation"),
                           description("Bounce icons while launching and when new windows open"));
    addRow(m_bounce);
    m_tooltips = boundToggle(Keys::enableTooltips(), "interactions.tooltips", controlTitle("Tooltips"),
                             description("Show app names when hovering over dock icons"));
    addRow(m_tooltips);
    m_drop = boundPicker(Keys::dockExternalDropBehavior(), "interactions.externalDropBehavior",
                         controlTitle("Dropping Files on the Dock"),
                         description("What happens when you drag a file from Finder onto the dock. Repositioning "
                                     "dock items is always available."));
    addRow(m_drop);
}

// Works on any widget and can be called repeatedly: the first call installs the opacity effect and
// later calls only change its opacity. The effect stays installed at 1.0 when the row is no longer
// dimmed.
void InteractionsGesturesSection::setDimmed(QWidget* row, bool dimmed) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect());
    if (!effect) {
        // Also reached when the row carries another kind of effect, since the cast then gives
        // null. setGraphicsEffect() deletes that earlier effect and the row takes ownership of the
        // new one.
        effect = new QGraphicsOpacityEffect(row);
        row->setGraphicsEffect(effect);
    }
    // isDimmed() compares against this same 0.5, which a floating-point number holds exactly, so
    // the equality test works. Change the two values together.
    effect->setOpacity(dimmed ? 0.5 : 1.0);
    // Disabling a widget disables its children too, which is how dimming the indented wrapper also
    // blocks the toggle inside it.
    row->setEnabled(!dimmed);
}

// Both signs are required. A row disabled by other means has no effect or one at 1.0, and a row
// under a disabled parent reports itself disabled as well; neither counts as dimmed.
bool InteractionsGesturesSection::isDimmed(const QWidget* row) {
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(row->graphicsEffect());
    return !row->isEnabled() && effect && effect->opacity() == 0.5;
}

// Rereads each setting on every call and keeps no state between calls, so it may run at any time
// after construction.
void InteractionsGesturesSection::sync() {
    m_animationSpeed->setValue(SettingsStore::read(Keys::globalAnimationSpeed()));
    m_longPress->setValue(SettingsStore::read(Keys::longPressDelay()));
    m_scrollSensitivity->setValue(SettingsStore::read(Keys::volumeScrollSensitivity()));
    // Read once because the picker's selection and the dimming of the speed row both depend on it
    // and must agree.
    const PanelPresentationStyle style = SettingsStore::read(Keys::panelPresentationStyle());
    m_panelStyle->setSelection(int(style));
    m_panelSpeed->setValue(SettingsStore::read(Keys::panelPresentationSpeed()));
    // Only the row's look and its response to input change. With the instant style the slider
    // still shows the stored speed, at half opacity, and becomes usable again when another style
    // is chosen.
    setDimmed(m_panelSpeed, style == PanelPresentationStyle::instant);
    m_panelHideDelay->setValue(SettingsStore::read(Keys::panelDismissDelay()));
    const HapticIntensity haptic = SettingsStore::read(Keys::hapticIntensity());
    m_haptic->setSelection(int(haptic));
    m_hoverHaptics->setChecked(SettingsStore::read(Keys::enableHoverHaptic()));
    // Follows the same pattern: with haptics off the toggle keeps showing its stored state but
    // cannot be changed.
    setDimmed(m_hoverHapticsRow, haptic == HapticIntensity::off);
    m_bounce->setChecked(SettingsStore::read(Keys::enableBounceAnimation()));
    m_tooltips->setChecked(SettingsStore::read(Keys::enableTooltips()));
    m_drop->setSelection(int(SettingsStore::read(Keys::dockExternalDropBehavior())));
}

} // namespace quayline
