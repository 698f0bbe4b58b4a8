#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {
class KeyTap;
}

namespace quayline {

class SingleKeyRecorderButton;

// A key that may be empty, and may be a modifier key alone (Right Shift) when modifier keys are captured:
// Delete empties it. A key the conflict test refuses beeps and recording goes on.
class OptionalSingleKeyRecorder : public QWidget {
    Q_OBJECT
public:
    struct Binding {
        std::function<std::optional<std::uint16_t>()> keyCode;
        std::function<void(std::optional<std::uint16_t>)> setKeyCode;
    };

    OptionalSingleKeyRecorder(platform::KeyTap* keyTap, Binding binding, bool capturesModifierKeys,
                              std::function<bool(std::uint16_t)> hasConflict, QWidget* parent = nullptr);

    SingleKeyRecorderButton& button() const { return *m_button; }
    void refresh();

private:
    Binding m_binding;
    std::function<bool(std::uint16_t)> m_hasConflict;
    SingleKeyRecorderButton* m_button;
};

} // namespace quayline
