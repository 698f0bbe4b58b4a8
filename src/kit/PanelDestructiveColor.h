#pragma once

#include "platform/Appearance.h"

#include <QColor>

// The red of destructive buttons and rows, per colour scheme.
QColor panelDestructiveColor(platform::ColorScheme scheme);
