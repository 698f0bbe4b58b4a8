#pragma once

#include "platform/Displays.h"
#include "platform/Strut.h"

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
    // The struts of the simulated panels, in logical pixels from the edges of the whole desktop (top-left
    // origin at the top left of the main display, as X's root window): each display's visible frame is the one
    // it was added with less the bands that lie over it.
    void setStruts(QList<Strut> struts);

private:
    DisplayInfo withMainFlag(DisplayInfo display) const;
    QRectF withoutStruts(const DisplayInfo& display) const;

    QList<DisplayInfo> m_displays;
    QString m_mainName;
    std::optional<QPointF> m_pointer;
    QList<Strut> m_struts;
};

} // namespace platform::sim
