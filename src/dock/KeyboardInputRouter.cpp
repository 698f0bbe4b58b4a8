#include "dock/KeyboardInputRouter.h"

namespace quayline {
namespace {
std::function<void()>& bareKeyShortcutsChangedHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

KeyboardInputRouter::KeyboardInputRouter(platform::Platform& platform)
    : m_platform(platform) {}

KeyboardInputRouter::~KeyboardInputRouter() = default;

void KeyboardInputRouter::setBareKeyShortcutProvider(std::function<bool()> provider) {
    m_bareKeyShortcutProvider = std::move(provider);
}

// Key handlers, holds and the gating modifier come with the dock's keyboard input; until then only the
// single-key shortcuts can need the tap.
void KeyboardInputRouter::refreshKeyDownTap() {
    m_keyDownTapActive = m_bareKeyShortcutProvider && m_bareKeyShortcutProvider();
}

void setOnBareKeyShortcutsChanged(std::function<void()> hook) {
    std::function<void()> previous = std::exchange(bareKeyShortcutsChangedHook(), std::move(hook));
}

void notifyBareKeyShortcutsChanged() {
    // A copy, so a hook that replaces itself stays alive until it returns.
    const std::function<void()> hook = bareKeyShortcutsChangedHook();
    if (hook) hook();
}

} // namespace quayline
