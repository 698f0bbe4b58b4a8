#pragma once

#include "tunewell/SettingsListAddButton.h"

#include <QMenu>
#include <QPointer>

#include <functional>

namespace quayline {

// The add row under a settings list that opens a menu of things to add. Each click builds a new menu
// through `menuBuilder`, so it always shows the current state, and pops it up with its top-left corner at
// the label's top-left corner.
class SettingsListAddMenu : public tunewell::SettingsListAddButton {
    Q_OBJECT
public:
    using MenuBuilder = std::function<void(QMenu& menu)>;

    SettingsListAddMenu(const QString& title, MenuBuilder menuBuilder, QWidget* parent = nullptr);

    // The menu of the last click while it is open.
    QMenu* shownMenu() const { return m_menu; }

private:
    void popUpMenu();

    MenuBuilder m_menuBuilder;
    QPointer<QMenu> m_menu;
};

} // namespace quayline
