#include "panels/switcher/WindowSwitcherSessionPreviewPanelContent.h"

#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "panels/switcher/WindowSwitcherPanelState.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

WindowSwitcherSessionPreviewPanelContent::WindowSwitcherSessionPreviewPanelContent(WindowSwitcherPanelState& state,
                                                                                   Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_inputs(std::move(inputs)) {
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(10);
    m_column->setSizeConstraint(QLayout::SetFixedSize);
    connect(&m_state, &WindowSwitcherPanelState::screenChanged, this, [this] { rebuild(); });
    connect(&m_state, &WindowSwitcherPanelState::searchQueryChanged, this, [this] { rebuild(); });
    connect(&m_state, &WindowSwitcherPanelState::previewsChanged, this, [this] {
        // Between "No matches" and the cards the view changes; otherwise the cards follow the list.
        if (m_content && !m_state.previews().isEmpty())
            m_content->setSourcePreviews(m_state.previews());
        else
            rebuild();
    });
    connect(&m_state, &WindowSwitcherPanelState::selectedWindowIdChanged, this, [this] {
        if (m_content) m_content->setSelectedWindowId(m_state.selectedWindowId());
    });
    connect(&m_state, &WindowSwitcherPanelState::removingPreviewIdsChanged, this, [this] {
        if (m_content) m_content->setExternallyRemovedPreviewIds(m_state.removingPreviewIds());
    });
    rebuild();
}

WindowSwitcherSessionPreviewPanelContent::~WindowSwitcherSessionPreviewPanelContent() = default;

QList<WindowPreviewCard*> WindowSwitcherSessionPreviewPanelContent::cards() const {
    return m_content ? m_content->cards() : QList<WindowPreviewCard*>();
}

bool WindowSwitcherSessionPreviewPanelContent::showsNoMatches() const {
    return m_noMatches != nullptr;
}

void WindowSwitcherSessionPreviewPanelContent::rebuild() {
    // A card's own click may be what changed the state: what it lies in goes once that event is over.
    for (QWidget* old : {static_cast<QWidget*>(m_content), m_noMatches})
        if (old) {
            old->hide();
            old->deleteLater();
        }
    m_content = nullptr;
    m_noMatches = nullptr;
    const int inset = int(padding);
    m_column->setContentsMargins(inset, inset, inset, inset);
    const auto& screen = m_state.screen();
    if (!screen) return;

    if (m_state.previews().isEmpty() && !m_state.searchQuery().isEmpty()) {
        const double width = m_inputs.configuration.cardWidth;
        m_noMatches = new QWidget(this);
        m_noMatches->setFixedSize(int(width), int(width * 0.625));
        auto* block = new QVBoxLayout(m_noMatches);
        block->setSpacing(8);
        block->setAlignment(Qt::AlignCenter);
        auto* symbol = new WidgetSymbolView(QStringLiteral("magnifyingglass"), WidgetTextStyle::largeTitle,
                                            WidgetForeground::secondary, m_noMatches);
        auto* text = new QLabel(QCoreApplication::translate("WindowSwitcher", "No matches"), m_noMatches);
        text->setTextFormat(Qt::PlainText);
        text->setFont(widgetFont(WidgetTextStyle::subheadline));
        text->setForegroundRole(QPalette::PlaceholderText);
        text->setAlignment(Qt::AlignCenter);
        block->addWidget(symbol, 0, Qt::AlignHCenter);
        block->addWidget(text, 0, Qt::AlignHCenter);
        m_column->addWidget(m_noMatches);
        return;
    }

    WindowPreviewPanelContent::Inputs inputs;
    inputs.quaylineService = m_inputs.quaylineService;
    inputs.screen = screen;
    inputs.selectedWindowId = m_state.selectedWindowId();
    inputs.showsHeader = false;
    inputs.compactWidth = std::min(compactMaxWidth, compactScreenFraction * screen->visibleFrame.width());
    inputs.layout = WindowPreviewPanelLayout::grid;
    inputs.fitsCompactContentHeight = false;
    inputs.overflowOutset = clipOutset;
    inputs.configuration = m_inputs.configuration;
    inputs.externallyRemovedPreviewIds = m_state.removingPreviewIds();
    inputs.onWindowSelected = m_inputs.onWindowSelected;
    inputs.onWindowHovered = m_inputs.onWindowHovered;
    inputs.onDismiss = m_inputs.onDismiss;
    inputs.onRowLayoutChange = m_inputs.onRowLayoutChange;
    inputs.onCardAppeared = m_inputs.onCardAppeared;
    // Never none: an empty list shows the content's own "No windows".
    inputs.sourcePreviews = m_state.previews();
    m_content = new WindowPreviewPanelContent(std::move(inputs), this);
    // The content is wider than its cards by the ring on every side.
    const int ring = inset - int(clipOutset);
    m_column->setContentsMargins(ring, ring, ring, ring);
    m_column->addWidget(m_content);
}

} // namespace quayline
