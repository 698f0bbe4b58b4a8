#pragma once

#include "model/DockItem.h"
#include "widgets/framework/WidgetDefinition.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <vector>

class QFileDialog;

namespace platform {
class DesktopEntries;
}

namespace quayline {

// What the option editors reach outside the widget framework, handed in by the settings page that places
// them. An unset member does without: no app names (ids are shown), no chooser, no icons, a plain modal run.
struct BuiltInWidgetOptionEditorServices {
    // The installed application of a bundle identifier.
    WidgetDefinition::ApplicationLookup application;
    // The applications' desktop entries, which "Add Apps" offers in the open panel; none: nothing is offered.
    const platform::DesktopEntries* desktopEntries = nullptr;
    // The icon of the application of a bundle identifier.
    std::function<QIcon(const QString& bundleIdentifier)> appIcon;
    // Runs an open panel modally; 1 when the user confirmed.
    std::function<int(QFileDialog& panel)> runPanel;
};

} // namespace quayline
