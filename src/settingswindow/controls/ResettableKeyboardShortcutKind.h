#pragma once

#include "dock/bar/InitializerShortcutDefinition.h"
#include "settings/store/KeyboardShortcutRegistry.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <set>

namespace quayline {

// What one resettable shortcut control edits: its registry name, how a recording is stored, what reset
// restores, how the stored value is brought into line when the control shows, and its help texts.
class ResettableKeyboardShortcutKind {
public:
    enum class Case { initializer, directProfile, confirmKey, backKey, controlPanelDrawer, hideActiveWindow };

    static ResettableKeyboardShortcutKind initializer(InitializerShortcutDefinition definition);
    static ResettableKeyboardShortcutKind directProfile(const QString& profileId);
    static ResettableKeyboardShortcutKind confirmKey();
    static ResettableKeyboardShortcutKind backKey();
    static ResettableKeyboardShortcutKind controlPanelDrawer();
    static ResettableKeyboardShortcutKind hideActiveWindow();

    Case kind() const { return m_case; }
    std::optional<InitializerShortcutDefinition> definition() const { return m_definition; }
    // Confirm and back keys are single keys; the others are combinations.
    bool isSingleKey() const { return m_case == Case::confirmKey || m_case == Case::backKey; }
    bool capturesModifierKeys() const { return m_case == Case::backKey; }

    QString shortcutName() const;
    void applyRecordedShortcut(const std::optional<KeyboardShortcut>& shortcut) const;
    void resetToDefault() const;
    void synchronizeStoredShortcut() const;
    bool isAtDefault() const;
    // The keys the single-key editor refuses.
    std::set<std::uint16_t> conflictingKeyCodes() const;

    std::optional<QString> overriddenHelp(const std::set<QString>& overriddenNames) const;
    QString disabledHelp() const;
    QString resetHelp() const;

    bool operator==(const ResettableKeyboardShortcutKind&) const = default;

private:
    explicit ResettableKeyboardShortcutKind(Case kind)
        : m_case(kind) {}

    Case m_case;
    std::optional<InitializerShortcutDefinition> m_definition;
    QString m_profileId;
};

} // namespace quayline
