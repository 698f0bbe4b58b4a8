#pragma once

#include "dock/cells/FrontmostAppReader.h"
#include "dock/cells/LaunchingAppReader.h"
#include "dock/cells/WindowStateReader.h"
#include "model/DockAppState.h"

#include <functional>
#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

// The readers an app's cell keeps on its app: its windows and badge, whether it is frontmost (by its pid when it
// runs, else by its key) and whether it is still launching. Each writes its binding when it starts and then
// only on a change. Main thread.
class AppStateReaders {
public:
    struct Bindings {
        std::function<void(const WindowStateSnapshot&)> windows;
        std::function<void(bool)> isFocused;
        std::function<void(bool)> isLaunching;
    };

    AppStateReaders(const platform::Platform& platform, Bindings bindings);

    // Points the readers at `state` (with the window reader's own inputs) and the facade; the first call starts
    // them.
    void sync(paneforge::Paneforge* facade, const DockAppState& state, const WindowStateReader::Inputs& windows);

private:
    const platform::Platform& m_platform;
    Bindings m_bindings;
    std::unique_ptr<WindowStateReader> m_windows;
    std::unique_ptr<FrontmostAppReader> m_frontmost;
    std::unique_ptr<LaunchingAppReader> m_launching;
};

} // namespace quayline
