#pragma once

#include "model/DockAppState.h"
#include "model/DockItem.h"
#include "platform/RunningApp.h"

#include <optional>

namespace quayline::test {

// The state of an app pinned under its bundle identifier (also its name), running when `running` is given.
inline DockAppState pinnedAppState(const QString& bundle, std::optional<platform::RunningApp> running = {}) {
    DockAppState state;
    state.pinnedItem = DockItem::app(bundle, bundle);
    state.id = state.pinnedItem->id();
    state.key = bundle;
    state.name = bundle;
    state.bundleIdentifier = bundle;
    if (running) {
        state.runningApp = running;
        state.pid = running->pid;
    }
    return state;
}

} // namespace quayline::test
