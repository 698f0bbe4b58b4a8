#include "tunewell/SettingsSheet.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tunewell {

SettingsSheet::SettingsSheet(const QString& title, QWidget* content, QWidget* parent, std::function<void()> onDismiss)
    : QDialog(parent)
    , m_title(title)
    , m_content(content)
    , m_onDismiss(std::move(onDismiss)) {
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    auto* heading = new QLabel(title);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(heading);
    layout->addWidget(content, 1);
}

void SettingsSheet::done(int result) {
    QDialog::done(result);
    if (m_onDismiss) m_onDismiss();
}

} // namespace tunewell
