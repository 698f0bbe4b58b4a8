#pragma once

#include "model/WidgetStackConfig.h"
#include "tunewell/SettingsItemRow.h"

namespace quayline {

// A widget stack's row in a settings list: its title and how many widgets it holds ("1 widget", "3 widgets").
class WidgetStackListRow : public tunewell::SettingsItemRow {
    Q_OBJECT
public:
    WidgetStackListRow(const WidgetStackConfig& stack, bool showsChevron, QWidget* parent = nullptr);

    static QString widgetCount(int count);
};

} // namespace quayline
