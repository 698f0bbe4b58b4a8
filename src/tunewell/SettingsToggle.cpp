#include "tunewell/SettingsToggle.h"

#include "tunewell/SettingsRow.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tunewell {

SettingsToggle::SettingsToggle(const QString& title, const std::optional<QString>& description, QWidget* parent)
    : QWidget(parent)
    , m_switch(new QCheckBox) {
    m_switch->setAccessibleName(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SettingsRow(title, description, m_switch));
    connect(m_switch, &QCheckBox::toggled, this, &SettingsToggle::toggled);
}

bool SettingsToggle::isChecked() const {
    return m_switch->isChecked();
}

void SettingsToggle::setChecked(bool checked) {
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(checked);
}

void SettingsToggle::click() {
    m_switch->click();
}

} // namespace tunewell
