#include "tunewell/SettingsPicker.h"

#include "tunewell/SettingsRow.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tunewell {

SettingsPicker::SettingsPicker(const QString& title, const std::optional<QString>& description,
                               const std::optional<QString>& footnote, QWidget* parent)
    : QWidget(parent)
    , m_options(new QComboBox) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SettingsRow(title, description, m_options));
    if (footnote) {
        auto* note = new QLabel(*footnote);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    connect(m_options, &QComboBox::activated, this, [this](int index) { Q_EMIT chosen(m_options->itemData(index)); });
}

void SettingsPicker::addOption(const QString& text, const QVariant& tag) {
    m_options->addItem(text, tag);
}

QStringList SettingsPicker::optionTexts() const {
    QStringList texts;
    for (int i = 0; i < m_options->count(); ++i)
        texts << m_options->itemText(i);
    return texts;
}

QVariant SettingsPicker::selection() const {
    return m_options->currentData();
}

void SettingsPicker::setSelection(const QVariant& tag) {
    const int index = m_options->findData(tag);
    if (index >= 0) m_options->setCurrentIndex(index);
}

void SettingsPicker::choose(const QVariant& tag) {
    const int index = m_options->findData(tag);
    if (index < 0) return;
    m_options->setCurrentIndex(index);
    Q_EMIT m_options->activated(index);
}

} // namespace tunewell
