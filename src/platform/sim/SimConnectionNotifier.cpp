/*
 * Turns window events and scripted calls into `notified` signals for registered contexts. Windows
 * created at pop-up-menu level are remembered by id, so that their destruction, which brings only
 * the id, can be told from that of other windows. Both paths end in `post`, which emits once per
 * context registered for the code. One mutex guards the registrations, the refused codes and the
 * menu ids, and is released before a signal goes out.
 */
#include "platform/sim/SimConnectionNotifier.h"

#include "platform/sim/SimWindowServer.h"

#include <cstring>

namespace platform::sim {

SimConnectionNotifier::SimConnectionNotifier(SimWindowServer& windows) {
    connect(&windows, &WindowServer::windowCreated, this, [this](const WindowInfo& window) {
        if (window.level != WindowLevel::popUpMenu) return;
        {
            QMutexLocker locker(&m_lock);
            m_menus.insert(window.id);
        }
        postWindowAddedToSpace(window.id, window.space.value_or(0));
    });
    connect(&windows, &WindowServer::windowDestroyed, this, [this](WindowId id) {
        {
            // The lock ends with this block because `post` takes it again, and a QMutex locked
            // twice by one thread deadlocks.
            QMutexLocker locker(&m_lock);
            if (!m_menus.remove(id)) return;
        }
        postWindowRemovedFromSpace(id, 0);
    });
}

bool SimConnectionNotifier::registerNotification(uint32_t code, quintptr context) {
    QMutexLocker locker(&m_lock);
    if (m_refused.contains(code)) return false;
    // A set keeps a repeated pair once, so a single removeNotification undoes several equal
    // registrations. Refusing a code later leaves pairs already stored in place, and they still
    // get its posts.
    m_registrations.insert({code, context});
    return true;
}

void SimConnectionNotifier::removeNotification(uint32_t code, quintptr context) {
    QMutexLocker locker(&m_lock);
    m_registrations.remove({code, context});
}

void SimConnectionNotifier::setRefused(uint32_t code, bool refused) {
    QMutexLocker locker(&m_lock);
    if (refused)
        m_refused.insert(code);
    else
        m_refused.remove(code);
}

void SimConnectionNotifier::post(uint32_t code, const QByteArray& data) {
    // The contexts are copied out first so that a slot may register or remove while being
    // notified. A context removed during the delivery still gets this one.
    QList<quintptr> contexts;
    {
        QMutexLocker locker(&m_lock);
        for (const auto& [registeredCode, context] : m_registrations)
            if (registeredCode == code) contexts.append(context);
    }
    for (quintptr context : contexts)
        Q_EMIT notified(code, data, context);
}

QByteArray SimConnectionNotifier::windowSpaceData(WindowId window, SpaceId space) {
    // Space id from byte 0, window id from byte 8, in the machine's byte order: on a little-endian
    // machine space 3 and window 5 put 03 in byte 0 and 05 in byte 8.
    QByteArray data(12, '\0');
    std::memcpy(data.data(), &space, sizeof space);
    std::memcpy(data.data() + 8, &window, sizeof window);
    return data;
}

void SimConnectionNotifier::postWindowAddedToSpace(WindowId window, SpaceId space) {
    post(windowAddedToSpace, windowSpaceData(window, space));
}

void SimConnectionNotifier::postWindowRemovedFromSpace(WindowId window, SpaceId space) {
    post(windowRemovedFromSpace, windowSpaceData(window, space));
}

void SimConnectionNotifier::beginMissionControl() {
    post(exposeTransitionBegan);
    post(dockExposeStateChanged);
}

void SimConnectionNotifier::endMissionControl() {
    post(exposeTransitionBegan);
    post(dockExposeStateChanged);
}

bool SimConnectionNotifier::isRegistered(uint32_t code, quintptr context) const {
    QMutexLocker locker(&m_lock);
    return m_registrations.contains({code, context});
}

int SimConnectionNotifier::registrationCount() const {
    QMutexLocker locker(&m_lock);
    return int(m_registrations.size());
}

} // namespace platform::sim
