/*
 * Lays out the optional heading and the row of cards, and knows the cards only by their position.
 * A click leaves as cardClicked() with that position and changes no selection here; the receiver
 * decides and calls showSelected(), which tells each card its state.
 */
#include "settingswindow/controls/SettingsChoiceCardsView.h"

#include "settingswindow/controls/SettingsChoiceCard.h"
#include "tunewell/SettingsAppearance.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quayline {

namespace {

constexpr int headingSpacing = 2;
constexpr double headlinePoints = 13;
constexpr double bodyPoints = 13;

} // namespace

SettingsChoiceCardsView::SettingsChoiceCardsView(const QString& title, const std::optional<QString>& description,
                                                 int previewHeight, QWidget* parent)
    : tunewell::SettingsCard(tunewell::SettingsStyle{14, false, 10, 8}, parent)
    , m_previewHeight(previewHeight)
    , m_row(new QHBoxLayout) {
    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(spacing);
    stack->setContentsMargins(0, 0, 0, 0); // the card's paddings are the widget's margins
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The description belongs to the heading, so without a title it is not shown either. Labels
    // that are not made stay null, and titleLabel() and descriptionLabel() then return null.
    if (!title.isEmpty()) {
        auto* heading = new QVBoxLayout;
        heading->setSpacing(headingSpacing);
        m_title = new QLabel(title, this);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setFont(tunewell::settingsFont(font(), headlinePoints, QFont::DemiBold));
        heading->addWidget(m_title);
        if (description && !description->isEmpty()) {
            m_description = new tunewell::SettingsTintedLabel(*description, tunewell::SettingsTint::secondary, this);
            m_description->setTextFormat(Qt::PlainText);
            m_description->setWordWrap(true);
            m_description->setFont(tunewell::settingsFont(font(), bodyPoints, QFont::Normal));
            heading->addWidget(m_description);
        }
        stack->addLayout(heading);
    }
    m_row->setSpacing(spacing);
    m_row->setContentsMargins(0, 0, 0, 0);
    stack->addLayout(m_row);
}

SettingsChoiceCard* SettingsChoiceCardsView::addCard(const QString& title, QWidget* preview) {
    auto* card = new SettingsChoiceCard(title, preview, m_previewHeight, this);
    // Taken before the card is appended, so the first card gets 0. SettingsChoiceCards appends its
    // values in the same order and uses this index to look them up; the two orders must stay the
    // same.
    const std::size_t index = m_cards.size();
    connect(card, &QAbstractButton::clicked, this, [this, index] { Q_EMIT cardClicked(index); });
    // The same stretch for each card shares the row's width evenly.
    m_row->addWidget(card, 1, Qt::AlignVCenter);
    m_cards.push_back(card);
    return card;
}

void SettingsChoiceCardsView::showSelected(std::optional<std::size_t> index) {
    // An empty index equals no position, so all cards are deselected, as they are for an index
    // past the end. With three cards, index 1 selects the middle one.
    for (std::size_t i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setSelected(index == i);
}

std::optional<std::size_t> SettingsChoiceCardsView::selectedIndex() const {
    for (std::size_t i = 0; i < m_cards.size(); ++i)
        if (m_cards[i]->isSelected()) return i;
    return std::nullopt;
}

} // namespace quayline
