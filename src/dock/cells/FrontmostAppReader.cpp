/*
 * Decides whether a cell's app is the frontmost one, and decides it again whenever the facade
 * signals a change of frontmost app.
 */
#include "dock/cells/FrontmostAppReader.h"

#include "core/AppRuntimeIdentity.h"
#include "paneforge/facade/Paneforge.h"

namespace quayline {

FrontmostAppReader::FrontmostAppReader(const platform::Platform& platform, paneforge::Paneforge* facade, Inputs inputs,
                                       Binding binding)
    : DockStateReader(facade, std::move(inputs), std::move(binding))
    , m_platform(platform) {
    // Called here rather than in the base constructor, because m_platform is bound by now and
    // virtual calls reach this class's overrides.
    restart();
}

void FrontmostAppReader::follow(paneforge::Paneforge& facade, QObject* context) {
    QObject::connect(&facade, &paneforge::Paneforge::frontmostApplicationChanged, context, [this] { refresh(); });
}

bool FrontmostAppReader::isFocused(const platform::Platform& platform, paneforge::Paneforge* facade,
                                   const Inputs& inputs) {
    const std::optional<platform::RunningApp> front = facade ? facade->frontmostApplication() : std::nullopt;
    if (!front) return false;
    // Process ids win outright: when some are given, a mismatch is final and the app key is not
    // consulted.
    if (!inputs.pids.isEmpty()) {
        const pid_t pid = facade->trackedPID(*front).value_or(front->pid);
        return inputs.pids.contains(pid);
    }
    // With neither pids nor a key the answer is false.
    return inputs.appKey && AppRuntimeIdentity::bundleKey(platform, *front) == *inputs.appKey;
}

} // namespace quayline
