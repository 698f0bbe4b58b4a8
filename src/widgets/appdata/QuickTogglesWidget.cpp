/*
 * Plugs the switch grid and its panel into the widget framework, supplying the texts, the options
 * and both views. The option descriptors and the list of shown switches walk the same fixed list
 * of kinds and build the same keys, which is what links a saved choice to its button. The views
 * are built on request and carry the behaviour. The one piece of state kept here is a process-wide
 * callback for the automation settings, which has to be set before a panel is built to reach it.
 */
#include "widgets/appdata/QuickTogglesWidget.h"

#include "widgets/appdata/QuickTogglesViews.h"

#include <QCoreApplication>

namespace quayline {

namespace {

QString quickTogglesText(const char* text) {
    return QCoreApplication::translate("QuickTogglesWidget", text);
}

// Handed out by reference so that the setter can replace the stored function and panelView can
// read it; it is empty until set.
std::function<void()>& quickTogglesAutomationOpener() {
    static std::function<void()> open;
    return open;
}

} // namespace

QString QuickTogglesWidget::name() const {
    //: Widget name
    return quickTogglesText("Quick Toggles");
}

QStringList QuickTogglesWidget::keywords() const {
    //: Widget search keyword
    return {quickTogglesText("wifi"), quickTogglesText("bluetooth"), quickTogglesText("dark mode"),
            quickTogglesText("caffeine"), quickTogglesText("control center")};
}

QString QuickTogglesWidget::optionKey(QuickToggleKind kind) {
    return QStringLiteral("show.") + QuickToggleKinds::rawValue(kind);
}

std::vector<WidgetOptionDescriptor> QuickTogglesWidget::optionDescriptors() const {
    std::vector<WidgetOptionDescriptor> descriptors;
    for (const QuickToggleKind kind : QuickToggleKinds::allCases) {
        const bool shownByDefault = kind == QuickToggleKind::wifi || kind == QuickToggleKind::bluetooth ||
                                    kind == QuickToggleKind::darkMode || kind == QuickToggleKind::keepAwake;
        // Stays empty for a switch whose change has no side effect to announce.
        std::optional<QString> footnote;
        if (kind == QuickToggleKind::darkMode)
            //: Quick toggles option footnote
            footnote = quickTogglesText("Switching appearance asks once for permission to control System Events.");
        if (kind == QuickToggleKind::hiddenFiles || kind == QuickToggleKind::desktopIcons)
            //: Quick toggles option footnote
            footnote = quickTogglesText("Finder relaunches to apply the change.");
        descriptors.push_back({optionKey(kind), QuickToggleKinds::title(kind),
                               WidgetOptionDescriptor::Toggle{shownByDefault}, footnote, {}});
    }
    return descriptors;
}

std::vector<QuickToggleKind> QuickTogglesWidget::shownKinds(const WidgetOptionValues& options) {
    std::vector<QuickToggleKind> shown;
    for (const QuickToggleKind kind : QuickToggleKinds::allCases) {
        // The default from the descriptors is not applied here: a switch with no value in the
        // options is left out, just like one set to false.
        const std::optional<WidgetOptionValue> value = options.value(optionKey(kind));
        if (value && value->boolValue() == true) shown.push_back(kind);
    }
    return shown;
}

std::unique_ptr<BuiltInWidgetFace> QuickTogglesWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<QuickTogglesLiveView>(context);
}

QWidget* QuickTogglesWidget::panelView(const BuiltInWidgetContext&, std::function<void()>) const {
    // The opener is copied into the panel, so setting another one later does not reach a panel
    // that already exists. The panel has no parent yet, which leaves its ownership to the caller.
    return new QuickTogglesPanel(new QuickTogglesModel, true, quickTogglesAutomationOpener());
}

void QuickTogglesWidget::setAutomationSettingsOpener(std::function<void()> open) {
    quickTogglesAutomationOpener() = std::move(open);
}

} // namespace quayline
