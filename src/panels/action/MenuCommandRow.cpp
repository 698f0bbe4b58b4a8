/*
 * Puts together a clickable item row with its detail text and pin button, and ties it to the
 * model. The constructor knows only callbacks; forModel supplies them, so that a click performs
 * the command and then dismisses, while a pin press toggles the pin in the model. The pin's new
 * state comes back through pinRevisionChanged. The callbacks hold the model by QPointer and skip
 * it once it is gone.
 */
#include "panels/action/MenuCommandRow.h"

#include "dock/cells/MenuItemActionRow.h"
#include "panels/action/CommandPinButton.h"
#include "panels/action/MenuCommandDetail.h"
#include "panels/action/MenuCommandsModel.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace quayline {

namespace {

// A checkmark that is present but empty counts as none.
bool hasCheckmark(const MenuBarItem& item) {
    return item.checkmark && !item.checkmark->isEmpty();
}

} // namespace

MenuCommandRow::MenuCommandRow(PanelSpacingMetrics spacingMetrics, MenuBarService::ResolvedCommand command,
                               CommandRowStyle style, bool isPinned, std::function<void()> onTogglePin,
                               std::function<void()> onInvoke, QWidget* parent)
    : QWidget(parent)
    , m_command(std::move(command)) {
    auto* trailing = new QWidget;
    auto* stack = new QHBoxLayout(trailing);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);
    // Reads m_command from here on, because the command parameter was already moved from in the
    // initializer list.
    m_detail = new MenuCommandDetail(m_command.item, m_command.menuTitle, style, trailing);
    m_pinButton = new CommandPinButton(isPinned, std::move(onTogglePin), trailing);
    stack->addWidget(m_detail, 0, Qt::AlignVCenter);
    stack->addWidget(m_pinButton, 0, Qt::AlignVCenter);
    m_row = new MenuItemActionRow(spacingMetrics, std::nullopt, m_command.item.title, hasCheckmark(m_command.item),
                                  m_command.item.isEnabled, std::move(onInvoke), trailing, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_row);
    setAccessibleName(m_command.item.title);
}

PanelSpacingMetrics MenuCommandRow::rowMetrics(PanelSpacingMetrics metrics, const std::vector<MenuBarItem>& items) {
    // Native menu metrics pass through untouched, keeping the icon column setting the caller gave
    // them.
    if (metrics.isNativeMenu) return metrics;
    // Replaces the incoming value: checkmarks of none, "" and "✓" give true, the first two alone
    // give false, and so does an empty list.
    metrics.reservesIconColumn = std::any_of(items.begin(), items.end(), hasCheckmark);
    return metrics;
}

PanelSpacingMetrics MenuCommandRow::rowMetrics(PanelSpacingMetrics metrics,
                                               const std::vector<MenuBarService::ResolvedCommand>& commands) {
    if (metrics.isNativeMenu) return metrics;
    metrics.reservesIconColumn =
        std::any_of(commands.begin(), commands.end(), [](const auto& command) { return hasCheckmark(command.item); });
    return metrics;
}

namespace {

// The stored pins are the pin's only state: it asks them again after every toggle the model makes.
void followPins(MenuCommandsModel& model, CommandPinButton* button, const QString& title, const QString& menuTitle) {
    // The button is the connection's context, so the connection ends when the button is destroyed.
    // Both titles are captured by copy, since the signal can come long after the references have
    // ended.
    QObject::connect(&model, &MenuCommandsModel::pinRevisionChanged, button,
                     [model = QPointer<MenuCommandsModel>(&model), button, title, menuTitle] {
                         if (model) button->setPinned(model->isPinned(title, menuTitle));
                     });
}

// The pin is identified by title and menu title together, the same pair isPinned is asked with.
std::function<void()> togglePinOf(MenuCommandsModel& model, const QString& title, const QString& menuTitle) {
    return [model = QPointer<MenuCommandsModel>(&model), title, menuTitle] {
        if (model) model->togglePin(title, menuTitle);
    };
}

} // namespace

MenuCommandRow* MenuCommandRow::forModel(MenuCommandsModel& model, PanelSpacingMetrics rowMetrics,
                                         MenuBarService::ResolvedCommand command, CommandRowStyle style,
                                         std::function<void()> onDismiss) {
    const QString title = command.item.title;
    const QString menuTitle = command.menuTitle;
    // The command is copied rather than moved, because another argument of this call reads
    // command.item and the order in which arguments are evaluated is not fixed.
    auto* row = new MenuCommandRow(rowMetrics, command, style, model.isPinned(title, menuTitle),
                                   togglePinOf(model, title, menuTitle),
                                   [model = QPointer<MenuCommandsModel>(&model), item = command.item, menuTitle,
                                    onDismiss = std::move(onDismiss)] {
                                       // Performs the item as it was when the row was made, from
                                       // the callback's own copy. The dismissal below runs even if
                                       // the model has gone.
                                       if (model) model->perform(item, menuTitle);
                                       // Whatever the press achieved.
                                       if (onDismiss) onDismiss();
                                   });
    // The constructor was given the pin state of this moment; this keeps the button current from
    // then on.
    followPins(model, row->m_pinButton, title, menuTitle);
    return row;
}

// A pin button without a row around it, wired to the model just as a row's own button is. The
// context widget is handed over as its parent.
CommandPinButton* MenuCommandRow::pinButtonFor(MenuCommandsModel& model, const QString& title, const QString& menuTitle,
                                               QWidget* context) {
    auto* button =
        new CommandPinButton(model.isPinned(title, menuTitle), togglePinOf(model, title, menuTitle), context);
    followPins(model, button, title, menuTitle);
    return button;
}

// Goes through the inner row, which was given the invoke callback.
void MenuCommandRow::trigger() {
    m_row->trigger();
}

} // namespace quayline
