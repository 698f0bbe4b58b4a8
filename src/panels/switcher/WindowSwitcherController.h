#pragma once

#include "dock/bar/InitializerShortcutDefinition.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "model/WindowPreviewKeyboardConfig.h"
#include "panels/previews/PreviewPanelRowLayoutItem.h"
#include "panels/switcher/WindowSwitcherPanelState.h"
#include "platform/Displays.h"
#include "platform/KeyTap.h"
#include "platform/RunningApp.h"
#include "platform/Scheduler.h"
#include "services/window/WindowPreview.h"
#include "settings/store/PreviewAction.h"
#include "settings/store/WindowCycleActivationMode.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

namespace platform {
class GlobalMouseDownMonitor;
class Platform;
} // namespace platform

namespace quayline {

class QuaylineService;
class SettingsObservation;
class WindowSwitcherSearchPanel;

// The keyboard window switcher. A session begins on the switcher shortcut, fetches the windows of all running
// apps (or of the frontmost one), selects one and shows them as cards in the panel "window-switcher"; further
// presses cycle, and releasing the shortcut's modifiers (or the confirm key) focuses the selected window. All
// asynchronous work carries the session generation it began with and is dropped when that changed. While a
// session runs it holds the whole keyboard. Built by the service container; main thread only.
class WindowSwitcherController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<qint64> sessionWindowIDs READ sessionWindowIDs NOTIFY sessionWindowIDsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(bool searchHoldsSession READ searchHoldsSession NOTIFY searchHoldsSessionChanged)
public:
    using PreviewsDone = std::function<void(QList<WindowPreview>)>;
    // An asynchronous source of a session list: calls `done` once, later.
    using PreviewProvider = std::function<void(PreviewsDone done)>;
    using Rows = PreviewPanelRows;

    static constexpr auto fastTapDelay = std::chrono::milliseconds(100);
    static constexpr auto refreshDelay = std::chrono::milliseconds(180);
    static constexpr auto captureFlushDelay = std::chrono::milliseconds(50);
    static constexpr int initialCaptureCount = 12;
    static inline const QString panelID = QStringLiteral("window-switcher");

    WindowSwitcherController(platform::Platform& platform, QuaylineService& quaylineService,
                             KeyboardInputRouter& keyboardInputRouter);
    ~WindowSwitcherController() override;

    // Session (begin, fetch, commit, finish).
    void start();
    void stop();
    bool isRegistered() const;
    void begin(bool reverse, bool restrictToCurrentApp, InitializerShortcutDefinition definition);
    int resetForNewSession();
    std::optional<qint64> selectedWindowID() const;
    void commitSelection();
    void commitOnModifierRelease();
    void selectAndCommit(qint64 windowID);
    // Safe at any time, also with no session and from within the panel's own dismissal.
    void finish(bool teardown);
    void showPanel(QList<WindowPreview> previews, std::optional<platform::DisplayInfo> screen);
    QList<WindowPreview> searchFilteredPreviews() const;
    void syncSessionList(bool resetSelection);
    void resetMouseSelection(std::optional<QPointF> point);
    void hoverSelect(qint64 windowID);
    void requestCardCapture(qint64 windowID);
    void requestInitialCaptures();

    // Input.
    bool handleKeyEvent(const platform::KeyTapEvent& event);
    std::optional<InitializerShortcutDefinition> matchInitializerShortcut(const platform::KeyTapEvent& event) const;
    static bool initializerModifiersHeld(quint64 flags, InitializerShortcutDefinition definition);
    bool handleActiveKeyDown(const platform::KeyTapEvent& event);
    bool backKeyModifierPressed(const platform::KeyTapEvent& event);
    bool isSearchHoldingSession() const;
    void notePendingModifierRelease();
    void installOutsideClickMonitor();
    void handleOutsideClick();
    // [altTabWindowSwitcher] alone while `windowSwitcherLimitToFrontmostApp` is on.
    static QList<InitializerShortcutDefinition> switcherShortcutDefinitions();
    // The chords of the switcher shortcuts (each also with Shift), which the desktop must let us take.
    static QList<platform::KeyChord> switcherChords();

    // List changes and scripted sessions.
    void windowDidDisappear(qint64 windowID);
    void removeCardsAfterAction(PreviewAction action, qint64 windowID);
    void refreshAfterWindowAction();
    QList<WindowPreview> dropSuppressedPreviews(const QList<WindowPreview>& previews) const;
    void publishPanelPreviews(QList<WindowPreview> previews);
    void markPreviewsRemoving(const QSet<QString>& ids);
    void beginScriptSession(PreviewProvider provider);
    PreviewProvider scriptSwitcherPreviews(bool restrictToCurrentApp);
    PreviewProvider scriptAppPreviews(const platform::RunningApp& app);
    void presentScriptSession(QList<WindowPreview> list);

    // Search (a field beside the panel narrows the list).
    const QString& searchQuery() const { return m_searchQuery; }
    // The search field has the keyboard: releasing the shortcut's modifiers does not commit.
    bool searchHoldsSession() const { return m_searchHoldsSession; }
    // Null until first used; kept, hidden between sessions, until `stop`.
    WindowSwitcherSearchPanel* searchPanel() const { return m_searchPanel.get(); }
    WindowSwitcherSearchPanel* searchPanelForSession();
    void showSearchPanelWithSwitcher();
    void focusSearch();
    void resignSearchFocus();
    void closeSearchPanelIfDisabled();
    // Keys while the user types in the field; false leaves the key to the field as typing.
    bool handleSearchFieldKey(const platform::KeyTapEvent& event, std::uint16_t cycleKey);
    // Keys while the field is not being edited: Delete shortens a query, Escape empties it.
    bool handleSearchEditingKey(const platform::KeyTapEvent& event);
    void setSearchQuery(const QString& text);
    bool isSearchFieldBeingEdited() const;

    // Panel and selection movement.
    platform::DisplayInfo screenForSwitcher(const QList<WindowPreview>& previews) const;
    // Bottom-left origin of a panel of that size on the screen.
    static QPointF switcherPanelOrigin(const platform::DisplayInfo& screen, double width, double height);
    static std::optional<qint64> focusedWindowId(const QList<WindowPreview>& previews);
    static int initialSelectionIndex(bool startsBackward, const QList<qint64>& windowIDs,
                                     std::optional<qint64> focusedWindowID);
    void cycleForward();
    void cycleBackward();
    void moveSelectionVertically(int step);
    bool acceptMouseHoverSelection();
    void enqueueCapturedImage(qint64 windowID, const QImage& image);
    void flushPendingCapturedImages();

    // State.
    const QList<qint64>& sessionWindowIDs() const { return m_sessionWindowIDs; }
    int selectedIndex() const { return m_selectedIndex; }
    bool isActive() const { return m_isActive; }
    bool isPending() const;
    std::optional<qint64> focusedWindowID() const { return m_focusedWindowID; }
    bool mouseSelectionHasMoved() const { return m_mouseSelectionHasMoved; }
    WindowSwitcherPanelState& panelState() { return m_panelState; }
    const QList<WindowPreview>& currentPreviews() const { return m_currentPreviews; }
    int sessionGeneration() const { return m_sessionGeneration; }
    bool shouldActivateWhenReady() const { return m_shouldActivateWhenReady; }
    WindowCycleActivationMode sessionActivationMode() const { return m_sessionActivationMode; }
    bool sessionRestrictsToCurrentApp() const { return m_sessionRestrictsToCurrentApp; }
    const QSet<QString>& suppressedPreviewIds() const { return m_suppressedPreviewIds; }
    const QSet<QString>& suppressedWindowlessBundleIds() const { return m_suppressedWindowlessBundleIds; }
    const Rows& panelRowLayout() const { return m_panelRowLayout; }
    void setPanelRowLayout(Rows rows) { m_panelRowLayout = std::move(rows); }
    bool hasOutsideClickMonitor() const { return bool(m_lifecycle.outsideClickMonitor); }
    int pendingCapturedImageCount() const { return int(m_pendingCapturedImages.size()); }
    // Whether a shortcut of the switcher is held by another client (logged once); the shortcuts page reads it.
    bool isShortcutInUse(InitializerShortcutDefinition definition) const;

    // Where session lists come from; the window service's switcher fetch unless replaced.
    void setPreviewFetcher(std::function<void(bool restrictToCurrentApp, PreviewsDone done)> fetcher);

Q_SIGNALS:
    void sessionWindowIDsChanged();
    void selectedIndexChanged();
    void isActiveChanged();
    void searchQueryChanged();
    void searchHoldsSessionChanged();

private:
    struct Task {
        bool cancelled = false;
        platform::Scheduler::Token token = 0;
    };
    using TaskHandle = std::shared_ptr<Task>;

    // The controller's tasks, registration and monitors.
    struct Lifecycle {
        std::unique_ptr<KeyboardInputRouter::Registration> keyboardRegistration;
        TaskHandle activationTask;
        TaskHandle presentationTask;
        std::unique_ptr<platform::GlobalMouseDownMonitor> outsideClickMonitor;
        // Follow the panel host's frame for the search panel.
        std::vector<std::unique_ptr<QObject>> panelFrameObservers;
    };

    void cancelTasks();
    void cancelTask(TaskHandle& task);
    void removeOutsideClickMonitor();
    void installPanelFrameObservers();
    void removePanelFrameObservers();
    void setSearchHoldsSession(bool holds);
    // Stores and publishes the query without narrowing the list.
    void setSearchQueryValue(const QString& text);
    // Hidden with its text emptied, at a session's beginning and end.
    void hideSearchPanel();
    // A key press the search field received.
    bool handleSearchPanelKey(const QKeyEvent& event);
    TaskHandle after(std::chrono::nanoseconds delay, std::function<void()> work);

    struct Activation {
        bool restrictToCurrentApp = false;
        double startTime = 0;
        int generation = 0;
        WindowCycleActivationMode activationMode = WindowCycleActivationMode::onKeyRelease;
        InitializerShortcutDefinition definition = InitializerShortcutDefinition::altTabWindowSwitcher;
        bool reverse = false;
    };
    void completeActivation(const Activation& activation, const TaskHandle& task, QList<WindowPreview> previews);
    void clearPendingActivation(int generation);
    void schedulePresentation(std::optional<platform::DisplayInfo> screen);
    // `isActive` with the router's key-down hold and the keyboard grab; false when the keyboard is not ours.
    bool setActive(bool active);
    void setSessionWindowIDs(QList<qint64> ids);
    void setSelectedIndex(int index);
    void publishSelection();
    void cycle(int direction);
    void requestCaptures(const QList<std::uint32_t>& windowIDs);
    void performWindowActionBinding(const platform::KeyTapEvent& event);
    void takeWindowActionChoice();
    bool isSwitcherPanelDisplayed() const;
    void hideDisplayedPanel(bool animated);
    std::optional<QPointF> mouseLocation() const; // bottom-left origin
    void publishSwitcherChords();
    void noteShortcutInUse(InitializerShortcutDefinition definition);
    // Switched off, the switcher ends its session at once and leaves its shortcut to the desktop.
    void enabledDidChange();
    double now() const;

    platform::Platform& m_platform;
    QuaylineService& m_quaylineService;
    KeyboardInputRouter& m_keyboardInputRouter;
    std::function<void(bool, PreviewsDone)> m_fetchPreviews;

    QList<qint64> m_sessionWindowIDs;
    int m_selectedIndex = 0;
    bool m_isActive = false;
    std::optional<qint64> m_focusedWindowID;
    bool m_mouseSelectionHasMoved = false;
    std::optional<QPointF> m_mouseSelectionInitialLocation;
    WindowSwitcherPanelState m_panelState;
    Lifecycle m_lifecycle;
    std::optional<WindowCycleActivationMode> m_pendingActivationMode;
    WindowCycleActivationMode m_sessionActivationMode = WindowCycleActivationMode::onKeyRelease;
    std::optional<InitializerShortcutDefinition> m_pendingShortcutDefinition;
    InitializerShortcutDefinition m_sessionShortcutDefinition = InitializerShortcutDefinition::altTabWindowSwitcher;
    bool m_sessionRestrictsToCurrentApp = false;
    int m_sessionGeneration = 0;
    bool m_shouldActivateWhenReady = false;
    WindowPreviewKeyboardConfig m_previewKeyboardConfig;
    QList<WindowPreview> m_currentPreviews;
    QSet<QString> m_suppressedPreviewIds;
    QSet<QString> m_suppressedWindowlessBundleIds;
    QString m_searchQuery;
    bool m_searchHoldsSession = false;
    bool m_hasAutoFocusedSearch = false;
    std::unique_ptr<WindowSwitcherSearchPanel> m_searchPanel;
    Rows m_panelRowLayout;
    QHash<qint64, QImage> m_pendingCapturedImages;
    TaskHandle m_captureFlushTask;
    QSet<InitializerShortcutDefinition> m_shortcutsInUse;
    quint64 m_lastModifierFlags = 0;
    std::unique_ptr<SettingsObservation> m_enabledObservation;
    std::unique_ptr<SettingsObservation> m_shortcutsObservation;
};

} // namespace quayline
