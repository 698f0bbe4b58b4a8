#pragma once

#include "tunewell/SettingsCard.h"

#include <QString>

#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace quayline {

class SettingsChoiceCard;

// The panel of a choice-card control, apart from the values the cards stand for: an optional heading (a title
// and, under it, an optional description) over one row of equally wide cards, all in one settings card. An empty
// title shows no heading at all. SettingsChoiceCards gives it its values.
class SettingsChoiceCardsView : public tunewell::SettingsCard {
    Q_OBJECT
public:
    static constexpr int spacing = 10;

    SettingsChoiceCardsView(const QString& title, const std::optional<QString>& description, int previewHeight,
                            QWidget* parent = nullptr);

    // The view takes `preview`; cards stand left to right in the order they are added.
    SettingsChoiceCard* addCard(const QString& title, QWidget* preview);
    const std::vector<SettingsChoiceCard*>& cards() const { return m_cards; }
    // The card shown selected; none selects no card.
    void showSelected(std::optional<std::size_t> index);
    std::optional<std::size_t> selectedIndex() const;
    QLabel* titleLabel() const { return m_title; }
    QLabel* descriptionLabel() const { return m_description; }

Q_SIGNALS:
    void cardClicked(std::size_t index);

private:
    int m_previewHeight;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QHBoxLayout* m_row;
    std::vector<SettingsChoiceCard*> m_cards;
};

} // namespace quayline
