/*
 * Derives a slot's row from the item once, at construction, and keeps no copy of the item. The
 * rules for subtitle and symbol are static functions, so they can run before the base class is
 * built and without any row.
 */
#include "settingswindow/pages/ActionButtonListRow.h"

#include "settings/store/OptionEnumeration.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsItemIcon.h"

namespace quayline {

namespace {

QWidget* slotIcon(const ActionButtonItem& item) {
    const bool empty = item.action.kind == ActionButtonAction::Kind::none;
    return tunewell::SettingsItemIcon::symbol(ActionButtonListRow::symbolOf(item),
                                              tunewell::primaryColor(QPalette(), empty ? 0.56 : 0.68));
}

} // namespace

ActionButtonListRow::ActionButtonListRow(const ActionButtonItem& item, bool showChevron, QWidget* parent)
    : tunewell::SettingsItemRow(item.displayTitle(), subtitleOf(item), showChevron, slotIcon(item), nullptr, parent) {}

std::optional<QString> ActionButtonListRow::subtitleOf(const ActionButtonItem& item) {
    switch (item.action.kind) {
    case ActionButtonAction::Kind::launchItem:
        return translatedText("Launch Item");
    case ActionButtonAction::Kind::runShortcut:
        return translatedText("Run Shortcut");
    default:
        break;
    }
    // Avoids showing the same words twice: a slot displayed as "Work" whose action has the default
    // title "File Tray" gets "File Tray" underneath, while a slot displayed as "File Tray" gets no
    // subtitle.
    const QString standard = item.action.defaultTitle();
    if (item.displayTitle() != standard) return standard;
    return std::nullopt;
}

QString ActionButtonListRow::symbolOf(const ActionButtonItem& item) {
    if (item.action.kind == ActionButtonAction::Kind::none) return QStringLiteral("square.dashed");
    return item.sfSymbol.isEmpty() ? QStringLiteral("questionmark") : item.sfSymbol;
}

} // namespace quayline
