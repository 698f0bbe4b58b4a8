#pragma once

#include "model/ActionButtonItem.h"
#include "tunewell/SettingsItemRow.h"

#include <optional>

namespace quayline {

// The list row of one quick-action slot: its display title; "Launch Item" or "Run Shortcut" under it for those
// actions, else the action's default title when the display title differs from it; a dashed square for an
// empty slot, else the slot's symbol ("questionmark" without one).
class ActionButtonListRow : public tunewell::SettingsItemRow {
    Q_OBJECT
public:
    ActionButtonListRow(const ActionButtonItem& item, bool showChevron, QWidget* parent = nullptr);

    static std::optional<QString> subtitleOf(const ActionButtonItem& item);
    // The row's symbol name.
    static QString symbolOf(const ActionButtonItem& item);
};

} // namespace quayline
