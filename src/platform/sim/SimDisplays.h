#pragma once

#include "platform/Displays.h"

#include <optional>

namespace platform::sim {

// Scripted screens. Frames are given bottom-left-origin, in logical pixels, as the product reads them; each
// display's devicePixelRatio is the simulated window server's, whose windows and pointer are in device pixels. There is
// always one main display while any exists: the first one added, or the last one added or set
// as main.
class SimDisplays : public Displays {
    Q_OBJECT
public:
    SimDisplays() = default;

    QList<DisplayInfo> displays() const override;
    std::optional<DisplayInfo> mainDisplay() const override;
    // The display under the pointer; the main display while no pointer location has been set.
    std::optional<DisplayInfo> displayUnderPointer() const override;

    // Adds a display, or replaces the one with the same name (a resolution change).
    void addDisplay(const DisplayInfo& display);
    bool removeDisplay(const QString& name);
    bool setMainDisplay(const QString& name);
    void setPointerLocation(QPointF bottomLeftOriginPoint);

private:
    DisplayInfo withMainFlag(DisplayInfo display) const;

    QList<DisplayInfo> m_displays;
    QString m_mainName;
    std::optional<QPointF> m_pointer;
};

} // namespace platform::sim
