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
    // Opened by a click that nothing else handles; an application's desktop entry is started.
    std::optional<QUrl> actionURL;
    bool hostsDropTarget = false;
    std::optional<BuiltInWidgetCategory> category; // none for marketplace widgets
    QStringList keywords;

    // The twelve tiles the stack tile draws itself, built once per process.
    static const std::vector<WidgetDefinition>& legacyCatalogue();
    // The same tiles built now, with the application lookup installed at this moment.
    static std::vector<WidgetDefinition> makeLegacyCatalogue();
    // The fixed catalogue followed by one definition per registered module, built once per process;
    // marketplace widgets are not in it.
    static const std::vector<WidgetDefinition>& allBuiltIn();
    // The ids of the built-in types whose tiles take dropped files.
    static const QSet<QString>& dropTargetIds();
    // The first built-in definition with that id.
    static const WidgetDefinition* builtIn(const QString& id);

    // The desktop's own settings program that stands for the settings pane a battery or an audio-device tile
    // opens, as the file URL of its desktop entry, looked up now; none where none is installed, for nothing else
    // here shows such a pane.
    static std::optional<QUrl> settingsProgram(const QString& typeId);

    // A registered module's definition: its id, name, symbol, drop target and category, with no URL.
    static WidgetDefinition fromModule(const BuiltInWidgetModule& module);

    // How the fixed catalogue finds the Clock and Calendar apps when it is built, and settingsProgram the desktop's
    // settings programs; the application hands in its desktop's lookup at start. Without one none counts as
    // installed.
    using ApplicationLookup =
        std::function<std::optional<platform::InstalledApplication>(const QString& bundleIdentifier)>;
    static void setApplicationLookup(ApplicationLookup lookup);

    bool operator==(const WidgetDefinition&) const = default;
};

} // namespace quayline
