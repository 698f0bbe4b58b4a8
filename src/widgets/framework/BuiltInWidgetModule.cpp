/*
 * Gives the optional hooks their defaults: no panel, no tooltip, nothing to prune.
 */
#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

BuiltInWidgetTap BuiltInWidgetModule::tap(const BuiltInWidgetContext&) const {
    return BuiltInWidgetTap::showPanel();
}

QWidget* BuiltInWidgetModule::panelView(const BuiltInWidgetContext&, std::function<void()>) const {
    return nullptr;
}

std::optional<QString> BuiltInWidgetModule::tooltip(const BuiltInWidgetContext&) const {
    return std::nullopt;
}

void BuiltInWidgetModule::pruneInstances(const QSet<QString>&) const {}

bool BuiltInWidgetModule::hasPanel(const BuiltInWidgetContext& context) const {
    // The pointer owns the trial panel and deletes it on return, so each call costs building a
    // whole panel where the module has one.
    std::unique_ptr<QWidget> panel(panelView(context, [] {}));
    return panel != nullptr;
}

} // namespace quayline
