#pragma once

#include "model/PreviewKeyboardActionBinding.h"

#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;

namespace platform {
class KeyTap;
}

namespace tunewell {
class SettingsSwitch;
}

namespace quayline {

class KeyboardShortcutStatusBadge;
class SettingsChanges;
class SingleKeyRecorder;

// The three keys that run a window action on the selected preview ("Preview Navigator Actions"). The rows are
// the default bindings' ids, whatever is stored; each key is also kept in the shortcut registry under
// "previewKeyboardAction" and the binding's id.
class PreviewNavigatorControlsSettings : public QWidget {
    Q_OBJECT
public:
    // One binding's switch, action, key and conflict badge.
    class PreviewKeyboardActionBindingRow : public QWidget {
    public:
        PreviewKeyboardActionBindingRow(platform::KeyTap* keyTap, std::int64_t id, QWidget* parent = nullptr);

        std::int64_t id() const { return m_id; }
        // The stored binding of the id, else its default.
        PreviewKeyboardActionBinding binding() const;
        // Merges the stored list with the defaults, puts the binding in and stores the list sorted by id.
        void setBinding(const PreviewKeyboardActionBinding& binding);
        // A key another enabled binding has, or one preview navigation uses itself.
        bool keyConflicts(std::uint16_t keyCode) const;
        bool showsConflict() const;
        // Keeps the registry's shortcut of the binding equal to its key without modifiers.
        void mirror() const;
        void refresh();

        tunewell::SettingsSwitch& enabledSwitch() const { return *m_enabled; }
        QComboBox& actionPicker() const { return *m_action; }
        SingleKeyRecorder& keyRecorder() const { return *m_key; }
        KeyboardShortcutStatusBadge& conflictBadge() const { return *m_badge; }

    private:
        std::int64_t m_id;
        tunewell::SettingsSwitch* m_enabled;
        QComboBox* m_action;
        SingleKeyRecorder* m_key;
        KeyboardShortcutStatusBadge* m_badge;
        std::uint16_t m_mirroredKey = 0;
    };

    explicit PreviewNavigatorControlsSettings(platform::KeyTap* keyTap, QWidget* parent = nullptr);
    ~PreviewNavigatorControlsSettings() override;

    const std::vector<PreviewKeyboardActionBindingRow*>& rows() const { return m_rows; }
    // Keys preview navigation keeps for itself: Escape, left and right, the confirm and back keys.
    static std::set<std::uint16_t> reservedKeyCodes();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<PreviewKeyboardActionBindingRow*> m_rows;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
