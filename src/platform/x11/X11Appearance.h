#pragma once

#include "platform/Appearance.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QPalette>

#include <memory>

namespace platform::x11 {

class X11Connection;
class X11IconThemeWatcher;

// The desktop's scheme from the settings portal (org.freedesktop.appearance color-scheme, read once
// and followed through SettingChanged), else from the palette's lightness. The application's own scheme
// is applied as a palette when the desktop palette does not already match it.
class X11Appearance : public Appearance {
    Q_OBJECT
public:
    // `bus` may be disconnected: the palette decides.
    // Without an X connection the desktop names no icon theme.
    explicit X11Appearance(QDBusConnection bus, std::shared_ptr<X11Connection> connection = nullptr);
    ~X11Appearance() override;

    ColorScheme systemColorScheme() const override;
    ColorScheme colorScheme() const override { return m_applicationScheme.value_or(systemColorScheme()); }
    void setApplicationColorScheme(std::optional<ColorScheme> scheme) override;
    std::optional<ColorScheme> applicationColorScheme() const override { return m_applicationScheme; }
    std::optional<QString> iconThemeName() const override;

    static ColorScheme schemeOfPalette(const QPalette& palette);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void readPortal(const QString& method);
    void setPortalScheme(std::optional<ColorScheme> scheme);
    void applyPalette();
    void setApplicationPalette(const QPalette& palette);
    // Runs `change`, then signals when colorScheme() moved.
    template <typename Change> void changing(Change&& change);

    QDBusConnection m_bus;
    std::unique_ptr<X11IconThemeWatcher> m_iconTheme;
    std::optional<ColorScheme> m_portalScheme; // none: no portal, or it has no preference
    std::optional<ColorScheme> m_applicationScheme;
    QPalette m_desktopPalette;
    bool m_desktopPaletteWasSet = false; // set by someone, not the theme's
    bool m_managesPalette = false;       // once the application chose a scheme
    bool m_ownPaletteApplied = false;
    bool m_settingPalette = false;
    bool m_portalSignalSeen = false;
};

} // namespace platform::x11
