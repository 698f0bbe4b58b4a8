#pragma once

#include "platform/RunningApp.h"

#include <QMetaType>

#include <optional>

namespace paneforge {

// One event of the process watcher about a regular application.
struct ProcessEvent {
    enum class Kind {
        applicationWillLaunch,  // listed, not finished launching
        applicationLaunched,    // finished launching, or the wait for that ran out
        applicationTerminated,  // an announced application is gone (pid only)
        applicationActivated,   // became frontmost
        applicationDeactivated, // stopped being frontmost
        spaceChanged,           // no payload
    };

    Kind kind = Kind::spaceChanged;
    std::optional<platform::RunningApp> application; // every kind but applicationTerminated and spaceChanged
    pid_t pid = 0;                                   // applicationTerminated

    static ProcessEvent withApplication(Kind kind, platform::RunningApp app) { return {kind, std::move(app), 0}; }
    static ProcessEvent terminated(pid_t pid) { return {Kind::applicationTerminated, std::nullopt, pid}; }
    static ProcessEvent spaceChange() { return {Kind::spaceChanged, std::nullopt, 0}; }

    bool operator==(const ProcessEvent&) const = default;
};

} // namespace paneforge

Q_DECLARE_METATYPE(paneforge::ProcessEvent)
