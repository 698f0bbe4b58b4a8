#pragma once

#include "core/ProcessStats.h"
#include "dock/cells/DockLiveWindowPreviewSource.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class AppStateIconView;
class DockNavController;
class PanelCoordinator;

// The app cell's window preview panel: fetched on a long press or a preview action, or when keyboard
// navigation asks for the focused icon's panel; the app's processor and memory use sampled beside it; the
// content source with the callbacks through which the panel reports changes, a chosen window and its end.
// An app without windows gets no panel: the cell's label says "No Windows" instead. Main thread.
class AppIconPreviewRequest {
public:
    AppIconPreviewRequest(platform::Platform& platform, AppStateIconView& cell);
    ~AppIconPreviewRequest();
    AppIconPreviewRequest(const AppIconPreviewRequest&) = delete;
    AppIconPreviewRequest& operator=(const AppIconPreviewRequest&) = delete;

    // Whether the pointer rests on the cell (the hover session's flag); the keep-open predicate reads it.
    void setHoverSource(std::function<bool()> hovered) { m_hovered = std::move(hovered); }
    // Follows the navigation controller of the cell's inputs (its request and selection).
    void watchNavigation();

    void requestPreviewPanel();
    void keyboardPreviewRequestChanged(std::optional<int> oldRequest, std::optional<int> newRequest);
    void selectedWindowIndexChanged(int index);
    std::shared_ptr<ProcessStats::Sampling> startProcessStatsTask(ProcessStats::Done done);
    DockLiveWindowPreviewSource previewSource(const platform::DisplayInfo& screen, std::optional<ProcessStats> stats);
    bool previewsChanged(const QList<WindowPreview>& previews, bool reshow);
    void previewWindowSelected(qint64 id);
    bool panelShouldStayOpen() const;
    void previewPanelDismissed();
    void showPanel(std::optional<ProcessStats> stats);

    bool isActionsPanelShown() const;
    bool isPreviewPanelShown() const;
    QString iconID() const;

    const std::optional<QList<WindowPreview>>& windowPreviews() const { return m_windowPreviews; }
    const std::optional<ProcessStats>& windowPreviewProcessStats() const { return m_processStats; }
    void clearProcessStats() { m_processStats.reset(); }
    bool noWindowsTooltip() const;
    void setNoWindowsTooltip(bool on);
    // Drops every fetch under way (the cell goes away or its hover session ends with it).
    void cancelFetches();

private:
    struct Fetch;
    PanelCoordinator* panels() const;
    // `done` runs on the main thread while the cell lives.
    void fetchPreviews(std::function<void(QList<WindowPreview>)> done);
    void fetchAndShowPreviews(std::shared_ptr<Fetch> fetch);
    void showFetchedPreviews(std::shared_ptr<Fetch> fetch, std::chrono::nanoseconds start,
                             const QList<WindowPreview>& previews);
    void fetchPreviewsForKeyboard(std::shared_ptr<Fetch> fetch);
    void showPreviewsForKeyboard(std::shared_ptr<Fetch> fetch, const QList<WindowPreview>& previews);
    void prefetchCaptures(const QList<WindowPreview>& previews);
    bool isKeyboardRequestOurs() const;
    std::shared_ptr<Fetch> beginFetch();
    void startStats(const std::shared_ptr<Fetch>& fetch);
    void onMain(std::function<void()> work);

    platform::Platform& m_platform;
    AppStateIconView& m_cell;
    std::function<bool()> m_hovered;
    std::optional<QList<WindowPreview>> m_windowPreviews;
    std::optional<ProcessStats> m_processStats;
    bool m_navigationOwnsPanel = false;
    std::optional<int> m_lastPopoverRequest;
    std::shared_ptr<Fetch> m_fetch;
    QPointer<DockNavController> m_watchedNavigation;
    QObject m_navigationConnections;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace quayline
