/*
 * Runs one pick at a time: m_done holds the callback while a pick is under way, and finish() is
 * the single way out, for scripted answers and cancelling alike.
 */
#include "platform/sim/SimScreenPicker.h"

#include <QCoreApplication>

namespace platform::sim {

bool SimScreenPicker::pick(Mode mode, std::function<void(const ScreenPick&)> done) {
    if (m_done || !done) return false;
    m_started.append(mode);
    // Set before the script is consulted, because finish() does nothing without a callback.
    m_done = std::move(done);
    if (!m_script.empty()) {
        ScreenPick answer = std::move(m_script.front());
        m_script.pop_front();
        finish(std::move(answer));
    }
    return true;
}

void SimScreenPicker::finish(ScreenPick answer) {
    if (!m_done) return;
    // Taken now, so a pick begun from the callback is a new one.
    std::function<void(const ScreenPick&)> done = std::move(m_done);
    m_done = {};
    // Queued on this object, so an answer still pending when the picker is destroyed is dropped.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), answer = std::move(answer)] { done(answer); }, Qt::QueuedConnection);
}

} // namespace platform::sim
