#pragma once

#include "widgets/framework/WidgetDefinition.h"

namespace quayline {

// Hands the stored widget records what only the framework knows: catalogue names and symbols, the spans and
// orientations of marketplace widgets, and the desktop's lookup of installed apps. Installed once at start.
class WidgetCatalogueLookups {
public:
    WidgetCatalogueLookups() = delete;

    static void install(WidgetDefinition::ApplicationLookup applications);
    static void uninstall();
};

} // namespace quayline
