/*
 * Assembles a working dock window inside the bench process and fills it with real xterms from the
 * caller's X session, so that a benchmark can open and close its preview panel. Construction
 * builds the platform, profiles, window facade, service, panels and dock window in that order, and
 * publishes three of them as shared instances. The later steps build on each other:
 * cellWithWindows() yields the icon that pointAt(), cacheCaptures(), open() and close() work with
 * or follow. Failures come back as false, null or a text in error(), which has to be read before
 * the accessors are used.
 */
#pragma once

#include "core/ScreenIdentity.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockView.h"
#include "dock/cells/AppIconPreviewRequest.h"
#include "dock/cells/AppStateIconView.h"
#include "dock/windows/DockContainerView.h"
#include "dock/windows/WindowMouseTracker.h"
#include "model/DockProfileManager.h"
#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/previews/DockLiveWindowPreviewPanel.h"
#include "platform/Platform.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "support/DockNodeSearch.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/XvfbSession.h"

#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace quayline::bench {

using namespace std::chrono_literals;
using quayline::test::waitUntil;

// A dock on a private X server with xterms of one application, and the services its preview panel reads.
class XtermDock {
public:
    // `previewSeconds`: how long a window's picture is kept before an open captures it again.
    explicit XtermDock(quayline::test::XvfbSession& session, double previewSeconds = 3600)
        : m_session(session) {
        // A failed set-up does not throw; it leaves the later members null, and the destructor
        // checks the two it calls into.
        m_error = setUp(previewSeconds);
    }
    // The order matters. The panel is hidden while everything it uses exists; the dock window goes
    // before the expansion controller, panels and service, to which its view was given raw
    // pointers; each shared pointer is cleared before its object is freed; the platform, on which
    // the rest is built, goes last.
    ~XtermDock() {
        if (m_panels) m_panels->hide(false, true);
        m_window.reset();
        m_expansion.reset();
        PanelCoordinator::setShared(nullptr);
        m_panels.reset();
        m_service.reset();
        if (m_facade) m_facade->stopTracking();
        paneforge::Paneforge::setShared(nullptr);
        DockProfileManager::setShared(nullptr);
        m_facade.reset();
        m_profiles.reset();
        m_platform.reset();
    }

    // Empty after a good set-up; a later cellWithWindows() that fails puts its own reason here.
    const QString& error() const { return m_error; }
    // This and the two accessors below dereference without a check, so they need a set-up that
    // succeeded.
    platform::Platform& platform() const { return *m_platform; }
    PanelCoordinator& panels() const { return *m_panels; }
    paneforge::Paneforge& facade() const { return *m_facade; }

    // Starts xterms until the app has `count` windows and its icon is laid out; the icon's cell, or none.
    AppStateIconView* cellWithWindows(int count) {
        // Xterms are only ever added: with 3 running, a call for 5 starts 2 more. A call for fewer
        // than are running cannot succeed and waits out the full minute, so counts have to rise
        // from call to call, beginning with at least 1 for front() below.
        while (int(m_xterms.size()) < count) {
            const auto xterm = m_session.startClientWindow(QStringLiteral("xterm"), {});
            if (!xterm.window) {
                m_error = m_session.errorMessage();
                return nullptr;
            }
            m_xterms.push_back(xterm);
        }
        // Each xterm is a process of its own, yet the state and the icon are both looked up by the
        // first one's pid; the wait ends well only once that one application accounts for all the
        // windows.
        const pid_t first = m_xterms.front().pid;
        AppStateIconView* found = nullptr;
        const bool ready = waitUntil(
            [&] {
                paneforge::AppWindowState* state = m_facade->appState(first);
                if (!state || state->windowCount() != count) return false;
                // Looked up afresh on each poll, as the dock may have replaced its cells since the
                // last one and an old pointer must not be returned.
                found = nullptr;
                std::vector<AppStateIconView*> cells;
                quayline::test::collectNodes<AppStateIconView>(m_container->dockView().contentNode(), cells);
                for (AppStateIconView* cell : cells)
                    if (cell->inputs().state.pid == first) found = cell;
                // A cell can exist before it has a place on screen; the frame registered under its
                // panel id shows that it was laid out.
                const DockFrameRegistry* frames = found ? found->inputs().environment.frameRegistry : nullptr;
                return frames && frames->screenFrame(found->panelID()).has_value();
            },
            60s);
        if (!ready) m_error = QStringLiteral("the xterm icon with %1 windows was not laid out").arg(count);
        return ready ? found : nullptr;
    }

    // The pointer rests on the icon, as when the user opens its panel: the panel stays while it shows.
    bool pointAt(const AppStateIconView& cell) const {
        const DockView& bar = m_container->dockView();
        // Stays empty when no snapshot has the cell's id or its frame is still empty; the result
        // is then false and the pointer is not moved. The centre is mapped to global coordinates
        // because xdotool moves the pointer on the screen, not within the bar.
        std::optional<QPoint> centre;
        for (const DockView::CellSnapshot& snapshot : bar.cellSnapshots())
            if (snapshot.id == cell.inputs().state.id && !snapshot.frame.isEmpty())
                centre = bar.mapToGlobal(snapshot.frame.center()).toPoint();
        return centre && m_session
                             .run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(centre->x()),
                                                              QString::number(centre->y())})
                             .has_value();
    }

    // Null both when no panel is up and when the current one holds some other content. The pointer
    // is borrowed from the container.
    DockLiveWindowPreviewPanel* shownPreviews() const {
        DismissalContainer* container = m_panels->currentContainer();
        return container ? qobject_cast<DockLiveWindowPreviewPanel*>(container->content()) : nullptr;
    }

    // Opens the panel once and waits until every card has its picture; false when that does not happen.
    bool cacheCaptures(AppStateIconView& cell, int count) {
        if (!open(cell)) return false;
        // Not null here: open() returns true only after it has seen this panel.
        DockLiveWindowPreviewPanel* previews = shownPreviews();
        QList<std::uint32_t> ids;
        for (const WindowPreviewCard* card : previews->cards())
            ids.append(std::uint32_t(card->preview().windowId));
        // Cards of a long strip that never scroll on screen get no request of their own.
        m_service->previewCaptureScheduler().request(ids, [](std::uint32_t, const QImage&) {});
        // The panel is refreshed on each poll to take up pictures that arrived since. The size is
        // compared as well because all_of holds for an empty list, so a strip without cards would
        // otherwise pass.
        const bool cached = waitUntil(
            [&] {
                previews->refresh();
                const QList<WindowPreview>& shown = previews->previews();
                return shown.size() == count && std::all_of(shown.begin(), shown.end(), [](const WindowPreview& p) {
                           return p.image && !p.image->isNull();
                       });
            },
            60s);
        // Closed whether or not the pictures came, so a later open() starts from a hidden panel.
        close();
        return cached;
    }

    // Waits for the native window to be exposed, not just created. It does not wait for the
    // pictures; that is left to cacheCaptures().
    bool open(AppStateIconView& cell) {
        cell.previewRequest().showPanel(std::nullopt);
        return waitUntil([&] {
            DockLiveWindowPreviewPanel* previews = shownPreviews();
            return previews && m_panels->windowHandle() && m_panels->windowHandle()->isExposed();
        });
    }

    bool close() {
        m_panels->hide(false, false);
        // A panel without a native window counts as closed.
        return waitUntil([&] { return !m_panels->windowHandle() || !m_panels->windowHandle()->isExposed(); });
    }

private:
    QString setUp(double previewSeconds) {
        if (!m_folder.isValid()) return QStringLiteral("no private preferences folder");
        m_platform = platform::Platform::create(platform::Backend::x11, m_folder.fileLocations());
        if (!m_platform) return QStringLiteral("no x11 platform");
        // Both settings are written before the services below are constructed, so that these start
        // with them.
        SettingsStore::write(SettingsKeys::enableWindowPreviews(), true);
        // By default the pictures expire after 30 s.
        SettingsStore::write(SettingsKeys::windowPreviewCacheDuration(), previewSeconds);
        m_profiles = std::make_unique<DockProfileManager>(*m_platform);
        // Published as soon as it exists, ahead of the objects built after it; the facade and the
        // panels are handled the same way.
        DockProfileManager::setShared(m_profiles.get());
        // With the pinned items replaced by an empty list, they take no room in the bar beside the
        // xterm icon.
        m_profiles->replacePinnedItems(m_profiles->activeProfileId(), {});
        m_facade = std::make_unique<paneforge::Paneforge>(*m_platform);
        paneforge::Paneforge::setShared(m_facade.get());
        m_service = std::make_unique<QuaylineService>(*m_platform);
        m_service->configurePaneforge();
        m_panels = std::make_unique<PanelCoordinator>(*m_platform);
        PanelCoordinator::setShared(m_panels.get());
        DockLiveWindowPreviewPanel::registerWith(*m_panels);
        m_expansion = std::make_unique<DockExpansionController>(m_platform->scheduler());

        // value(0) gives a default DisplayInfo when no display is listed, where an index would be
        // out of range.
        const platform::DisplayInfo screen = m_platform->displays().displays().value(0);
        const QRectF frame(0, 0, screen.frame.width(), 204);
        m_window = std::make_unique<FloatingNSWindow>(*m_platform, frame);
        auto* tracker = new WindowMouseTracker();
        auto* layout = new QVBoxLayout(tracker);
        layout->setContentsMargins(0, 0, 0, 0);
        DockContainerView::Inputs inputs;
        inputs.screen = screen;
        inputs.screenIdentifier = ScreenIdentity::stableIdentifier(m_platform->displays(), screen);
        // These three are raw pointers to objects this class owns, so the view must not outlive
        // them.
        inputs.quaylineService = m_service.get();
        inputs.panelCoordinator = m_panels.get();
        inputs.expansionController = m_expansion.get();
        m_container = new DockContainerView(*m_platform, std::move(inputs), tracker);
        layout->addWidget(m_container);
        m_window->setContentView(tracker);
        m_window->setFrame(frame, true);
        m_window->orderFrontRegardless();
        return {};
    }

    // Borrowed, not owned: the session must outlive the dock, and the xterms started here run
    // under it.
    quayline::test::XvfbSession& m_session;
    quayline::test::PrivatePreferencesFolder m_folder;
    quayline::test::TemporarySettingsStore m_store;
    std::unique_ptr<platform::Platform> m_platform;
    std::unique_ptr<DockProfileManager> m_profiles;
    std::unique_ptr<paneforge::Paneforge> m_facade;
    std::unique_ptr<QuaylineService> m_service;
    std::unique_ptr<PanelCoordinator> m_panels;
    std::unique_ptr<DockExpansionController> m_expansion;
    std::unique_ptr<FloatingNSWindow> m_window;
    // Owned by the widget tree inside the dock window, so it is dangling once m_window is reset.
    DockContainerView* m_container = nullptr;
    std::vector<quayline::test::XvfbSession::StartedClient> m_xterms;
    QString m_error;
};

} // namespace quayline::bench
