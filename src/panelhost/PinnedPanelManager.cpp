#include "panelhost/PinnedPanelManager.h"

#include "core/DebugLogger.h"
#include "kit/DockBackgroundConfiguration.h"
#include "paneforge/OverlayManager.h"
#include "paneforge/WindowOverlaySpace.h"
#include "panelhost/PinnedPanelChrome.h"
#include "panelhost/PinnedPanelWindow.h"
#include "platform/Platform.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

double overlapArea(const QRectF& a, const QRectF& b) {
    const QRectF overlap = a.intersected(b);
    return overlap.isEmpty() ? 0 : overlap.width() * overlap.height();
}

double maxContentHeightOn(const std::optional<platform::DisplayInfo>& display) {
    return display ? 0.8 * display->visibleFrame.height() : PinnedPanelManager::fallbackMaxContentHeight;
}

} // namespace

PinnedPanelManager::PinnedPanelManager(platform::Platform& platform, PanelHost host, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_host(std::move(host)) {}

PinnedPanelManager::~PinnedPanelManager() {
    for (auto& [id, window] : m_screenWindows)
        delete window.data();
    if (paneforge::OverlayManager* overlays = paneforge::OverlayManager::shared(); overlays && m_lockScreenPinID)
        overlays->disable();
}

std::optional<PanelPinDestination> PinnedPanelManager::destination(const QString& id) const {
    const auto found = m_destinations.find(id);
    return found == m_destinations.end() ? std::nullopt : std::optional(found->second);
}

void PinnedPanelManager::setDestination(const QString& id, PanelPinDestination destination) {
    m_destinations[id] = destination;
    Q_EMIT destinationsChanged();
}

bool PinnedPanelManager::offersLockScreen() const {
    return m_platform.overlayLayer().hasLockScreenLayer();
}

std::optional<platform::DisplayInfo>
PinnedPanelManager::targetDisplay(const std::optional<platform::DisplayInfo>& screen) const {
    if (screen) return screen;
    if (std::optional<platform::DisplayInfo> main = m_platform.displays().mainDisplay()) return main;
    const QList<platform::DisplayInfo> displays = m_platform.displays().displays();
    if (!displays.isEmpty()) return displays.first();
    return std::nullopt;
}

std::optional<platform::DisplayInfo> PinnedPanelManager::displayOf(const QRectF& frame) const {
    std::optional<platform::DisplayInfo> best;
    double bestArea = 0;
    for (const platform::DisplayInfo& display : m_platform.displays().displays())
        if (const double area = overlapArea(display.frame, frame); area > bestArea) {
            best = display;
            bestArea = area;
        }
    return best;
}

PinnedPanelChrome::Inputs PinnedPanelManager::chromeInputs(const QString& id, PanelPinDestination destination,
                                                           double maxContentHeight) {
    PinnedPanelChrome::Inputs inputs;
    inputs.pinID = id;
    inputs.destination = destination;
    inputs.manager = this;
    // A fresh snapshot: the pin keeps the look the background had when it was made.
    inputs.backgroundConfiguration = DockBackgroundConfiguration::current();
    inputs.maxContentHeight = maxContentHeight;
    return inputs;
}

void PinnedPanelManager::pinOnScreen(const QString& id, const ContentFactory& makeContent,
                                     std::optional<QRectF> anchorFrame, std::optional<platform::DisplayInfo> screen) {
    auto* window = new PinnedPanelWindow(m_platform);
    window->setAppearance(appearanceForColorScheme(SettingsStore::read(SettingsKeys::appColorScheme()),
                                                   SettingsStore::read(SettingsKeys::panelColorScheme())));
    window->setOverlaySpace(m_overlaySpace);
    const std::optional<platform::DisplayInfo> display = targetDisplay(screen);

    PinnedPanelChrome::Inputs inputs = chromeInputs(id, PanelPinDestination::screen, maxContentHeightOn(display));
    // The top-left corner stays where it is: the panel grows and shrinks downward.
    inputs.onSizeChange = [weak = QPointer<PinnedPanelWindow>(window)](QSize size) {
        if (!weak || size.width() <= 0 || size.height() <= 0) return;
        const QRectF frame = weak->frame();
        if (frame.size() == QSizeF(size)) return;
        const double top = frame.y() + frame.height();
        weak->setFrame(QRectF(frame.x(), top - size.height(), size.width(), size.height()), true);
    };
    auto* chrome = new PinnedPanelChrome(m_platform, std::move(inputs), makeContent ? makeContent() : nullptr);
    chrome->setColorScheme(window->appearance());
    window->onDragEnded = [this, weak = QPointer<PinnedPanelWindow>(window)] {
        if (weak) weak->setFrame(clampedFrame(weak->frame()), true);
    };

    const QSize fitting = chrome->sizeHint();
    const double w = fitting.width();
    const double h = fitting.height();
    QPointF origin;
    if (const auto last = m_lastScreenFrames.find(id); last != m_lastScreenFrames.end()) {
        const QRectF& remembered = last->second;
        origin = {remembered.x(), remembered.y() + remembered.height() - h};
    } else if (!anchorFrame) {
        if (display) origin = display->visibleFrame.center() - QPointF(w / 2, h / 2);
    } else {
        origin = {anchorFrame->center().x() - w / 2, anchorFrame->y() + anchorFrame->height() - h};
    }
    window->setContentView(chrome);
    window->setFrame(clampedFrame(QRectF(origin, QSizeF(w, h))), false);
    window->orderFrontRegardless();

    if (const auto previous = m_screenWindows.find(id); previous != m_screenWindows.end() && previous->second)
        discardWindow(previous->second);
    m_screenWindows[id] = window;
}

void PinnedPanelManager::pinToLockScreen(const QString& id, const ContentFactory& makeContent,
                                         std::optional<platform::DisplayInfo> screen) {
    if (!offersLockScreen()) {
        if (!std::exchange(m_loggedNoLockScreen, true))
            DebugLogger::log(QStringLiteral("[Panel] pin: this desktop keeps no panels on the lock screen"));
        return;
    }
    if (m_lockScreenPinID && *m_lockScreenPinID != id) {
        m_destinations.erase(*m_lockScreenPinID);
        Q_EMIT destinationsChanged();
    }
    m_lockScreenPinID = id;
    const std::optional<platform::DisplayInfo> display = targetDisplay(screen);
    const PinnedPanelChrome::Inputs inputs = chromeInputs(
        id, PanelPinDestination::lockScreen, maxContentHeightOn(screen ? screen : m_platform.displays().mainDisplay()));
    paneforge::OverlayManager* overlays = paneforge::OverlayManager::shared();
    if (!overlays) {
        DebugLogger::log(QStringLiteral("[Panel] pin: no lock-screen overlay"), id);
        return;
    }
    // The overlay makes its window anew at every lock, each with a content of its own.
    overlays->enable(
        [platform = &m_platform, inputs, makeContent, self = QPointer<PinnedPanelManager>(this)]() -> QWidget* {
            PinnedPanelChrome::Inputs current = inputs;
            current.manager = self;
            return new PinnedPanelChrome(*platform, std::move(current), makeContent ? makeContent() : nullptr);
        },
        paneforge::OverlayAnchor::center(), paneforge::OverlayVisibility::lockScreenOnly,
        display ? display->name : QString());
}

void PinnedPanelManager::unpin(const QString& id) {
    const std::optional<PanelPinDestination> removed = destination(id);
    m_destinations.erase(id);
    Q_EMIT destinationsChanged();
    if (!removed) return;
    if (*removed == PanelPinDestination::lockScreen) {
        if (m_lockScreenPinID != id) return;
        m_lockScreenPinID.reset();
        if (paneforge::OverlayManager* overlays = paneforge::OverlayManager::shared()) overlays->disable();
        return;
    }
    const auto found = m_screenWindows.find(id);
    if (found == m_screenWindows.end()) return;
    QPointer<PinnedPanelWindow> window = found->second;
    m_screenWindows.erase(found);
    if (!window) return;
    m_lastScreenFrames[id] = window->frame();
    discardWindow(window);
}

void PinnedPanelManager::discardWindow(PinnedPanelWindow* window) {
    window->onDragEnded = nullptr;
    window->orderOut();
    // The content goes with the window on the next turn: an unpin may come from a view inside it.
    window->deleteLater();
}

void PinnedPanelManager::repin(const QString& id, PanelPinDestination destination) {
    const auto panel = m_panels.find(id);
    if (panel == m_panels.end()) return;
    if (destination == PanelPinDestination::lockScreen && !offersLockScreen()) return;
    std::optional<QRectF> anchorFrame;
    std::optional<platform::DisplayInfo> screen;
    if (PinnedPanelWindow* window = screenWindow(id)) {
        anchorFrame = window->frame();
        screen = displayOf(*anchorFrame);
    }
    const PinnablePanel pinned = panel->second;
    unpin(id);
    m_panels[id] = pinned;
    if (destination == PanelPinDestination::lockScreen)
        pinToLockScreen(id, pinned.makeContent, screen);
    else
        pinOnScreen(id, pinned.makeContent, anchorFrame, screen);
    setDestination(id, destination);
}

QRectF PinnedPanelManager::clampedFrame(const QRectF& rect) const {
    return clampedFrame(rect, m_platform.displays().displays());
}

QRectF PinnedPanelManager::clampedFrame(const QRectF& rect, const QList<platform::DisplayInfo>& displays) {
    if (displays.isEmpty()) return rect;
    const QPointF c = rect.center();
    const platform::DisplayInfo* best = &displays.first();
    for (const platform::DisplayInfo& display : displays)
        if (overlapArea(display.frame, rect) > overlapArea(best->frame, rect)) best = &display;
    if (overlapArea(best->frame, rect) <= 0) {
        const auto distance = [&](const QRectF& frame) {
            const double dx = std::max({frame.left() - c.x(), c.x() - frame.right(), 0.0});
            const double dy = std::max({frame.top() - c.y(), c.y() - frame.bottom(), 0.0});
            return std::hypot(dx, dy);
        };
        for (const platform::DisplayInfo& display : displays)
            if (distance(display.frame) < distance(best->frame)) best = &display;
    }
    const QRectF inset = best->visibleFrame.adjusted(clampInset, clampInset, -clampInset, -clampInset);
    const double x = std::min(std::max(rect.x(), inset.left()), std::max(inset.left(), inset.right() - rect.width()));
    const double y = std::min(std::max(rect.y(), inset.top()), std::max(inset.top(), inset.bottom() - rect.height()));
    return {x, y, rect.width(), rect.height()};
}

void PinnedPanelManager::reclampScreenWindows() {
    for (auto& [id, window] : m_screenWindows)
        if (window) window->setFrame(clampedFrame(window->frame()), true);
}

paneforge::WindowOverlaySpace* PinnedPanelManager::overlaySpace() const {
    return m_overlaySpace;
}

void PinnedPanelManager::setOverlaySpace(paneforge::WindowOverlaySpace* space) {
    m_overlaySpace = space;
}

void PinnedPanelManager::applyOverlaySpace() {
    for (auto& [id, window] : m_screenWindows)
        if (window) window->setOverlaySpace(m_overlaySpace);
}

void PinnedPanelManager::applyAppearance(std::optional<platform::ColorScheme> appearance) {
    for (auto& [id, window] : m_screenWindows)
        if (window) window->setAppearance(appearance);
}

PinnedPanelWindow* PinnedPanelManager::screenWindow(const QString& id) const {
    const auto found = m_screenWindows.find(id);
    return found == m_screenWindows.end() ? nullptr : found->second.data();
}

QList<QString> PinnedPanelManager::screenWindowIDs() const {
    QList<QString> ids;
    for (const auto& [id, window] : m_screenWindows)
        ids.append(id);
    return ids;
}

std::optional<QRectF> PinnedPanelManager::lastScreenFrame(const QString& id) const {
    const auto found = m_lastScreenFrames.find(id);
    return found == m_lastScreenFrames.end() ? std::nullopt : std::optional(found->second);
}

} // namespace quayline
