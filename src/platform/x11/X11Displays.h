#pragma once

#include "platform/Displays.h"

#include <QByteArray>
#include <QHash>

#include <optional>

class QScreen;

namespace platform::x11 {

// The screens Qt knows, with frames turned bottom-left-origin and identity parts from the EDID
// property of each screen's RandR output (none under Xvfb, which has no EDID).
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
    DisplayInfo describe(const QScreen& screen) const;
    // RandR outputs by name, read once per change of the screens.
    const QHash<QString, Output>& outputs() const;

    mutable std::optional<QHash<QString, Output>> m_outputs;
};

} // namespace platform::x11
