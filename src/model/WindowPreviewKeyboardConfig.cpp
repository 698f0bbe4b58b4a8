#include "model/WindowPreviewKeyboardConfig.h"

#include "model/PreviewKeyBindingKeys.h"
#include "model/WindowCycleKeyCodes.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <set>

namespace quayline {

namespace {

constexpr std::uint16_t escapeKey = 53;
constexpr std::uint16_t leftArrowKey = 123;
constexpr std::uint16_t rightArrowKey = 124;
constexpr std::uint16_t downArrowKey = 125;
constexpr std::uint16_t upArrowKey = 126;

} // namespace

WindowPreviewKeyboardConfig WindowPreviewKeyboardConfig::current(PreviewContext context) {
    WindowPreviewKeyboardConfig config;
    config.shortcutsEnabled = SettingsStore::read(SettingsKeys::enableKeyboardShortcuts());
    switch (context) {
    case PreviewContext::dockPreview:
        config.previewsEnabled = SettingsStore::read(SettingsKeys::enableWindowPreviews());
        break;
    case PreviewContext::altTabWindowSwitcher:
        config.previewsEnabled = SettingsStore::read(SettingsKeys::enableAltTabWindowSwitcher());
        break;
    case PreviewContext::reride:
        config.previewsEnabled = SettingsStore::read(SettingsKeys::enableReride());
        break;
    }
    config.activationMode = SettingsStore::read(SettingsKeys::windowCycleActivationMode());
    config.confirmKeyCode = currentWindowCycleConfirmKeyCode();
    config.backKeyCode = currentWindowCycleBackKeyCode();

    // The merge is used here, not written back: the keyboard settings page does that.
    const auto stored = SettingsStore::read(SettingsKeys::previewKeyboardActionBindings());
    const auto merged = PreviewKeyboardActionBinding::reconcile(stored);
    config.actionBindings = effectiveBindings(merged ? *merged : stored, config.confirmKeyCode, config.backKeyCode);
    return config;
}

PreviewNavigationCommand WindowPreviewKeyboardConfig::navigationCommand(std::uint16_t keyCode,
                                                                        std::optional<std::uint16_t> confirmKeyCode,
                                                                        std::optional<std::uint16_t> backKeyCode) {
    switch (keyCode) {
    case leftArrowKey:
        return PreviewNavigationCommand::previous;
    case rightArrowKey:
        return PreviewNavigationCommand::next;
    case upArrowKey:
        return PreviewNavigationCommand::up;
    case downArrowKey:
        return PreviewNavigationCommand::down;
    default:
        break;
    }
    if (backKeyCode == keyCode) return PreviewNavigationCommand::previous;
    if (confirmKeyCode == keyCode) return PreviewNavigationCommand::confirm;
    if (keyCode == escapeKey) return PreviewNavigationCommand::dismiss;
    return PreviewNavigationCommand::other;
}

std::vector<PreviewKeyboardActionBinding>
WindowPreviewKeyboardConfig::effectiveBindings(const std::vector<PreviewKeyboardActionBinding>& bindings,
                                               std::optional<std::uint16_t> confirmKeyCode,
                                               std::optional<std::uint16_t> backKeyCode) {
    std::set<std::uint16_t> reserved{escapeKey, leftArrowKey, rightArrowKey, upArrowKey, downArrowKey};
    if (confirmKeyCode) reserved.insert(*confirmKeyCode);
    if (backKeyCode) reserved.insert(*backKeyCode);
    std::set<std::uint16_t> taken;
    std::vector<PreviewKeyboardActionBinding> result;
    for (const PreviewKeyboardActionBinding& binding : bindings) {
        if (result.size() == maximumActionBindings) break;
        if (!binding.isEnabled || reserved.contains(binding.keyCode) || taken.contains(binding.keyCode)) continue;
        taken.insert(binding.keyCode);
        result.push_back(binding);
    }
    return result;
}

} // namespace quayline
