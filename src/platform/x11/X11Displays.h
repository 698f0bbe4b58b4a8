#pragma once

#include "platform/Displays.h"

class QScreen;

namespace platform::x11 {

// The screens Qt knows, with frames turned bottom-left-origin. Identity parts stay zero until
// EDID is read.
class X11Displays : public Displays {
    Q_OBJECT
public:
    X11Displays();

    QList<DisplayInfo> displays() const override;
    std::optional<DisplayInfo> mainDisplay() const override;
    std::optional<DisplayInfo> displayUnderPointer() const override;

private:
    void watch(QScreen* screen);
};

} // namespace platform::x11
