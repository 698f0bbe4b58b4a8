/*
 * Feeds the shared preview strip from the Reride panel state and hands the panel's callbacks on to
 * it. Changes to the previews, screen, icon, name or header lead to rebuild, which creates the
 * strip, gives an existing one fresh inputs, or deletes it when there is no screen. A changed
 * selection goes straight to the strip instead.
 */
#include "panels/switcher/ReridePanelContent.h"

#include "model/PreviewConfiguration.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "panels/switcher/ReridePanelState.h"
#include "services/window/QuaylineService.h"

#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

ReridePanelContent::ReridePanelContent(ReridePanelState& state, QuaylineService& quaylineService, Callbacks callbacks,
                                       QWidget* parent)
    : QWidget(parent)
    , m_state(&state)
    , m_quaylineService(&quaylineService)
    , m_callbacks(std::move(callbacks)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto signal :
         {&ReridePanelState::previewsChanged, &ReridePanelState::screenChanged, &ReridePanelState::appIconChanged,
          &ReridePanelState::appNameChanged, &ReridePanelState::showsHeaderChanged})
        connect(&state, signal, this, &ReridePanelContent::rebuild);
    // A new selection only moves the highlight: the cards and the panel's own state stay.
    connect(&state, &ReridePanelState::selectedWindowIdChanged, this, [this] {
        if (m_content && m_state) m_content->setSelectedWindowId(m_state->selectedWindowId());
    });
    // The state may have been filled before this widget existed, and no signal will repeat that,
    // so the first build is made here.
    rebuild();
}

ReridePanelContent::~ReridePanelContent() = default;

// Needs a live state with a screen, because the screen is dereferenced for the width; rebuild
// checks both before calling.
WindowPreviewPanelContent::Inputs ReridePanelContent::contentInputs() const {
    WindowPreviewPanelContent::Inputs inputs;
    inputs.quaylineService = m_quaylineService;
    inputs.appIcon = m_state->appIcon();
    inputs.appName = m_state->appName();
    inputs.selectedWindowId = m_state->selectedWindowId();
    inputs.showsHeader = m_state->showsHeader();
    inputs.screen = m_state->screen();
    inputs.compactWidth = 240;
    inputs.layout = WindowPreviewPanelLayout::strip;
    // 85% of the visible width, capped at 1200: a width of 1280 gives 1088, while 1440 would give
    // 1224 and is cut to 1200.
    inputs.maxViewportWidth = std::min(1200.0, 0.85 * m_state->screen()->visibleFrame.width());
    inputs.fitsCompactContentHeight = false;
    inputs.configuration = PreviewConfiguration::current(PreviewContext::reride);
    inputs.onWindowSelected = m_callbacks.onWindowSelected;
    inputs.onWindowHovered = m_callbacks.onWindowHovered;
    inputs.onDismiss = m_callbacks.onDismiss;
    inputs.onCardAppeared = m_callbacks.onCardAppeared;
    inputs.sourcePreviews = m_state->previews();
    return inputs;
}

void ReridePanelContent::rebuild() {
    if (!m_state || !m_state->screen()) {
        // The QPointer turns null with the delete, so the next rebuild that finds a screen makes a
        // new strip.
        delete m_content.data();
        return;
    }
    if (m_content) {
        m_content->setInputs(contentInputs());
        return;
    }
    m_content = new WindowPreviewPanelContent(contentInputs(), this);
    layout()->addWidget(m_content);
}

} // namespace quayline
