#include "kit/SettingsListAddMenu.h"

#include "tunewell/SettingsListAddLabel.h"

namespace quayline {

SettingsListAddMenu::SettingsListAddMenu(const QString& title, MenuBuilder menuBuilder, QWidget* parent)
    : tunewell::SettingsListAddButton(title, {}, parent)
    , m_menuBuilder(std::move(menuBuilder)) {
    connect(this, &QAbstractButton::clicked, this, &SettingsListAddMenu::popUpMenu);
}

void SettingsListAddMenu::popUpMenu() {
    if (m_menu) m_menu->close();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_menuBuilder) m_menuBuilder(*menu);
    m_menu = menu;
    // Where the label is now, also after the list above it has grown or scrolled.
    menu->popup(label().mapToGlobal(QPoint(0, 0)));
}

} // namespace quayline
