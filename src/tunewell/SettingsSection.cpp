#include "tunewell/SettingsSection.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace tunewell {

SettingsSection::SettingsSection(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_rows(new QVBoxLayout) {
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(m_rows);
}

QString SettingsSection::title() const {
    return m_title->text();
}

void SettingsSection::addRow(QWidget* row) {
    m_rows->addWidget(row);
}

} // namespace tunewell
