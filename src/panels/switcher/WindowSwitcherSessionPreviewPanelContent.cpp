#include "panels/switcher/WindowSwitcherSessionPreviewPanelContent.h"

#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/WindowPreviewCard.h"
#include "panels/switcher/WindowSwitcherPanelState.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace quayline {

WindowSwitcherSessionPreviewPanelContent::WindowSwitcherSessionPreviewPanelContent(WindowSwitcherPanelState& state,
                                                                                   Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_inputs(std::move(inputs))
    , m_cardPanel(std::make_shared<PreviewCardPanelState>(m_inputs.configuration)) {
    m_cardPanel->onWindowSelected = m_inputs.onWindowSelected;
    m_cardPanel->onWindowHovered = m_inputs.onWindowHovered;
    m_cardPanel->onCardAppeared = m_inputs.onCardAppeared;
    m_grid = new QGridLayout(this);
    const int padding = int(outerPadding);
    m_grid->setContentsMargins(padding, padding, padding, padding);
    m_grid->setSpacing(int(cardSpacing));
    m_grid->setSizeConstraint(QLayout::SetFixedSize);
    m_noMatches = new QLabel(QCoreApplication::translate("WindowSwitcher", "No matches"), this);
    m_noMatches->setTextFormat(Qt::PlainText);
    m_noMatches->setAlignment(Qt::AlignCenter);
    m_noMatches->setFixedSize(int(m_inputs.configuration.cardWidth), int(m_inputs.configuration.cardWidth * 0.625));
    m_noMatches->hide();
    connect(&m_state, &WindowSwitcherPanelState::previewsChanged, this, [this] { rebuild(); });
    connect(&m_state, &WindowSwitcherPanelState::removingPreviewIdsChanged, this, [this] { rebuild(); });
    connect(&m_state, &WindowSwitcherPanelState::screenChanged, this, [this] { rebuild(); });
    connect(&m_state, &WindowSwitcherPanelState::searchQueryChanged, this, [this] { rebuild(); });
    connect(&m_state, &WindowSwitcherPanelState::selectedWindowIdChanged, this, [this] { readSelection(); });
    rebuild();
}

WindowSwitcherSessionPreviewPanelContent::~WindowSwitcherSessionPreviewPanelContent() = default;

bool WindowSwitcherSessionPreviewPanelContent::showsNoMatches() const {
    return !m_noMatches->isHidden();
}

int WindowSwitcherSessionPreviewPanelContent::columns() const {
    return std::max(1, m_inputs.configuration.maxGridTracks);
}

void WindowSwitcherSessionPreviewPanelContent::rebuild() {
    // Cards whose window is unchanged keep their widget and take the newer picture.
    QList<WindowPreview> shown;
    if (m_state.screen())
        for (const WindowPreview& preview : m_state.previews())
            if (!m_state.removingPreviewIds().contains(preview.id)) shown.append(preview);
    const bool noMatches = m_state.screen() && m_state.previews().isEmpty() && !m_state.searchQuery().isEmpty();
    m_grid->removeWidget(m_noMatches);
    m_noMatches->setVisible(noMatches);
    if (noMatches) m_grid->addWidget(m_noMatches, 0, 0);

    bool sameWindows = shown.size() == m_cards.size();
    for (qsizetype i = 0; sameWindows && i < shown.size(); ++i)
        sameWindows = m_cards[i]->preview().id == shown[i].id;
    if (sameWindows) {
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (!(m_cards[i]->preview().image == shown[i].image) || m_cards[i]->preview().title != shown[i].title)
                m_cards[i]->setPreview(shown[i]);
    } else {
        for (WindowPreviewCard* card : std::as_const(m_cards)) {
            m_grid->removeWidget(card);
            card->deleteLater();
        }
        m_cards.clear();
        const int perRow = columns();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            auto* card = new WindowPreviewCard(shown[i], m_cardPanel, int(i), this);
            m_grid->addWidget(card, int(i / perRow), int(i % perRow));
            m_cards.append(card);
        }
    }
    m_cardPanel->setVisibleWindowCount(int(shown.size()));
    readSelection();
    adjustSize();
    QTimer::singleShot(0, this, [this] { reportRows(); });
}

void WindowSwitcherSessionPreviewPanelContent::readSelection() {
    std::optional<int> index;
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        if (m_state.selectedWindowId() == m_cards[i]->preview().windowId) index = int(i);
    m_cardPanel->setKeyboardSelectedIndex(index);
}

void WindowSwitcherSessionPreviewPanelContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    reportRows();
}

void WindowSwitcherSessionPreviewPanelContent::reportRows() {
    Rows rows;
    const int perRow = columns();
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        if (i % perRow == 0) rows.append(QList<PreviewPanelRowLayoutItem>());
        const QRect frame = m_cards[i]->geometry();
        rows.last().append(PreviewPanelRowLayoutItem{m_cards[i]->preview().windowId, frame.center().x() + 0.5});
    }
    if (rows == m_rows) return;
    m_rows = rows;
    if (m_inputs.onRowLayoutChange) m_inputs.onRowLayoutChange(m_rows);
}

} // namespace quayline
