/*
 * Keeps shared values on the widget tree itself. A setter stores its value in a helper object that
 * is a child of the widget, made on the first write, and a getter climbs from the given widget
 * through its parents until a helper has the asked field set. Fields are looked up independently,
 * so one widget can supply the screen and another the height limit. Objects are held weakly and
 * read as null once they are gone.
 */
#include "panelhost/PanelEnvironment.h"

#include "panelhost/DockFrameRegistry.h"
#include "panelhost/OpenPanelRegistry.h"

#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

namespace quayline {
namespace {

// What one widget sets; a value left out is inherited from further up.
class PanelEnvironmentValues final : public QObject {
public:
    using QObject::QObject;

    // The outer optional tells whether this widget sets the value, the inner one what it set. A
    // widget that sets nullopt inside a panel limited to 600 hides the 600 from its content.
    std::optional<std::optional<double>> maxContentHeight;
    std::optional<QPointer<QScrollArea>> scrollProxy;
    std::optional<QPointer<DockFrameRegistry>> frameRegistry;
    std::optional<std::optional<platform::DisplayInfo>> screen;
    // The guard follows the registry's lifetime; the raw pointer may be used only while the guard
    // is not null.
    struct Controller {
        OpenPanelRegistry* registry = nullptr;
        QPointer<QObject> guard;
    };
    std::optional<Controller> expansionController;
};

// A plain QObject without meta-object of its own: found by its C++ type among the widget's children.
const PanelEnvironmentValues* valuesIn(const QWidget& widget) {
    for (const QObject* child : widget.children())
        if (const auto* values = dynamic_cast<const PanelEnvironmentValues*>(child)) return values;
    return nullptr;
}

// The widget owns the new helper as its parent, so the settings die with it.
PanelEnvironmentValues& valuesOn(QWidget& widget) {
    if (const PanelEnvironmentValues* values = valuesIn(widget)) return const_cast<PanelEnvironmentValues&>(*values);
    return *new PanelEnvironmentValues(&widget);
}

// An empty result means that no widget set the field, or that `widget` is null. A field set to
// none or to a dead object still ends the search. The window's own values count, because they are
// read before the loop stops there.
template <typename T, typename Field>
std::optional<T> nearest(const QWidget* widget, Field PanelEnvironmentValues::*field) {
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (const PanelEnvironmentValues* values = valuesIn(*at))
            if (const auto& value = values->*field) return T(*value);
        // A panel's environment stays in its window.
        if (at->isWindow()) break;
    }
    return std::nullopt;
}

} // namespace

void PanelEnvironment::setPanelMaxContentHeight(QWidget& widget, std::optional<double> height) {
    valuesOn(widget).maxContentHeight = height;
}

void PanelEnvironment::setPanelScrollProxy(QWidget& widget, QScrollArea* proxy) {
    valuesOn(widget).scrollProxy = QPointer<QScrollArea>(proxy);
}

void PanelEnvironment::setFrameRegistry(QWidget& widget, DockFrameRegistry* registry) {
    valuesOn(widget).frameRegistry = QPointer<DockFrameRegistry>(registry);
}

void PanelEnvironment::setPanelScreen(QWidget& widget, std::optional<platform::DisplayInfo> screen) {
    valuesOn(widget).screen = std::move(screen);
}

void PanelEnvironment::setPanelExpansionController(QWidget& widget, OpenPanelRegistry* controller) {
    valuesOn(widget).expansionController =
        PanelEnvironmentValues::Controller{controller, dynamic_cast<QObject*>(controller)};
}

// value_or flattens the two levels: no setter and a setter of nullopt read the same.
std::optional<double> PanelEnvironment::panelMaxContentHeight(const QWidget* widget) {
    return nearest<std::optional<double>>(widget, &PanelEnvironmentValues::maxContentHeight).value_or(std::nullopt);
}

QScrollArea* PanelEnvironment::panelScrollProxy(const QWidget* widget) {
    return nearest<QPointer<QScrollArea>>(widget, &PanelEnvironmentValues::scrollProxy).value_or(nullptr);
}

DockFrameRegistry* PanelEnvironment::frameRegistry(const QWidget* widget) {
    return nearest<QPointer<DockFrameRegistry>>(widget, &PanelEnvironmentValues::frameRegistry).value_or(nullptr);
}

std::optional<platform::DisplayInfo> PanelEnvironment::panelScreen(const QWidget* widget) {
    return nearest<std::optional<platform::DisplayInfo>>(widget, &PanelEnvironmentValues::screen)
        .value_or(std::nullopt);
}

OpenPanelRegistry* PanelEnvironment::panelExpansionController(const QWidget* widget) {
    const auto controller =
        nearest<PanelEnvironmentValues::Controller>(widget, &PanelEnvironmentValues::expansionController);
    return controller && controller->guard ? controller->registry : nullptr;
}

} // namespace quayline
