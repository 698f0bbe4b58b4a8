#pragma once

#include "platform/Displays.h"
#include "tunewell/SettingsSection.h"

#include <QList>

#include <vector>

namespace tunewell {
class SettingsAdvancedSection;
class SettingsCGFloatSlider;
class SettingsNote;
class SettingsPicker;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class DisplayOverrideRows;

// The "Position & Display" section: the global edge, the anchor or screen margin, and with two or more displays
// the screen mode and one group of override rows per display.
class GeneralPositionSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit GeneralPositionSection(const platform::Displays& displays, QWidget* parent = nullptr);

    tunewell::SettingsPicker& orientationPicker() const { return *m_orientation; }
    tunewell::SettingsAdvancedSection& anchorSection() const { return *m_anchorSection; }
    tunewell::SettingsToggle& anchorToggle() const { return *m_anchor; }
    tunewell::SettingsPicker& anchoredEndPicker() const { return *m_anchoredEnd; }
    tunewell::SettingsCGFloatSlider& anchorOffsetSlider() const { return *m_anchorOffset; }
    tunewell::SettingsCGFloatSlider& screenMarginSlider() const { return *m_screenMargin; }
    tunewell::SettingsNote& displaysNote() const { return *m_displaysNote; }
    tunewell::SettingsPicker& screenModePicker() const { return *m_screenMode; }
    tunewell::SettingsNote& verticalNote() const { return *m_verticalNote; }
    const std::vector<DisplayOverrideRows*>& displayRows() const { return m_displayRows; }

    // Shows the settings as they stand for these screens; the display rows are made anew when the screens, the
    // enabled profiles or the slider's bound change.
    void sync(const QList<platform::DisplayInfo>& screens);

private:
    void rebuildDisplayRows(const QList<platform::DisplayInfo>& screens, double maxOffset);
    void rebuildAnchorOffsetSlider(double maxOffset);

    const platform::Displays& m_displays;
    tunewell::SettingsPicker* m_orientation;
    tunewell::SettingsAdvancedSection* m_anchorSection;
    tunewell::SettingsToggle* m_anchor;
    QWidget* m_anchorDetails;
    tunewell::SettingsPicker* m_anchoredEnd;
    QWidget* m_anchorOffsetHolder;
    tunewell::SettingsCGFloatSlider* m_anchorOffset = nullptr;
    tunewell::SettingsCGFloatSlider* m_screenMargin;
    tunewell::SettingsNote* m_displaysNote;
    QWidget* m_multipleDisplays;
    tunewell::SettingsPicker* m_screenMode;
    QWidget* m_displayRowsHolder;
    std::vector<DisplayOverrideRows*> m_displayRows;
    tunewell::SettingsNote* m_verticalNote;
    // What the display rows were made for.
    QStringList m_rowsKey;
    double m_maxOffset = 0;
};

} // namespace quayline
