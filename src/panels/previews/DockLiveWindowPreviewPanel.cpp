#include "panels/previews/DockLiveWindowPreviewPanel.h"

#include "dock/bar/DockNavController.h"
#include "dock/cells/PreviewsMatchingBoundWindow.h"
#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/host/PanelCoordinator.h"
#include "panels/previews/PreviewCardActions.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/ProcessStatsInlineText.h"
#include "services/window/QuaylineService.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quayline {

DockLiveWindowPreviewPanel::DockLiveWindowPreviewPanel(DockLiveWindowPreviewSource source, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(source))
    , m_cardPanel(std::make_shared<PreviewCardPanelState>(PreviewConfiguration::current(PreviewContext::dockPreview))) {
    m_cardPanel->onWindowSelected = m_source.onWindowSelected;
    installActions();
    if (DockNavController* navigation = m_source.navController) {
        const QPointer<DockNavController> held(navigation);
        m_cardPanel->navigationActive = [held] { return held && held->isActive(); };
        connect(navigation, &DockNavController::isActiveChanged, this, [this] { m_cardPanel->navigationChanged(); });
        for (auto change :
             {&DockNavController::popoverRequestIndexChanged, &DockNavController::selectedWindowIndexChanged})
            connect(navigation, change, this, &DockLiveWindowPreviewPanel::readKeyboardSelection);
        readKeyboardSelection();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(6);
    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    auto* name = new QLabel(m_source.appName, this);
    name->setTextFormat(Qt::PlainText);
    header->addWidget(name);
    auto* stats = new ProcessStatsInlineText(this);
    stats->setTextEnabled(SettingsStore::read(SettingsKeys::previewShowProcessStats()));
    stats->setStats(m_source.prefetchedProcessStats);
    header->addWidget(stats);
    header->addStretch();
    layout->addLayout(header);
    m_cards = new QHBoxLayout();
    m_cards->setSpacing(8);
    layout->addLayout(m_cards);
    if (m_source.runningApp)
        if (paneforge::Paneforge* facade = paneforge::Paneforge::shared()) {
            m_windows = facade->appStateForApplication(*m_source.runningApp);
            if (m_windows)
                connect(m_windows.data(), &paneforge::AppWindowState::windowVersionChanged, this,
                        &DockLiveWindowPreviewPanel::refresh);
        }
    showPreviews(readPreviews());
}

DockLiveWindowPreviewPanel::~DockLiveWindowPreviewPanel() = default;

void DockLiveWindowPreviewPanel::installActions() {
    // A close finishes after the panel may be gone: then there is nothing to refresh or dismiss.
    const QPointer<DockLiveWindowPreviewPanel> self(this);
    PreviewCardActions::Inputs inputs{.configuration = m_cardPanel->configuration(),
                                      .quaylineService = m_source.quaylineService,
                                      .navController = m_source.navController,
                                      .keyboardIndex = m_source.keyboardIndex};
    inputs.visiblePreviews = [self] { return self ? self->m_previews : QList<WindowPreview>(); };
    inputs.onRefreshPreviews = [self] {
        if (!self) return QList<WindowPreview>();
        self->refresh();
        return self->m_previews;
    };
    inputs.onWindowSelected = m_source.onWindowSelected;
    inputs.onDismiss = [self, dismiss = m_source.onDismiss] {
        if (self && dismiss) dismiss();
    };
    inputs.onPeekHidden = [self] {
        if (self && self->m_cardPanel->onPeekHidden) self->m_cardPanel->onPeekHidden();
    };
    m_actions = std::make_unique<PreviewCardActions>(std::move(inputs));
    PreviewCardActions* actions = m_actions.get();
    m_cardPanel->onCardAction = [actions](PreviewAction action, const WindowPreview& preview) {
        actions->performCardAction(action, preview);
    };
    m_cardPanel->onMiddleClick = [actions](const WindowPreview& preview) { actions->handleCardMiddleClick(preview); };
}

QList<WindowPreview> DockLiveWindowPreviewPanel::readPreviews() const {
    if (!m_source.quaylineService) return {};
    return previewsMatchingBoundWindow(m_source.boundWindowID,
                                       m_source.quaylineService->windowPreviews(m_source.runningApp));
}

QList<WindowPreviewCard*> DockLiveWindowPreviewPanel::cards() const {
    return findChildren<WindowPreviewCard*>();
}

void DockLiveWindowPreviewPanel::readKeyboardSelection() {
    const DockNavController* navigation = m_source.navController;
    std::optional<int> index;
    if (navigation && m_source.keyboardIndex && navigation->popoverRequestIndex() == m_source.keyboardIndex)
        index = navigation->selectedWindowIndex();
    m_cardPanel->setKeyboardSelectedIndex(index);
}

void DockLiveWindowPreviewPanel::showPreviews(const QList<WindowPreview>& previews) {
    m_previews = previews;
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_cardPanel->setVisibleWindowCount(int(previews.size()));
    for (qsizetype i = 0; i < previews.size(); ++i)
        m_cards->addWidget(new WindowPreviewCard(previews[i], m_cardPanel, int(i), this), 0, Qt::AlignTop);
    adjustSize();
}

namespace {

QList<qint64> windowIDs(const QList<WindowPreview>& previews) {
    QList<qint64> ids;
    for (const WindowPreview& preview : previews)
        ids.append(preview.windowId);
    return ids;
}

// What a card shows of its window.
bool showsAlike(const WindowPreview& a, const WindowPreview& b) {
    const auto imageKey = [](const WindowPreview& p) {
        return p.image ? std::optional(p.image->cacheKey()) : std::nullopt;
    };
    return a.windowId == b.windowId && a.title == b.title && a.appName == b.appName && imageKey(a) == imageKey(b) &&
           a.inactiveState == b.inactiveState && a.isFocused == b.isFocused;
}

} // namespace

void DockLiveWindowPreviewPanel::refresh() {
    const QList<WindowPreview> previews = readPreviews();
    const bool sameWindows = windowIDs(previews) == windowIDs(m_previews);
    if (sameWindows) {
        bool changed = false;
        const QList<WindowPreviewCard*> shown = cards();
        for (qsizetype i = 0; i < previews.size(); ++i) {
            if (showsAlike(previews[i], m_previews[i])) continue;
            changed = true;
            for (WindowPreviewCard* card : shown)
                if (card->preview().windowId == previews[i].windowId) card->setPreview(previews[i]);
        }
        if (!changed) return;
        m_previews = previews;
    } else {
        showPreviews(previews);
    }
    if (m_source.onPreviewsChanged) m_source.onPreviewsChanged(previews, !sameWindows);
}

void DockLiveWindowPreviewPanel::registerWith(PanelCoordinator& host) {
    host.registerContentFor<DockLiveWindowPreviewSource>(
        QString::fromLatin1(DockLiveWindowPreviewSource::panelKind),
        [](const DockLiveWindowPreviewSource& source) { return new DockLiveWindowPreviewPanel(source); });
}

} // namespace quayline
