#pragma once

#include "dock/bar/KeyboardInputRouter.h"
#include "paneforge/dock/AppSwitcherObserver.h"
#include "platform/Displays.h"
#include "platform/KeyTap.h"
#include "platform/RunningApp.h"
#include "platform/Scheduler.h"
#include "services/window/WindowPreview.h"
#include "settings/store/PreviewAction.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class PanelCoordinator;
class QuaylineService;
class ReridePanelState;

// Window previews that ride along with the system's Command-Tab switcher: while it is up, the highlighted app's
// windows float above its icon, the cycle key and the pointer choose one, and closing the switcher focuses it.
// Built by the service container, started when the application is initialized and stopped at quit. Main thread;
// every closure handed out holds the controller weakly.
class RerideController : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 tabKeyCode = 48;
    static constexpr quint32 escapeKeyCode = 53;
    static constexpr int initialCaptureCount = 8;
    static constexpr std::chrono::milliseconds captureFlushDelay{50};
    static constexpr double panelGap = 56;
    static constexpr double screenMargin = 12;
    static constexpr auto panelID = "reride";

    RerideController(platform::Platform& platform, QuaylineService& quaylineService,
                     KeyboardInputRouter& keyboardInputRouter);
    ~RerideController() override;

    // Logs "[Reride] start", applies `enableReride` to the probe and subscribes to the switcher's events, once.
    void start();
    // Drops the probe and the subscription and ends the session at once.
    void stop();
    // Ends the current session; the panel's and its host's dismissal.
    void dismiss(bool teardown);
    // Registers or drops the Command-Tab probe.
    void setCommandTabProbe(bool enabled);

    // The switcher's events, as the subscription hands them over on the main thread.
    void handleSwitcherEvent(const paneforge::AppSwitcherEvent& event);
    // The session key handler: Escape cancels, then the cycle key, then the action keys.
    bool handleSessionKey(const platform::KeyTapEvent& event);
    bool handleCycleKey(const platform::KeyTapEvent& event);
    bool handleActionKey(const platform::KeyTapEvent& event);
    // The probe's answer is always "not consumed": the system switcher keeps its keys.
    bool commandTabProbe(const platform::KeyTapEvent& event);

    // The panel's callbacks.
    void focusViaClick(qint64 windowId);
    void hoverWindow(qint64 windowId);
    void requestCardCapture(qint64 windowId);
    void receiveCapturedImage(std::uint32_t windowId, const QImage& image);
    // The panel's lower left corner in screen coordinates (bottom-left origin) for its size: 56 points above the
    // highlighted icon, below it when there is no room, kept 12 points inside the visible frame.
    QPointF panelOrigin(const platform::DisplayInfo& screen, const QSizeF& size) const {
        return panelOrigin(m_currentAnchorRect, screen.visibleFrame, size);
    }
    static QPointF panelOrigin(const QRectF& anchor, const QRectF& visibleFrame, const QSizeF& size);

    // When the system switcher closes: focus the chosen window, or bring back a minimized one.
    void confirmIteration();
    void restoreMinimized();

    // The session, for the panel and for tests.
    ReridePanelState& panelState() const { return *m_panelState; }
    bool isSubscribed() const { return bool(m_eventCancellable); }
    bool hasCommandTabProbe() const { return bool(m_cmdTabProbeRegistration); }
    bool hasSessionKeyHandler() const { return bool(m_keyboardRegistration); }
    bool isShowing() const { return m_isShowing; }
    bool isFetching() const { return bool(m_presentationTask); }
    bool hasPendingStatePurge() const { return m_pendingStatePurge.has_value(); }
    quint64 generation() const { return m_generation; }
    const QRectF& currentAnchorRect() const { return m_currentAnchorRect; }
    std::int32_t currentAppPID() const { return m_currentAppPID; }
    std::int32_t highlightedAppPID() const { return m_highlightedAppPID; }
    const QList<qint64>& sessionWindowIDs() const { return m_sessionWindowIDs; }
    int selectedIndex() const { return m_selectedIndex; }
    bool didIterate() const { return m_didIterate; }
    bool cancelled() const { return m_cancelled; }
    int pendingCapturedImageCount() const { return int(m_pendingCapturedImages.size()); }

private:
    struct Task {
        bool cancelled = false;
        std::optional<platform::Scheduler::Token> token;
    };

    void handleSelection(const paneforge::AppSwitcherSelection& selection);
    std::optional<platform::RunningApp> resolveApplication(const paneforge::AppSwitcherSelection& selection) const;
    void fetchAndPresent(const platform::RunningApp& app, quint64 generation, const platform::DisplayInfo& screen,
                         const QRectF& anchor);
    void presentResult(const std::shared_ptr<Task>& task, QList<WindowPreview> previews,
                       const platform::RunningApp& app, quint64 generation, const platform::DisplayInfo& screen,
                       const QRectF& anchor);
    void present(const QList<WindowPreview>& previews, const platform::RunningApp& app,
                 const platform::DisplayInfo& screen, const QRectF& anchor);
    void showPanel(const platform::RunningApp& app, const platform::DisplayInfo& screen, const QRectF& anchor);
    void moveShownPanel(const QRectF& anchor);
    void requestCaptures(const QList<qint64>& windowIds);
    void flushCapturedImages();
    void cancelFlush();
    void purgePanelState();
    void performAction(PreviewAction action, qint64 windowId);
    void removeWindowFromSession(qint64 windowId);
    void focusWindow(qint64 windowId);
    void cancelTask(std::shared_ptr<Task>& task);
    PanelCoordinator* panels() const;
    double globalSpeed() const;

    platform::Platform& m_platform;
    QuaylineService& m_quaylineService;
    KeyboardInputRouter& m_keyboardInputRouter;
    std::unique_ptr<ReridePanelState> m_panelState;
    std::optional<QMetaObject::Connection> m_eventCancellable;
    std::unique_ptr<KeyboardInputRouter::Registration> m_keyboardRegistration;
    std::unique_ptr<KeyboardInputRouter::Registration> m_cmdTabProbeRegistration;
    std::shared_ptr<Task> m_presentationTask;
    std::optional<platform::Scheduler::Token> m_pendingStatePurge;
    quint64 m_generation = 0;
    QHash<qint64, QImage> m_pendingCapturedImages;
    std::shared_ptr<Task> m_captureFlushTask;
    bool m_isShowing = false;
    QRectF m_currentAnchorRect;
    std::int32_t m_currentAppPID = 0;
    std::int32_t m_highlightedAppPID = 0;
    QList<qint64> m_sessionWindowIDs;
    int m_selectedIndex = 0;
    bool m_didIterate = false;
    bool m_cancelled = false;
};

} // namespace quayline
