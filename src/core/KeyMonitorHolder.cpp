#include "core/KeyMonitorHolder.h"

#include "platform/SerialQueue.h"

#include <QMutex>
#include <QMutexLocker>

namespace quayline {

using platform::KeyTapDisposition;
using platform::KeyTapEventType;

namespace {
// Made on first use, shared by every holder, and finished (queued work included) after the last holder.
std::shared_ptr<platform::SerialQueue> sharedEnableQueue(platform::Scheduler& scheduler) {
    static QMutex lock;
    static std::weak_ptr<platform::SerialQueue> shared;
    QMutexLocker locker(&lock);
    auto queue = shared.lock();
    if (!queue) {
        queue = std::make_shared<platform::SerialQueue>(QStringLiteral("com.vovudidazov.event-tap-enable"), scheduler);
        shared = queue;
    }
    return queue;
}

bool isTapDisabledNotice(KeyTapEventType type) {
    return type == KeyTapEventType::tapDisabledByTimeout || type == KeyTapEventType::tapDisabledByUserInput;
}
} // namespace

KeyMonitorHolder::KeyMonitorHolder(platform::KeyTap& keyTap, platform::Scheduler& scheduler)
    : m_keyTap(keyTap)
    , m_queue(sharedEnableQueue(scheduler)) {}

KeyMonitorHolder::~KeyMonitorHolder() {
    stop();
}

quint64 KeyMonitorHolder::eventMask(const QList<KeyTapEventType>& types) {
    quint64 mask = 0;
    for (const KeyTapEventType type : types)
        if (quint32(type) < 64) mask |= quint64(1) << quint32(type);
    return mask;
}

bool KeyMonitorHolder::start(const QList<KeyTapEventType>& types, Handler handler) {
    stop();
    m_handler = std::move(handler);
    m_attachment = std::make_shared<Attachment>(Attachment{this});
    std::weak_ptr<Attachment> attachment = m_attachment;
    auto tap = m_keyTap.createSessionTap(eventMask(types), [attachment](KeyTapEventType type, const auto& event) {
        const auto attached = attachment.lock();
        if (!attached || !attached->holder) return KeyTapDisposition::pass;
        return attached->holder->handle(type, event);
    });
    if (!tap) {
        m_handler = nullptr;
        m_attachment.reset();
        return false;
    }
    m_eventTap = std::move(tap);
    m_eventTap->addToMainLoop();
    m_runLoopSource = true;
    m_isEnabled = true;
    m_eventTap->setEnabled(true);
    return true;
}

KeyTapDisposition KeyMonitorHolder::handle(KeyTapEventType type, const std::optional<platform::KeyTapEvent>& event) {
    if (isTapDisabledNotice(type)) {
        if (m_eventTap && m_isEnabled) {
            // The queued call holds the tap, not the holder.
            m_queue->async([tap = m_eventTap] { tap->setEnabled(true); });
        }
        return KeyTapDisposition::pass;
    }
    if (!event || !m_handler) return KeyTapDisposition::pass;
    // A copy: the handler may stop or restart the holder.
    const Handler handler = m_handler;
    return handler(*event) ? KeyTapDisposition::swallow : KeyTapDisposition::pass;
}

void KeyMonitorHolder::setEnabled(bool enabled, std::function<void()> applied) {
    if (!m_eventTap) return;
    if (enabled == m_isEnabled) {
        if (applied) m_queue->async(std::move(applied));
        return;
    }
    m_isEnabled = enabled;
    m_queue->async([tap = m_eventTap, enabled, applied = std::move(applied)] {
        tap->setEnabled(enabled);
        if (applied) applied();
    });
}

void KeyMonitorHolder::stop() {
    if (m_runLoopSource && m_eventTap) m_eventTap->removeFromMainLoop();
    if (m_eventTap) {
        m_queue->async([tap = m_eventTap] {
            tap->setEnabled(false);
            tap->invalidate();
        });
    }
    m_attachment.reset();
    m_eventTap.reset();
    m_runLoopSource = false;
    m_handler = nullptr;
    m_isEnabled = false;
}

} // namespace quayline
