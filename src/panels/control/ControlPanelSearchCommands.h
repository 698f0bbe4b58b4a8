#pragma once

#include "kit/PanelSearchTextField.h"
#include "model/DockItem.h"
#include "panels/control/ControlPanelSearchResults.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionProtocol;
class QuaylineService;

// The drawer's answers to its search field's key commands and the opening of a search result. They work on what
// the drawer hands in, so that the drawer only fills `Drawer`. Main thread.
class ControlPanelSearchCommands {
public:
    using Command = PanelSearchTextField::Command;

    // What the commands need of the drawer.
    struct Drawer {
        platform::Platform* platform = nullptr;
        std::function<QString()> query;
        std::function<void()> clearQuery;
        std::function<bool()> showsActionsPage;
        // Back to the home page, with the drawer's animation.
        std::function<void()> leaveActionsPage;
        // Pages the drawer by -1 or +1; false when it did not (as while a query is typed).
        std::function<bool(int delta)> movePage;
        DockExpansionProtocol* expansionController = nullptr;
        QuaylineService* quaylineService = nullptr;
        // Opens a pinned item: an app by its entry, a folder in the file manager, a file or link by its handler.
        std::function<void(const DockItem&)> openItem;
        std::function<void()> onDismiss;
        std::shared_ptr<ControlPanelSearchResults::ResultsStore> results;
    };

    ControlPanelSearchCommands() = delete;

    // Escape clears the query, else leaves the actions page, else dismisses; Return opens the first result shown;
    // the page keys page the drawer. True when the command was taken.
    static bool handleSearchCommand(const Drawer& drawer, Command command);
    // Opens the result and dismisses the drawer; a quick action dismisses it itself once it has done its work.
    static void openSearchResult(const Drawer& drawer, const ControlPanelSearchResult& result);
};

} // namespace quayline
