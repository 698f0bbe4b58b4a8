/*
 * Plays named event sounds on a serial queue, with the application's beep as the fallback. Each
 * request carries its own reference to the shared player, and a failure travels back to the
 * application's thread before anything beeps.
 */
#include "platform/x11/CanberraSystemSounds.h"

#include "platform/SerialQueue.h"
#include "platform/x11/PulseModule.h"

#include <QApplication>
#include <QPointer>

#include <mutex>

namespace platform::x11 {

// The sound server module's player, made on the queue the first time a sound plays and kept.
struct CanberraSystemSounds::Context {
    std::mutex mutex;
    std::unique_ptr<ModuleEventSounds> sounds;
    bool opened = false;

    // On the queue.
    bool play(const QByteArray& eventId) {
        std::lock_guard lock(mutex);
        if (!opened) {
            // Set before the attempt, so a player that could not be made is not asked for again
            // and later sounds go straight to the beep.
            opened = true;
            sounds = PulseModule::makeEventSounds();
        }
        return sounds && sounds->play(eventId);
    }
};

CanberraSystemSounds::CanberraSystemSounds(Scheduler& scheduler)
    : m_context(std::make_shared<Context>())
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("com.vovudidazov.quayline.sounds"), scheduler)) {}

CanberraSystemSounds::~CanberraSystemSounds() = default;

QString CanberraSystemSounds::eventId(const QString& name) {
    if (name == QLatin1String("Glass")) return QStringLiteral("complete");
    return name;
}

void CanberraSystemSounds::playOrBeep(const QString& name) {
    const QByteArray id = eventId(name).toUtf8();
    const QPointer<CanberraSystemSounds> self(this);
    // The captured context keeps the player alive for this job even if the object goes first; the
    // weak pointer then just drops the beep.
    m_queue->async([context = m_context, id, self] {
        if (context->play(id)) return;
        QMetaObject::invokeMethod(
            qApp,
            [self] {
                if (self) QApplication::beep();
            },
            Qt::QueuedConnection);
    });
}

} // namespace platform::x11
