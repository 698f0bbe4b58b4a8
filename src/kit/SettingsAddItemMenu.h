#pragma once

#include "model/DockItem.h"

#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace quayline {

class SettingsListAddMenu;

// The add row of a list of dock items: its menu offers the desktop's file viewer and a chooser of
// applications and, with `showAllTypes`, a folder, a file, a web link, a separator and a spacer, and hands
// each new item to `onAdd`, one call per item. The choosers come from the application.
class SettingsAddItemMenu {
public:
    struct Choosers {
        std::function<std::vector<DockItem>()> chooseApplications; // empty when cancelled
        std::function<std::optional<DockItem>()> chooseFolderItem; // none when cancelled
        std::function<std::optional<DockItem>()> chooseFileItem;
    };

    // The address of a new web link before the "#" and its suffix: a secure address that leads nowhere.
    static constexpr const char* placeholderAddress = "https://example.invalid/";

    SettingsAddItemMenu(QString title, bool showAllTypes, std::function<void(const DockItem&)> onAdd,
                        Choosers choosers);

    // The add row, whose menu is built anew at each click.
    SettingsListAddMenu* makeRow() const;
    // Fills `menu` with the entries.
    void buildMenu(QMenu& menu) const;

    // A web link with an address of its own.
    static DockItem newLink();

private:
    QString m_title;
    bool m_showAllTypes;
    std::function<void(const DockItem&)> m_onAdd;
    Choosers m_choosers;
};

} // namespace quayline
