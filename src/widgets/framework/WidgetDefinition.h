#pragma once

#include "widgets/framework/BuiltInWidgetCategory.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace platform {
struct InstalledApplication;
}

namespace quayline {

class BuiltInWidgetModule;

// One kind of widget a stack can hold, as pickers, titles, clicks and drops see it.
struct WidgetDefinition {
    QString id; // the `typeId` of its instances
    QString name;
    QString iconSymbol;
    std::optional<QUrl> actionURL; // opened by a click that nothing else handles
    bool hostsDropTarget = false;
    std::optional<BuiltInWidgetCategory> category; // none for marketplace widgets
    QStringList keywords;

    // The twelve tiles the stack tile draws itself, built once per process.
    static const std::vector<WidgetDefinition>& legacyCatalogue();
    // The fixed catalogue followed by one definition per registered module, built once per process;
    // marketplace widgets are not in it.
    static const std::vector<WidgetDefinition>& allBuiltIn();
    // The ids of the built-in types whose tiles take dropped files.
    static const QSet<QString>& dropTargetIds();
    // The first built-in definition with that id.
    static const WidgetDefinition* builtIn(const QString& id);

    // A registered module's definition: its id, name, symbol, drop target and category, with no URL.
    static WidgetDefinition fromModule(const BuiltInWidgetModule& module);

    // How the fixed catalogue finds the Clock and Calendar apps when it is built; the application hands in its
    // desktop's lookup at start. Without one neither counts as installed.
    using ApplicationLookup =
        std::function<std::optional<platform::InstalledApplication>(const QString& bundleIdentifier)>;
    static void setApplicationLookup(ApplicationLookup lookup);

    bool operator==(const WidgetDefinition&) const = default;
};

} // namespace quayline
