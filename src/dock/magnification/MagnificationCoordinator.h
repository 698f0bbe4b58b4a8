#pragma once

#include "dock/DockWorkItem.h"
#include "dock/magnification/DockMagnificationState.h"
#include "dock/magnification/ElasticNudgeHosts.h"
#include "dock/magnification/IconGlowTints.h"
#include "panels/host/MagnificationPopoverRegistry.h"
#include "settings/store/BounceMotion.h"
#include "settings/store/DockPosition.h"
#include "settings/store/MagnificationStyle.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class MagnificationPauses;
class MagnificationPointerInput;

// The magnification engine of one bar: the registry of icon slots (one per element that magnifies or must
// stay still under the pointer), the pause reasons, and the state its views observe. Positions are points
// along the dock axis in the icon row's coordinates. Main thread only.
class MagnificationCoordinator : public QObject, public MagnificationPopoverRegistry {
    Q_OBJECT
public:
    // Accessories are the fixed pieces before and after the scrolling row (dock controls, widgets).
    enum class SlotRegion { content, leadingAccessory, trailingAccessory };

    struct PauseReason {
        enum class Kind {
            dragReorder,
            fileDrag,
            popover,
            expansionGesture,
            expansionAnimation,
            fileTrayOpen,
            autoHideSlide,
            structuralSlide,
            scroll,
        };
        Kind kind;
        QUuid popoverID; // of a popover pause only

        // Implicit, so a case reads as the reason: pause(PauseReason::dragReorder).
        PauseReason(Kind reasonKind)
            : kind(reasonKind) {}
        static PauseReason popover(const QUuid& id) {
            PauseReason reason(Kind::popover);
            reason.popoverID = id;
            return reason;
        }
        bool operator==(const PauseReason& other) const {
            return kind == other.kind && (kind != Kind::popover || popoverID == other.popoverID);
        }

        static constexpr Kind dragReorder = Kind::dragReorder;
        static constexpr Kind fileDrag = Kind::fileDrag;
        static constexpr Kind expansionGesture = Kind::expansionGesture;
        static constexpr Kind expansionAnimation = Kind::expansionAnimation;
        static constexpr Kind fileTrayOpen = Kind::fileTrayOpen;
        static constexpr Kind autoHideSlide = Kind::autoHideSlide;
        static constexpr Kind structuralSlide = Kind::structuralSlide;
        static constexpr Kind scroll = Kind::scroll;
    };

    using UpdateCallback = std::function<void(double scale, double nudge, double tilt, bool isNearest)>;
    using BounceCallback = std::function<void(double offset, double rotation)>;
    using EaseToRestCallback = std::function<void()>;

    // One registration of a slot id by one owner.
    struct IconSlot {
        QString id;
        QUuid ownerID;
        double centerAxis = 0;
        // Extra half extent beyond half an icon; 0 for a plain icon.
        double halfWidth = 0;
        SlotRegion region = SlotRegion::content;
        bool magnifies = true;
        bool anchorTracksTransform = false;
        double lastScale = 1;
        double lastNudge = 0;
        double lastTilt = 0;
        double lastBounceOffset = 0;
        double lastBounceRotation = 0;
        bool isNearest = false;
        quint64 generation = 0;
        UpdateCallback onUpdate;
        BounceCallback onBounceUpdate;
        EaseToRestCallback onEaseToRest;
    };

    struct SlotTransform {
        double scale = 1;
        double nudge = 0;
        bool operator==(const SlotTransform&) const = default;
    };

    struct AxisSpan {
        double min = 0;
        double max = 0;
        bool operator==(const AxisSpan&) const = default;
    };

    // What the dock container sets from the settings.
    struct Configuration {
        double iconSize = 48;
        double maxScale = 1.6;
        double effectDistance = 150;
        bool enabled = true;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationStyle style = MagnificationStyle::scale;
        BounceMotion bounceMotion = BounceMotion::hop;
    };

    // Changes of a slot's position below this many points stay with its owner's registration.
    static constexpr double positionStep = 0.5;

    explicit MagnificationCoordinator(platform::Platform& platform, QObject* parent = nullptr);
    ~MagnificationCoordinator() override;

    DockMagnificationState& state() { return m_state; }
    const DockMagnificationState& state() const { return m_state; }

    // Takes the settings, resets the observed state (paused again while a pause is held) and re-sorts.
    void configure(const Configuration& configuration);
    double iconSize() const { return m_iconSize; }
    double maxScale() const { return m_maxScale; }
    double effectDistance() const { return m_effectDistance; }
    bool isEnabled() const { return m_enabled; }
    DockPosition dockPosition() const { return m_dockPosition; }
    MagnificationStyle style() const { return m_style; }
    BounceMotion bounceMotion() const { return m_bounceMotion; }

    // Registry. The newest registration of an id is its active slot; keep the generation for unregistering.
    quint64 registerSlot(const QString& id, const QUuid& ownerID, double centerAxis, double halfWidth,
                         SlotRegion region, bool magnifies, bool anchorTracksTransform, UpdateCallback onUpdate,
                         BounceCallback onBounceUpdate, EaseToRestCallback onEaseToRest);
    // Ignored when the owner's registration of the id carries another generation.
    void unregisterSlot(const QString& id, const QUuid& ownerID, quint64 generation);
    bool isSlotRegistered(const QString& id, const QUuid& ownerID) const;
    bool hasSlotOwners(const QString& id) const;
    void updateSlotCenter(const QString& id, const QUuid& ownerID, double centerAxis);
    void updateSlotHalfWidth(const QString& id, const QUuid& ownerID, double halfWidth);
    // The last delivered scale and nudge of the id's active slot.
    std::optional<SlotTransform> slotTransform(const QString& id) const;

    // The bar: an item left the row (its registrations stay), or came back.
    void retireSlot(const QString& id);
    void reviveSlots(const QStringList& ids);
    // The ids the bar shows now; every retired one among them comes back.
    void keepSlots(const QSet<QString>& ids);
    const QSet<QString>& retiredSlotTombstones() const { return m_retiredSlotTombstones; }

    void resortSlots();
    // Active slots by centre, ascending.
    const std::vector<IconSlot>& slots() const { return m_slots; }
    std::optional<int> indexOfSlot(const QString& id) const;
    int nearestSlotIndex() const { return m_nearestSlotIndex; }
    const std::vector<int>& wideSlotIndices() const { return m_wideSlotIndices; }
    const std::optional<AxisSpan>& contentSlotSpan() const { return m_cachedContentSlotSpan; }
    const std::optional<AxisSpan>& leadingAccessorySlotSpan() const { return m_cachedLeadingAccessorySlotSpan; }
    const std::optional<AxisSpan>& trailingAccessorySlotSpan() const { return m_cachedTrailingAccessorySlotSpan; }
    const std::optional<AxisSpan>& magnifyingSlotBounds() const { return m_cachedMagnifyingSlotBounds; }

    // Delivery of eased values to a slot (the frame loop's step); keeps the nearest slot and publishes it.
    void deliverSlotUpdate(const QString& id, double scale, double nudge, double tilt, bool isNearest);
    void deliverBounce(const QString& id, double offset, double rotation);
    // Every slot snaps back to rest and is told so; the observed ease session advances.
    void easeToRest();
    // The nearest slot's values to the state, past their steps only.
    void publishNearestState();

    // Pauses: magnification stays paused while any reason is held (MagnificationPauses).
    MagnificationPauses& pauses() { return *m_pauses; }
    const MagnificationPauses& pauses() const { return *m_pauses; }
    void pause(const PauseReason& reason);
    void resume(const PauseReason& reason);
    bool isPaused() const { return !m_pauseReasons.empty(); }
    bool hasPauseReason(const PauseReason& reason) const;
    const std::vector<PauseReason>& pauseReasons() const { return m_pauseReasons; }
    // Pauses for the slide of a rebuilt row; a second call starts the time again.
    void beginStructuralSlide(double seconds);
    bool isStructuralSlideActive() const;
    void setOnStructuralSlideEnded(std::function<void()> callback);
    // Drop targets with a file drag inside: the first pauses, the last to end resumes after a short grace.
    void beginFileDrag();
    void endFileDrag();
    void cancelFileDrag();
    int fileDragTargetCount() const;
    // Panels shown over the dock (the panel host).
    QUuid registerPopover(bool keepsLive) override;
    void unregisterPopover(const QUuid& id) override;
    // The rectangle an icon's unmagnified frame (screen coordinates) becomes as the icon is shown now.
    QRectF magnifiedAnchorFrame(const QString& slotID, const QRectF& rect) const;
    // Every pause dropped, the pointer forgotten, the icons spring back.
    void resetToRest();
    // Whether icons still move or stand off rest.
    bool hasVisualActivity() const;
    // The container leaves the screen: no slide pending.
    void tearDown();

    // Pointer intake (MagnificationPointerInput): positions in the dock window's coordinates.
    MagnificationPointerInput& pointerInput() { return *m_pointerInput; }
    const MagnificationPointerInput& pointerInput() const { return *m_pointerInput; }
    void handlePointer(bool probeOnly, QPointF point);
    void scheduleMouseExit();
    // Every scroll step of the icon row: paused until `seconds` after the last one.
    void pauseForScroll(double seconds);
    void setScrollEndedPinnedToEdge(bool pinned);
    // Written by the scrolling row.
    double scrollOffset() const { return m_scrollOffset; }
    void setScrollOffset(double offset) { m_scrollOffset = offset; }
    double contentCenteringInset() const { return m_contentCenteringInset; }
    void setContentCenteringInset(double inset) { m_contentCenteringInset = inset; }

    // What pauses and the pointer ask of the engine.
    void updatePointerPosition(double position);
    void clearNearestSlot();
    double currentSpeed() const { return m_currentSpeed; }
    void setCurrentSpeed(double speed) { m_currentSpeed = speed; }
    void forgetRecalcPosition();
    // Every slot off rest is sent back towards it (the springs take it from there).
    void springBackToRest();
    bool hasBounceActivity() const { return m_hasBounceActivity; }
    double lastEaseToRestTime() const { return m_lastEaseToRestTime; }
    // Where a point over magnified icons lies on the unmagnified layout; none when nothing is magnified.
    std::optional<QPointF> unmagnifiedPoint(QPointF point, const QRectF& contentRect) const;
    double now() const;
    platform::Platform& platform() const { return m_platform; }

    // Written by the bar and the scrolling row.
    void setViewportFrame(const QRectF& frame, std::optional<double> contentEntryInset);
    const QRectF& viewportFrame() const { return m_viewportFrame; }
    const std::optional<double>& contentEntryInsetOverride() const { return m_contentEntryInsetOverride; }
    void setContentViewportFrame(const QRectF& frame) { m_contentViewportFrame = frame; }
    const QRectF& contentViewportFrame() const { return m_contentViewportFrame; }
    void setActiveContentFrame(const QRectF& frame) { m_activeContentFrame = frame; }
    const QRectF& activeContentFrame() const { return m_activeContentFrame; }
    // A change marks the merged hover spans for rebuilding.
    void setActiveHoverRegions(const QSet<SlotRegion>& regions);
    const QSet<SlotRegion>& activeHoverRegions() const { return m_activeHoverRegions; }
    bool mergedHoverSpansDirty() const { return m_mergedHoverSpansDirty; }
    void setMergedHoverSpansDirty(bool dirty) { m_mergedHoverSpansDirty = dirty; }
    void setLeadingDeadZoneRestEdge(std::optional<double> edge) { m_leadingDeadZoneRestEdge = edge; }
    const std::optional<double>& leadingDeadZoneRestEdge() const { return m_leadingDeadZoneRestEdge; }

    // Records a hover entry now; true when entries come fast (more than 2 in 0.14 s) or the pointer sweeps.
    bool noteHoverEntry();
    // The glow colour per icon id, written by the app cells.
    IconGlowTints& iconGlowTints() { return m_iconGlowTints; }
    // The hosts pushed aside by the row's growth; the frame loop applies its smoothed expansions to them.
    ElasticNudgeHosts& nudgeHosts() { return m_nudgeHosts; }
    ElasticNudgeHosts::Token registerNudgeHost(DockNode& host, DockPosition position, NudgeEdge edge) {
        return m_nudgeHosts.registerHost(host, position, edge);
    }

    // The icon that shows the hover look; a previous holder is cleared at once.
    void setVisualHover(const QString& id, std::function<void()> clear);
    // Forgets the holder without clearing it, when it is the id.
    void clearVisualHover(const QString& id);

private:
    friend class MagnificationPauses;
    friend class MagnificationPointerInput;

    void removeSlot(int index);
    void rebuildWideSlotIndices();
    void recomputeSlotSpans();
    void schedulePositionRecompute(bool needsSort);
    void applyDeferredPositionRecompute();
    const IconSlot* newestRegistration(const QString& id) const;

    platform::Platform& m_platform;
    DockMagnificationState m_state;
    std::vector<PauseReason> m_pauseReasons;
    double m_iconSize = 0;
    double m_maxScale = 1.0;
    double m_effectDistance = 0;
    bool m_enabled = false;
    DockPosition m_dockPosition = DockPosition::bottom;
    MagnificationStyle m_style = MagnificationStyle::scale;
    BounceMotion m_bounceMotion = BounceMotion::hop;
    bool m_hasBounceActivity = false;
    int m_nearestSlotIndex = -1;
    bool m_deferredPositionRecompute = false;
    bool m_pendingPositionNeedsSort = false;
    bool m_positionRecomputeScheduled = false;
    std::vector<IconSlot> m_slots;
    QHash<QString, int> m_slotIndex;
    std::vector<int> m_wideSlotIndices;
    // Usually one owner per id: a map, as a hash's first storage alone holds 48 slots.
    QHash<QString, std::map<QUuid, IconSlot>> m_slotOwners;
    quint64 m_nextGeneration = 0;
    double m_lastSlotChurnTime = 0;
    DockWorkItem m_positionRecomputeWork;
    QSet<QString> m_retiredSlotTombstones;
    QRectF m_viewportFrame;
    QRectF m_activeContentFrame;
    QRectF m_contentViewportFrame;
    QSet<SlotRegion> m_activeHoverRegions{SlotRegion::content, SlotRegion::leadingAccessory,
                                          SlotRegion::trailingAccessory};
    std::optional<AxisSpan> m_cachedContentSlotSpan;
    std::optional<AxisSpan> m_cachedLeadingAccessorySlotSpan;
    std::optional<AxisSpan> m_cachedTrailingAccessorySlotSpan;
    std::optional<AxisSpan> m_cachedMagnifyingSlotBounds;
    std::optional<double> m_contentEntryInsetOverride;
    bool m_mergedHoverSpansDirty = true;
    std::optional<double> m_leadingDeadZoneRestEdge;
    double m_smoothedCursorSpeed = 0;
    std::vector<double> m_recentHoverEntryTimes;
    std::optional<std::pair<QString, std::function<void()>>> m_visualHoverClear;
    double m_scrollOffset = 0;
    double m_contentCenteringInset = 0;
    double m_currentSpeed = 10;
    double m_lastRecalcPosition = -std::numeric_limits<double>::infinity();
    double m_lastEaseToRestTime = -1;
    IconGlowTints m_iconGlowTints;
    ElasticNudgeHosts m_nudgeHosts;
    // Last: they cancel their pending work before the rest goes.
    std::unique_ptr<MagnificationPauses> m_pauses;
    std::unique_ptr<MagnificationPointerInput> m_pointerInput;
};

inline size_t qHash(MagnificationCoordinator::SlotRegion region, size_t seed = 0) {
    return ::qHash(int(region), seed);
}

} // namespace quayline
