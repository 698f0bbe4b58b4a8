#pragma once

#include "tunewell/SettingsSearch.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class BuiltInWidgetRegistry;

// The static table of searchable settings. Each row is also the anchor of its control on its page, so a page and
// the catalog always agree on an id. One block of rows per group of pages, each built once per run on first use;
// `items` joins them in a fixed order.
class SettingsSearchCatalog {
public:
    using Items = std::vector<tunewell::SettingsSearchItem>;

    // The system the rows and the filter ask about: its screens and its Dock. Set on the main thread before the
    // first build; nullptr (the start) reads as one screen and no system Dock.
    static void setPlatform(const platform::Platform* platform);
    // The built-in widgets' names and keywords that the widget stacks row also answers to; set on the main thread
    // before the first build, which may run on another thread.
    static void setWidgetSearchTerms(QStringList terms);
    static QStringList widgetSearchTerms();
    // The rows of the options that placed widgets offer in the stack editor (a module's declared options, each
    // under its widget's name); set on the main thread before the first build, like the terms.
    static void setWidgetOptionRows(Items rows);
    static Items widgetOptionRows();
    // The rows of the options the registry's modules declare, whose controls the stack editor builds from them.
    static Items widgetOptionRowsOf(const BuiltInWidgetRegistry& registry);
    // The widget type whose options a row belongs to; none for every other row. Such a row is reachable while a
    // listed stack holds a widget of the type.
    static std::optional<QString> widgetTypeOfOptionRow(const QString& id);

    // The final list: every joined row in join order, with no icon and priority 0. Built once per run.
    static const Items& items();
    // The blocks joined in order, as built.
    static Items joinedItems();
    // False for rows whose setting cannot be reached with the current settings and system; reads the settings at
    // each call, deciding by the id first.
    static bool isAvailable(const tunewell::SettingsSearchItem& item);
    // Whether the settings and the system let the user reach the row's setting.
    static bool isReachable(const tunewell::SettingsSearchItem& item);
    // Whether this desktop offers the row's control under any settings: not where it could change nothing (the
    // system Dock's switches, its overview's and app switcher's rows and the system's glass, on X11).
    static bool isOffered(const tunewell::SettingsSearchItem& item);

    // The blocks, in join order.
    static const Items& generalItems();       // Placement & Hiding
    static const Items& dockItems();          // Apps & Profiles
    static const Items& widgetItems();        // Widgets and Trash
    static const Items& controlCenterItems(); // Control Center
    static const Items& fileTrayItems();      // File Tray, Open Apps and Shelf
    static const Items& appearanceItems();    // Appearance
    static const Items& interactionsItems();  // Interactions
    static const Items& previewItems();       // Window Previews, Window Switcher, Reride and Shared Style
    static const Items& aboutItems();         // About and Setup

    // The Placement & Hiding rows as built on a system with (true) or without the newer Dock.
    static Items generalItems(bool newerSystem);

private:
    static bool hasSystemDock();
    static Items fixedWidgetItems();
};

} // namespace quayline
