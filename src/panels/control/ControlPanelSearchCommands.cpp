#include "panels/control/ControlPanelSearchCommands.h"

#include "paneforge/RunningApplicationResolver.h"
#include "paneforge/facade/AppWindowState.h"
#include "paneforge/facade/Paneforge.h"
#include "panels/control/ControlPanelQuickActionsStrip.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "services/window/QuaylineService.h"

#include <QMetaObject>

namespace quayline {
namespace {

void dismiss(const ControlPanelSearchCommands::Drawer& drawer) {
    if (drawer.onDismiss) drawer.onDismiss();
}

// A window is focused on a later turn of the loop; a negative id is an application without a window (minus its
// pid), which comes forward with its windows, or is unhidden and activated when it has none.
void openWindow(const ControlPanelSearchCommands::Drawer& drawer, const WindowPreview& preview) {
    QuaylineService* service = drawer.quaylineService;
    if (preview.windowId >= 0) {
        if (service)
            QMetaObject::invokeMethod(
                service, [service, id = preview.windowId] { service->focusWindowByID(id); }, Qt::QueuedConnection);
        return;
    }
    if (!drawer.platform) return;
    const pid_t pid = pid_t(-preview.windowId);
    const std::optional<platform::RunningApp> app =
        paneforge::RunningApplicationResolver::application(*drawer.platform, pid);
    if (!app) return;
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    paneforge::AppWindowState* state = facade ? facade->appStateForApplication(*app) : nullptr;
    if (service && state && state->hasWindows()) {
        QMetaObject::invokeMethod(
            service,
            [service, app = *app] {
                paneforge::Paneforge* facade = paneforge::Paneforge::shared();
                if (paneforge::AppWindowState* state = facade ? facade->appStateForApplication(app) : nullptr)
                    service->activateApplicationWindows(*state, app);
            },
            Qt::QueuedConnection);
        return;
    }
    platform::Workspace& workspace = drawer.platform->workspace();
    if (app->isHidden) workspace.unhide(app->pid);
    workspace.activate(app->pid);
}

} // namespace

bool ControlPanelSearchCommands::handleSearchCommand(const Drawer& drawer, Command command) {
    const auto pageBy = [&drawer](int delta) { return drawer.movePage ? drawer.movePage(delta) : false; };
    switch (command) {
    case Command::cancelOperation:
        if (drawer.query && !drawer.query().isEmpty()) {
            if (drawer.clearQuery) drawer.clearQuery();
        } else if (drawer.showsActionsPage && drawer.showsActionsPage()) {
            if (drawer.leaveActionsPage) drawer.leaveActionsPage();
        } else {
            dismiss(drawer);
        }
        return true;
    case Command::insertNewline:
        // The first row on screen: the store mirrors the rows, so Return acts on what is shown.
        if (drawer.query && !drawer.query().isEmpty() && drawer.results && !drawer.results->value.isEmpty())
            openSearchResult(drawer, drawer.results->value.first());
        return true;
    case Command::pageUp:
        return pageBy(-1);
    case Command::pageDown:
        return pageBy(+1);
    default:
        return false;
    }
}

void ControlPanelSearchCommands::openSearchResult(const Drawer& drawer, const ControlPanelSearchResult& result) {
    switch (result.kind()) {
    case ControlPanelSearchResult::Kind::drawerItem:
        if (drawer.openItem) drawer.openItem(std::get<DockItem>(result.source));
        dismiss(drawer);
        return;
    case ControlPanelSearchResult::Kind::quickAction:
        // The action dismisses the drawer when it has launched an item or run a Shortcut; the others leave it open.
        ControlPanelQuickActionsStrip::perform(std::get<ActionButtonItem>(result.source), drawer.expansionController,
                                               drawer.onDismiss);
        return;
    case ControlPanelSearchResult::Kind::window:
        openWindow(drawer, std::get<WindowPreview>(result.source));
        dismiss(drawer);
        return;
    case ControlPanelSearchResult::Kind::application:
        // Whether the launch succeeds is not followed: the drawer is gone by then.
        if (drawer.platform)
            drawer.platform->workspace().launchApplication(
                {.bundlePath = std::get<AppLauncherResult>(result.source).bundlePath}, [](const auto&) {});
        dismiss(drawer);
        return;
    }
}

} // namespace quayline
