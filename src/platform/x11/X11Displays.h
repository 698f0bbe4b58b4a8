#pragma once

#include "platform/Displays.h"

#include <QByteArray>
#include <QHash>

#include <optional>

class QScreen;

namespace platform::x11 {

// The screens Qt knows, with frames turned bottom-left-origin and identity parts from the EDID
// property of each screen's RandR output (none under Xvfb, which has no EDID). Qt makes one screen per
// RandR monitor; a monitor's number is its first output's, and a monitor without outputs (a split screen,
// `xrandr --setmonitor`) or a screen without RandR gets a number of our own, kept by its name.
class X11Displays : public Displays {
    Q_OBJECT
public:
    X11Displays();

    QList<DisplayInfo> displays() const override;
    std::optional<DisplayInfo> mainDisplay() const override;
    std::optional<DisplayInfo> displayUnderPointer() const override;

private:
    struct Output {
        quint32 id = 0;
        QByteArray edid;
    };

    void watch(QScreen* screen);
    void updateDevicePixels();
    DisplayInfo describe(const QScreen& screen) const;
    // The output of each RandR monitor and of each connected output, by name; read once per change of the
    // screens.
    const QHash<QString, Output>& outputs() const;
    quint32 displayIDOf(const QString& name, const Output& output) const;

    mutable std::optional<QHash<QString, Output>> m_outputs;
    // Numbers of our own, kept by screen name for as long as we run, so a screen keeps its number.
    mutable QHash<QString, quint32> m_ownIDs;
};

} // namespace platform::x11
