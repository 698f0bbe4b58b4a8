#pragma once

#include <QObject>
#include <QString>

namespace platform {

// The desktop's named event sounds. Main thread; playing never blocks it.
class SystemSounds : public QObject {
    Q_OBJECT
public:
    ~SystemSounds() override = default;

    // Plays the named sound ("Glass": the sound theme's "complete"), or the system beep when the sound can't be
    // played.
    virtual void playOrBeep(const QString& name) = 0;

protected:
    SystemSounds() = default;
};

} // namespace platform
