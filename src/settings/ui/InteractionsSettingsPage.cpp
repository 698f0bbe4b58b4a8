#include "settings/ui/InteractionsSettingsPage.h"

#include "settings/ui/MinimizeIntoDockToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QVBoxLayout>

namespace quayline {

InteractionsSettingsPage::InteractionsSettingsPage(platform::Platform& platform, QWidget* parent)
    : QWidget(parent)
    , m_minimizeIntoDock(new MinimizeIntoDockToggle(platform, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_minimizeIntoDock);
    layout->addStretch(1);
    tunewell::settingsSearchTarget(m_minimizeIntoDock, QString::fromLatin1(minimizeIntoDockEntry));
    tunewell::settingsNewBadge(m_minimizeIntoDock, QString::fromLatin1(minimizeIntoDockEntry));
}

} // namespace quayline
