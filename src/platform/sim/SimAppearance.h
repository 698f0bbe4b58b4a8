/*
 * Holds a system scheme, an optional application override and an icon theme name in memory, and
 * signals changes from within the setters.
 */
#pragma once

#include "platform/Appearance.h"

namespace platform::sim {

// A desktop colour scheme that tests set.
class SimAppearance : public Appearance {
    Q_OBJECT
public:
    SimAppearance() = default;

    ColorScheme systemColorScheme() const override { return m_systemScheme; }
    // An override wins whatever the system scheme is; setting it back to nullopt uncovers the
    // system scheme as last set.
    ColorScheme colorScheme() const override { return m_applicationScheme.value_or(m_systemScheme); }
    void setApplicationColorScheme(std::optional<ColorScheme> scheme) override;
    std::optional<ColorScheme> applicationColorScheme() const override { return m_applicationScheme; }
    std::optional<QString> iconThemeName() const override { return m_iconThemeName; }

    // Scripting: the desktop switches its scheme.
    void setSystemColorScheme(ColorScheme scheme);
    void setIconThemeName(std::optional<QString> name) {
        // The comparison must come before the move below, which empties name. Nullopt over nullopt
        // counts as no change.
        if (name == m_iconThemeName) return;
        m_iconThemeName = std::move(name);
        Q_EMIT iconThemeNameChanged();
    }

private:
    ColorScheme m_systemScheme = ColorScheme::light;
    std::optional<ColorScheme> m_applicationScheme;
    std::optional<QString> m_iconThemeName;
};

} // namespace platform::sim
