#pragma once

#include <QObject>

namespace platform {

enum class HapticPattern { generic, alignment, levelChange };

// Trackpad feedback. Linux desktops have none, so the x11 backend plays nothing; sim records what was asked.
class HapticFeedback : public QObject {
    Q_OBJECT
public:
    ~HapticFeedback() override = default;

    // Plays the pattern now; nothing where there is no feedback hardware.
    virtual void perform(HapticPattern pattern) = 0;
    // Whether anything can be felt here: settings for feedback are offered only where it can.
    virtual bool isAvailable() const = 0;

protected:
    HapticFeedback() = default;
};

} // namespace platform
