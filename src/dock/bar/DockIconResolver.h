#pragma once

#include "dock/bar/DockIconResolutionInputs.h"
#include "dock/bar/DockIconResolutionSources.h"
#include "dock/bar/DockResolvedIcons.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class MagnificationCoordinator;

// How the bar asked for a resolution.
struct DockIconResolveFlags {
    bool animated = false;                 // commit inside the spring whatever changed
    bool skipIfUnchanged = false;          // leave everything alone when the five results are the stored ones
    bool animateStructuralChanges = false; // commit inside the spring when cells appear, go, move or resize
    // The speed setting to scale the spring by; none: read it now.
    std::optional<double> globalAnimationSpeed;
};

// What the bar does with a resolution, in this order: begin the structural slide when asked, retire and keep
// the magnification slots, then write the five lists (the order of DockResolvedIcons) directly or inside a
// spring of `springResponse` seconds (damping fraction 1), and run its completion once the writes are done
// (for a spring: when it completes). A skipped resolution changes nothing and runs the completion at once.
struct DockIconResolution {
    enum class Commit { skipped, direct, animated };

    Commit commit = Commit::skipped;
    DockResolvedIcons icons; // the new lists; for a skipped resolution, equal to the stored ones
    bool isStructural = false;
    // MagnificationCoordinator::beginStructuralSlide(DockIconResolver::structuralSlideDuration).
    bool beginsStructuralSlide = false;
    std::optional<double> springResponse; // animated only

    // The slide, then the slots of the cells of `stored` (the lists shown until now) that went, retired, and the
    // retired ones shown again, kept; nothing for a skipped resolution.
    void applyToMagnification(MagnificationCoordinator& coordinator, const DockResolvedIcons& stored) const;
};

// Turns a bar's pinned items, the running apps, their windows, the app-less minimized windows and the
// Handoff offer into the bar's five cell lists. Paints nothing and keeps no state: the bar holds the stored
// lists and hands them in. Main thread (the window package's values and the app icons are read there).
class DockIconResolver {
public:
    static constexpr double structuralSlideDuration = 0.45; // seconds
    static constexpr double commitSpringResponse = 0.3;     // seconds, damping fraction 1, blend 0
    static inline const QString dockEndTrashStackId = QStringLiteral("default-trash");

    explicit DockIconResolver(const platform::Platform& platform);

    // The whole resolution. Writes the inputs and the configuration into the two boxes first, when given,
    // skipped or not.
    DockIconResolution resolve(const DockIconResolutionInputs& inputs, const DockConfiguration& dockConfig,
                               const DockIconResolutionSources& sources, const DockResolvedIcons& stored,
                               const DockIconResolveFlags& flags,
                               DockIconResolutionInputsBox* lastRefreshedInputs = nullptr,
                               DockConfigurationBox* lastRefreshedConfig = nullptr) const;
    // The five lists alone.
    DockResolvedIcons resolveIcons(const DockIconResolutionInputs& inputs, const std::vector<DockItem>& pinnedItems,
                                   const DockIconResolutionSources& sources) const;
    // The same, with the pinned cells already placed (DockPinnedItemPlacement) from these inputs and sources.
    DockResolvedIcons resolveIcons(const DockIconResolutionInputs& inputs, const std::vector<DockItem>& pinnedItems,
                                   const DockIconResolutionSources& sources,
                                   std::vector<DockIconModel> placedPinnedIcons) const;
    // What the bar does with fresh lists, against the stored ones.
    static DockIconResolution resolution(DockResolvedIcons fresh, const DockResolvedIcons& stored,
                                         const DockIconResolveFlags& flags);

    // The steps, each a function of its arguments.
    std::vector<DockIconModel> placePinnedItems(const std::vector<DockItem>& pinnedItems,
                                                const DockIconResolutionInputs& inputs,
                                                const DockIconResolutionSources& sources) const;
    QList<DockAppState> collectRunningAppModels(const std::vector<DockItem>& pinnedItems,
                                                const DockIconResolutionInputs& inputs,
                                                const DockIconResolutionSources& sources) const;
    static QSet<pid_t> representedProcessIDs(const std::vector<DockIconModel>& pinnedCells,
                                             const QList<DockAppState>& runningCells);
    QList<OrphanedWindowState> collectMinimizedWindowModels(const DockIconResolutionInputs& inputs,
                                                            const DockIconResolutionSources& sources,
                                                            const QSet<pid_t>& representedProcessIDs) const;
    std::optional<HandoffActivity> currentHandoffActivity(const DockIconResolutionSources& sources) const;
    static std::optional<WidgetStackConfig> dockEndTrash(const DockIconResolutionSources& sources);

    // Cells appear, go, move or change width.
    static bool isStructuralChange(const DockResolvedIcons& stored, const DockResolvedIcons& fresh);
    // Of the slots the coordinator holds: those of cells that are gone (in the order to retire them) and the
    // retired ones that `fresh` shows again. Only registered slots (the cells on screen) are looked at.
    static std::pair<QStringList, QSet<QString>> staleMagnificationSlots(const DockResolvedIcons& stored,
                                                                         const DockResolvedIcons& fresh,
                                                                         const MagnificationCoordinator& coordinator);

    // Magnification slot identifiers of the bar's cells, as the cells register them.
    static QString pinnedSlotIdentifier(const DockIconModel& cell, qsizetype pinnedIndex);
    static QString runningSlotIdentifier(const DockAppState& state);
    static QString orphanWindowSlotIdentifier(const OrphanedWindowState& window) { return window.id; }
    static QString handoffSlotIdentifier() { return QStringLiteral("handoff-tile"); }

    // An app's windows in cell order: by creation time, then by window number.
    static QList<paneforge::CapturedWindow> windowsInCellOrder(QList<paneforge::CapturedWindow> windows);

private:
    const platform::Platform& m_platform;
};

// placePinnedItems a run of items at a time, so that a long list can be placed across turns of the event loop.
// Reads its arguments by reference: they outlive it.
class DockPinnedItemPlacement {
public:
    DockPinnedItemPlacement(const platform::Platform& platform, const std::vector<DockItem>& pinnedItems,
                            const DockIconResolutionInputs& inputs, const DockIconResolutionSources& sources);

    // Places items until all are placed or the deadline has passed; true once all are.
    bool placeUntil(std::chrono::steady_clock::time_point deadline);
    bool placeAll() { return placeUntil(std::chrono::steady_clock::time_point::max()); }
    bool isDone() const { return m_next >= m_items.size(); }
    std::vector<DockIconModel> takeCells() { return std::move(m_cells); }

private:
    void place(const DockItem& item);
    void appendCell(DockIconModel cell);

    const platform::Platform& m_platform;
    const std::vector<DockItem>& m_items;
    const DockIconResolutionInputs& m_inputs;
    const DockIconResolutionSources& m_sources;
    QList<platform::RunningApp> m_settled;
    QHash<QString, platform::RunningApp> m_matches;
    std::size_t m_next = 0;
    std::vector<DockIconModel> m_cells;
    QSet<QString> m_placed;
};

} // namespace quayline
