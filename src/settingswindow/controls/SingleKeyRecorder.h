#pragma once

#include "settings/store/SettingsKey.h"

#include <QWidget>

#include <cstdint>
#include <functional>

namespace platform {
class KeyTap;
}

namespace quayline {

class SingleKeyRecorderButton;

// A key that always has a value and can be switched off: Delete switches it off and keeps the key, a
// recorded key switches it on again. A key the conflict test refuses beeps and recording goes on.
class SingleKeyRecorder : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<std::uint16_t()> keyCode;
        std::function<void(std::uint16_t)> setKeyCode;
        std::function<bool()> isEnabled;
        std::function<void(bool)> setEnabled;
    };
    // A key setting and, when given, the flag setting that switches it; without one it is always on.
    static Binding settingsBinding(const SettingsKey<std::uint16_t>& keyCode, const SettingsKey<bool>* isEnabled);

    SingleKeyRecorder(platform::KeyTap* keyTap, Binding binding, std::function<bool(std::uint16_t)> hasConflict,
                      QWidget* parent = nullptr);

    SingleKeyRecorderButton& button() const { return *m_button; }
    // Shows the binding's key again.
    void refresh();

private:
    Binding m_binding;
    std::function<bool(std::uint16_t)> m_hasConflict;
    SingleKeyRecorderButton* m_button;
};

} // namespace quayline
