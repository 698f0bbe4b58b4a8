#pragma once

#include "panels/action/CommandRowStyle.h"
#include "services/menus/MenuBarItem.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace quayline {

// The trailing text of a command row: the title of its top-level menu, then its shortcut in the desktop's key
// text, a small chevron between the two when both show.
class MenuCommandDetail : public QWidget {
    Q_OBJECT
public:
    // No `menuTitle`: only the shortcut can show.
    MenuCommandDetail(const MenuBarItem& item, std::optional<QString> menuTitle, CommandRowStyle style,
                      QWidget* parent = nullptr);

    const std::optional<QString>& shownMenuTitle() const { return m_shownMenuTitle; }
    const std::optional<QString>& shownShortcut() const { return m_shownShortcut; }
    bool showsChevron() const { return m_showsChevron; }

private:
    std::optional<QString> m_shownMenuTitle;
    std::optional<QString> m_shownShortcut;
    bool m_showsChevron = false;
};

} // namespace quayline
