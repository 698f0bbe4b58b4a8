#pragma once

#include "platform/Displays.h"
#include "settingswindow/pages/DisplayDockPositionSelection.h"

#include <QWidget>

class QLabel;

namespace tunewell {
class SettingsCGFloatSlider;
class SettingsPicker;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

// The rows of one connected display on the "Placement & Hiding" page: the dock on or off there, and its own edge,
// profile and anchor offset, each following the global value until the display gets an entry of its own. Every
// write reads the whole map, changes this display's entry and writes the map back.
class DisplayOverrideRows : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowIndent = 40;

    DisplayOverrideRows(const platform::Displays& displays, platform::DisplayInfo screen, double maxAnchorOffset,
                        QWidget* parent = nullptr);

    const QString& displayKey() const { return m_displayKey; }
    QLabel* header() const { return m_header; }
    tunewell::SettingsToggle& showDockToggle() const { return *m_showDock; }
    tunewell::SettingsPicker& edgePicker() const { return *m_edge; }
    // None while no profile is enabled.
    tunewell::SettingsPicker* profilePicker() const { return m_profile; }
    tunewell::SettingsCGFloatSlider& pinOffsetSlider() const { return *m_pinOffset; }

    // The bindings' reads and writes.
    bool dockEnabled() const;
    void setDockEnabled(bool enabled);
    DisplayDockPositionSelection edge() const;
    void setEdge(DisplayDockPositionSelection selection);
    QString profileId() const;
    void setProfileId(const QString& profileId);
    double pinOffset() const;
    void setPinOffset(double offset);

    QString dockEnabledDescription() const;
    QString edgeDescription() const;
    QString profileDescription() const;
    QString pinOffsetDescription() const;

    // Shows the settings as they stand.
    void sync();

private:
    const platform::Displays& m_displays;
    platform::DisplayInfo m_screen;
    QString m_displayKey;
    QLabel* m_header;
    tunewell::SettingsToggle* m_showDock;
    QWidget* m_showDockRow;
    tunewell::SettingsPicker* m_edge;
    QWidget* m_edgeRow;
    tunewell::SettingsPicker* m_profile = nullptr;
    QWidget* m_profileRow = nullptr;
    tunewell::SettingsCGFloatSlider* m_pinOffset;
    QWidget* m_pinOffsetRow;
};

// Shows `text` as the description line of a kit row built with a description.
void setSettingsRowDescription(QWidget* row, const QString& text);

} // namespace quayline
