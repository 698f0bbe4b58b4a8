#pragma once

#include "kit/PanelSpacingMetrics.h"
#include "model/DockItemIconMetrics.h"
#include "panels/control/RunningAppEntry.h"
#include "panels/control/RunningSpaceSnapshot.h"
#include "panels/control/RunningWindowEntry.h"
#include "services/window/WindowPreview.h"
#include "settings/store/PreviewAction.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QScrollArea;

namespace paneforge {
class AppWindowState;
struct CapturedWindow;
} // namespace paneforge

namespace quayline {

class ActionIconButton;
class DrawerActionRow;
class IconGestureActions;
class QuaylineService;
class RunningAppRow;

// The open app of the drawer's running apps column: its header row, a row per window, and below them either one
// window's action pane (focus, minimize, full screen, maximize, close and the tiling grid) or the app's own actions.
// It reports the height it needs through `naturalHeight` and scrolls its content once that is above `cap`.
class RunningAppCard : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        RunningAppEntry entry;
        QuaylineService* quaylineService = nullptr;
        double width = 0;
        double cap = 0;
        double rowUnit = 0;
        PanelSpacingMetrics spacing;
        double textScale = 1;
        DockItemIconMetrics iconMetrics;
        bool isFocused = false;
        std::function<void(double)> naturalHeight; // written with the height the card needs
        std::function<void()> onCollapse;
        std::function<void()> onDismiss;
    };

    // What the height estimate depends on.
    struct Geometry {
        double width = 0;
        double rowUnit = 0;
        double inset = 0; // h
        double textScale = 1;
    };

    static constexpr double paneIndent = 30;
    static constexpr double tileTrailingPadding = 4;
    static constexpr double paneBottomPadding = 8;
    static constexpr double captionHeight = 20;
    static constexpr double subtitleExtra = 13; // × the text scale
    static constexpr double verticalPadding = 3;
    static constexpr double disabledRowOpacity = 0.32;
    static constexpr double disabledTileOpacity = 0.3;

    explicit RunningAppCard(Inputs inputs, QWidget* parent = nullptr);
    ~RunningAppCard() override;

    // Windows in preview order first, then those the previews leave out in the app's own order; one entry per id.
    static QList<RunningWindowEntry> makeWindowEntries(const QList<WindowPreview>& previews,
                                                       const QList<paneforge::CapturedWindow>& windows,
                                                       const std::optional<RunningSpaceSnapshot>& spaces);
    static double computeNaturalHeight(const QList<RunningWindowEntry>& entries, const Geometry& geometry,
                                       std::optional<std::uint32_t> openWindowID, bool appActionsOpen);
    // The spacing, or half of it in the native menu style.
    static double horizontalInset(const PanelSpacingMetrics& spacing);
    // The width the tiling grid lays its cells out in.
    static double tileContentWidth(double width, double inset);

    // A new width or cap from the list: the open pane, the scroll offset and the desktop snapshot stay.
    void setBounds(double width, double cap);

    void toggleWindow(std::uint32_t windowID);
    void toggleAppActions();
    // Hands one action to the window service; nothing is reported back.
    void perform(PreviewAction action, std::uint32_t windowID);

    const Inputs& inputs() const { return m_inputs; }
    const QList<RunningWindowEntry>& entries() const { return m_entries; }
    std::optional<std::uint32_t> openWindowID() const { return m_openWindowID; }
    bool appActionsOpen() const { return m_appActionsOpen; }
    const std::optional<RunningSpaceSnapshot>& spaces() const { return m_spaces; }
    double naturalHeight() const { return m_naturalHeight; }
    // The scroll view the content sits in while it is taller than the cap; null otherwise.
    QScrollArea* scrollArea() const { return m_scroll; }
    // The app's row at the top; null without a window service.
    RunningAppRow* header() const { return m_header; }
    // The rows shown now, top to bottom, without the header.
    QList<DrawerActionRow*> rows() const;
    DrawerActionRow* row(const QString& title) const;
    // The tiling grid's buttons of the open window pane, in tile order; empty without one.
    const QList<ActionIconButton*>& tiles() const { return m_tiles; }

    // Reads the app's windows again; the card follows the app's window state on its own.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct WindowFlags {
        bool minimized = false;
        bool fullscreen = false;
    };

    void rebuild();
    // Whether a row or tile of the card holds a press now.
    bool holdsPress() const;
    void watchPresses(QWidget* widget);
    void updateNaturalHeight();
    QWidget* buildContent();
    void addWindowPane(QWidget* content, const RunningWindowEntry& entry);
    void addAppActionsPane(QWidget* content);
    void addQuitRows(QWidget* content);
    DrawerActionRow* makeRow(const QString& title, const QString& symbol, std::function<void()> action,
                             bool destructive = false, std::optional<QString> subtitle = {},
                             QWidget* trailing = nullptr);
    Geometry geometry() const;
    void hideOrShow();
    void quit(bool force);

    Inputs m_inputs;
    std::optional<std::uint32_t> m_openWindowID;
    bool m_appActionsOpen = false;
    std::optional<RunningSpaceSnapshot> m_spaces;
    QList<RunningWindowEntry> m_entries;
    bool m_allWindowsOwnerHidden = false;
    double m_naturalHeight = -1;
    QPointer<paneforge::AppWindowState> m_state;
    std::shared_ptr<IconGestureActions> m_gestures;
    RunningAppRow* m_header = nullptr;
    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    QList<DrawerActionRow*> m_rows;
    QList<ActionIconButton*> m_tiles;
    // The pane the last build showed, so that only a pane that newly appears fades in.
    std::optional<std::uint32_t> m_shownPaneWindow;
    bool m_shownAppActions = false;
    bool m_fadesNewPane = false;
    // A rebuild that waits for the press under way to end, so the pressed row is the one released.
    bool m_rebuildPending = false;
};

} // namespace quayline
