#pragma once

#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/magnification/MagnificationLayerProxy.h"
#include "dock/magnification/MagnificationTransforms.h"

#include <QPointer>
#include <QRectF>
#include <QUuid>

#include <memory>
#include <optional>

namespace quayline {

// The icon side of magnification for one element of the bar: registers the element's slot with the bar's
// coordinator, keeps its centre and extent current as the element moves, withdraws it when the element goes,
// and hands the values delivered to the slot on. On the layer path (content not flexible, a layer host attached
// to the proxy) they go through the MagnificationLayerProxy to the element's layer transform; otherwise into
// its MagnificationTransforms. Keep one per element for as long as the element keeps its identity. Frames are
// in the icon row's coordinates.
class MagnificationContainer {
public:
    struct Inputs {
        QString id;
        double iconSize = 48;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationCoordinator* coordinator = nullptr; // none: nothing is registered
        int slotSpan = 1;
        // Content laid out freely (the separator): its extent is measured instead of the span.
        bool flexibleContent = false;
        MagnificationCoordinator::SlotRegion region = MagnificationCoordinator::SlotRegion::content;
        bool magnifies = true;
        std::optional<double> centerAxisOverride;
        // Told whether the slot is the nearest one, on a change.
        std::function<void(bool)> nearestSink;

        // A fixed element hosted in a layer (a dock control, a widget stack) that takes `slotSpan` icons.
        static Inputs hosted(QString id, double iconSize, DockPosition dockPosition,
                             MagnificationCoordinator* coordinator, MagnificationCoordinator::SlotRegion region,
                             bool magnifies, int slotSpan = 1);
    };

    // Between spanned slots.
    static constexpr double spanGap = 4;

    explicit MagnificationContainer(Inputs inputs);
    ~MagnificationContainer();
    MagnificationContainer(const MagnificationContainer&) = delete;
    MagnificationContainer& operator=(const MagnificationContainer&) = delete;

    const Inputs& inputs() const { return m_inputs; }
    // Re-registers on a new id or magnifies flag, resizes on a new icon size or span, moves on a new override.
    void setInputs(Inputs inputs);

    // The element is shown with this frame; a frame under 1 x 1 point waits for the first real geometry.
    void appear(const QRectF& measuredFrame);
    void geometryChanged(const QRectF& measuredFrame);
    void disappear();

    MagnificationTransforms& transforms() { return *m_transforms; }
    const MagnificationTransforms& transforms() const { return *m_transforms; }
    // The layer path's values; a layer host attaches itself to it.
    const std::shared_ptr<MagnificationLayerProxy>& layerProxy() const { return m_layerProxy; }
    const QUuid& ownerID() const { return m_ownerID; }
    quint64 registrationGeneration() const { return m_registrationGeneration; }

    // Slot length along the dock axis.
    static double slotLength(int slotSpan, double iconSize) { return slotSpan * iconSize + (slotSpan - 1) * spanGap; }

private:
    bool horizontal() const;
    double measuredCenter() const;
    double halfWidth(bool withMeasuredFrame) const;
    void registerIfMeasured();
    void registerAt(bool withMeasuredFrame, double center);
    void withdraw();

    Inputs m_inputs;
    QPointer<MagnificationCoordinator> m_coordinator;
    // Shared with the slot's callbacks, which the coordinator may keep a little longer than the container.
    std::shared_ptr<MagnificationTransforms> m_transforms = std::make_shared<MagnificationTransforms>();
    std::shared_ptr<MagnificationLayerProxy> m_layerProxy = std::make_shared<MagnificationLayerProxy>();
    // Shared with the callbacks, so a new sink reaches a registration already made.
    std::shared_ptr<std::function<void(bool)>> m_nearestSink = std::make_shared<std::function<void(bool)>>();
    QUuid m_ownerID = QUuid::createUuid();
    quint64 m_registrationGeneration = 0;
    std::optional<QString> m_intendedSlotId;
    bool m_needsRegistration = false;
    QRectF m_measuredFrame;
};

} // namespace quayline
