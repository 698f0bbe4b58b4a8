/*
 * Builds a card with a title beside a line edit, which itself holds the text, so no second copy
 * has to be kept in step. A masked variant changes only how the text is displayed.
 */
#include "tunewell/SettingsTextField.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tunewell {

SettingsTextField::SettingsTextField(const QString& title, const QString& placeholder, QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit) {
    auto* label = new QLabel(title);
    label->setTextFormat(Qt::PlainText);
    label->setFont(settingsFont(label->font(), 13, QFont::DemiBold));
    m_field->setPlaceholderText(placeholder);
    m_field->setMaximumWidth(maximumFieldWidth);
    m_field->setAccessibleName(title);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addStretch(1);
    // Field and gap share the spare width equally until the field reaches its maximum; the rest
    // then goes to the gap.
    row->addWidget(m_field, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsStyle(content, SettingsStyle{}));
    connect(m_field, &QLineEdit::textEdited, this, &SettingsTextField::textEdited);
}

QString SettingsTextField::text() const {
    return m_field->text();
}

void SettingsTextField::setText(const QString& text) {
    if (m_field->text() == text) return; // keeps the cursor where the user is typing
    // setText never emits textEdited, but it does emit textChanged, which this keeps from
    // listeners attached through field().
    const QSignalBlocker quiet(m_field);
    m_field->setText(text);
}

SettingsSecureField::SettingsSecureField(const QString& title, const QString& placeholder, QWidget* parent)
    : SettingsTextField(title, placeholder, parent) {
    // Masks the display only: text() still returns what was typed.
    field()->setEchoMode(QLineEdit::Password);
}

} // namespace tunewell
