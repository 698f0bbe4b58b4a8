#include "widgets/appdata/QuickTogglesWidget.h"

#include "widgets/appdata/QuickTogglesViews.h"

#include <QCoreApplication>

namespace quayline {

namespace {

QString quickTogglesText(const char* text) {
    return QCoreApplication::translate("QuickTogglesWidget", text);
}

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
        std::optional<QString> footnote;
        // Quick toggles option footnotes: what the change does on this desktop.
        if (kind == QuickToggleKind::darkMode)
            footnote = quickTogglesText("Switches the desktop's colour scheme; on GNOME only.");
        if (kind == QuickToggleKind::hiddenFiles)
            footnote = quickTogglesText("The file manager and file dialogs show the change at once.");
        descriptors.push_back({optionKey(kind), QuickToggleKinds::title(kind),
                               WidgetOptionDescriptor::Toggle{shownByDefault}, footnote, {}});
    }
    return descriptors;
}

std::vector<QuickToggleKind> QuickTogglesWidget::shownKinds(const WidgetOptionValues& options) {
    std::vector<QuickToggleKind> shown;
    for (const QuickToggleKind kind : QuickToggleKinds::allCases) {
        const std::optional<WidgetOptionValue> value = options.value(optionKey(kind));
        if (value && value->boolValue() == true) shown.push_back(kind);
    }
    return shown;
}

std::unique_ptr<BuiltInWidgetFace> QuickTogglesWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<QuickTogglesLiveView>(context);
}

QWidget* QuickTogglesWidget::panelView(const BuiltInWidgetContext&, std::function<void()>) const {
    return new QuickTogglesPanel(new QuickTogglesModel, true, quickTogglesAutomationOpener());
}

void QuickTogglesWidget::setAutomationSettingsOpener(std::function<void()> open) {
    quickTogglesAutomationOpener() = std::move(open);
}

} // namespace quayline
