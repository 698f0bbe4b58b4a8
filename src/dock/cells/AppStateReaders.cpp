/*
 * Creates the three readers of a cell's app on the first sync and repoints those same readers on
 * every later one.
 */
#include "dock/cells/AppStateReaders.h"

namespace quayline {

AppStateReaders::AppStateReaders(const platform::Platform& platform, Bindings bindings)
    : m_platform(platform)
    , m_bindings(std::move(bindings)) {}

void AppStateReaders::sync(paneforge::Paneforge* facade, const DockAppState& state,
                           const WindowStateReader::Inputs& windows) {
    FrontmostAppReader::Inputs frontmost{.appKey = state.key, .pids = {}};
    if (state.pid) frontmost.pids.insert(*state.pid);
    // The window reader stands for all three here, since they are created together and none is
    // reset on its own.
    if (!m_windows) {
        m_windows = std::make_unique<WindowStateReader>(facade, windows, m_bindings.windows);
        m_frontmost = std::make_unique<FrontmostAppReader>(m_platform, facade, frontmost, m_bindings.isFocused);
        m_launching = std::make_unique<LaunchingAppReader>(m_platform, facade, state.key, m_bindings.isLaunching);
        // The new readers were constructed with these inputs already.
        return;
    }
    m_windows->setInputs(facade, windows);
    m_frontmost->setInputs(facade, frontmost);
    m_launching->setInputs(facade, state.key);
}

} // namespace quayline
