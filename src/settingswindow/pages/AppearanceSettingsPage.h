#pragma once

#include "settingswindow/pages/AppearancePresets.h"

#include <QWidget>

#include <memory>

namespace platform {
class Appearance;
}

namespace tunewell {
class SettingsRestartDialog;
class SettingsScrollablePage;
} // namespace tunewell

namespace quayline {

class AppearanceBindings;
class AppearanceMaterialSection;
class SettingsObservation;

// The Appearance page of the settings window: how the dock and its panels look, in sections from the dock style
// to the background's material. Every control writes its setting at once and the running dock follows the keys.
// Besides its controls the page answers three of its settings, for changes made while it is shown: the colour
// schemes set the application's and the panels' look, and a new dock style offers a restart.
class AppearanceSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageID = 5;
    using SpacingPreset = AppearancePresets::SpacingPreset;
    using RadiusPreset = AppearancePresets::RadiusPreset;
    using BorderPreset = AppearancePresets::BorderPreset;
    using MagnificationMode = AppearancePresets::MagnificationMode;

    // `appearance` takes the application-wide colour scheme; none leaves it alone.
    explicit AppearanceSettingsPage(platform::Appearance* appearance = nullptr, QWidget* parent = nullptr);
    ~AppearanceSettingsPage() override;

    tunewell::SettingsScrollablePage& page() const { return *m_page; }
    tunewell::SettingsRestartDialog& restartDialog() const { return *m_restartDialog; }
    // The control marked with the search id; null when there is none.
    QWidget* control(const QString& entryIdentifier) const;
    // Whether the view is shown in the page as it stands (hidden by none of the rows around it).
    bool showsRow(const QWidget* view) const;
    // Shows every control's setting again now, as the page does on the next turn after a change.
    void refresh();

private:
    void colorSchemeChanged(bool appScheme);

    platform::Appearance* m_appearance;
    tunewell::SettingsScrollablePage* m_page;
    AppearanceBindings* m_bindings;
    tunewell::SettingsRestartDialog* m_restartDialog;
    std::unique_ptr<SettingsObservation> m_dockStyle;
    std::unique_ptr<SettingsObservation> m_appScheme;
    std::unique_ptr<SettingsObservation> m_panelScheme;
};

} // namespace quayline
