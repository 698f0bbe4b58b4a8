#pragma once

#include "dock/cells/DockItemCell.h"
#include "dock/magnification/MagnificationContainer.h"
#include "dock/magnification/MagnificationCoordinator.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <vector>

namespace quayline {

// A thin rounded bar between cells, padded along the dock; drawn below its magnified neighbours.
class DockSeparator final : public DockItemCell {
public:
    struct Inputs {
        QString id; // its magnification slot
        DockPosition position = DockPosition::bottom;
        double iconSize = 48;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        bool magnifies = true;
    };

    explicit DockSeparator(Inputs inputs);
    ~DockSeparator() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);

    // max(2, iconSize / 24) thick, 0.6 × iconSize long.
    static QSizeF barSize(DockPosition position, double iconSize);
    // max(4, iconSize / 12) on both sides along the dock.
    static double padding(double iconSize);
    // The bar with its padding.
    static QSizeF cellSize(DockPosition position, double iconSize);

    // Moves the magnification slot to where the bar laid the separator out; `toRow` maps the bar root's
    // coordinates to the icon row's (identity when empty).
    void captureFrame(const std::function<QRectF(const QRectF&)>& toRow = {});
    MagnificationContainer* magnification() const { return m_magnification.get(); }

    void paint(QPainter& painter) const override;

private:
    // Drawn where its slot's scale and nudge put it, like the cells around it: a wide neighbour that grows pushes
    // it aside instead of growing over it.
    void followMagnification();
    void applyMagnification();

    Inputs m_inputs;
    std::unique_ptr<MagnificationContainer> m_magnification;
    std::vector<QMetaObject::Connection> m_transformConnections;
    bool m_appeared = false;
};

} // namespace quayline
