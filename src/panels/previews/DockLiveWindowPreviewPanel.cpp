#include "panels/previews/DockLiveWindowPreviewPanel.h"

#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/host/PanelCoordinator.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "services/window/QuaylineService.h"

#include <QVBoxLayout>

namespace quayline {

namespace {

QList<qint64> windowIDs(const QList<WindowPreview>& previews) {
    QList<qint64> ids;
    for (const WindowPreview& preview : previews)
        ids.append(preview.windowId);
    return ids;
}

} // namespace

DockLiveWindowPreviewPanel::DockLiveWindowPreviewPanel(DockLiveWindowPreviewSource source, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source)) {
    m_previews = reader().read();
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_content = new WindowPreviewPanelContent(std::move(inputs), this);
    layout->addWidget(m_content);
    if (m_source.runningApp)
        if (paneforge::Paneforge* facade = paneforge::Paneforge::shared()) {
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
    if (std::exchange(m_appeared, true)) return;
    // The first list is the icon's own; what it answers does not matter yet.
    if (m_source.onPreviewsChanged) m_source.onPreviewsChanged(m_previews, false);
}

void DockLiveWindowPreviewPanel::refresh() {
    const QList<WindowPreview> previews = reader().read();
    const bool sameWindows = windowIDs(previews) == windowIDs(m_previews);
    m_previews = previews;
    m_content->setSourcePreviews(previews);
    if (sameWindows || !m_appeared) return;
    const bool keepOpen = m_source.onPreviewsChanged && m_source.onPreviewsChanged(previews, true);
    if (previews.isEmpty() && !keepOpen && m_source.onDismiss) m_source.onDismiss();
}

QList<WindowPreview> DockLiveWindowPreviewPanel::refreshPreviews() {
    const QList<WindowPreview> previews = reader().read();
    const bool sameWindows = windowIDs(previews) == windowIDs(m_previews);
    m_previews = previews;
    m_content->setSourcePreviews(previews);
    if (m_source.onPreviewsChanged) m_source.onPreviewsChanged(previews, !sameWindows);
    return previews;
}

void DockLiveWindowPreviewPanel::requestCapture(qint64 windowId) {
    QuaylineService* service = m_source.quaylineService;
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
