/*
 * Holds one scripted picture path behind a mutex, with separate switches that make reads give
 * nothing or writes fail; both switches leave the stored path alone, so turning reading back on
 * shows it again.
 */
#include "platform/sim/SimDesktopPicture.h"

namespace platform::sim {

std::optional<QString> SimDesktopPicture::currentPicture(bool) const {
    QMutexLocker locker(&m_lock);
    return m_readable ? m_current : std::nullopt;
}

bool SimDesktopPicture::setPicture(const QString& path) {
    QMutexLocker locker(&m_lock);
    if (!m_settable) return false;
    m_current = path;
    // Only accepted calls through here are logged, repeats included; setCurrent changes the
    // picture without an entry.
    m_set.append(path);
    return true;
}

void SimDesktopPicture::setCurrent(std::optional<QString> path) {
    QMutexLocker locker(&m_lock);
    m_current = std::move(path);
}

void SimDesktopPicture::setReadable(bool readable) {
    QMutexLocker locker(&m_lock);
    m_readable = readable;
}

void SimDesktopPicture::setSettable(bool settable) {
    QMutexLocker locker(&m_lock);
    m_settable = settable;
}

QStringList SimDesktopPicture::setPaths() const {
    QMutexLocker locker(&m_lock);
    return m_set;
}

} // namespace platform::sim
