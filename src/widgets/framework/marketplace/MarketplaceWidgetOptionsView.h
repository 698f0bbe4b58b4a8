#pragma once

#include <QWidget>

namespace quayline {

namespace sdk {
class QuaylineWidgetProvider;
}

// The settings a marketplace widget declares, drawn as settings rows: toggles, pickers, sliders, text fields and
// table editors, in the widget's order. Values are read through the SDK's WidgetDefaults when the view is built
// and stored under "widget.<id>.<key>" at every change, shared by every instance of the widget; showing the view
// stores nothing.
class MarketplaceWidgetOptionsView : public QWidget {
    Q_OBJECT
public:
    explicit MarketplaceWidgetOptionsView(const sdk::QuaylineWidgetProvider& provider, QWidget* parent = nullptr);
};

} // namespace quayline
