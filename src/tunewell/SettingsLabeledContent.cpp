/*
 * Stacks a title, a description and the content in a card, with the two texts in a nested layout
 * so that they sit closer together (2) than the content does (8). The description label exists
 * even when there is no description, and a separate flag records whether one was given.
 */
#include "tunewell/SettingsLabeledContent.h"

#include "tunewell/SettingsAppearance.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tunewell {

SettingsLabeledContent::SettingsLabeledContent(const QString& title, const std::optional<QString>& description,
                                               QWidget* content, QWidget* parent)
    : SettingsCard(SettingsStyle{}, parent)
    , m_title(new QLabel(title))
    , m_description(new SettingsTintedLabel(description.value_or(QString()), SettingsTint::secondary))
    , m_content(content)
    , m_hasDescription(description.has_value()) {
    QFont headline = m_title->font();
    headline.setWeight(QFont::DemiBold);
    m_title->setFont(headline);
    // Shows markup characters in a title as typed instead of letting QLabel detect rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    // A hidden widget takes no room in the layout, so the title then stands alone.
    m_description->setVisible(m_hasDescription);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0); // the card's own margins are its paddings
    layout->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    layout->addLayout(texts);
    if (m_content) layout->addWidget(m_content);
}

QString SettingsLabeledContent::title() const {
    return m_title->text();
}

// Goes by the flag, not the text, so an empty description comes back as an empty string and an
// absent one as nullopt.
std::optional<QString> SettingsLabeledContent::description() const {
    return m_hasDescription ? std::optional<QString>(m_description->text()) : std::nullopt;
}

} // namespace tunewell
