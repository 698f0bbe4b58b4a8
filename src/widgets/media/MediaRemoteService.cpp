#include "widgets/media/MediaRemoteService.h"

#include "core/DebugLogger.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <algorithm>

namespace quayline {
namespace {
MediaRemoteService* sharedInstance = nullptr;
}

MediaRemoteService::MediaRemoteService(platform::Platform& platform)
    : m_platform(platform) {}

MediaRemoteService::~MediaRemoteService() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

MediaRemoteService* MediaRemoteService::shared() {
    return sharedInstance;
}

void MediaRemoteService::setShared(MediaRemoteService* instance) {
    sharedInstance = instance;
}

void MediaRemoteService::activate() {
    if (m_active) return;
    m_active = true;
    DebugLogger::log(QStringLiteral("[Media] activate"));
}

double MediaRemoteService::estimatedElapsedTime() const {
    const double now = m_platform.clock().monotonicSeconds();
    if (m_seekBase && m_lastSeekTime && now - *m_lastSeekTime < seekDebounceInterval)
        return std::max(0.0, m_seekBase->position + m_seekBase->rate * (now - m_seekBase->time));
    return 0;
}

void MediaRemoteService::seek(double seconds) {
    DebugLogger::log(QStringLiteral("[Media] seek"), QStringLiteral("to=%1s").arg(seconds, 0, 'f', 1));
    const double now = m_platform.clock().monotonicSeconds();
    m_lastSeekTime = now;
    m_seekBase = SeekBase{seconds, now, m_currentMedia.playbackRate};
}

void MediaRemoteService::skip(double seconds) {
    seek(std::min(m_currentMedia.duration, estimatedElapsedTime() + seconds));
}

} // namespace quayline
