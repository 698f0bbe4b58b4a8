#pragma once

#include "kit/PanelSpacingMetrics.h"
#include "panels/action/CommandRowStyle.h"
#include "services/menus/MenuBarService.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace quayline {

class CommandPinButton;
class MenuCommandDetail;
class MenuCommandsModel;
class MenuItemActionRow;

// One resolved menu command as a panel row: its title (checked and dimmed as the item is), the detail and the pin.
class MenuCommandRow : public QWidget {
    Q_OBJECT
public:
    MenuCommandRow(PanelSpacingMetrics spacingMetrics, MenuBarService::ResolvedCommand command, CommandRowStyle style,
                   bool isPinned, std::function<void()> onTogglePin, std::function<void()> onInvoke,
                   QWidget* parent = nullptr);

    // The checkmark column rule: outside the native style, rows reserve the icon column when any item of the list
    // has a check mark.
    static PanelSpacingMetrics rowMetrics(PanelSpacingMetrics metrics, const std::vector<MenuBarItem>& items);
    static PanelSpacingMetrics rowMetrics(PanelSpacingMetrics metrics,
                                          const std::vector<MenuBarService::ResolvedCommand>& commands);
    // A row of `model`'s app: its pin follows the model's pin toggles, and invoking performs it and dismisses.
    static MenuCommandRow* forModel(MenuCommandsModel& model, PanelSpacingMetrics rowMetrics,
                                    MenuBarService::ResolvedCommand command, CommandRowStyle style,
                                    std::function<void()> onDismiss);
    // The pin button beside `detail` in a tree row of `model`, following its pin toggles.
    static CommandPinButton* pinButtonFor(MenuCommandsModel& model, const QString& title, const QString& menuTitle,
                                          QWidget* context);

    const MenuBarService::ResolvedCommand& command() const { return m_command; }
    MenuItemActionRow* row() const { return m_row; }
    MenuCommandDetail* detail() const { return m_detail; }
    CommandPinButton* pinButton() const { return m_pinButton; }
    // As a click does.
    void trigger();

private:
    MenuBarService::ResolvedCommand m_command;
    MenuItemActionRow* m_row = nullptr;
    MenuCommandDetail* m_detail = nullptr;
    CommandPinButton* m_pinButton = nullptr;
};

} // namespace quayline
