/*
 * Binds the shared preview content to one dock icon and keeps its list current. Two triggers lead
 * to a new read: the app's window state reports a change, or the content asks after a window
 * action. Both merge the old pictures into the new list, compare window ids with the previous
 * list, store it and push it to the content. A timer that runs only while the panel is shown asks
 * for new pictures, which come back through the window package and not through the request itself.
 */
#include "panels/previews/DockLiveWindowPreviewPanel.h"

#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "services/window/QuaylineService.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

DockLiveWindowPreviewPanel::DockLiveWindowPreviewPanel(DockLiveWindowPreviewSource source, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source)) {
    // Read before the content is built, since the same list is its starting content and the
    // baseline for later comparisons.
    m_previews = reader().read();
    // While shown, pictures that the window package no longer counts as fresh are taken again, at its own pace.
    m_pictureRefresh = new QTimer(this);
    const paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    // Without the facade the stored setting gives the lifetime in seconds. It is held between 1
    // and 30, so 0.2 gives a timer of 1000 ms and 60 gives 30000 ms; a very small value cannot
    // make the timer spin.
    const double lifetime =
        facade ? facade->previewCacheDuration() : SettingsStore::read(SettingsKeys::windowPreviewCacheDuration());
    m_pictureRefresh->setInterval(int(std::lround(1000 * std::clamp(lifetime, 1.0, 30.0))));
    connect(m_pictureRefresh, &QTimer::timeout, this, &DockLiveWindowPreviewPanel::refreshStalePictures);
    // The closures given to the content hold this guarded pointer, so a call that comes after the
    // panel is gone does nothing or returns an empty list.
    const QPointer<DockLiveWindowPreviewPanel> self(this);
    WindowPreviewPanelContent::Inputs inputs;
    inputs.navController = m_source.navController;
    inputs.keyboardIndex = m_source.keyboardIndex;
    inputs.keyboardInputRouter = m_source.keyboardInputRouter;
    inputs.quaylineService = m_source.quaylineService;
    inputs.appIcon = m_source.appIcon;
    inputs.appName = m_source.appName;
    inputs.highlightColors = m_source.highlightColors;
    inputs.screen = m_source.screen;
    inputs.runningApp = m_source.runningApp;
    inputs.prefetchedProcessStats = m_source.prefetchedProcessStats;
    inputs.showsHeader = true;
    inputs.compactWidth = 240;
    inputs.layout = WindowPreviewPanelLayout::strip;
    inputs.configuration = PreviewConfiguration::current(PreviewContext::dockPreview);
    inputs.onRefreshPreviews = [self] { return self ? self->refreshPreviews() : QList<WindowPreview>(); };
    inputs.onWindowSelected = m_source.onWindowSelected;
    inputs.onDismiss = m_source.onDismiss;
    inputs.onCardAppeared = [self](qint64 windowId) {
        if (self) self->requestCapture(windowId);
    };
    // The dock's panel opens on windows it already has: it never shows the loading state.
    inputs.sourcePreviews = m_previews;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the panel's size to the layout's size hint, so it grows and shrinks with the cards.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_content = new WindowPreviewPanelContent(std::move(inputs), this);
    layout->addWidget(m_content);
    if (m_source.runningApp)
        if (paneforge::Paneforge* facade = paneforge::Paneforge::shared()) {
            // Without a running app, a facade or a state for the app, nothing is connected, and
            // the list then changes only through direct calls of the refresh methods.
            m_windows = facade->appStateForApplication(*m_source.runningApp);
            if (m_windows)
                connect(m_windows.data(), &paneforge::AppWindowState::windowVersionChanged, this,
                        &DockLiveWindowPreviewPanel::refresh);
        }
}

DockLiveWindowPreviewPanel::~DockLiveWindowPreviewPanel() = default;

LiveWindowPreviewReader DockLiveWindowPreviewPanel::reader() const {
    return {m_source.quaylineService, m_source.runningApp, m_source.boundWindowID};
}

QList<WindowPreviewCard*> DockLiveWindowPreviewPanel::cards() const {
    return m_content->cards();
}

void DockLiveWindowPreviewPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_pictureRefresh->start();
    // The exchange sets the flag and returns its old value, so the icon gets this first report
    // once, however often the panel is hidden and shown again. The timer above restarts on each
    // show.
    if (std::exchange(m_appeared, true)) return;
    // The first list is the icon's own; what it answers does not matter yet.
    if (m_source.onPreviewsChanged) m_source.onPreviewsChanged(m_previews, false);
}

void DockLiveWindowPreviewPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_pictureRefresh->stop();
}

// Looks up old pictures in m_previews, so callers must run it before they overwrite that list.
QList<WindowPreview> DockLiveWindowPreviewPanel::readKeepingPictures() {
    QList<WindowPreview> previews = reader().read();
    // The package drops a picture once it has aged (also when another window comes or goes): the card keeps the one
    // it shows until a newer one comes, and asks for it.
    for (WindowPreview& preview : previews) {
        // Previews with a picture need nothing, and negative ids are placeholders without a window
        // to capture.
        if (preview.image || preview.windowId < 0) continue;
        const auto shown = std::find_if(m_previews.cbegin(), m_previews.cend(), [&](const WindowPreview& before) {
            return before.windowId == preview.windowId && before.image;
        });
        // A window that had no picture before is left alone here; its card asks through
        // onCardAppeared.
        if (shown == m_previews.cend()) continue;
        preview.image = shown->image;
        requestCapture(preview.windowId);
    }
    return previews;
}

void DockLiveWindowPreviewPanel::refreshStalePictures() {
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    if (!facade || !isVisible()) return;
    const QSet<std::uint32_t> fresh = facade->freshPreviewWindowIDs();
    // Only the cards scrolled into view: a long panel would otherwise keep capturing windows no one sees.
    for (const WindowPreviewCard* card : cards()) {
        const qint64 id = card->preview().windowId;
        // The range test comes before the cast, so an id that does not fit 32 bits is never
        // matched against another window's number. A card scrolled out of view has an empty
        // visible region.
        if (id >= 0 && id <= qint64(UINT32_MAX) && !fresh.contains(std::uint32_t(id)) &&
            !card->visibleRegion().isEmpty())
            requestCapture(id);
    }
}

void DockLiveWindowPreviewPanel::refresh() {
    const QList<WindowPreview> previews = readKeepingPictures();
    // Must be compared before m_previews is replaced, or the old and new lists would always match.
    const bool sameWindows = windowIdsOf(previews) == windowIdsOf(m_previews);
    m_previews = previews;
    m_content->setSourcePreviews(previews);
    // The content has its new pictures and titles by now. Before the first show the icon is told
    // nothing, as showEvent reports the list then current.
    if (sameWindows || !m_appeared) return;
    // The icon is called even when windows remain, so that it hears of the change; its answer
    // matters only for an empty list. Without a callback the answer is no, and an empty panel is
    // dismissed.
    const bool keepOpen = m_source.onPreviewsChanged && m_source.onPreviewsChanged(previews, true);
    if (previews.isEmpty() && !keepOpen && m_source.onDismiss) m_source.onDismiss();
}

// Unlike refresh, it reports to the icon even when the windows are the same, passing that as the
// flag, and it never dismisses: the caller gets the list and decides.
QList<WindowPreview> DockLiveWindowPreviewPanel::refreshPreviews() {
    const QList<WindowPreview> previews = readKeepingPictures();
    const bool sameWindows = windowIdsOf(previews) == windowIdsOf(m_previews);
    m_previews = previews;
    m_content->setSourcePreviews(previews);
    if (m_source.onPreviewsChanged) m_source.onPreviewsChanged(previews, !sameWindows);
    return previews;
}

void DockLiveWindowPreviewPanel::requestCapture(qint64 windowId) {
    QuaylineService* service = m_source.quaylineService;
    // Window ids are 32 bits wide. Without the upper bound 4294967296 would be cut to 0 and ask
    // for a different window.
    if (!service || windowId < 0 || windowId > qint64(UINT32_MAX)) return;
    // The picture reaches the card through the window package, which keeps it as the window's cached preview.
    service->previewCaptureScheduler().request({std::uint32_t(windowId)}, [](std::uint32_t, const QImage&) {});
}

void DockLiveWindowPreviewPanel::registerWith(PanelCoordinator& host) {
    host.registerContentFor<DockLiveWindowPreviewSource>(
        QString::fromLatin1(DockLiveWindowPreviewSource::panelKind),
        [](const DockLiveWindowPreviewSource& source) { return new DockLiveWindowPreviewPanel(source); });
}

} // namespace quayline
