#pragma once

#include "model/NowPlayingSettings.h"
#include "settingswindow/pages/BuiltInSettingsBinding.h"
#include "settingswindow/search/SettingsSearchRow.h"

#include <QWidget>

namespace tunewell {
class SettingsPicker;
class SettingsRow;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class SymbolPickerButton;

// The options of a now-playing widget in a stack: its panel mode, the volume or an idle symbol while nothing
// plays, and whether a click always plays or pauses. The media source list is not edited here and is kept.
class NowPlayingWidgetOptions : public QWidget {
    Q_OBJECT
public:
    // The settings search's rows of these options (Stacks page), each the search target of its control here.
    static std::span<const SettingsSearchRowText> searchRows();

    explicit NowPlayingWidgetOptions(WidgetBinding<WidgetInstance> instance, QWidget* parent = nullptr);

    // Reads the instance again.
    void refresh();

    tunewell::SettingsPicker& panelMode() const { return *m_panelMode; }
    tunewell::SettingsToggle& showVolumeWhenIdle() const { return *m_showVolumeWhenIdle; }
    tunewell::SettingsRow& idleIconRow() const { return *m_idleIconRow; }
    SymbolPickerButton& idleIcon() const { return *m_idleIcon; }
    tunewell::SettingsToggle& clickAlwaysTogglesPlayPause() const { return *m_clickAlwaysTogglesPlayPause; }

private:
    BuiltInSettingsBinding<NowPlayingSettings> m_settings;
    tunewell::SettingsPicker* m_panelMode;
    tunewell::SettingsToggle* m_showVolumeWhenIdle;
    tunewell::SettingsRow* m_idleIconRow;
    SymbolPickerButton* m_idleIcon;
    tunewell::SettingsToggle* m_clickAlwaysTogglesPlayPause;
};

} // namespace quayline
