#pragma once

#include "dock/magnification/MinimizeGenieOverlayWindow.h"
#include "dock/magnification/MinimizeGenieTargets.h"
#include "paneforge/tracking/MinimizeTransition.h"
#include "platform/Displays.h"
#include "platform/Scheduler.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
class SerialQueue;
} // namespace platform

namespace paneforge {
class Paneforge;
}

namespace quayline {

class SettingsUpdateSequence;

// While "Minimize Into Dock" is on, bends every window that minimizes into its icon on this dock and back out
// when it is restored: a cover per display shows the display without the windows in transition (the plate) and
// the window's strips above it while the window manager does the real work beneath. One for the application,
// made by the screen coordinator; every dock view registers its icons in `targets`. Main thread.
class MinimizeGenieAnimator : public QObject {
    Q_OBJECT
public:
    static constexpr double coverLeadTime = 0.12;   // seconds the package waits after announcing its own action
    static constexpr double coverHold = 0.56;       // seconds the cover stays after that at the least
    static constexpr double settleMargin = 0.08;    // seconds
    static constexpr double expiry = 2.5;           // seconds after a cover was prepared
    static constexpr double failsafeInterval = 4.0; // seconds
    static constexpr double failsafeIdle = 3.95;    // seconds without cover activity
    // The pictures minimized windows bent into their icons with, kept for the way back out: the window manager
    // gives none of an iconified window. The oldest go first beyond this.
    static constexpr qsizetype keptPictureBytes = 32 * 1024 * 1024;

    // The dock window of a display, which the cover stays beneath.
    using DockWindowOf = std::function<std::optional<quintptr>(quint32 displayID)>;

    MinimizeGenieAnimator(platform::Platform& platform, paneforge::Paneforge& paneforge, DockWindowOf dockWindow = {});
    ~MinimizeGenieAnimator() override;

    MinimizeGenieTargets& targets() { return m_targets; }

    // One of the package's transitions: starts a scene or does nothing.
    void handleTransition(const paneforge::MinimizeTransition& transition);
    // Whether the window would be animated now; the package announces only those of its own actions.
    bool wouldAnimate(const paneforge::CapturedWindow& window, paneforge::MinimizeTransition::Kind kind);

    // For tests and the failsafe: the scenes in progress and the covers.
    int transitionCount() const { return int(m_transitions.size()); }
    bool isAnimating(std::uint32_t windowID) const { return m_transitions.contains(windowID); }
    const std::map<quint32, std::unique_ptr<MinimizeGenieOverlayWindow>>& overlays() const { return m_overlays; }
    // The picture kept of a minimized window; null when none is.
    QImage keptPicture(std::uint32_t windowID) const;
    qsizetype keptPictureTotal() const;

private:
    using Kind = paneforge::MinimizeTransition::Kind;
    using Plates = QHash<quint32, QImage>;

    struct Plan {
        std::uint32_t windowID = 0;
        QRectF bounds; // global, top-left origin
        platform::DisplayInfo screen;
        QRectF screenTopLeft; // the display's frame, global, top-left origin
        GenieEffect effect;
    };
    struct Transition {
        std::shared_ptr<GenieLayer> layer;
        Plan plan;
        std::optional<double> playedAt;
        bool isDone = false;
        int settleGeneration = 0;
        Kind kind = Kind::minimize;
        // The window manager has iconified the window: nothing of it shows beneath the cover any more.
        bool isIconified = false;
    };
    struct PlateCapture {
        QSet<quint32> displays;
        QSet<std::uint32_t> excluded;
        // Shared with the capture in flight, which calls every one of them even once a newer capture took its
        // place here.
        std::shared_ptr<std::vector<std::function<void(const Plates&)>>> waiters;
    };

    void follow(bool on);
    std::optional<Plan> makePlan(const paneforge::CapturedWindow& window, Kind kind, bool log);
    void beginMinimize(const paneforge::MinimizeTransition& transition, const Plan& plan);
    void beginRestore(const paneforge::MinimizeTransition& transition, const Plan& plan);
    // The new transition's layer: what comes back later for the window acts only while it is still shown.
    std::shared_ptr<GenieLayer> prepareCover(const Plan& plan, const QImage& image, Kind kind);
    bool isShowing(std::uint32_t windowID, const std::weak_ptr<GenieLayer>& layer) const;
    void capturePlates(const Plan& plan, std::function<void(const Plates&)> done);
    void applyPlates(const Plates& plates);
    // Each cover shows its plate only over the windows in transition that may still show beneath it.
    void updatePlateAreas();
    void startGenie(std::uint32_t windowID, bool reversed);
    void scheduleSettle(std::uint32_t windowID, double coverDeadline);
    void settleTransition(std::uint32_t windowID, const std::weak_ptr<GenieLayer>& layer, int generation);
    void expireTransition(std::uint32_t windowID, const std::weak_ptr<GenieLayer>& layer);
    void finishIfIdle();
    void noteCoverActivity();
    void checkFailsafe();
    void tearDownScenes();
    void releaseCoverWaiters();
    void logSkip(const QString& reason, const paneforge::CapturedWindow& window) const;
    void keepPicture(std::uint32_t windowID, const QImage& image, const QRectF& bounds = {});
    // Where the window stood when it went down with its kept picture.
    std::optional<QRectF> keptBounds(std::uint32_t windowID) const;

    MinimizeGenieOverlayWindow& overlayFor(const platform::DisplayInfo& screen);
    QRectF topLeftFrame(const platform::DisplayInfo& screen) const;
    double now() const;
    void after(double seconds, std::function<void()> work);
    // Runs on `queue` and hands the result back, unless the animator is gone by then.
    template <class T> void offMain(platform::SerialQueue& queue, std::function<T()> work, std::function<void(T)> done);

    platform::Platform& m_platform;
    paneforge::Paneforge& m_paneforge;
    DockWindowOf m_dockWindow;
    MinimizeGenieTargets m_targets;
    std::map<quint32, std::unique_ptr<MinimizeGenieOverlayWindow>> m_overlays;
    std::map<std::uint32_t, Transition> m_transitions;
    std::optional<PlateCapture> m_plateCapture;
    // Own transitions' windows waiting to move until the plates in flight are on the covers.
    std::vector<std::function<void()>> m_coverWaiters;
    struct KeptPicture {
        std::uint32_t windowID = 0;
        QImage image;
        QRectF bounds; // global, top-left origin
    };
    // Oldest first.
    std::vector<KeptPicture> m_keptPictures;
    bool m_following = false;
    double m_lastCoverActivity = 0;
    QMetaObject::Connection m_transitionSubscription;
    QMetaObject::Connection m_restackSubscription;
    std::unique_ptr<SettingsUpdateSequence> m_settingsTask;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Last: their work ends before the rest goes. Apart, so that a plate never waits behind a window capture.
    std::unique_ptr<platform::SerialQueue> m_windowCaptureQueue;
    std::unique_ptr<platform::SerialQueue> m_plateQueue;
};

} // namespace quayline
