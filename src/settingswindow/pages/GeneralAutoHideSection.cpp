/*
 * Builds the rows that decide when the dock slides off screen and how it returns, and keeps them
 * in step with the stored settings. The constructor makes the widgets and connects the mode picker
 * and the sliders so that they write to SettingsStore, while the switches are given their key
 * through boundToggle(). Values travel back through sync(), which reads the store and sets the
 * widgets. The constructor does not fill in stored values itself, so sync() has to run before the
 * rows show the real state.
 */
#include "settingswindow/pages/GeneralAutoHideSection.h"

#include "settings/store/AutoHideKeys.h"
#include "settingswindow/controls/PickerOptionLabel.h"
#include "settingswindow/pages/DisplayOverrideRows.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsPicker.h"

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;

// Makes a slider from 0 to 1 in steps of 0.05, shown with two decimals, so that 0.35 reads
// "0.35s". The key supplies both the default value and the place where changes are stored.
tunewell::SettingsCGFloatSlider* secondsSlider(const SettingsKey<double>& key, const char* id, const QString& title) {
    auto* slider = marked(new tunewell::SettingsCGFloatSlider(title, QString(), {0, 1, 0.05}, QStringLiteral("%.2fs"),
                                                              true, false, key.defaultValue()),
                          id);
    // The lambda keeps a reference to the key, not a copy, so the key passed in must live as long
    // as the slider.
    QObject::connect(slider, &tunewell::SettingsCGFloatSlider::valueChanged, slider,
                     [&key](double value) { SettingsStore::write(key, value); });
    return slider;
}

} // namespace

GeneralAutoHideSection::GeneralAutoHideSection(bool hasOverview, bool newerSystem, QWidget* parent)
    : tunewell::SettingsSection(text("Auto-Hide", "Settings section title"), parent) {
    m_autoHide = boundToggle(Keys::enableAutoHide(), "general.autoHide", controlTitle("Auto-Hide"),
                             description("Slide the dock offscreen when not in use. Move your cursor or drag files to "
                                         "the edge to reveal it."));
    addRow(m_autoHide);

    // column() points rows at the layout of the widget it returns, so rows can be used only after
    // that call.
    QVBoxLayout* rows = nullptr;
    m_options = column(rows);
    m_mode = marked(new tunewell::SettingsPicker(controlTitle("Hide"), detail(DockAutoHideMode::always), std::nullopt),
                    "general.autoHideMode");
    for (const DockAutoHideMode mode : OptionEnumeration<DockAutoHideMode>::allCases())
        pickerOptionLabel(*m_mode, mode);
    // The tag is the mode's integer value, the same number that sync() passes to setSelection().
    connect(m_mode, &tunewell::SettingsPicker::chosen, this,
            [](const QVariant& tag) { SettingsStore::write(Keys::dockAutoHideMode(), DockAutoHideMode(tag.toInt())); });
    rows->addWidget(tunewell::settingsIndent(m_mode, rowIndent));
    m_revealInDockArea = boundToggle(
        Keys::autoHideRevealOnlyInDockArea(), "general.autoHideRevealOnlyInDockArea",
        controlTitle("Reveal Only at Dock Area"),
        description("Only reveal from the hidden dock's actual width or height. Turn this off to reveal from anywhere "
                    "along that display edge."));
    rows->addWidget(tunewell::settingsIndent(m_revealInDockArea, rowIndent));
    // Without an overview m_missionControl stays null, and users of missionControlToggle() have to
    // allow for that. Both variants are bound to the same key; newerSystem changes only the
    // wording.
    if (hasOverview) {
        m_missionControl =
            newerSystem
                ? boundToggle(Keys::autoHideRevealInMissionControl(), "general.autoHideRevealInMissionControl",
                              controlTitle("Show in Mission Control and App Exposé"),
                              description("Bring the hidden dock on screen while Mission Control or App Exposé is "
                                          "open, like the native dock."))
                : boundToggle(Keys::autoHideRevealInMissionControl(), "general.autoHideRevealInMissionControl",
                              controlTitle("Show in Mission Control"),
                              description("Bring the hidden dock on screen while Mission Control is open, like the "
                                          "native dock."));
        rows->addWidget(tunewell::settingsIndent(m_missionControl, rowIndent));
    }

    QVBoxLayout* sliderRows = nullptr;
    QWidget* sliders = column(sliderRows);
    m_showDelay = secondsSlider(Keys::autoHideShowDelay(), "general.autoHideShowDelay", controlTitle("Show Delay"));
    sliderRows->addWidget(m_showDelay);
    m_animationSpeed = secondsSlider(Keys::autoHideAnimationDuration(), "general.autoHideAnimationSpeed",
                                     controlTitle("Animation Speed"));
    sliderRows->addWidget(m_animationSpeed);
    // The sliders end up inside m_options, so switching auto-hide off hides them along with the
    // other options.
    rows->addWidget(new tunewell::SettingsAdvancedSection(text("Adjust auto-hide", "Settings section title"),
                                                          description("Reveal delay and slide animation speed."), true,
                                                          true, 24, sliders));
    addRow(m_options);
}

void GeneralAutoHideSection::sync() {
    m_autoHide->setChecked(SettingsStore::read(Keys::enableAutoHide()));
    // The options are hidden, not removed, so the lines below can go on setting them while
    // auto-hide is off.
    m_options->setVisible(SettingsStore::read(Keys::enableAutoHide()));
    const DockAutoHideMode mode = SettingsStore::read(Keys::dockAutoHideMode());
    m_mode->setSelection(int(mode));
    // The row's description explains the selected mode, so it has to change together with the
    // selection.
    setSettingsRowDescription(m_mode, detail(mode));
    m_revealInDockArea->setChecked(SettingsStore::read(Keys::autoHideRevealOnlyInDockArea()));
    if (m_missionControl) m_missionControl->setChecked(SettingsStore::read(Keys::autoHideRevealInMissionControl()));
    m_showDelay->setValue(SettingsStore::read(Keys::autoHideShowDelay()));
    m_animationSpeed->setValue(SettingsStore::read(Keys::autoHideAnimationDuration()));
}

} // namespace quayline
