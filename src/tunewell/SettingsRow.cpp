#include "tunewell/SettingsRow.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsShownText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tunewell {

SettingsRow::SettingsRow(const QString& title, const std::optional<QString>& description, QWidget* content,
                         QWidget* parent)
    : SettingsCard(SettingsStyle{}, parent)
    , m_title(new SettingsElidedLabel(title))
    , m_description(new SettingsTintedLabel(description.value_or(QString()), SettingsTint::secondary))
    , m_content(content)
    , m_hasDescription(description.has_value()) {
    // Titles of plug-in widgets' settings, of installed bundles and of profiles come from outside.
    QFont headline = m_title->font();
    headline.setWeight(QFont::DemiBold);
    m_title->setFont(headline);
    m_description->setWordWrap(true);
    m_description->setVisible(m_hasDescription);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0); // the card's own margins are its paddings
    layout->addLayout(texts, 1);
    if (m_content) layout->addWidget(m_content, 0, Qt::AlignVCenter);
}

QString SettingsRow::title() const {
    return m_title->fullText();
}

void SettingsRow::setTitle(const QString& title) {
    m_title->setFullText(title);
}

std::optional<QString> SettingsRow::description() const {
    return m_hasDescription ? std::optional<QString>(m_description->text()) : std::nullopt;
}

void SettingsRow::setDescription(const std::optional<QString>& description) {
    m_hasDescription = description.has_value();
    m_description->setText(description.value_or(QString()));
    m_description->setVisible(m_hasDescription);
}

SettingsInfoRow::SettingsInfoRow(const QString& label, const QString& value, QWidget* parent)
    : SettingsCard(SettingsStyle{}, parent)
    , m_label(new SettingsTintedLabel(label, SettingsTint::secondary))
    , m_value(new QLabel(value)) {
    m_value->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addStretch(1);
    layout->addWidget(m_value);
}

QString SettingsInfoRow::label() const {
    return m_label->text();
}

QString SettingsInfoRow::value() const {
    return m_value->text();
}

void SettingsInfoRow::setValue(const QString& value) {
    m_value->setText(value);
}

} // namespace tunewell
