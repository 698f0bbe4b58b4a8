#pragma once

#include "kit/PanelSection.h"

namespace quayline {

// A titled group of a widget panel: the panels' section look with the panelSpacing setting as it is when the
// section is built, always open, on a card unless borderless.
class WidgetPanelSection : public PanelSection {
    Q_OBJECT

public:
    WidgetPanelSection(std::optional<QString> header, bool borderless, QWidget* content, QWidget* parent = nullptr);
};

} // namespace quayline
