#pragma once

#include "panelhost/PanelPinDestination.h"
#include "panelhost/PinnablePanel.h"
#include "panelhost/PinnedPanelChrome.h"
#include "platform/Appearance.h"
#include "platform/Displays.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace paneforge {
class WindowOverlaySpace;
}

namespace platform {
class Platform;
}

namespace quayline {

class PinnedPanelWindow;

// Every pin of a run: panels that left the floating panel for a window of their own on the desktop, and the one
// panel shown on the lock screen. Pins live in memory only; none survives a relaunch. The panel host owns the one
// manager. Main thread.
class PinnedPanelManager : public QObject {
    Q_OBJECT
public:
    using ContentFactory = std::function<QWidget*()>;

    // What the manager needs of the floating panel host when a panel is pinned from it.
    struct PanelHost {
        // The host's window frame (screen coordinates, bottom-left origin): where a screen pin starts.
        std::function<QRectF()> panelFrame;
        // The screen the shown panel is on; none when unknown.
        std::function<std::optional<platform::DisplayInfo>()> currentScreen;
        // Hides the floating panel, animated, running its dismissal action as on any other hide.
        std::function<void()> hidePanel;
    };

    // Frames of screen pins stay this far inside a display's visible frame.
    static constexpr double clampInset = 8;
    // The tallest content of a pin when no display is known.
    static constexpr double fallbackMaxContentHeight = 640;

    explicit PinnedPanelManager(platform::Platform& platform, PanelHost host = {}, QObject* parent = nullptr);
    ~PinnedPanelManager() override;

    // Where each pinned panel lives now; an id that is not pinned has no entry. destinationsChanged tells of every
    // write.
    const std::map<QString, PanelPinDestination>& destinations() const { return m_destinations; }
    std::optional<PanelPinDestination> destination(const QString& id) const;
    // Written by the pin operations' callers after they pinned.
    void setDestination(const QString& id, PanelPinDestination destination);

    // Whether panels can be pinned on the lock screen here; where not, lock-screen pins do nothing.
    bool offersLockScreen() const;

    // Makes, places and shows a window for the panel. Its top-left corner goes where an earlier screen pin of the id
    // had it, else to the top edge of the anchor, centred on it, else to the centre of the display. Leaves
    // `destinations` to the caller.
    void pinOnScreen(const QString& id, const ContentFactory& makeContent, std::optional<QRectF> anchorFrame,
                     std::optional<platform::DisplayInfo> screen);
    // Shows the panel on the lock screen of the display (the main one when none is given), replacing the panel there.
    // Leaves the id's entry in `destinations` to the caller.
    void pinToLockScreen(const QString& id, const ContentFactory& makeContent,
                         std::optional<platform::DisplayInfo> screen);
    // Removes the id's pin, whatever its destination; a screen pin's frame is remembered. Always notifies.
    void unpin(const QString& id);
    // Moves a panel that was pinned before to the destination: from the screen to the lock screen of the display its
    // window was on, from the lock screen back to its remembered frame.
    void repin(const QString& id, PanelPinDestination destination);

    // Keeps every screen pin inside the visible frame of some display: after every change of the displays.
    void reclampScreenWindows();
    // The light or dark look of every screen pin; none follows the desktop.
    void applyAppearance(std::optional<platform::ColorScheme> appearance);
    // The overlay space of the panel host; applyOverlaySpace hands it on to every screen pin.
    paneforge::WindowOverlaySpace* overlaySpace() const;
    void setOverlaySpace(paneforge::WindowOverlaySpace* space);
    void applyOverlaySpace();

    // The rectangle moved, at its size, inside the visible frame (inset by clampInset) of the display it overlaps
    // most, or of the one nearest its centre when it overlaps none; unchanged without displays.
    QRectF clampedFrame(const QRectF& rect) const;
    static QRectF clampedFrame(const QRectF& rect, const QList<platform::DisplayInfo>& displays);

    // The panels pinned at least once in this run; an entry stays once made.
    void registerPanel(const PinnablePanel& panel) { m_panels[panel.id] = panel; }
    bool hasPanel(const QString& id) const { return m_panels.count(id) > 0; }

    PinnedPanelWindow* screenWindow(const QString& id) const;
    QList<QString> screenWindowIDs() const;
    std::optional<QRectF> lastScreenFrame(const QString& id) const;
    const std::optional<QString>& lockScreenPinID() const { return m_lockScreenPinID; }
    const PanelHost& host() const { return m_host; }

Q_SIGNALS:
    void destinationsChanged();

private:
    std::optional<platform::DisplayInfo> targetDisplay(const std::optional<platform::DisplayInfo>& screen) const;
    // The display that holds most of the frame; none when it is on none.
    std::optional<platform::DisplayInfo> displayOf(const QRectF& frame) const;
    void discardWindow(PinnedPanelWindow* window);
    PinnedPanelChrome::Inputs chromeInputs(const QString& id, PanelPinDestination destination, double maxContentHeight);

    platform::Platform& m_platform;
    PanelHost m_host;
    std::map<QString, PanelPinDestination> m_destinations;
    QPointer<paneforge::WindowOverlaySpace> m_overlaySpace;
    std::map<QString, PinnablePanel> m_panels;
    std::map<QString, QPointer<PinnedPanelWindow>> m_screenWindows;
    std::map<QString, QRectF> m_lastScreenFrames;
    std::optional<QString> m_lockScreenPinID;
    bool m_loggedNoLockScreen = false;
};

} // namespace quayline
