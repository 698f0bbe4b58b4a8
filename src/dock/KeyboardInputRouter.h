#pragma once

#include <QObject>

#include <functional>

namespace platform {
class Platform;
}

namespace quayline {

// The application-wide key input hub: priority-ordered key handlers of the dock navigation, the panels,
// the switcher and Reride, fed by one key-down tap.
class KeyboardInputRouter : public QObject {
    Q_OBJECT
public:
    explicit KeyboardInputRouter(platform::Platform& platform);
    ~KeyboardInputRouter() override;

    // Answers whether a single-key shortcut is live; asked on the main thread only.
    void setBareKeyShortcutProvider(std::function<bool()> provider);
    const std::function<bool()>& bareKeyShortcutProvider() const { return m_bareKeyShortcutProvider; }

    // Switches the key-down tap on or off after a change of what needs it.
    void refreshKeyDownTap();
    bool isKeyDownTapActive() const { return m_keyDownTapActive; }

private:
    platform::Platform& m_platform;
    std::function<bool()> m_bareKeyShortcutProvider;
    bool m_keyDownTapActive = false;
};

// Process-wide hook that the single-key shortcut setters call after each change (main thread).
// Setting a new hook releases the previous one; an empty hook is none.
void setOnBareKeyShortcutsChanged(std::function<void()> hook);
void notifyBareKeyShortcutsChanged();

} // namespace quayline
