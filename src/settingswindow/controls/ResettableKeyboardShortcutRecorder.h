#pragma once

#include "settingswindow/controls/ResettableKeyboardShortcutKind.h"

#include <QWidget>

#include <memory>

class QToolButton;

namespace platform {
class KeyTap;
}

namespace quayline {

class KeyboardShortcutRecorder;
class KeyboardShortcutStatusBadge;
class OptionalSingleKeyRecorder;
class SettingsChanges;

// Edits one named global shortcut: the recorder, a badge ("Disabled" once loaded with nothing stored, "In Use"
// when the desktop refused us the keys, "Overridden" for an initializer shortcut on its own modifier) and a
// reset button while the shortcut is not at its default. Every action ends with a reload from the registry.
class ResettableKeyboardShortcutRecorder : public QWidget {
    Q_OBJECT
public:
    ResettableKeyboardShortcutRecorder(platform::KeyTap* keyTap, ResettableKeyboardShortcutKind kind,
                                       QWidget* parent = nullptr);
    ~ResettableKeyboardShortcutRecorder() override;

    const ResettableKeyboardShortcutKind& kind() const { return m_kind; }
    std::optional<KeyboardShortcut> currentShortcut() const { return m_currentShortcut; }
    bool shortcutLoaded() const { return m_shortcutLoaded; }

    // The editor: one of the two is there.
    KeyboardShortcutRecorder* shortcutRecorder() const { return m_shortcutRecorder; }
    OptionalSingleKeyRecorder* singleKeyRecorder() const { return m_singleKeyRecorder; }
    KeyboardShortcutStatusBadge& badge() const { return *m_badge; }
    // Shown while the shortcut differs from its default.
    QToolButton& resetButton() const { return *m_reset; }

    // Runs the kind's recording rule for the shortcut, as the editor does.
    void applyRecordedShortcut(const std::optional<KeyboardShortcut>& shortcut);
    void reset();
    void reload();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isRefusedByDesktop() const;

    platform::KeyTap* m_keyTap;
    ResettableKeyboardShortcutKind m_kind;
    KeyboardShortcutRecorder* m_shortcutRecorder = nullptr;
    OptionalSingleKeyRecorder* m_singleKeyRecorder = nullptr;
    KeyboardShortcutStatusBadge* m_badge;
    QToolButton* m_reset;
    std::unique_ptr<SettingsChanges> m_initializerChanges;
    std::unique_ptr<SettingsChanges> m_overrideChanges;
    // The desktop refuses a grab some time after we asked: look again while the control shows.
    std::shared_ptr<void> m_refusalWatch;
    std::optional<KeyboardShortcut> m_currentShortcut;
    bool m_shortcutLoaded = false;
    bool m_synchronized = false;
};

} // namespace quayline
