#pragma once

#include "platform/Workspace.h"

namespace platform::x11 {

// Running applications on the X desktop. Until the window package's client tracking feeds it,
// it knows of no application and no frontmost one.
class X11Workspace : public Workspace {
    Q_OBJECT
public:
    X11Workspace() = default;

    QList<RunningApp> runningApplications() const override { return {}; }
    std::optional<RunningApp> frontmostApplication() const override { return std::nullopt; }
};

} // namespace platform::x11
