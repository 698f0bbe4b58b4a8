#pragma once

#include "settings/store/KeyboardShortcutRegistry.h"
#include "settingswindow/controls/KeyRecordingButton.h"

#include <functional>
#include <optional>

namespace quayline {

// The recorder of one named global shortcut: shows the combination stored under the name ("Ctrl+Alt+K") and,
// once focused, takes the next key pressed with its modifiers. Escape and Tab end recording without a change,
// Delete or Backspace without modifiers clears. It reports what was recorded; the caller stores it.
class KeyboardShortcutRecorder : public KeyRecordingButton {
    Q_OBJECT
public:
    KeyboardShortcutRecorder(platform::KeyTap* keyTap, const QString& name, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    std::optional<KeyboardShortcut> shortcut() const { return m_shortcut; }
    // Shows the shortcut stored under the name now.
    void reload();

    QSize sizeHint() const override;

Q_SIGNALS:
    // A new combination, or none when cleared.
    void recorded(const std::optional<KeyboardShortcut>& shortcut);

protected:
    QString idleTitle() const override;
    QString recordingTitle() const override;
    void recordKey(const std::optional<platform::KeyTapEvent>& key) override;

private:
    QString m_name;
    std::optional<KeyboardShortcut> m_shortcut;
};

} // namespace quayline
