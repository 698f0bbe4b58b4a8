#pragma once

#include "dock/DockWorkItem.h"
#include "dock/cells/NudgeEdge.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/DockMagnificationState.h"
#include "dock/magnification/ElasticNudgeHosts.h"
#include "dock/magnification/HoverSpans.h"
#include "dock/magnification/IconGlowTints.h"
#include "dock/magnification/IconSlot.h"
#include "panelhost/MagnificationPopoverRegistry.h"
#include "settings/store/BounceMotion.h"
#include "settings/store/DockPosition.h"
#include "settings/store/MagnificationStyle.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTransform>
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

// A dock-background piece that follows the magnified icons, stretched along the dock axis with the row (the
// pieces at the row's ends are nudge hosts instead). It records the stretch and applies it to its layer; one
// without extent along the axis keeps only the record.
class ElasticHost {
public:
    virtual ~ElasticHost() = default;
    virtual void applyElasticStretch(double leading, double trailing, DockPosition dockPosition, bool animated) = 0;
};

// The magnification engine of one bar: the registry of icon slots (one per element that magnifies or must
// stay still under the pointer), the targets the pointer sets, the springs its screen's frame clock eases,
// the pause reasons, and the state its views observe. Positions are points along the dock axis in the icon
// row's coordinates. Main thread only.
class MagnificationCoordinator : public QObject, public MagnificationPopoverRegistry {
    Q_OBJECT
public:
    using SlotRegion = quayline::SlotRegion;
    using IconSlot = quayline::IconSlot;
    using AxisSpan = quayline::AxisSpan;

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
    // Whether the slot's view is drawn through a transform of its own now, which the bar's hit test maps the pointer
    // through as well.
    using HitWhereDrawnCallback = std::function<bool()>;

    struct SlotTransform {
        double scale = 1;
        double nudge = 0;
        bool operator==(const SlotTransform&) const = default;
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
    // What configure keeps of a stored scale and reach: anything else is clamped to these.
    static constexpr double smallestMaxScale = 1;
    static constexpr double largestMaxScale = 5;
    static constexpr double smallestEffectDistance = 10;
    static constexpr double largestEffectDistance = 5000;

    // Changes of a slot's position below this many points stay with its owner's registration.
    static constexpr double positionStep = 0.5;
    // Frame steps: the largest, and the first after a start.
    static constexpr double largestFrameStep = 1.0 / 30;
    static constexpr double firstFrameStep = 1.0 / 120;
    // Expansion and occlusion this small count as none.
    static constexpr double idleExpansion = 0.25;

    explicit MagnificationCoordinator(platform::Platform& platform, QObject* parent = nullptr);
    ~MagnificationCoordinator() override;

    DockMagnificationState& state() { return m_state; }
    const DockMagnificationState& state() const { return m_state; }

    // Takes the settings (a value that is not finite counts as its default, a scale or reach out of range is
    // clamped), resets the observed state (paused
    // again while a pause is held), re-sorts and sets the targets again.
    void configure(const Configuration& configuration);
    double iconSize() const { return m_iconSize; }
    double maxScale() const { return m_maxScale; }
    double effectDistance() const { return m_effectDistance; }
    bool isEnabled() const { return m_enabled; }
    DockPosition dockPosition() const { return m_dockPosition; }
    MagnificationStyle style() const { return m_style; }
    BounceMotion bounceMotion() const { return m_bounceMotion; }

    // The display whose frame clock drives the loop (DisplayInfo::name; empty: the main display's).
    void setScreen(const QString& displayName);
    const QString& configuredScreen() const { return m_configuredScreen; }
    // The bar's frame clock, which everything that moves on the bar shares.
    platform::FrameClock& frameClock() const;

    // Registry. The newest registration of an id is its active slot; keep the generation for unregistering.
    quint64 registerSlot(const QString& id, const QUuid& ownerID, double centerAxis, double halfWidth,
                         SlotRegion region, bool magnifies, bool anchorTracksTransform, UpdateCallback onUpdate,
                         BounceCallback onBounceUpdate, EaseToRestCallback onEaseToRest,
                         HitWhereDrawnCallback hitWhereDrawn = {});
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

    // Withdrawals while a batch is held are applied in one pass when the last batch ends: a bar that lets go of
    // thousands of cells at once pays one pass over the slots, not one per cell. Nothing is lost when the
    // coordinator goes first.
    class RemovalBatch {
    public:
        explicit RemovalBatch(MagnificationCoordinator* coordinator);
        ~RemovalBatch();
        RemovalBatch(const RemovalBatch&) = delete;
        RemovalBatch& operator=(const RemovalBatch&) = delete;

    private:
        QPointer<MagnificationCoordinator> m_coordinator;
    };
    // Entries written into the id-to-index table, counted so that a burst of changes shows its cost.
    quint64 slotIndexWrites() const { return m_slotIndexWrites; }

    void resortSlots();
    // Active slots by centre, ascending.
    const std::vector<IconSlot>& slots() const {
        const_cast<MagnificationCoordinator*>(this)->settleRemovals();
        return m_slots;
    }
    std::optional<int> indexOfSlot(const QString& id) const;
    int nearestSlotIndex() const { return m_nearestSlotIndex; }
    const std::vector<int>& wideSlotIndices() const { return m_wideSlotIndices; }
    const std::optional<AxisSpan>& contentSlotSpan() const { return m_cachedContentSlotSpan; }
    const std::optional<AxisSpan>& leadingAccessorySlotSpan() const { return m_cachedLeadingAccessorySlotSpan; }
    const std::optional<AxisSpan>& trailingAccessorySlotSpan() const { return m_cachedTrailingAccessorySlotSpan; }
    const std::optional<AxisSpan>& magnifyingSlotBounds() const { return m_cachedMagnifyingSlotBounds; }
    HoverSpans& hoverSpans() { return m_hoverSpans; }

    // Targets. The pointer is at x along the dock axis (row coordinates, logical pixels).
    void updatePointerPosition(double x);
    // Every slot's target from the published pointer position; eases to rest without one.
    void recalculateTargets();
    void setSpringTarget(int index, double scale, double nudge, double tilt);
    void clearNearestSlot();
    // Where the views take a point under the magnified nearest icon (the tracker's coordinates), for hit-testing: on
    // the unmagnified layout, or, for a view the bar hits where it is drawn, the point itself.
    std::optional<QPointF> unmagnifiedPoint(QPointF point, const QRectF& rect) const;
    double smoothedCursorSpeed() const { return m_smoothedCursorSpeed; }

    // The frame loop on the screen's frame clock, running only while something moves.
    void startDisplayLink();
    void stopDisplayLink();
    bool isDisplayLinkRunning() const { return m_displayLink.isRunning(); }
    // One frame: targets again when slots moved, the springs, the style, the cursor check.
    void stepFrame();
    double currentSpeed() const { return m_currentSpeed; }
    void setCurrentSpeed(double speed) { m_currentSpeed = speed; }
    void forgetRecalcPosition();
    // Every running spring and every slot off rest heads back to rest, and the frames take it from there; a
    // running hop ends on its own.
    void springBackToRest();
    double lastEaseToRestTime() const { return m_lastEaseToRestTime; }
    bool hasBounceActivity() const { return m_hasBounceActivity; }
    double smoothedLeadingExpansion() const { return m_smoothedLeadingExpansion; }
    double smoothedTrailingExpansion() const { return m_smoothedTrailingExpansion; }
    double smoothedLeadingInnerOcclusion() const { return m_smoothedLeadingInnerOcclusion; }
    double smoothedTrailingInnerOcclusion() const { return m_smoothedTrailingInnerOcclusion; }
    // Half the displayed extent of a slot along the axis: its tilt's projection, its scale, the wave's turn.
    double displayedHalfExtent(const IconSlot& slot) const;

    // Hands values to one slot outside the frame loop and publishes the nearest state.
    void deliverSlotUpdate(const QString& id, double scale, double nudge, double tilt, bool isNearest);
    void deliverBounce(const QString& id, double offset, double rotation);
    // Every displaced slot snaps back to rest and is told so; the observed ease session advances. Inside a frame
    // it waits for the frame's end.
    void easeToRest();
    // The nearest slot's values to the state, past their steps only.
    void publishNearestState();
    // After a frame that delivered values and after an ease to rest (the panel host follows the icons).
    void setOnTransformsAdvanced(std::function<void()> callback) override {
        m_onTransformsAdvanced = std::move(callback);
    }
    bool hasOnTransformsAdvanced() const { return bool(m_onTransformsAdvanced); }
    // Whether some slot is visibly magnified changed (the mouse tracker's hit rectangle follows).
    void setOnMagnificationActiveChanged(std::function<void(bool)> callback) {
        m_onMagnificationActiveChanged = std::move(callback);
    }

    // Background hosts that stretch with the expansion; the returned action removes the host again and does
    // nothing once the coordinator is gone. A host registered twice is kept once.
    std::function<void()> registerStretchHost(ElasticHost& host, DockPosition dockPosition);
    std::size_t stretchHostCount() const { return m_stretchHosts.size(); }
    void applyStretch(bool animated, double leading, double trailing);
    // The nudge hosts (nudgeHosts()) follow the growth at their end of the row.
    void applyNudge(double leading, double trailing) { m_nudgeHosts.apply(leading, trailing); }

    // Styles (wave, hop and breathe).
    void startHop(int index);
    void resetSlotBounce(int index);
    void advanceWave();
    void advanceBounce();
    void advanceBreathe();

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
    QRectF magnifiedAnchorFrame(const QString& slotID, const QRectF& rect) const override;
    bool hasFrozenLivePopovers() const override;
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
    // A position the dock read from the cursor: no motion of the pointer's own.
    void handleCursorRead(bool probeOnly, QPointF point);
    void scheduleMouseExit();
    // Every scroll step of the icon row: paused until `seconds` after the last one.
    void pauseForScroll(double seconds);
    void setScrollEndedPinnedToEdge(bool pinned);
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
    bool mergedHoverSpansDirty() const { return m_hoverSpans.isDirty(); }
    void setMergedHoverSpansDirty(bool dirty) {
        if (dirty) m_hoverSpans.invalidate();
    }
    void setLeadingDeadZoneRestEdge(std::optional<double> edge) { m_leadingDeadZoneRestEdge = edge; }
    const std::optional<double>& leadingDeadZoneRestEdge() const { return m_leadingDeadZoneRestEdge; }
    void setScrollOffset(double offset) { m_scrollOffset = offset; }
    double scrollOffset() const { return m_scrollOffset; }
    void setContentCenteringInset(double inset) { m_contentCenteringInset = inset; }
    double contentCenteringInset() const { return m_contentCenteringInset; }

    // Records a hover entry now; true when entries come fast (more than 2 in 0.14 s) or the pointer sweeps.
    bool noteHoverEntry();
    // The glow colour per icon id, written by the app cells.
    IconGlowTints& iconGlowTints() { return m_iconGlowTints; }
    // The hosts pushed aside by the row's growth; the frame loop applies its smoothed expansions to them.
    ElasticNudgeHosts& nudgeHosts() { return m_nudgeHosts; }
    ElasticNudgeHosts::Token registerNudgeHost(DockNode& host, DockPosition position, NudgeEdge edge) {
        return m_nudgeHosts.registerHost(host, position, edge);
    }

    // Points per second; the pointer tracking measures it, tests set it.
    void setSmoothedCursorSpeed(double speed) { m_smoothedCursorSpeed = speed; }
    // The icon that shows the hover look; a previous holder is cleared at once.
    void setVisualHover(const QString& id, std::function<void()> clear);
    // Forgets the holder without clearing it, when it is the id.
    void clearVisualHover(const QString& id);

Q_SIGNALS:
    // At most once a frame, after a frame or an ease to rest that moved, grew or bounced some icon: what
    // follows the icons as shown (the window's bounding shape without compositing) reads them again.
    void displayedIconsChanged();

private:
    friend class MagnificationPauses;
    friend class MagnificationPointerInput;

    struct HostEntry {
        ElasticHost* host = nullptr;
        DockPosition dockPosition = DockPosition::bottom;
    };

    void removeSlot(int index);
    // Takes the slots withdrawn inside a batch out of the registry.
    void settleRemovals();
    void indexSlot(const QString& id, int index);
    void rebuildWideSlotIndices();
    void recomputeSlotSpans();
    void widenCachedSpans(const IconSlot& slot);
    bool expansionsAtZero() const;
    void rebuildActiveSprings();
    void schedulePositionRecompute(bool needsSort);
    void applyDeferredPositionRecompute();
    void refreshAfterSlotChange();
    void refreshAfterRetireOrRevive();
    void endStructuralSlide();
    const IconSlot* newestRegistration(const QString& id) const;
    void sampleCursorSpeed(double x);
    // One hop or breathe frame: its time, the full height, and the envelope's rise and decay factors.
    struct HopStep {
        double time;
        double height;
        double rise;
        double decay;
    };
    HopStep hopStep(double riseRate, double decayRate);
    // Stores the values as delivered and calls the slot's update; false when the call changed the slots.
    bool deliver(int index, double scale, double nudge, double tilt);
    // True when some slot was handed new values.
    bool advanceSprings();
    void advanceElasticMetrics(bool publish, double dt);
    bool isIdle() const;

    platform::Platform& m_platform;
    DockMagnificationState m_state;
    HoverSpans m_hoverSpans{*this};
    std::vector<PauseReason> m_pauseReasons;
    double m_lastRecalcPosition = -std::numeric_limits<double>::infinity();
    double m_iconSize = 0;
    double m_maxScale = 1.0;
    double m_effectDistance = 0;
    bool m_enabled = false;
    DockPosition m_dockPosition = DockPosition::bottom;
    int m_nearestSlotIndex = -1;
    bool m_positionsDirty = false;
    bool m_deferredPositionRecompute = false;
    bool m_pendingPositionNeedsSort = false;
    bool m_positionRecomputeScheduled = false;
    MagnificationStyle m_style = MagnificationStyle::scale;
    BounceMotion m_bounceMotion = BounceMotion::hop;
    double m_bounceStartTime = 0;
    double m_lastBounceFrameTime = 0;
    bool m_hasBounceActivity = false;
    QString m_configuredScreen;
    std::vector<IconSlot> m_slots;
    QHash<QString, int> m_slotIndex;
    quint64 m_slotIndexWrites = 0;
    int m_removalBatchDepth = 0;
    bool m_hasWithdrawnSlots = false;
    std::vector<int> m_wideSlotIndices;
    // Usually one owner per id: a map, as a hash's first storage alone holds 48 slots.
    QHash<QString, std::map<QUuid, IconSlot>> m_slotOwners;
    // The slots whose spring runs, in the order the springs started; a slot's hasSpring says it is listed.
    std::vector<int> m_activeSpringIndices;
    bool m_isAdvancingSprings = false;
    bool m_isSteppingFrame = false;
    bool m_easedInFrame = false;
    bool m_pendingEaseToRest = false;
    std::function<void()> m_onTransformsAdvanced;
    std::function<void(bool)> m_onMagnificationActiveChanged;
    quint64 m_nextGeneration = 0;
    // Counts re-sorts and removals, so a delivery can tell that its callback changed the slots.
    quint64 m_slotsVersion = 0;
    std::vector<HostEntry> m_stretchHosts;
    double m_currentSpeed = MagnificationSpring::topSpeed;
    int m_entryWarmupFrames = 0;
    DockFrameTicker m_displayLink;
    double m_lastFrameTime = 0;
    double m_lastSlotChurnTime = 0;
    double m_smoothedLeadingExpansion = 0;
    double m_smoothedTrailingExpansion = 0;
    double m_smoothedLeadingInnerOcclusion = 0;
    double m_smoothedTrailingInnerOcclusion = 0;
    DockWorkItem m_positionRecomputeWork;
    QSet<QString> m_retiredSlotTombstones;
    double m_lastEaseToRestTime = -1;
    std::vector<double> m_scratchScales;
    std::vector<double> m_scratchTilts;
    struct Grower {
        double center = 0;
        double halfGrowth = 0;
    };
    std::vector<Grower> m_scratchGrowers;
    QRectF m_viewportFrame;
    QRectF m_activeContentFrame;
    QRectF m_contentViewportFrame;
    QSet<SlotRegion> m_activeHoverRegions{SlotRegion::content, SlotRegion::leadingAccessory,
                                          SlotRegion::trailingAccessory};
    std::optional<AxisSpan> m_cachedContentSlotSpan;
    std::optional<AxisSpan> m_cachedLeadingAccessorySlotSpan;
    std::optional<AxisSpan> m_cachedTrailingAccessorySlotSpan;
    std::optional<AxisSpan> m_cachedMagnifyingSlotBounds;
    double m_scrollOffset = 0;
    std::optional<double> m_contentEntryInsetOverride;
    double m_contentCenteringInset = 0;
    std::optional<double> m_leadingDeadZoneRestEdge;
    std::optional<std::pair<double, double>> m_lastSweepSample; // position, time
    double m_smoothedCursorSpeed = 0;
    std::vector<double> m_recentHoverEntryTimes;
    std::optional<std::pair<QString, std::function<void()>>> m_visualHoverClear;
    IconGlowTints m_iconGlowTints;
    ElasticNudgeHosts m_nudgeHosts;
    // Last: they cancel their pending work before the rest goes.
    std::unique_ptr<MagnificationPauses> m_pauses;
    std::unique_ptr<MagnificationPointerInput> m_pointerInput;
};

} // namespace quayline
