#pragma once

#include "core/MutableBox.h"
#include "kit/DockPointerModifier.h"
#include "settings/store/DockPosition.h"

#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Scheduler;
}

namespace quayline {

class DockKeyboardNavCoordinator;
class DockNode;

// Lets the user pick up a cell and drag it along the bar: the pointer must rest for the long-press delay and
// then move more than 6 points, so clicks, long presses and hover keep working on the same cell. A piece of the
// cell's pointer behaviour, fed by the node that gets the cell's input next to its other pieces; it dims the
// cell while the coordinator drags its id.
class PinnedReorderDragModifier final : public DockPointerModifier {
public:
    struct Inputs {
        QString id;
        bool sourceEnabled = true;
        double iconSize = 0;
        double spacing = 0;
        DockPosition dockPosition = DockPosition::bottom;
        double longPressDelay = 0.5; // seconds
        DockKeyboardNavCoordinator* coordinator = nullptr;
        std::function<void(QSizeF)> onDragChanged;
        std::function<void(QSizeF)> onDragEnded;
        std::function<void()> onDragCancelled;
        // Replaces the coordinator's own slot mapping when set.
        std::function<void(QSizeF)> updateDrag;
        // Running-app cells also dim while another cell is dragged.
        bool dimsWhileOthersDrag = false;
    };

    static constexpr double armingDistance = 6; // points, from where the pointer rested when the hold ran out

    // `cell` is dimmed; the events come in the coordinates of `feeder` (the cell itself when null). Both must
    // outlive the piece.
    PinnedReorderDragModifier(platform::Scheduler& scheduler, Inputs inputs, DockNode& cell,
                              DockNode* feeder = nullptr);
    ~PinnedReorderDragModifier() override;

    const Inputs& inputs() const { return m_inputs; }
    // A rebuild of the bar hands new inputs; a running press keeps its state.
    void setInputs(Inputs inputs);
    void setFeeder(DockNode* feeder) { m_feeder = feeder; }

    bool isArmed() const { return m_isArmed; }

    // Takes the left press (so that the cell holds the pointer), its moves and its release.
    bool pointerEvent(const DockPointerEvent& event) override;
    // The cell lost the pointer without a release: a running drag is cancelled.
    void cancelGesture() override;

private:
    // The gesture's change and end, in the root's coordinates so that the cell may move under the pointer.
    void gestureChanged(const QPointF& location);
    void gestureEnded();
    void report(QSizeF translation);
    void startHold();
    void cancelHold();
    void connectCoordinator();
    void applyDimming();
    bool dragsThisCell() const;

    platform::Scheduler& m_scheduler;
    Inputs m_inputs;
    DockNode& m_cell;
    DockNode* m_feeder;
    QPointer<DockKeyboardNavCoordinator> m_coordinator;
    QMetaObject::Connection m_draggingConnection;

    std::optional<QPointF> m_gestureStart; // a left press is being followed
    MutableBox<QSizeF> m_latestTranslation{QSizeF(0, 0)};
    bool m_isArmed = false;
    std::shared_ptr<MutableBox<bool>> m_canArm = std::make_shared<MutableBox<bool>>(false);
    bool m_holdRunning = false; // stays set once the hold ran out, until the press ends
    std::optional<std::uint64_t> m_holdToken;
    MutableBox<QPointF> m_holdOrigin{QPointF(0, 0)};
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quayline
