/*
 * Builds the picker sheet for a context by filling the view's inputs from the page's actions. The
 * context's kind decides the title, whether placement is shown and whether moving is offered. The
 * callbacks hold their own copies of the context and of the actions they call, so they don't
 * depend on the arguments once the function has returned.
 */
#include "settingswindow/pages/AppPickerSheet.h"

#include "settingswindow/pages/SearchableAppPickerView.h"

#include <QCoreApplication>

namespace quayline {

QString appPickerSheetTitle(const AppPickerContext& context) {
    switch (context.kind) {
    case AppPickerContext::Kind::addToGroup:
        return QCoreApplication::translate("Quayline", "Add Apps to Group",
                                           "App picker title for adding apps to an existing group");
    case AppPickerContext::Kind::rovOzuvi:
        return QCoreApplication::translate("Quayline", "Link RovOzuvi Apps",
                                           "App picker title for linking apps to RovOzuvi");
    case AppPickerContext::Kind::addTopLevel:
        return QCoreApplication::translate("Quayline", "Add Applications",
                                           "App picker title for adding apps to the dock");
    case AppPickerContext::Kind::newGroup:
        return QCoreApplication::translate("Quayline", "New App Group",
                                           "App picker title for creating an app group");
    }
    return {};
}

SearchableAppPickerView* makeAppPickerSheet(platform::Platform& platform, const AppPickerContext& context,
                                            AppPickerSheetActions actions, QWidget* parent) {
    const bool toGroup = context.kind == AppPickerContext::Kind::addToGroup;
    SearchableAppPickerView::Inputs inputs;
    inputs.title = appPickerSheetTitle(context);
    if (context.kind != AppPickerContext::Kind::rovOzuvi) inputs.location = actions.location;
    inputs.allowMoveHere = toGroup;
    if (toGroup) {
        inputs.currentGroupId = context.id;
        // Wrapped only when there is an action: the lambda would make `onMoveHere` non-empty even
        // around an empty function, and calling that throws.
        if (actions.moveHere)
            inputs.onMoveHere = [context, moveHere = actions.moveHere](const QString& key) { moveHere(context, key); };
    }
    inputs.onConfirm = [context, add = actions.add, close = actions.close](const QList<AppLauncherResult>& chosen) {
        // The chosen apps are handed over while the sheet is still up; closing comes last because
        // it takes the sheet away.
        if (add) add(context, chosen);
        if (close) close();
    };
    inputs.onCancel = [close = actions.close] {
        if (close) close();
    };
    inputs.onUseFinder = actions.useFinder;
    return new SearchableAppPickerView(platform, std::move(inputs), parent);
}

} // namespace quayline
