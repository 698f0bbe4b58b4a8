#pragma once

#include "platform/Displays.h"

#include <optional>

class QScrollArea;
class QWidget;

namespace quayline {

class DockFrameRegistry;
class OpenPanelRegistry;

// The values that panel code shares. A widget sets a value for itself and everything inside it; a reader takes
// the nearest setting from itself up its parents, within its own window. Outside any setter each value is absent.
//  - panelMaxContentHeight, panelScrollProxy: set by a panel's content wrapper for its content;
//  - frameRegistry, panelScreen, panelExpansionController: set by a dock's container for the dock's views.
// Main thread.
class PanelEnvironment {
public:
    static void setPanelMaxContentHeight(QWidget& widget, std::optional<double> height);
    static void setPanelScrollProxy(QWidget& widget, QScrollArea* proxy);
    static void setFrameRegistry(QWidget& widget, DockFrameRegistry* registry);
    static void setPanelScreen(QWidget& widget, std::optional<platform::DisplayInfo> screen);
    // The expansion controller is a QObject; it is held weakly.
    static void setPanelExpansionController(QWidget& widget, OpenPanelRegistry* controller);

    static std::optional<double> panelMaxContentHeight(const QWidget* widget);
    // The scroll view the content lies in: it scrolls a child into view (ensureWidgetVisible).
    static QScrollArea* panelScrollProxy(const QWidget* widget);
    static DockFrameRegistry* frameRegistry(const QWidget* widget);
    static std::optional<platform::DisplayInfo> panelScreen(const QWidget* widget);
    static OpenPanelRegistry* panelExpansionController(const QWidget* widget);
};

} // namespace quayline
