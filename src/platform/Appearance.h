#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace platform {

enum class ColorScheme { light, dark };

// The colour scheme: the desktop's (the settings portal's "color-scheme", else the palette's
// lightness) unless the application sets its own.
class Appearance : public QObject {
    Q_OBJECT
public:
    ~Appearance() override = default;

    // The desktop's colour scheme.
    virtual ColorScheme systemColorScheme() const = 0;
    // The application's colour scheme: its own when set, else the desktop's.
    virtual ColorScheme colorScheme() const = 0;
    // Applies a scheme to the whole application (palette included); nothing follows the desktop's.
    virtual void setApplicationColorScheme(std::optional<ColorScheme> scheme) = 0;
    virtual std::optional<ColorScheme> applicationColorScheme() const = 0;
    // The desktop's icon theme (x11: XSETTINGS "Net/IconThemeName"); nothing when the desktop names none.
    virtual std::optional<QString> iconThemeName() const = 0;

Q_SIGNALS:
    // colorScheme() changed, from the desktop or from setApplicationColorScheme.
    void colorSchemeChanged(platform::ColorScheme scheme);
    // The desktop named another icon theme (or none).
    void iconThemeNameChanged();

protected:
    Appearance() = default;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::ColorScheme)
