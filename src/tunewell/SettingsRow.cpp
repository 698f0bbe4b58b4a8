#include "tunewell/SettingsRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tunewell {

SettingsRow::SettingsRow(const QString& title, const std::optional<QString>& description, QWidget* content,
                         QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title))
    , m_description(new QLabel(description.value_or(QString())))
    , m_content(content)
    , m_hasDescription(description.has_value()) {
    // Titles of plug-in widgets' settings and of installed bundles come from outside.
    m_title->setTextFormat(Qt::PlainText);
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    m_description->setVisible(description.has_value());
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(texts, 1);
    if (m_content) layout->addWidget(m_content);
}

QString SettingsRow::title() const {
    return m_title->text();
}

void SettingsRow::setTitle(const QString& title) {
    m_title->setText(title);
}

std::optional<QString> SettingsRow::description() const {
    return m_hasDescription ? std::optional<QString>(m_description->text()) : std::nullopt;
}

void SettingsRow::setDescription(const std::optional<QString>& description) {
    m_hasDescription = description.has_value();
    m_description->setText(description.value_or(QString()));
    m_description->setVisible(m_hasDescription);
}

} // namespace tunewell
