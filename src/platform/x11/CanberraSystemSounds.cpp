#include "platform/x11/CanberraSystemSounds.h"

#include "platform/SerialQueue.h"

#include <QApplication>
#include <QPointer>

#include <canberra.h>

#include <mutex>

namespace platform::x11 {

// Made on the queue the first time a sound plays; kept, since destroying it stops what it plays.
struct CanberraSystemSounds::Context {
    std::mutex mutex;
    ca_context* context = nullptr;
    bool failed = false;

    ~Context() {
        if (context) ca_context_destroy(context);
    }
    // On the queue.
    bool play(const QByteArray& eventId) {
        std::lock_guard lock(mutex);
        if (!context && !failed) {
            failed = ca_context_create(&context) != CA_SUCCESS;
            if (!failed)
                ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Quayline Pro", CA_PROP_APPLICATION_ID,
                                        "com.vovudidazov.quayline", nullptr);
        }
        if (failed) return false;
        return ca_context_play(context, 0, CA_PROP_EVENT_ID, eventId.constData(), nullptr) == CA_SUCCESS;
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
    m_queue->async([context = m_context, id, self] {
        if (context->play(id)) return;
        QMetaObject::invokeMethod(
            qApp, [self] {
                if (self) QApplication::beep();
            },
            Qt::QueuedConnection);
    });
}

} // namespace platform::x11
