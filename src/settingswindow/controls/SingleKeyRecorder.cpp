/*
 * Connects a key recorder button to stored settings through four callbacks, so the widget itself
 * holds no key. A captured key goes through the conflict test, is then written and switches the
 * binding on, while a clear just switches it off. After either, the button is refreshed from the
 * binding, so it shows what the binding now reports rather than what was pressed.
 */
#include "settingswindow/controls/SingleKeyRecorder.h"

#include "settings/store/SettingsStore.h"
#include "settingswindow/controls/SingleKeyRecorderButton.h"

#include <QHBoxLayout>

namespace quayline {

SingleKeyRecorder::Binding SingleKeyRecorder::settingsBinding(const SettingsKey<std::uint16_t>& keyCode,
                                                              const SettingsKey<bool>* isEnabled) {
    Binding binding;
    // The lambdas hold the settings keys by reference and by pointer, so both key objects must
    // outlive the binding.
    binding.keyCode = [&keyCode] { return SettingsStore::read(keyCode); };
    binding.setKeyCode = [&keyCode](std::uint16_t code) { SettingsStore::write(keyCode, code); };
    binding.isEnabled = [isEnabled] { return !isEnabled || SettingsStore::read(*isEnabled); };
    binding.setEnabled = [isEnabled](bool on) {
        if (isEnabled) SettingsStore::write(*isEnabled, on);
    };
    return binding;
}

SingleKeyRecorder::SingleKeyRecorder(platform::KeyTap* keyTap, Binding binding,
                                     std::function<bool(std::uint16_t)> hasConflict, QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_hasConflict(std::move(hasConflict))
    , m_button(new SingleKeyRecorderButton(keyTap)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    m_button->setOnCapture([this](std::optional<std::uint16_t> keyCode) {
        if (!keyCode) {
            m_binding.setEnabled(false);
        } else {
            // A conflict returns before either setter runs, so the stored key and its flag stay as
            // they were.
            if (m_hasConflict && m_hasConflict(*keyCode)) return false;
            m_binding.setKeyCode(*keyCode);
            m_binding.setEnabled(true);
        }
        refresh();
        return true;
    });
    refresh();
}

void SingleKeyRecorder::refresh() {
    m_button->setKeyCode(m_binding.keyCode());
}

} // namespace quayline
