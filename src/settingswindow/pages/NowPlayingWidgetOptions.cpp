/*
 * Shows and edits the settings of one now-playing widget through a single binding, m_settings. A
 * choice in the panel mode picker or the symbol button updates one field there and then calls
 * refresh(), which puts the shown settings back into the controls. The two switches are made by a
 * shared helper that gets the binding and the field to edit. The constructor also marks each
 * control with an id from the search table, so a search result can lead to it.
 */
#include "settingswindow/pages/NowPlayingWidgetOptions.h"

#include "kit/SymbolPickerButton.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quayline {

namespace {
using generalSettingsRows::text;

// The order matters: the constructor picks the ids by index, 0 for the panel mode up to 3 for the
// click switch. Insert or move an entry and the searchId() calls must change with it. The titles
// and descriptions stand again in the constructor, so a text changed in one place alone would make
// the search and the control differ.
constexpr SettingsSearchRowText nowPlayingSearchRows[] = {
    {"widgets.nowPlaying.panelMode", "Panel Mode", "Compact shows a small player, Full shows large artwork",
     "now playing|media|music|player|compact|full|artwork", "Settings control title", "Settings control description"},
    {"widgets.nowPlaying.showVolumeWhenIdle", "Show Volume When Idle",
     "Replace the idle icon with the current system volume level", "now playing|media|volume|idle",
     "Settings control title", "Settings control description"},
    {"widgets.nowPlaying.idleIcon", "Idle Icon", "Shown when no media is active",
     "now playing|media|music|icon|symbol|idle", "Settings control title", "Settings control description"},
    {"widgets.nowPlaying.clickAlwaysTogglesPlayPause", "Click Always Plays/Pauses",
     "Send play/pause on click even when no media is detected, instead of opening the media shortcut list",
     "now playing|media|click|play|pause", "Settings control title", "Settings control description"},
};

// The row is not checked against the table's size, so it must be 0 to 3.
QLatin1String searchId(int row) {
    return QLatin1String(nowPlayingSearchRows[row].id);
}
} // namespace

// The span points into a constant with static lifetime, so callers may keep it.
std::span<const SettingsSearchRowText> NowPlayingWidgetOptions::searchRows() {
    return nowPlayingSearchRows;
}

NowPlayingWidgetOptions::NowPlayingWidgetOptions(WidgetBinding<WidgetInstance> instance, QWidget* parent)
    : QWidget(parent)
    // A first write fills the sources with the installed defaults; a stored list is always kept.
    , m_settings(std::move(instance), &NowPlayingSettings::defaults) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_panelMode = new tunewell::SettingsPicker(
        text("Panel Mode", "Settings control title"),
        text("Compact shows a small player, Full shows large artwork", "Settings control description"), std::nullopt);
    m_panelMode->addOption(text("Compact", "Now playing panel mode"), int(NowPlayingPanelMode::compact));
    m_panelMode->addOption(text("Full", "Now playing panel mode"), int(NowPlayingPanelMode::full));
    // The tag is the int that addOption() was given, cast back to the enum here. Just this field
    // is assigned, so the others keep the values that update() hands in.
    connect(m_panelMode, &tunewell::SettingsPicker::chosen, this, [this](const QVariant& tag) {
        m_settings.update([&](NowPlayingSettings& settings) { settings.panelMode = NowPlayingPanelMode(tag.toInt()); });
        refresh();
    });
    tunewell::settingsSearchTarget(m_panelMode, searchId(0));
    column->addWidget(m_panelMode);

    // The pointer to member selects which bool a switch edits, so both switches are built the same
    // way.
    const auto toggle = [&](const char* title, const char* description, bool NowPlayingSettings::*field) {
        return builtInSettingsToggle(this, m_settings, title, description, field);
    };
    m_showVolumeWhenIdle = toggle("Show Volume When Idle", "Replace the idle icon with the current system volume level",
                                  &NowPlayingSettings::showVolumeWhenIdle);
    tunewell::settingsSearchTarget(m_showVolumeWhenIdle, searchId(1));
    column->addWidget(m_showVolumeWhenIdle);

    // The button needs a symbol at construction, so it gets the current one before refresh() first
    // runs.
    m_idleIcon = new SymbolPickerButton(m_settings.shown().idleSymbol);
    connect(m_idleIcon, &SymbolPickerButton::symbolChanged, this, [this](const QString& symbol) {
        m_settings.update([&](NowPlayingSettings& settings) { settings.idleSymbol = symbol; });
        refresh();
    });
    m_idleIconRow =
        new tunewell::SettingsRow(text("Idle Icon", "Settings control title"),
                                  text("Shown when no media is active", "Settings control description"), m_idleIcon);
    tunewell::settingsSearchTarget(m_idleIconRow, searchId(2));
    column->addWidget(m_idleIconRow);

    m_clickAlwaysTogglesPlayPause =
        toggle("Click Always Plays/Pauses",
               "Send play/pause on click even when no media is detected, instead of opening the media shortcut list",
               &NowPlayingSettings::clickAlwaysTogglesPlayPause);
    tunewell::settingsSearchTarget(m_clickAlwaysTogglesPlayPause, searchId(3));
    column->addWidget(m_clickAlwaysTogglesPlayPause);
    // Must stay last, since refresh() uses every control created above.
    refresh();
}

void NowPlayingWidgetOptions::refresh() {
    const NowPlayingSettings shown = m_settings.shown();
    m_panelMode->setSelection(int(shown.panelMode));
    m_showVolumeWhenIdle->setChecked(shown.showVolumeWhenIdle);
    {
        // Setting the symbol must not reach the symbolChanged handler, which would write the value
        // just read and call refresh() again.
        const QSignalBlocker quiet(m_idleIcon);
        m_idleIcon->setSymbol(shown.idleSymbol);
    }
    // The volume takes the idle symbol's place: the symbol stays stored but cannot be changed meanwhile.
    dimUnless(m_idleIconRow, !shown.showVolumeWhenIdle);
    m_clickAlwaysTogglesPlayPause->setChecked(shown.clickAlwaysTogglesPlayPause);
}

} // namespace quayline
